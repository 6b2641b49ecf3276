#pragma once
// What the saves of the sales-type documents (the sales bill, the returns, the bills with
// sales accounts) share around the document writer: the boxes of a failed save, the SP columns
// a document takes from its SalesHeader and SalesFooter, its stock side, the start of each
// line's rows, the writer's keys of a document as loaded and as saved, and the run of a save
// whose number, rows, write and bill-wise rows follow one another in one company save.

#include "entries/document/BillWiseStep.h"
#include "entries/document/DocLines.h"
#include "entries/document/SalesBill.h"
#include "entries/document/TradeDocWriter.h"
#include "lib/CompanySave.h"
#include "lib/Result.h"

#include <functional>
#include <optional>

namespace entries {

// The boxes of a failed save (lib::BillSaveBoxes) with the busy text "Someone else on network is
// working on same bill OR same data. Please save this bill after some time.", followed by
// " Id:" and the document's id when namesId.
lib::SaveErrorBoxes SalesDocErrorBoxes(int reason, bool namesId);

// The SP columns of the header as typed: due days, challan and order numbers and dates, the
// dispatch, destination and delivery terms, and the remark.
void HeaderSPColumns(SPRow& sp, const SalesHeader& h);

// Which of the footer's columns a document writes into SP.
struct FooterSPChoice {
    bool salesTax = true;    // the sales-tax boxes (false: SP keeps 0)
    bool freeGoods = true;   // the free-goods boxes (kChgFGRate, kChgFGVal)
    bool freight = true;     // the freight type (To Pay or Paid only) and value
};

// The SP columns of the footer: the discount, add-other and less-other boxes, and those the
// choice names.
void FooterSPColumns(SPRow& sp, const SalesFooter& f, const FooterSPChoice& choice);

// The stock side of the document: with stock moved, UpStk "1" and the party's stock voucher;
// else ("Don't Update Stock") UpStk "2" and none.
void StockSide(TradeDoc& doc, std::int32_t partyId, bool stock);

// A sales-type line as its save starts it: the SPDet row (LineDetRow at the line's actual
// rate, with its MRP and first discount) carrying the line's own godown (pGdnId, which
// LineSF2Row takes to the stock line), and the stamp of its batch movement (the line's godown,
// else the header's).
struct SalesLineRows {
    TradeDocLine line;
    DocStamp stamp;
};
SalesLineRows StartSalesLine(const DocStamp& stamp, std::int32_t headerGdnId, int srNo, const SalesLine& l,
                             const FirstUnit& first);

// The writer's keys a document's keys hold (SalesBillKeys, SalesAcctKeys: spId, sf1Id,
// file1Id, the two link ids and the mark), and back.
template <class Keys>
TradeDocKeys WriterKeysOf(const Keys& k)
{
    return {k.spId, k.sf1Id, k.file1Id, k.acctLinkId, k.stkLinkId, k.mark};
}
template <class Keys>
void PutWriterKeys(Keys& k, const TradeDocKeys& w)
{
    k.spId = w.spId;
    k.sf1Id = w.sf1Id;
    k.file1Id = w.file1Id;
    k.acctLinkId = w.acctLinkId;
    k.stkLinkId = w.stkLinkId;
    k.mark = w.mark;
}

// BillRowsTotals (DocLines.h) by the sales invoice's options: the tax on the MRP, the footer
// tax and free goods counted unless the tax is in the products.
DocTotals BillRowsTotals(int docId, const SalesOptions& o, const QString& title);

// The keys a save run starts from: a new bill takes all its keys again at each run, an edited
// one keeps its own.
TradeDocKeys LoadedWriterKeys(const SalesBillKeys& loaded);

// The keys of a bill once saved: the writer's keys, the account it posts to and its date.
SalesBillKeys SavedBillKeys(const SalesBillKeys& loaded, const TradeDocKeys& keys, std::int32_t billActId,
                            const QDate& billDate);

// A save of a document that takes the free number of its series when new, writes its rows and
// then the bill-wise rows settled before it.
struct TradeSaveRun {
    SalesHeader* header = nullptr;   // its docNo: the number typed, the one taken after a save
    bool isNew = true;
    TradeDocKeys loaded;             // the keys as loaded (none for a new document)
    // The rows of the document with its own checks, inside the transaction on its connection.
    std::function<lib::Result<TradeDoc>(db::Connection& cn)> rows;
    int deletedReason = 0;           // the reason of a refused write (the document deleted meanwhile)
    const BillWiseRows* billWise = nullptr;
    std::function<billwise::DocKey(std::int32_t file1Id)> billWiseKey;
    int billWiseReason = 0;
    lib::SaveErrorBoxes boxes;
};

// Runs the save (lib::RunCompanySave); keys receive the document's keys as it takes them. A
// refusal wrote nothing, put the number typed back in the header and has not shown its box.
std::optional<lib::Refusal> RunTradeSave(const TradeSaveRun& run, TradeDocKeys& keys);

} // namespace entries
