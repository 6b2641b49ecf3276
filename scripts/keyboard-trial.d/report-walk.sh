# Keyboard trial scenario of the report criteria windows opened from the main menu. Sourced by
# scripts/keyboard-trial, whose helpers it uses; it needs the company of first-start and the
# documents of the entry scenarios, so that the reports have rows.
ALL_SCENARIOS+=" report-walk"

# One row per registered report criteria window, opened by the first menu item that shows it
# (tests/app checks that each row's keys open its window and that every criteria window has a
# row):
#   <menu keys, xdotool names>|<window>|<its first box, when no date box>|<boxes filled>|<note>
# The walk types the first date at once after the menu keys, into the window's first box; a
# window whose walk begins in another box (the ledger's account) is typed that box's text
# first instead, where the row fills it. Boxes filled are <control name>=<text> ("_" for a
# space), apart by spaces, each typed when the walk comes to it. A note says what the run
# shows short of both dates: "skipped: why" (not walked), "shows no date: why" (the run must go
# out), "shows the first date only: why", "no rows: why" (the window's box says so).
REPORT_WALK=(
    "alt+r a l|RptLedger|txtActCode|txtActCode=RAVI|"
    "alt+r a c Return|RptLedgerCash|txtActCode|cmbActName=Cash_Account|"
    "alt+r a b Return|rptLedgerBank|txtActCode|cmbActName=Bank_Account|"
    "alt+r a d Return|frmDayBookRpt|||"
    "alt+r a i|rptDayBook|||"
    "alt+r a r r Return|frmRcptRegRpt|||"
    "alt+r a a|frmPayRegRpt|||"
    "alt+r a d d Return|frmCshDepRegRpt||cboAccount=Bank_Account|"
    "alt+r a w|frmCshWthRegRpt||cboAccount=Bank_Account|"
    "alt+r a j|frmJVRegRpt|||"
    "alt+r a d d d Return|frmDebitNoteRegRpt|||"
    "alt+r a c c Return|frmCreditNoteRegRpt|||"
    "alt+r a t|rptTotBal|cboCost||shows no date: its output names the cost centre only"
    "alt+r a o o Return|RptSchedule|||shows the first date only: the list is as on one date"
    "alt+r a p|RptPNL|cboCost||shows the first date only: its heading is as on the From date"
    "alt+r a b b Return|RptBS|cboCost||"
    "alt+r r g|RptPhDtwse|||"
    "alt+r r Escape r p|RptPhPrtyWse|||"
    "alt+r r p|RptPhPrdWsePnt13|||"
    "alt+r r Down Down Down Return|RptPhPrdWse|||"
    "alt+r r s|RptPhSummary|||"
    "|rptSalCsCrPrhm|||skipped: no menu item shows it: the wholesale sales reports are hidden in this model"
    "|RptPhAreaWse|||skipped: no menu item shows it: the wholesale sales reports are hidden in this model"
    "|RptPhAreaWseShort|||skipped: no menu item shows it: the wholesale sales reports are hidden in this model"
    "|RptPhSManWse|||skipped: no menu item shows it: the wholesale sales reports are hidden in this model"
    "|RptPur150|||skipped: no menu item opens it: the type-150 voucher's print"
    "alt+r t t|RptTaxGold|||"
    "alt+r t a|RptTaxRegNew|||"
    "alt+r t Down Down Down Down Return|rptTaxReportNew|otpSales||"
    "alt+r q r r Return|RptSalesReport|||"
    "alt+r q p|RptPartyWise|||"
    "alt+r q r Return|RptProductWise|||"
    "alt+r q d|RptSalesDatewise|||"
    "alt+r t Escape t m m Return|rptStkMntTree|||"
    "alt+r t Escape t b|rptBnkStkSt|||"
    "alt+r t Escape t m Return|rptStkMntDtPrd|||"
    "alt+r t Escape t s|RptStockLedger||cboProduct=PARACETAMOL_500|"
    "alt+r t Escape t t|RptStkLdgrTree|||"
    "alt+r t Escape t p Return|RptStkLdgParty||CmbParty=SHAH_DISTRIBUTORS|"
    "alt+r t Escape t f Return|RptStkLdgRate||cboProduct=PARACETAMOL_500|"
    "alt+r t Escape t p p Return|RptStkPosTree|||"
    "alt+r t Escape t g|RptPrdGdnStk|||"
    "alt+r t Escape t f f Return|RptFrQtyLdgTree|||"
    "alt+r t Escape t Down Down Down Down Down Down Down Down Down Down Return|RptPhrmStk|||"
    "alt+r t Escape t Down Down Down Down Down Down Down Down Down Down Down Return|RptPhrmStkLedg|||"
    "alt+r t Escape t r|RptMedExp1|OptOnDt||shows no date: its heading gives none"
    "alt+r t Escape t a|RptMedExp|OptExpry|txtAge1=3 txtAge2=6 txtAge3=12|"
    "alt+r o e|frmExpeRpt|||"
    "alt+r o i|frmIncoRpt|||"
    "alt+r o s|frmExpeSummRpt|||no rows: the year holds no expense of its kinds"
    "alt+r o m|frmIncoSummRpt|||no rows: the year holds no income of its kinds"
    "alt+r o Down Down Down Down Down Down Down Down Return|RptPrdWseAdv|||"
    "alt+r o Down Down Down Down Down Down Down Down Down Return|RptSummary|||"
    "alt+r o Down Down Down Down Down Down Down Down Down Down Down Return|RptPendDC|||"
    "alt+r o Down Down Down Down Down Down Down Down Down Down Down Down Return|RptPurReport|||"
    "alt+r o Down Down Down Down Down Down Down Down Down Down Down Down Down Return|RptPrtyWsePur|||"
    "alt+r o Down Down Down Down Down Down Down Down Down Down Down Down Down Down Return|RptPrdWsePur|||"
    "alt+r o Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Return|RptPurDatewise|||"
    "alt+i s v|RptStkVal|||"
    "alt+i s n|RptNonMovItm|||"
    "alt+i s s|RptSlwMovItm|||"
    "alt+i s f|RptFstMovItm|||"
    "alt+i s p|rptPrdPurRate|optScreen||shows no date: it has no date box"
    "alt+i a p|RptPrdWsePrft|||"
    "alt+u Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Return|RptStkLog|optScreen||shows no date: it has no date box"
)

