# Keyboard trial scenarios of report criteria windows walked by the keyboard: a date typed at
# once as the window opens, and Enter from the first box to Ok through a product list. Sourced
# by scripts/keyboard-trial, whose helpers they use; they need the company of first-start (the
# stock movement the products as well).
ALL_SCENARIOS+=" outstanding-list stock-movement-walk"

# outstanding-list: Reports > Accounts Reports > Outstanding List - Sundry Debitors opened by
# its menu keys (its "O" shared with the opening balance register: pressed twice), its as-on
# date typed as eight digits the moment the window comes, with no key to reach the box first,
# Enter walked to Ok and pressed there: the list shows "As on Date :" the date typed, day,
# month and year, not the month proposed.
scenario_outstanding_list() {
    local from asOn
    from=$(date +%Y)
    [ "$(date +%-m)" -ge 4 ] || from=$((from - 1))
    asOn="15-01-$((from + 1))"          # the open year's January: no month today has
    [ "$(date +%m)" != 01 ] || asOn="15-02-$((from + 1))"
    key alt+r a o o Return
    wait_in "Outstanding List"
    typed "${asOn//-/}"
    key Return Return Return            # the date, "with Phone No", "Screen": on to Ok
    idle
    [ "$(cut -f4 "$PROBE")" = cmdOk ] || fail "the walk stopped in $(cut -f4 "$PROBE"), not on Ok"
    key Return
    wait_in "Schedule"
    grep -qF "As on Date : $asOn" "$PROBE" || fail "the list is not as on $asOn: $(cut -f6 "$PROBE")"
    close_window                        # the list
    close_window                        # the criteria window
    return 0
}

# stock-movement-walk: Reports > Stock Reports > Stock Movement - Date Wise opened by the menu's
# keys (the letters of both are shared: from Accounts Reports down to Stock Reports, and down to
# the third of its items), its start and end dates typed as eight digits
# each, and Enter walked from the start date to Ok, a product ticked by Space on the way: Enter
# in the product list goes on to the next box, and no button is pressed before Ok.
scenario_stock_movement_walk() {
    local from step=0 path=""
    from=$(date +%Y)
    [ "$(date +%-m)" -ge 4 ] || from=$((from - 1))
    key alt+r a Escape Down Return Down Down Return
    wait_in "Stock Ledger"
    typed "0105${from}"; key Return
    typed "3101$((from + 1))"; key Return
    idle
    while [ "$(cut -f4 "$PROBE")" != cmdOk ] && [ $step -lt 10 ]; do
        path+="$(cut -f4 "$PROBE") > "
        [ "$(cut -f4 "$PROBE")" != lvwProducts ] || key Down space
        key Return
        idle
        step=$((step + 1))
    done
    [ "$(cut -f4 "$PROBE")" = cmdOk ] || fail "Enter never reached Ok: ${path}$(cut -f4 "$PROBE")"
    case "$path" in *lvwProducts*) ;; *) fail "the walk passed the product list by: $path" ;; esac
    close_window
    return 0
}
