# Keyboard trial scenarios of the standard sales bill and delivery challan. Sourced by scripts/keyboard-trial, whose
# helpers (key, typed, detour, answer, wait_in, idle, check, ...) they use; they run on the
# products and parties of the scenarios first-start, products and parties.
ALL_SCENARIOS+=" standard-bill standard-challan"

# standard-bill: a credit standard sales bill of two lines typed by product name, from Entries >
# More Entry Windows > Standard Sales Bill (the window the company's entry-form setting chooses;
# a new company's is the bill with the godown in the header, the tax on the lines and no free
# quantity column).
# Each line: <letters typed>:<product>:<quantity>:<rate typed>
STD_BILL_LINES=("CET:CETIRIZINE 10:3:6" "IBU:IBUPROFEN 400:2:12.5")
scenario_standard_bill() {
    local line letters product qty rate
    # Entries > More Entry Windows: "Standard Sales Bill" has no letter: from the first item Up
    # wraps round to the last ones (... "Standard Sales Bill", "Standard Delivery Challan",
    # "Inter Godown Transfer Report", "Profit Share Distribution").
    key alt+e m
    detour Up Up Up Up
    key Return
    wait_in "Sales Bill"
    key F8                              # New
    answer "Question" Return            # "Do you want to add new Sales bill?"
    key Return Return Return            # date, due days and due date as proposed
    idle
    # From the due date Enter walks to the options, then the party's code.
    walk_to TxtParty
    typed "RAVI"; key Return            # the party by code
    # On through the header to the first line's code.
    walk_to Fg
    for line in "${STD_BILL_LINES[@]}"; do
        IFS=: read -r letters product qty rate <<<"$line"
        key Return                      # no code: on to the name
        typed "$letters"; key Return    # the picker opens on the first letter; Enter takes it: on to the quantity
        typed "$qty"; key Return        # on to the unit (the free quantity is not shown)
        key Return                      # the unit as proposed
        typed "$rate"; key Return       # on to the amount
        # amount, discount rate and value, tax type, rate and value, and the line's total: on
        # to the next line's code
        key Return Return Return Return Return Return Return
    done
    key F6                              # Save
    wait_for "Bill Wise Adjustment"
    key alt+t alt+s
    wait_gone
    close_window y                      # "Are you sure to Quit?": No is its default
    local year want="" got
    year=$(year_file)
    for line in "${STD_BILL_LINES[@]}"; do
        IFS=: read -r letters product qty rate <<<"$line"
        want+="$product:$(printf '%g' "$qty"):$(printf '%g' "$rate")|"
    done
    got=$(sqlite3 -batch -noheader "$HOME_DIR/$year" "attach '$HOME_DIR/$MASTERS' as m; select group_concat(line, '|') || '|' from (select p.PrdName || ':' || d.Qty || ':' || d.Rate as line from SPDet d join SP on SP.SPId = d.SPId join m.PrdMst p on p.PrdId = d.PrdId where SP.DocId = 7 order by d.SrNo)" | sed 's/\.0\([:|]\)/\1/g')
    check "standard bill lines" "$got" "$want"
    check "standard bill's party" "$(sqlite3 -batch -noheader "$HOME_DIR/$year" "attach '$HOME_DIR/$MASTERS' as m; select count(*) from SP where DocId = 7 and CNTId = (select ActId from m.ActMst where ActUsrCode1 = 'RAVI')")" 1
}
# standard-challan: a standard delivery challan of two lines typed by product name to the same
# party, from Entries > More Entry Windows > Standard Delivery Challan (a new company's is the
# challan with the godown in the header). Its lines have no free quantity, discount or tax: Enter
# on the amount goes on to the next line's code.
# Each line: <letters typed>:<product>:<quantity>:<rate typed>
STD_DC_LINES=("IBU:IBUPROFEN 400:4:11" "CET:CETIRIZINE 10:1:7.25")
scenario_standard_challan() {
    local line letters product qty rate
    key alt+e m
    detour Up Up Up                     # "Standard Delivery Challan", third from the end
    key Return
    wait_in "DC"
    key F8                              # New
    answer "Question" Return            # "Do you want to add new delivery challan?"
    key Return Return Return            # date, due days and due date as proposed
    idle
    walk_to TxtParty
    typed "RAVI"; key Return            # the party by code
    walk_to Fg
    for line in "${STD_DC_LINES[@]}"; do
        IFS=: read -r letters product qty rate <<<"$line"
        key Return                      # no code: on to the name
        typed "$letters"; key Return    # the picker opens on the first letter; Enter takes it: on to the quantity
        typed "$qty"; key Return        # on to the unit
        key Return                      # the unit as proposed
        typed "$rate"; key Return       # on to the amount
        key Return                      # the amount as worked out: on to the next line's code
    done
    key F6                              # Save
    idle
    close_window y
    local want=""
    for line in "${STD_DC_LINES[@]}"; do
        IFS=: read -r letters product qty rate <<<"$line"
        want+="$product:$(printf '%g' "$qty"):$(printf '%g' "$rate")|"
    done
    check "standard challan lines" "$(doc_lines 10)|" "$want"
    check "standard challan's party" "$(sqlite3 -batch -noheader "$HOME_DIR/$(year_file)" "attach '$HOME_DIR/$MASTERS' as m; select count(*) from SP where DocId = 10 and Act1Id = (select ActId from m.ActMst where ActUsrCode1 = 'RAVI')")" 1
}
# walk_to NAME: Enter (each a detour) until the control NAME has the focus.
walk_to() {
    local n
    for n in $(seq 20); do
        idle_focus_is "$1" && return 0
        detour Return
    done
    fail "Enter never reached $1 (the focus is in $(cut -f4 "$PROBE"))"
}
# idle_focus_is NAME: after the keys sent so far, the focused control is NAME.
idle_focus_is() {
    idle
    [ "$(cut -f4 "$PROBE")" = "$1" ]
}
