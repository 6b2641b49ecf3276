/*
 * Supplies the constant description of each return window and of the delivery challan, one table
 * row per window, through accessors that pick a row by position. A row moved or inserted needs the
 * accessors' indexes changed with it. The rows have static lifetime, so a document may keep a
 * pointer to its kind.
 */
#include "entries/returns/ReturnKind.h"

namespace entries {

namespace {

// Values follow the field order of ReturnKind; flags left off the end of a row stay false.
constexpr ReturnKind kKinds[] = {
    {kDocSalesReturn, "FrmSalRetPhrm", "Sales Return", "2", "1", 6, 2, 4, true, true, false, true,
     "Do you want to add new document?", "Are you sure to delete the document?", "document", "Search document"},
    {kDocPurchaseReturn, "FrmPurRetPhrm", "Purchase Return", "1", "2", 7, 3, 5, false, false, true, false,
     "Do you want to add new Purchase Return?", "Are you sure to delete the bill?", "Bill", "Search Bill"},
    {kDocPurchaseReturn, "FrmPurRetPhrmDG", "Purchase Return", "1", "2", 7, 3, 5, false, false, false, false,
     "Do you want to add new Purchase Voucher?", "Are you sure to delete the bill?", "Bill", "Search Bill", true},
    {lib::doc::kChallan, "FrmDCPhrmDG", "Delivery Challan", "", "", 0, 0, 4, false, false, false, false,
     "Do you want to add new DC?", "Are you sure to delete the DC?", "DC", "Search DC", true, true},
};

} // namespace

const ReturnKind& SalesReturnKind()
{
    return kKinds[0];
}

const ReturnKind& PurchaseReturnKind()
{
    return kKinds[1];
}

const ReturnKind& PurchaseReturnDGKind()
{
    return kKinds[2];
}

const ReturnKind& ChallanDGKind()
{
    return kKinds[3];
}

} // namespace entries
