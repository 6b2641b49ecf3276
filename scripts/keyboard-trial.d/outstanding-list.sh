# Keyboard trial scenario of a report's date typed at once as its window opens. Sourced by
# scripts/keyboard-trial, whose helpers it uses; it needs the company of first-start.
ALL_SCENARIOS+=" outstanding-list"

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
