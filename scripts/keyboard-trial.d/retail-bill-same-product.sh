# Keyboard trial scenario of the walk-in bill that takes the same product again. Sourced by
# scripts/keyboard-trial, whose helpers it uses; it needs the products, the opening stock and the
# purchase of the scenarios before it (PARACETAMOL 500's batches OB1 and PB2, both at MRP 14).
# It sells all that OB1 holds, which retail-bill-short-batch still bills from: that file lists
# this scenario after its own.

# retail-bill-same-product: PARACETAMOL 500 spread over its two batches (all that OB1 holds in
# the bill's godown and 1 of PB2), CETIRIZINE 10, then PARACETAMOL 500 typed twice more with 2
# and 1 in the batch chooser. The chooser lists each batch less what the bill already takes
# (OB1 none, PB2 one less), so both go to PB2's line, whose quantity becomes 4 and its amount
# follows; no line is added. The stored bill is its lines: SPDet holds OB1 at its whole
# balance, PB2 4 and CETIRIZINE 1, and File1.DocAmt is the sum of their amounts by hand.
scenario_retail_bill_same_product() {
    local year before godown first
    year=$(year_file)
    before=$(last_walk_in)
    # The walk-in bills' godown (the retail-bill scenario's) and what OB1 holds there now.
    godown=$(sql "$year" "select GdnId from SP where DocId = 210 order by SPId desc limit 1")
    first=$(sql "$year" "select cast(coalesce(sum(Qty), 0) as integer) from BatchBal where GdnId = ${godown:-0} and PrdEntId = (select PrdEntId from PrdEnt where RgEntNo = 'OB1')")
    [ "${first:-0}" -gt 0 ] || fail "the batch OB1 holds nothing in the walk-in bills' godown"
    walk_in_bill                        # Entries > Sales Invoice - Retail, a walk-in bill
    typed "P"; key Return               # PARACETAMOL 500: the picker, then the batch chooser
    typed "$((first + 1))"; key Return  # spread: OB1 whole, PB2 1, a line each
    key Return                          # on to the next line's product
    typed "C"; key Return               # CETIRIZINE 10
    typed "1"; key Return
    typed "PAR"; key Return             # the same product again: the chooser lists PB2 alone
    typed "2"; key Return               # onto PB2's line
    typed "PAR"; key Return
    typed "1"; key Return
    save_walk_in "$before"              # Save (F6)
    local sp=$WALK_IN
    # The rows: product, batch, quantity and rate (the MRP of a walk-in bill) in line order.
    local want="PARACETAMOL 500:OB1:$first:14|PARACETAMOL 500:PB2:4:14|CETIRIZINE 10::1:9|"
    check "same product bill lines" "$(batch_lines "$sp")" "$want"
    # The bill's total by hand, its voucher's amount and the sum of its stored lines.
    local total
    total=$(printf '%.2f' "$(echo "$first * 14 + 4 * 14 + 9" | bc)")
    check "same product bill amount" "$(sql "$year" "select printf('%.2f', DocAmt) from File1 where File1Id = (select File1Id from SP where SPId = $sp)")" "$total"
    check "same product bill lines' sum" "$(sql "$year" "select printf('%.2f', sum(Qty * Rate)) from SPDet where SPId = $sp")" "$total"
}