# The dates the walk types: the second day of the open year into the first date box (no window
# proposes it), the day after today into the second (today where today ends the year). The
# documents of the entry scenarios are dated today: on the year's first day they fall outside.
report_walk_dates() {
    local year_from year_to
    IFS='|' read -r year_from year_to <<<"$(sql QNSYSDB.MDB "select OldFrDt || '|' || OldToDt from OldMst where DbName = '$(year_file)'")"
    RW_FROM=$(date -d "$year_from + 1 day" +%F)
    RW_TO=$(date -d "tomorrow" +%F)
    [ "$RW_TO" \< "$year_to" ] || [ "$RW_TO" = "$year_to" ] || RW_TO=$(date +%F)
}

# shows_date TEXT ISO-DATE: whether the text shows the date in one of the ways a report prints it.
shows_date() {
    local format
    for format in %d-%m-%Y %d/%m/%Y %d-%b-%Y %d/%b/%Y %d.%m.%Y "%d %b %Y" %d-%m-%y %d/%m/%y %d-%b-%y; do
        grep -qiF -- "$(date -d "$2" +"$format")" <<<"$1" && return 0
    done
    return 1
}

# key_idle K...: the keys, then the probe in the same stroke of keys, and a wait until the
# program has handled them (idle, without a second call to the window system).
key_idle() {
    local before
    before=$(probe_count)
    xdotool key --clearmodifiers --delay "$KEY_DELAY" "$@" XF86Launch9
    KEYS=$((KEYS + $#))
    for _ in $(seq 100); do
        [ "$(probe_count)" -gt "$before" ] && return 0
        sleep 0.02
    done
    idle
}

# report_walk_close: Escape until the focus is back in the main window (the output, then the
# criteria window).
report_walk_close() {
    for _ in 1 2 3 4 5; do
        case "$(focus_in)" in
        "" | "$APP"*) return 0 ;;
        esac
        xdotool key --clearmodifiers Escape
        idle
    done
    fail "Escape does not close \"$(focus_in)\""
}

# in_a_box: whether a window other than the main window (a box, a modal list) has the keyboard.
in_a_box() {
    local active
    active=$(xdotool getactivewindow 2>/dev/null || true)
    [ -n "$active" ] && [ "$active" != "$MAIN_WINDOW" ]
}

# report_walk_one ROW: the window opened by its menu keys and its first box typed at once (no
# wait for the window, no focus set): the first date as eight digits, or the text of the name
# box the window opens in. Then Enter from box to box up to Ok, the second date typed where
# the walk comes to a second date box and each box of the row filled as the walk comes to it;
# Enter on Ok runs the report, whose output must show the dates typed (as far as the row's note
# says it shows them; "no rows": the window's box says there is nothing to show).
report_walk_one() {
    local keys form first fill note
    IFS='|' read -r keys form first fill note <<<"$1"
    [ "${note%%:*}" != skipped ] || return 0
    local menu box text="" dates=0
    read -r -a menu <<<"$keys"
    if [ -n "$first" ]; then
        for box in $fill; do
            [ "${box%%=*}" = "$first" ] && text=${box#*=}
        done
        key "${menu[@]}"
        [ -z "$text" ] || typed "${text//_/ }"
    else
        key "${menu[@]}"
        typed "$(date -d "$RW_FROM" +%d%m%Y)"
        dates=1
    fi
    idle
    local window class name path
    window=$(focus_in)
    class=$(cut -f3 "$PROBE")
    name=$(cut -f4 "$PROBE")
    path="$name"
    if [ -n "$first" ]; then
        [ "$name" = "$first" ] || fail "$form ($window) opens with the focus on $class $name, not on $first"
    else
        [ "$class" = QDateEdit ] || fail "$form ($window) opens with the focus on $class $name, not on its first date"
    fi
    local step
    for step in $(seq 30); do
        key_idle Return
        class=$(cut -f3 "$PROBE")
        name=$(cut -f4 "$PROBE")
        path+=" > $name"
        in_a_box && fail "$form: a box on the walk: $(cut -f6 "$PROBE"): $path"
        [ "${name,,}" = cmdok ] && break
        case "$class" in
        *PushButton | *ToolButton) fail "$form: the walk stops on the button $name: $path" ;;
        esac
        [ "$step" -lt 30 ] || fail "$form: the walk does not come to Ok: $path"
        if [ "$class" = QDateEdit ] && [ "$dates" -lt 2 ]; then
            if [ "$dates" = 0 ]; then
                typed "$(date -d "$RW_FROM" +%d%m%Y)"
            else
                typed "$(date -d "$RW_TO" +%d%m%Y)"
            fi
            dates=$((dates + 1))
            path+="=typed"
            continue
        fi
        for box in $fill; do
            if [ "${box%%=*}" = "$name" ] && [ "$name" != "$first" ]; then
                text=${box#*=}
                typed "${text//_/ }"
                path+="=typed"
            fi
        done
    done
    local before
    before=$(cut -f6 "$PROBE")
    key_idle Return
    local shown boxes=""
    # Boxes the run shows before its output (a note, no refusal) are read and closed by Enter.
    for _ in 1 2 3; do
        shown=$(cut -f2,6 "$PROBE")
        shows_date "$shown" "$RW_FROM" && break
        in_a_box || break
        boxes+=" [$shown]"
        [ "${note%%:*}" = "no rows" ] && grep -qi "no record" <<<"$shown" && break
        key_idle Return
    done
    case "${note%%:*}" in
    "no rows")
        grep -qi "no record" <<<"$boxes" || fail "$form ($window): no box says there is nothing to show: $path:$boxes $shown"
        key_idle Return
        ;;
    "shows no date")
        [ "$(cut -f6 "$PROBE")" != "$before" ] || fail "$form ($window): Ok ran nothing: $path:$boxes $shown"
        ;;
    *)
        [ "$dates" -gt 0 ] || fail "$form ($window): the walk passed no date box: $path"
        shows_date "$shown" "$RW_FROM" ||
            fail "$form ($window): the run does not show the first date typed, $RW_FROM: $path:$boxes $shown"
        [ "$dates" = 1 ] || [ "${note%%:*}" = "shows the first date only" ] || shows_date "$shown" "$RW_TO" ||
            fail "$form ($window): the run does not show the second date typed, $RW_TO: $path: $shown"
        ;;
    esac
    report_walk_close
}

