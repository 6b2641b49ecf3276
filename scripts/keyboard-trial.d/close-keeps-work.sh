# Keyboard trial scenario of a bill closed by mistake. Sourced by scripts/keyboard-trial, whose
# helpers it uses; it needs the products of the scenarios before it.
ALL_SCENARIOS+=" close-keeps-work"

# close-keeps-work: a walk-in bill of two lines, then Escape, Ctrl+F4 (the window's close) and
# Alt+F4 (the window manager's close of the main window): each asks the bill's quit question,
# whose default is No, so the Enter a clerk presses out of habit keeps the bill, its lines and
# the program. Then a quantity beyond range typed and not yet confirmed in its cell, and
# Ctrl+F4 again: one question, and after No no box of the cell's over the window; the quantity
# is typed over and confirmed. The bill then saved holds the three lines.
scenario_close_keeps_work() {
    local year before
    year=$(year_file)
    before=$(last_walk_in)
    walk_in_bill                        # Entries > Sales Invoice - Retail, a walk-in bill
    typed "C"; key Return               # CETIRIZINE 10 from the product picker
    typed "1"; key Return
    typed "I"; key Return               # IBUPROFEN 400
    typed "4"; key Return
    idle
    local closer
    for closer in Escape ctrl+F4 alt+F4; do
        key "$closer"
        wait_for "$APP"                 # the bill's quit question
        shot "$closer-question"
        key Return                      # No, its default
        wait_gone
        wait_in "Sales Bill"
        kill -0 "$PROGRAM" 2>/dev/null || fail "$closer ended the program"
        xdotool search --onlyvisible --name '^Tarvelo Pharma Retail [0-9]' >/dev/null || fail "$closer closed the main window"
        shot "$closer-kept"
    done
    typed "C"; key Return               # CETIRIZINE 10 again, a line of its own
    typed "99999999999999"              # beyond range, not confirmed
    key ctrl+F4
    wait_for "$APP"                     # the quit question, and no other box
    key Return                          # No
    wait_gone
    wait_in "Sales Bill"                # the focus back in the bill: no box of the cell came
    shot "bad-entry-kept"
    detour ctrl+a
    typed "1"; key Return
    key F6                              # Save: the lines are all there
    idle
    close_window
    local sp
    sp=$(last_walk_in)
    [ "$sp" -gt "$before" ] || fail "the bill kept after the closes was not saved"
    local got
    got=$(sqlite3 -batch -noheader "$HOME_DIR/$year" "attach '$HOME_DIR/$MASTERS' as m; select group_concat(line, '|') from (select p.PrdName || ':' || d.Qty as line from SPDet d join m.PrdMst p on p.PrdId = d.PrdId where d.SPId = $sp order by d.SrNo)" | sed 's/\.0\([:|]\|$\)/\1/g')
    check "bill lines kept through the closes" "$got" "CETIRIZINE 10:1|IBUPROFEN 400:4|CETIRIZINE 10:1"
}
