# Keyboard trial scenario of a report window closed with an unknown name in a box. Sourced by
# scripts/keyboard-trial, whose helpers it uses; it needs the company of first-start.
ALL_SCENARIOS+=" report-close"

# report-close: the Ledger opened by its menu key, its walk taken by Enter to the account code,
# an account code no account has typed there, and the window closed by Escape, by Close (Alt+C)
# and by Ctrl+F4. No box comes after the window has gone and the program goes on: the main
# window's menu still opens the Ledger.
scenario_report_close() {
    local how
    for how in Escape alt+c ctrl+F4; do
        key ctrl+l                      # Reports > Accounts Reports > Ledger
        wait_in "Ledger"
        key Return Return               # the period as proposed: on to the account code
        idle
        cut -f3 "$PROBE" | grep -q "ComboBox\|LineEdit" || fail "the walk stopped in $(cut -f3 "$PROBE"), not in a box"
        typed "ZZZ"
        xdotool key --clearmodifiers "$how"
        idle
        sleep 1
        idle
        local active
        active=$(xdotool getactivewindow 2>/dev/null || true)
        [ -z "$active" ] || [ "$active" = "$MAIN_WINDOW" ] ||
            fail "after $how a window \"$(xdotool getwindowname "$active" 2>/dev/null)\" has the keyboard"
        kill -0 "$PROGRAM" 2>/dev/null || fail "the program ended after $how"
        focus_in | grep -qF "Ledger" && fail "the Ledger stayed open after $how"
    done
    return 0
}
