# Keyboard trial scenario: report windows closed with a bad entry in a box. Sourced by
# scripts/keyboard-trial, whose helpers it uses.
ALL_SCENARIOS+=" report-close"

# One row per criteria window closed:
#   <menu keys>|<title>|<box the bad entry goes in>|<its Close key>
# The window is opened by its menu keys and its first box typed at once (the year's second day
# into a first date box; the Ledger opens on its period as proposed), the walk taken by Enter to
# the box, a text no list holds typed there, and the window closed by Escape, by its Close key
# and by Ctrl+F4.
REPORT_CLOSE=(
    "ctrl+l|Ledger||alt+c"
    "alt+r t Escape t m m Return|Stock Movement Report|cmbSource|alt+l"
    "alt+r t Escape t b|Bank Stock Statement|cmbSource|alt+l"
)

# report_closed HOW TITLE: after the window was closed by HOW, no box or other window has the
# keyboard, the program goes on and the window is gone (by its title, when one is given).
report_closed() {
    idle
    sleep 1
    idle
    local active
    active=$(xdotool getactivewindow 2>/dev/null || true)
    [ -z "$active" ] || [ "$active" = "$MAIN_WINDOW" ] ||
        fail "after $1 a window \"$(xdotool getwindowname "$active" 2>/dev/null)\" has the keyboard"
    kill -0 "$PROGRAM" 2>/dev/null || fail "the program ended after $1"
    [ -z "$2" ] || ! focus_in | grep -qF "$2" || fail "\"$2\" stayed open after $1"
    return 0
}

# report_close_one ROW HOW: the row's window opened, the bad entry made, closed by HOW.
report_close_one() {
    local keys title box close
    IFS='|' read -r keys title box close <<<"$1"
    local menu how=$2
    read -r -a menu <<<"$keys"
    [ "$how" != close ] || how=$close
    key "${menu[@]}"
    if [ -z "$box" ]; then
        wait_in "$title"
        key Return Return               # the period as proposed: on to the account code
        idle
        cut -f3 "$PROBE" | grep -q "ComboBox\|LineEdit" || fail "the walk stopped in $(cut -f3 "$PROBE"), not in a box"
    else
        typed "$(date -d "$RW_FROM" +%d%m%Y)"
        idle
        focus_in | grep -qF "$title" || fail "the menu keys opened \"$(focus_in)\", not \"$title\""
        local step path=""
        for step in $(seq 15); do
            [ "$(cut -f4 "$PROBE")" = "$box" ] && break
            path+="$(cut -f4 "$PROBE") > "
            [ "$step" -lt 15 ] || fail "$title: Enter never reached $box: $path"
            key_idle Return
            in_a_box && fail "$title: a box on the walk: $(cut -f6 "$PROBE"): $path"
        done
    fi
    typed "ZZZ"
    xdotool key --clearmodifiers "$how"
    report_closed "$how" "$title"
}

# The cash book's list (an MDI window of its own) closed the same three ways: the cash book run
# to the screen by Enter from its menu, a few letters typed into the list, then the list closed;
# then the criteria window.
report_close_list() {
    local how=$1 step path=""
    key alt+r a c Return
    wait_in "Cash Ledger"
    for step in $(seq 20); do
        case "$(cut -f4 "$PROBE")" in
        cmbActName) typed "Cash Account" ;;
        cmdOk) break ;;
        esac
        path+="$(cut -f4 "$PROBE") > "
        [ "$step" -lt 20 ] || fail "the cash book's walk never reached Ok: $path"
        key_idle Return
        in_a_box && fail "a box on the cash book's walk: $(cut -f6 "$PROBE"): $path"
    done
    key_idle Return
    # The list has the criteria window's title: it is known by its list having the keyboard.
    idle
    [ "$(cut -f4 "$PROBE")" = lvwLedger ] || fail "Ok to the screen left the keyboard in $(cut -f4 "$PROBE"), not in the list"
    in_a_box && fail "a box over the cash book's list: $(cut -f6 "$PROBE")"
    typed "ZZZ"
    xdotool key --clearmodifiers "$how"
    report_closed "$how" ""
    [ "$(cut -f4 "$PROBE")" != lvwLedger ] || fail "the cash book's list stayed open after $how"
    close_window
}

scenario_report_close() {
    report_walk_dates
    local row how
    for row in "${REPORT_CLOSE[@]}"; do
        for how in Escape close ctrl+F4; do
            report_close_one "$row" "$how"
        done
    done
    for how in Escape alt+l ctrl+F4; do
        report_close_list "$how"
    done
    return 0
}