# The windows CI walks, one or more of each family within the trial's time: the books, the
# day books, voucher registers, the trial balance and final accounts, the trade, tax and VAT
# registers, the stock ledgers, expiry and the stock summaries. REPORT_WALK_ALL=1 walks every
# row; REPORT_WALK_ONLY="form ..." only those.
REPORT_WALK_CI="RptLedger RptLedgerCash frmDayBookRpt rptDayBook frmRcptRegRpt frmJVRegRpt rptTotBal RptSchedule
    RptPNL RptBS RptPhDtwse RptPhSummary RptSalesReport RptTaxRegNew rptTaxReportNew RptStockLedger RptStkLdgrTree
    RptStkLdgParty RptMedExp1 RptMedExp rptStkMntDtPrd rptStkMntTree rptBnkStkSt RptStkVal"

# Each window is walked in a subshell of its own: one that fails is named, the windows it left
# open are closed, and the walk goes on to the next; the scenario fails at its end.
scenario_report_walk() {
    report_walk_dates
    local row form failed=() counts="$OUT/report-walk-keys" n=0 walked=${REPORT_WALK_ONLY:-$REPORT_WALK_CI}
    for row in "${REPORT_WALK[@]}"; do
        form=${row#*|}
        form=${form%%|*}
        [ -n "${REPORT_WALK_ALL:-}" ] || grep -qw -- "$form" <<<"$walked" || continue
        n=$((n + 1))
        rm -f "$counts"
        local began=$SECONDS
        if ! (
            trap 'echo "$KEYS $DETOURS" >"$counts"' EXIT
            KEYS=0 DETOURS=0 SHOT=$((n * 10)) SCENARIO="report-walk-$form"
            report_walk_one "$row"
        ); then
            failed+=("$form")
            for _ in 1 2 3 4 5 6; do
                if in_a_box; then xdotool key --clearmodifiers Return; else xdotool key --clearmodifiers Escape; fi
                idle
            done
        fi
        echo "$form: $((SECONDS - began)) s" >>"$OUT/report-walk-times"
        local k d
        read -r k d <"$counts" || { k=0; d=0; }
        KEYS=$((KEYS + k))
        DETOURS=$((DETOURS + d))
    done
    [ ${#failed[@]} = 0 ] || fail "windows that failed: ${failed[*]}"
}
