# Keyboard trial scenarios of the challan, the purchase return, the goods received note, the
# quotation, the sales with a sales account, the counter, the accounts' opening balances and the
# stock excess and shortage. Sourced by scripts/keyboard-trial, whose helpers (key, typed, detour,
# answer, acknowledge, wait_in, check, ...) they use; they run after the vouchers, on the
# products, parties and stock the scenarios before them made.
ALL_SCENARIOS+=" delivery-challan purchase-return grn quotation sales-account counter-sale opening-balances stock-excess stock-shortage"

# doc_lines TYPE [HEAD LINES ID]: the lines of the latest document of that type as
# "<product>:<qty>:<rate>|...", from SP and SPDet or the tables named (the stock adjustments' SF1
# and SF2, keyed by SF1Id).
doc_lines() {
    local head=${2:-SP} lines=${3:-SPDet} id=${4:-SPId}
    sqlite3 -batch -noheader "$HOME_DIR/$(year_file)" "attach '$HOME_DIR/$MASTERS' as m;
        select group_concat(line, '|') from (select p.PrdName || ':' || d.Qty || ':' || d.Rate as line
            from $lines d join m.PrdMst p on p.PrdId = d.PrdId
            where d.$id = (select max($id) from $head where DocId = $1) order by d.SrNo)" |
        sed 's/\.0\([:|]\)/\1/g; s/\.0$//'
}

# delivery-challan: five strips of PARACETAMOL 500 to the customer. The batch chooser of a
# challan takes the batch with its whole balance; the quantity is typed on the line.
scenario_delivery_challan() {
    key alt+e d                         # Entries > Delivery Challan
    wait_in "DC"
    key alt+n
    answer "Question" Return            # "Do you want to add new DC?"
    DETOURS=$((DETOURS + 1))
    key Return Return Return            # date, due days and due date as proposed
    typed "RAVI"; key Return            # the customer by code
    key Return                          # its name, found
    key Return Return                   # godown and cost centre as proposed
    # order number and date, dispatch document and date, dispatched through, destination,
    # terms of delivery, freight type and value, narration: on to the first line
    key Return Return Return Return Return Return Return Return Return Return
    key Return                          # no code: on to the name
    typed "P"; key Return               # the picker opens on the first letter; Enter takes it
    key Return                          # the batch chooser: its first batch; on to the quantity
    typed "5"; key Return
    key Return                          # free quantity
    typed "12.5"; key Return            # the rate
    key alt+s
    idle
    check "delivery challan" "$(doc_lines 95)" "PARACETAMOL 500:5:12.5"
    check "its customer" "$(sql "$(year_file)" "select PartyId from SF1 where SF1Id = (select max(SF1Id) from SF1 where DocId = 95)")" \
        "$(sql $MASTERS "select ActId from ActMst where ActUsrCode1 = 'RAVI'")"
    close_child
}

# purchase-return: five of IBUPROFEN 400 sent back to the supplier at the rate it was bought.
scenario_purchase_return() {
    # Entries > Purchase Return: "Purchase &Return" is the second item on R.
    key alt+e r r Return
    wait_in "Purchase Return"
    key alt+n
    answer "Question" Return            # "Do you want to add new document?"
    DETOURS=$((DETOURS + 1))
    key Return                          # the date as proposed
    typed "SHAH"; key Return            # the supplier by code
    key Return                          # its name, found
    key Return Return Return Return     # due days and date, godown and cost centre
    key Return                          # no code: on to the name
    typed "I"; key Return               # IBUPROFEN 400: the picker's Enter goes on to the batch
    key Return Return Return            # batch, expiry and unit: on to the quantity
    typed "5"; key Return
    key alt+s
    # The supplier's bill-wise window: the amount stays on account.
    wait_for "Bill Wise Adjustment"
    key alt+t alt+s
    wait_gone
    idle
    check "purchase return" "$(doc_lines 97)" "IBUPROFEN 400:5:15"
    close_child
}

