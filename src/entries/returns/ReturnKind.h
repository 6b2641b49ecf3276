#pragma once
// The two returns, sales return (goods back from a customer) and purchase return (goods back
// to a supplier), are one document on one window: what differs between them is this table of
// data, never a second copy of the code.

#include "lib/DocIds.h"

#include <QString>
#include <cstdint>

namespace entries {

inline constexpr int kDocSalesReturn = lib::doc::kSalesReturn;
inline constexpr int kDocPurchaseReturn = lib::doc::kPurchaseReturn;

struct ReturnKind {
    int docId = 0;
    const char* formName = "";       // the registered window
    const char* caption = "";
    // The party's side of the accounting voucher (File1.ActEffect): "2" credit, "1" debit;
    // the other account takes the other side.
    const char* partyEffect = "";
    const char* otherEffect = "";
    std::int32_t otherGrpId = 0;     // the sales or purchase account and its group
    std::int32_t otherActId = 0;
    std::int32_t newPartyGrpId = 0;  // the group of a party added from the name box
    // Goods come in (the line's batch is found or created by number and expiry) or go out (the
    // batch must exist and hold the quantity on the return's date and after).
    bool inward = false;
    // The net is brought to the company's rounding step (LblRndNet).
    bool roundedNet = false;
    // The purchase return takes its batches from the batch picker.
    bool batchPicker = false;
    // Old bill copy and the near-expiry refusal of the sales return.
    bool copiesBill = false;
    // The window's texts: the question before a free number begins a return, the delete
    // question, what the series steps call a return ("Last ... of the series") and the title
    // of the series' "No records".
    const char* addNewQuestion = "";
    const char* deleteQuestion = "";
    const char* seriesWord = "";
    const char* emptySeriesTitle = "";
    // Each line names its godown (a list column after the product), whose stock its batch is
    // picked from when the godown is chosen (frmPhrmQtyDG); the header has no godown, the
    // document's is the first line's. Lines are priced at the sales rate of the rate lists.
    bool godownPerLine = false;
    // A delivery challan (95) on the same window: stock leaves, nothing is posted.
    bool challan = false;

    bool IsSales() const { return docId == kDocSalesReturn; }
    // A batch line's batch comes from a picker (its batch and expiry cells take no keys).
    bool BatchFromPicker() const { return batchPicker || godownPerLine; }
};

const ReturnKind& SalesReturnKind();
const ReturnKind& PurchaseReturnKind();
// The purchase return (FrmPurRetPhrmDG) and the delivery challan (FrmDCPhrmDG) with a godown per
// line.
const ReturnKind& PurchaseReturnDGKind();
const ReturnKind& ChallanDGKind();

} // namespace entries
