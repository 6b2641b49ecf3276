# Keyboard trial scenario of numbers out of range typed into a bill's cells. Sourced by
# scripts/keyboard-trial, whose helpers it uses; it needs the products, the opening stock and the
# purchase of the scenarios before it (CETIRIZINE 10 at 9.00, kept without batch).
ALL_SCENARIOS+=" numbers-in-range"

# numbers-in-range: a walk-in bill of CETIRIZINE 10 whose quantity is first typed as 10^13: it
# is refused where it is typed, the box naming the line and the column ("Line 1, Qty: ..."), and
# the cell keeps the typing for correction; the clerk selects it, types 1 and the bill is saved
# with that line alone, at its rate.
scenario_numbers_in_range() {
    local year before
    year=$(year_file)
    before=$(last_walk_in)
    walk_in_bill                        # Entries > Sales Invoice - Retail, a walk-in bill
    typed "C"; key Return               # CETIRIZINE 10 from the product picker
    typed "10000000000000"; key Return
    acknowledge "Validation message"    # "Line 1, Qty: 10000000000000 is beyond ..."
    detour ctrl+a                       # the typing stays in the cell, selected to be typed over
    typed "1"; key Return
    save_walk_in "$before"              # Save (F6)
    local sp=$WALK_IN
    local got
    got=$(sqlite3 -batch -noheader "$HOME_DIR/$year" "attach '$HOME_DIR/$MASTERS' as m; select group_concat(line, '|') || '|' from (select p.PrdName || ':' || d.Qty || ':' || d.Rate as line from SPDet d join m.PrdMst p on p.PrdId = d.PrdId where d.SPId = $sp order by d.SrNo)" | sed 's/\.0\([:|]\)/\1/g')
    check "bill lines after the refused quantities" "$got" "CETIRIZINE 10:1:9|"
    check "bill amount" "$(sql "$year" "select printf('%.2f', DocAmt) from File1 where DocId = '210' and File1Id = (select max(File1Id) from File1 where DocId = '210')")" "9.00"
}