# grn: twenty strips of CETIRIZINE 10 received from the supplier.
scenario_grn() {
    key alt+e g                         # Entries > Goods Received Note
    wait_in "GRN"
    key alt+n                           # "&New" shares its letter with "Ca&ncel": the focus goes to New
    detour Return                       # Enter presses it: the date takes the focus
    key Return Return Return            # date, due date and due days as proposed
    typed "SHAH"; key Return            # the supplier by code
    key Return                          # its name, found
    key Return Return                   # order number and date
    key Return Return                   # godown and cost centre: on to the first line
    key Return                          # no code: on to the name
    typed "C"; key Return               # CETIRIZINE 10: the picker's Enter goes on to the batch
    key Return Return                   # kept without batch: no batch, no expiry
    typed "20"; key Return
    key Return Return                   # free quantity, unit
    typed "6"; key Return               # the rate
    typed "9"; key Return               # the MRP
    key alt+s
    idle
    check "goods received note" "$(doc_lines 94)" "CETIRIZINE 10:20:6"
    close_window
}

# quotation: ten strips of PARACETAMOL 500 offered to the customer at a typed rate.
scenario_quotation() {
    key alt+e q                         # Entries > Quotation Entry
    wait_in "Quotation"
    key alt+n
    answer "Question" Return            # "Do you want to add new Quotation?"
    DETOURS=$((DETOURS + 1))
    key Return                          # the date as proposed
    typed "RAVI"; key Return            # the customer by code
    key Return                          # its name, found
    key Return Return                   # the customer's reference number and date
    key Return                          # no code: on to the name
    typed "PARACETAMOL 500"; key Return # the name list takes the whole name
    typed "10"; key Return
    key Return                          # the unit as proposed
    typed "12"; key Return              # the rate: the product has no sales rate yet
    key alt+s
    idle
    check "quotation" "$(doc_lines 77)" "PARACETAMOL 500:10:12"
    close_child
}

# sales-account: a credit bill to the customer with the sales account named in its header:
# three strips of AMOXICILLIN 250 from its first batch at a typed rate.
scenario_sales_account() {
    # Entries > More Entry Windows > Sales - Sales Account in Header
    key alt+e m h
    wait_in "Sales Bill"
    key alt+n                           # New: the date takes the focus
    key Return Return Return            # date, due days and due date as proposed
    typed "RAVI"; key Return            # the customer by code
    key Return                          # its name, found
    # godown and cost centre, challan number and date, order number and date, dispatch
    # document and date, dispatched through, destination, terms of delivery, freight type and
    # value, "Don't Update Stock": on to the sales account
    key Return Return Return Return Return Return Return Return Return Return Return Return Return Return
    key Return                          # no account code: on to its name
    typed "Sales Account"; key Return   # the sales account by name: on to the first line
    key Return                          # no code: on to the name
    typed "AMOXICILLIN 250"; key Return # the name list takes the whole name
    key Return                          # the batch chooser: its first batch
    key Return Return                   # batch and expiry as chosen: on to the quantity
    typed "3"; key Return
    key Return                          # the unit
    typed "45"; key Return              # the rate
    key alt+s
    wait_for "Bill Wise Adjustment"
    key alt+t alt+s
    wait_gone
    idle
    check "sales with a sales account" "$(doc_lines 120)" "AMOXICILLIN 250:3:45"
    close_child
}

