# Keyboard trial scenario of the walk-in bill whose batch runs short. Sourced by
# scripts/keyboard-trial, whose helpers it uses; it needs the products, the opening stock and the
# purchase of the scenarios before it (the amoxicillin's batches OA1 and AB2).
# retail-bill-same-product (its own file) sells the rest of OB1, so it comes after this one.
ALL_SCENARIOS+=" retail-bill-short-batch retail-bill-same-product"

# retail-bill-short-batch: the five-line walk-in bill of retail-bill, the quantities of the two
# products kept by batch typed into the batch chooser. The amoxicillin's first batch to expire
# (OA1) holds less than its quantity: the chooser spreads it over OA1 and AB2, a line each, and
# the clerk goes on with the same keys as after any line: Enter, the next product's letters.
# Every line is saved.
# Each line: <letters typed>:<product>:<quantity, "" the short batch's balance and 2 more>:<rate typed>
SHORT_BATCH_LINES=("P:PARACETAMOL 500:2:"
                   "A:AMOXICILLIN 250::"
                   "C:CETIRIZINE 10:1:"
                   "I:IBUPROFEN 400:4:"
                   "D:DOLO 650:1:15")
scenario_retail_bill_short_batch() {
    local year short
    year=$(year_file)
    # What OA1 holds now, whatever the scenarios before sold of it or took back.
    short=$(sql "$year" "select cast(sum(Qty) as integer) from BatchBal where PrdEntId = (select PrdEntId from PrdEnt where RgEntNo = 'OA1')")
    [ "${short:-0}" -gt 0 ] || fail "the batch OA1 holds nothing to run short of"
    local before
    before=$(last_walk_in)
    walk_in_bill                        # Entries > Sales Invoice - Retail, a walk-in bill
    local line letters product qty rate
    for line in "${SHORT_BATCH_LINES[@]}"; do
        IFS=: read -r letters product qty rate <<<"$line"
        [ -n "$qty" ] || qty=$((short + 2))
        typed "$letters"; key Return    # the first letter opens the product picker; Enter takes it
        case $product in
        PARACETAMOL*|AMOXICILLIN*)
            # The batch chooser: the quantity, Enter its OK; Enter on from the line's quantity.
            typed "$qty"; key Return Return ;;
        *)
            typed "$qty"; key Return
            if [ -n "$rate" ]; then typed "$rate"; key Return; fi ;;
        esac
    done
    save_walk_in "$before"              # Save (F6)
    local sp=$WALK_IN
    # The rows: product, batch, quantity and rate (the MRP of a walk-in bill) in the order typed.
    local want="PARACETAMOL 500:OB1:2:14|AMOXICILLIN 250:OA1:$short:45|AMOXICILLIN 250:AB2:2:45|CETIRIZINE 10::1:9|IBUPROFEN 400::4:24|DOLO 650::1:15|"
    check "short batch bill lines" "$(batch_lines "$sp")" "$want"
    local total
    total=$(echo "2 * 14 + ($short + 2) * 45 + 9 + 4 * 24 + 15" | bc)
    check "short batch bill amount" "$(sql "$year" "select printf('%.2f', DocAmt) from File1 where DocId = '210' and File1Id = (select max(File1Id) from File1 where DocId = '210')")" "$(printf '%.2f' "$total")"
}
