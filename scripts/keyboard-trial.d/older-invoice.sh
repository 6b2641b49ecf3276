# Keyboard trial scenario of the older form of the sales invoice (Entries > More Entry Windows >
# Sales Invoice - Older Form). Sourced by scripts/keyboard-trial, whose helpers it uses; it
# needs the products and parties of the scenarios before it.
ALL_SCENARIOS+=" older-invoice"

# older-invoice: a credit bill to the customer with two lines typed by product name, quantity
# and rate, kept on account in its bill-wise window; checked in every table its save writes.
OLDER_LINES=("CETIRIZINE 10:3:9" "IBUPROFEN 400:2:12.5")
scenario_older_invoice() {
    local year
    year=$(year_file)
    local before
    before=$(sql "$year" "select count(*) from SP where DocId = 93")
    key alt+e m i                       # Entries > More Entry Windows > Sales Invoice - Older Form
    # A company whose entry-form settings do not say where the tax goes: the window says so
    # and keeps the tax in the footer.
    acknowledge "Informative message"
    wait_in "Sales Bill"
    key alt+n                           # New: the next number of the prefix
    answer "Question" Return            # "Do you want to add new Sales bill?"
    DETOURS=$((DETOURS + 1))
    key Return                          # the date as proposed
    key Right Return                    # Credit (the arrow chooses the option to the right)
    typed "RAVI"; key Return            # the customer by code
    key Return                          # its name, found
    # due days and date, salesman code and name, area, godown and cost centre as proposed,
    # challan number and date, order number and date, dispatch document and date, dispatched
    # through, destination, terms of delivery, "Don't Update Stock": on to the first line
    key Return Return Return Return Return Return Return Return Return Return Return Return Return Return Return Return Return
    local line product qty rate n=0
    for line in "${OLDER_LINES[@]}"; do
        IFS=: read -r product qty rate <<<"$line"
        n=$((n + 1))
        key Return                      # no code: on to the name
        typed "$product"; key Return    # the name list takes the whole name: on to the quantity
        typed "$qty"; key Return
        key Return                      # free quantity
        typed "$rate"; key Return       # the rate: on to the amount
        # amount, discount rate and value, total and MRP: on to the next line's code
        [ "$n" -lt "${#OLDER_LINES[@]}" ] && key Return Return Return Return Return
    done
    key F6                              # Save
    wait_for "Bill Wise Adjustment"
    key alt+t alt+s                     # kept on account, saved
    wait_gone
    idle
    check "older invoice saved" "$(sql "$year" "select count(*) from SP where DocId = 93")" "$((before + 1))"
    local want="" total=0
    for line in "${OLDER_LINES[@]}"; do
        IFS=: read -r product qty rate <<<"$line"
        want+="${want:+|}$product:$qty:$rate"
        total=$(echo "$total + $qty * $rate" | bc)
    done
    check "older invoice lines" "$(doc_lines 93)" "$want"
    local sp party
    sp=$(sql "$year" "select max(SPId) from SP where DocId = 93")
    party=$(sql $MASTERS "select ActId from ActMst where ActUsrCode1 = 'RAVI'")
    check "its party and stock" "$(sql "$year" "select Act1Id || '|' || CNTId || '|' || UpStk || '|' || printf('%.2f', STaxRate) from SP where SPId = $sp")" \
        "$party|$party|1|0.00"
    check "its stock lines" "$(sql "$year" "select count(*) from SF2 where SF1Id = (select EngnFrTrnId from MdlsDefM where MdlId = 20 and EngnId = 2 and MdlFrTrnId = $sp)")" "2"
    check "its voucher" "$(sql "$year" "select ActId || '|' || printf('%.2f', DocAmt) from File1 where File1Id = (select File1Id from SP where SPId = $sp)")" \
        "$party|$(printf '%.2f' "$total")"
    check "its sales line" "$(sql "$year" "select ActId || '|' || printf('%.2f', Amt) from File2 where File1Id = (select File1Id from SP where SPId = $sp)")" \
        "2|$(printf '%.2f' "$total")"
    check "its bill-wise item" "$(sql "$year" "select ActId || '|' || printf('%.2f', DocAmt) from AgA1 where DocId = 93 and File1Id = (select File1Id from SP where SPId = $sp)")" \
        "$party|$(printf '%.2f' "$total")"
    check "its links" "$(sql "$year" "select count(*) from MdlsDefM where MdlId = 20 and MdlFrTrnId = $sp")" "2"
    close_child
}