# counter-sale: the counter's day started, a customer queued by name and doctor, three strips
# of CETIRIZINE 10 typed on the customer's line, the bill finalised by the customer's number.
COUNTER_PATIENT="MEENA RAO"
scenario_counter_sale() {
    key alt+e t                         # Entries > Sales Counter - 2
    wait_in "Counter Sales"
    key Return                          # the date as proposed: on to Start
    key alt+s                           # Start
    key F3                              # a new customer
    wait_for "Patient Info"
    typed "$COUNTER_PATIENT"; key Return   # over the proposed "Walk In"
    key Return Return Return Return     # address and city left empty
    typed "DR RAO"; key Return          # the doctor
    key Return                          # Save
    wait_gone
    local custNo
    custNo=$(sqlite3 -batch -noheader "$HOME_DIR/$(year_file)" "select max(CustNo) from PatInfo where trim(PatName) = '$COUNTER_PATIENT'")
    [ -n "$custNo" ] || fail "the customer was not queued"
    typed "$custNo"; key Return         # the customer's number on the line
    key Return                          # no code: on to the name
    typed "CETIRIZINE 10"; key Return   # the name list takes the whole name
    key Return Return Return            # batch, expiry and unit: on to the quantity
    typed "3"; key Return
    key Return                          # free quantity
    typed "9"; key Return               # the rate
    key alt+f                           # "Finalise Bill" without the customer's number:
    acknowledge "Message"               # "Enter Customer No." takes the focus to its box
    typed "$custNo"
    key alt+f alt+s                     # Finalise Bill, Save
    idle
    check "counter sale" "$(doc_lines 93)" "CETIRIZINE 10:3:9"
    check "its patient" "$(sql "$(year_file)" "select trim(PatName) from PatInfo where CustNo = $custNo order by PatInfoId desc limit 1")" \
        "$COUNTER_PATIENT"
    close_child
}

# opening-balances: the customer's opening balance (debit, with a remark) and the supplier's
# (credit), each left on account in its bill-wise window.
scenario_opening_balances() {
    key alt+e o                         # Entries > Accounts' Opening Balance
    wait_in "Account Opening Balance"
    key Return Return                   # the cost centre as proposed, Show
    typed "RAVI"; key Return            # the customer by code
    key Return                          # its name, found
    typed "5000"; key Return
    key Return                          # Dr, as proposed
    typed "Brought forward"; key Return # the remark: on to the next line
    typed "SHAH"; key Return
    key Return
    typed "3000"; key Return
    typed "Cr"; key Return
    key alt+s
    local party
    for party in RAVI SHAH; do
        wait_for "Bill Wise Adjustment"
        key alt+t alt+s
        wait_gone
    done
    acknowledge "$APP"                  # "Records Saved."
    check "opening balances" "$(sqlite3 -batch -noheader "$HOME_DIR/$(year_file)" "attach '$HOME_DIR/$MASTERS' as m;
        select group_concat(line, '|') from (select a.ActUsrCode1 || ':' || o.OpAmt || ':' || ifnull(o.OpRmk, '') as line
            from OpBal o join m.ActMst a on a.ActId = o.ActId where a.ActUsrCode1 in ('RAVI', 'SHAH') order by o.OpBalId)")" \
        "RAVI:5000.0:Brought forward|SHAH:-3000.0:"
    close_child
}

# stock-excess, stock-shortage: four strips of CETIRIZINE 10 found in excess, two short, each
# in the first godown and cost centre at a typed rate.
# Each: <menu letter>:<window>:<quantity>:<rate>:<document type>
STOCK_EXCESS="e:Excess Of Stock:4:6:101"
STOCK_SHORTAGE="o:Shortage of Stock:2:6:100"
scenario_stock_excess() { stock_adjustment "$STOCK_EXCESS"; }
scenario_stock_shortage() { stock_adjustment "$STOCK_SHORTAGE"; }
stock_adjustment() {
    local letter window qty rate docId
    IFS=: read -r letter window qty rate docId <<<"$1"
    # Entries > More Entry Windows > "&Excess Of Stock - Batch" or "Sh&ortage of Stock - Batch"
    key alt+e m "$letter"
    wait_in "$window"
    key alt+n
    answer "Question" Return            # "Do you want to add new document?"
    DETOURS=$((DETOURS + 1))
    key Return                          # the date as proposed
    key Down Return                     # the first godown
    key Down Return                     # the first cost centre
    key Return                          # no code: on to the name
    typed "CETIRIZINE 10"; key Return   # the name list takes the whole name
    key Return Return                   # kept without batch: no batch, no expiry
    typed "$qty"; key Return
    key Return                          # the unit
    typed "$rate"; key Return
    key alt+s
    acknowledge "$APP"                  # "Record Saved."
    check "$window" "$(doc_lines "$docId" SF1 SF2 SF1Id)" "CETIRIZINE 10:$qty:$rate"
    close_child
}
