/*
 * Checks a stock transfer and writes it as two trade documents, one out of the from side and one
 * into the to side. SaveTransfer runs the header and in-use checks first, then hands
 * lib::RunCompanySave a callback that settles the number, validates again and, for out and then
 * in, builds the rows, writes them and adds that side's bill-wise rows. Both documents are built
 * from the same lines, number, date and net total, and differ in side, trading account and
 * direction. The keys of the pair reach the caller only after the run has succeeded.
 */
#include "entries/transfer/TransferSave.h"

#include "entries/document/DocLines.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/CompanySave.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/MdlStock.h"
#include "lib/PrdDocVal.h"
#include "lib/UnitCnv.h"
#include "platform/ui/MsgBox.h"

#include <map>

namespace entries {

namespace {

// The counter account of a side's posting: the from account is posted against group 6, account 2,
// the to account against group 7, account 3.
constexpr std::int32_t kOutTradeGrpId = 6, kOutTradeActId = 2;         // the out document's trading account
constexpr std::int32_t kInTradeGrpId = 7, kInTradeActId = 3;   // the in document's

// Starts from the boxes of a bill save, so texts not replaced here stay the same as for bills.
lib::SaveErrorBoxes TransferErrorBoxes()
{
    lib::SaveErrorBoxes b = lib::BillSaveBoxes(int(TransferRefused::Database));
    b.busyText = QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill "
                                "after some time.");
    // The text above has no place for a document id.
    b.busyNamesId = false;
    b.endedText = QStringLiteral("Data not saved, try saving later on\r\n");
    return b;
}

// Builds the refusal without showing it, so the same check can run before the transaction and
// inside it.
lib::Refusal Invalid(const char* text, const char* title, const char* focus, int icon = ui::vbInformation)
{
    return lib::Refuse(TransferRefused::Invalid, QString::fromUtf8(text), QString::fromUtf8(title), icon)
        .Focusing(focus);
}

// Sets *line on a refusal and leaves it alone otherwise, so a caller that reads it must set a
// start value first. A null line is allowed.
lib::Refusal LineInvalid(const QString& text, const char* title, int icon, int i, int* line)
{
    if (line)
        *line = i;
    return lib::Refuse(TransferRefused::Invalid, text, QString::fromUtf8(title), icon).Focusing("FG");
}

// Stops at the first failing check. It reads no database, which lets SaveTransfer run it before a
// connection is in use.
std::optional<lib::Refusal> HeaderRefusal(const TransferDoc& d)
{
    if (d.docNo <= 0)
        return Invalid("Please enter the document number.", "Validation message", "TxtDocNo");
    if (d.from.costId == 0)
        return Invalid("Please select Cost Center.", "Message", "CboFrCost");
    if (d.from.gdnId == 0)
        return Invalid("Please select Godown.", "Message", "CboFrGdn");
    if (d.from.actId == 0)
        return Invalid("Please select From Cost Center Account.", "Message", "TxtFrParty");
    if (d.to.costId == 0)
        return Invalid("Please select Cost Center.", "Message", "CboToCost");
    if (d.to.gdnId == 0)
        return Invalid("Please select Godown.", "Message", "CboToGdn");
    if (d.to.actId == 0)
        return Invalid("Please select To Cost Center Account", "Message", "TxtToParty");
    // Both sides are known to be filled here, so two empty godowns (0 and 0) have been reported as
    // missing above and not as equal.
    if (d.to.gdnId == d.from.gdnId)
        return Invalid("'To Godown' can not be same as 'From Godown'.", "Message", "CboToGdn");
    if (d.to.costId == d.from.costId)
        return Invalid("'To Cost Center' can not be same as 'From Cost Center'.", "Message", "CboToCost");
    if (d.to.actId == d.from.actId)
        return Invalid("'To Cost Center Account' can not be same as 'From Cost Center Account'.", "Message",
                       "TxtToParty");
    if (d.lines.empty())
        return Invalid("Please select at least one product.", "Validation message", "FG");
    return std::nullopt;
}

// The batch of a line: the one the picker chose, else the product's batch of that number and
// expiry; 0 when there is none.
std::int32_t LineBatch(db::Connection& cn, const TransferLine& l)
{
    // A batch chosen in the picker is taken by its id, with no lookup by number and expiry.
    if (l.prdEntId > 0)
        return l.prdEntId;
    return FindLineBatch(cn, std::int16_t(App::state().intNewId), l.prdId, l.batch, l.expiry);
}

lib::Refusal BatchMissingBox(const TransferLine& l)
{
    return BatchNotListed(int(TransferRefused::BatchMissing), l.batch, l.expiry, l.prdName).Focusing("FG");
}

// What the saved out document takes of the product from the from side (0 for a new transfer):
// an unchanged edit gives it back to the stock it is checked against.
double OwnOutQty(db::Connection& cn, const TransferDoc& d, const TransferKeys& keys, std::int32_t prdId)
{
    if (keys.newDoc || keys.out.sf1Id <= 0)
        return 0;
    // The godown and cost centre are part of the filter because the edit may have changed them. If
    // the saved document took 10 from godown 3 and the edit now takes from godown 5, the sum is 0:
    // nothing comes back to godown 5.
    return lib::GetScalarOrThrow(cn,
                                 QStringLiteral("Select coalesce(sum(SF2.BasQty), 0) from SF2 inner join SF1 on "
                                                "SF1.SF1Id = SF2.SF1Id where SF1.SF1Id = ? And SF2.PrdId = ? And "
                                                "SF2.PGdnId = ? And SF1.CostId = ?"),
                                 {keys.out.sf1Id, prdId, d.from.gdnId, d.from.costId})
        .toDouble();
}

// The product's minimum level in the godown (0 without one), from the master file: through the
// save's connection while it holds the master attached, else on the master connection.
double MinLevel(db::Connection& cn, std::int32_t gdnId, std::int32_t prdId)
{
    lib::AppState& s = App::state();
    // Asks the connection itself which databases it has attached, so the choice holds both inside
    // a save and outside one.
    const bool attached =
        lib::RecExistsOrThrow(cn, QStringLiteral("Select 1 from pragma_database_list where name = 'Mst'"));
    return lib::GetScalarOrThrow(attached ? cn : s.cnMaster,
                                 QStringLiteral("Select MinLevel from %1PrdGdnSet where NewId = ? And GdnId = ? And "
                                                "PrdId = ?")
                                     .arg(attached ? QStringLiteral("Mst.") : QString()),
                                 {s.intNewId, gdnId, prdId})
        .toDouble();
}

// Works in two passes. The first checks minimum levels and finds the batches of the lines, the
// second checks repeats and availability per batch, so a minimum level refusal on a late line
// comes before a repeated batch on earlier ones. A failing read throws; ValidateTransfer turns it
// into a refusal.
std::optional<lib::Refusal> LinesRefusal(db::Connection& cn, const TransferDoc& d, const TransferKeys& keys, int* line)
{
    const lib::AppState& s = App::state();
    const auto newId = std::int16_t(s.intNewId), oldId = std::int16_t(s.intOldId), locId = std::int16_t(s.intLocId);
    std::map<std::int32_t, double> productTaken;   // base units, lines so far
    std::map<std::int32_t, double> position;       // base units, with the saved out quantity back
    // Stays 0 for a line without batch control, which is how the second pass knows to skip it.
    std::vector<std::int32_t> batches(d.lines.size(), 0);
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const TransferLine& l = d.lines[i];
        // Converted to the base unit so that lines of one product in different units can be added
        // up.
        const double base = lib::GetCnvQtyOrThrow(newId, l.prdId, int(l.unitId), 0, l.qty);
        double& taken = productTaken[l.prdId];
        taken += base;
        // Read once per product, at its first line. The position covers dtYrFrDt to dtYrToDt, so
        // the document date plays no part here; the dated check is the batch one below.
        if (!position.count(l.prdId))
            position[l.prdId] = lib::GetPosOrThrow(s.dtYrFrDt, s.dtYrToDt, l.prdId, cn, QStringLiteral("Cl"), newId,
                                                   oldId, std::int16_t(d.from.gdnId), locId, 0,
                                                   std::int16_t(d.from.costId)) +
                                OwnOutQty(cn, d, keys, l.prdId);
        const double minLevel = MinLevel(cn, d.from.gdnId, l.prdId);
        // With a position of 100, a minimum of 25 and lines of 30 and 50, the first line leaves 70
        // and passes, the second leaves 20 and is refused. Leaving exactly the minimum passes;
        // both figures are rounded so that a floating point remainder cannot refuse it.
        if (lib::R2(minLevel) > lib::R2(position[l.prdId] - taken))
            return LineInvalid(QStringLiteral("The stock of product ") + l.prdName +
                                   QStringLiteral(" is going less than minimum level ") + QString::number(minLevel),
                               "Validation Message", ui::vbInformation, int(i), line);
        if (!l.batchControlled)
            continue;
        batches[i] = LineBatch(cn, l);
        // The line is set by hand here, as BatchMissingBox knows nothing of line numbers.
        if (batches[i] <= 0) {
            if (line)
                *line = int(i);
            return BatchMissingBox(l);
        }
    }
    // Maps a batch to the first line that uses it, so a later line with the same batch can be
    // recognised as a repeat.
    std::map<std::int32_t, size_t> firstOf;
    for (size_t i = 0; i < d.lines.size(); ++i)
        if (batches[i] > 0 && !firstOf.count(batches[i]))
            firstOf[batches[i]] = i;
    for (size_t i = 0; i < d.lines.size(); ++i) {
        if (batches[i] <= 0)
            continue;
        const TransferLine& l = d.lines[i];
        const size_t first = firstOf[batches[i]];
        if (first != i)
            return LineInvalid(QStringLiteral("Product with same Batch no & Expiry date."), "Validation Message",
                               ui::vbInformation, int(first), line);
        const double needed = lib::GetCnvQtyOrThrow(newId, l.prdId, int(l.unitId), 0, l.qty);
        // On an edit the saved out document is left out by its SPId, so its own issue does not
        // count against it. A new transfer passes 0, having no document to leave out.
        const double available =
            lib::BatchAvailableOrThrow(cn, newId, oldId, batches[i], d.docDate, std::int16_t(d.from.gdnId), locId,
                                       keys.newDoc ? 0 : keys.out.spId, kTransferOutDoc);
        // Taking the whole balance is allowed.
        if (lib::R2(needed) > lib::R2(available))
            return LineInvalid(QStringLiteral("Product Quantity is more than balance quantity"), "Message",
                               ui::vbCritical, int(i), line);
    }
    return std::nullopt;
}

} // namespace

// Rounded once, after summing. The postings and the bill-wise amount both come from this figure,
// so they agree.
double TransferDoc::Net() const
{
    double net = 0;
    for (const TransferLine& l : lines)
        net += l.total;
    return lib::R2(net);
}

// The transfer takes the document writer's kind with its defaults unchanged.
TradeDocKind TransferDocKind()
{
    return TradeDocKind{};
}

billwise::DocKey TransferBillWiseKey(const TransferDoc& doc, bool out, std::int32_t actId, std::int32_t file1Id)
{
    const lib::AppState& s = App::state();
    billwise::DocKey k;
    k.newId = s.intNewId;
    k.oldId = s.intOldId;
    k.actId = actId;
    // The two effects swap with the side, and svActEff matches the effect TransferRows posts the
    // side's account with.
    k.svActEff = out ? QStringLiteral("1") : QStringLiteral("2");
    k.qnActEff = out ? QStringLiteral("2") : QStringLiteral("1");
    k.locId = s.intLocId;
    k.docId = out ? kTransferOutDoc : kTransferInDoc;
    k.docPref = doc.docPref;
    k.docNo = doc.docNo;
    k.docDate = doc.docDate;
    k.dueDate = doc.docDate;   // a transfer has no due days
    k.file1Id = file1Id;
    // Kept in whole paise: a net of 1250.50 becomes 125050.
    k.amount = billwise::ToPaise(doc.Net());
    return k;
}

// Builds the rows in memory and writes nothing; WriteTradeDoc does the writing. The same lines
// serve both sides.
lib::Result<TradeDoc> TransferRows(db::Connection& cn, const TransferDoc& d, bool out)
{
    const TransferSide& side = out ? d.from : d.to;
    const double net = d.Net();

    TradeDoc doc;
    doc.kind = TransferDocKind();
    doc.stamp = DocStamp::Current(out ? kTransferOutDoc : kTransferInDoc, d.docDate, d.docPref, d.docNo, side.gdnId,
                                  side.costId);
    const DocStamp& t = doc.stamp;
    SPRow& sp = doc.sp;
    sp.grp1Id = AccountGroupInSave(cn, side.actId);
    sp.act1Id = side.actId;
    sp.grp2Id = out ? kOutTradeGrpId : kInTradeGrpId;
    sp.act2Id = out ? kOutTradeActId : kInTradeActId;
    // A transfer keeps no separate dates for these fields, so they take the document date.
    sp.dcDate = sp.poDate = sp.dispDocDate = sp.billDate = sp.issDate = sp.remvDate = sp.lrDate = d.docDate;
    sp.issTime = sp.remvTime = QStringLiteral("00:00");
    sp.freightType = 1;

    SF1Row sf1;
    sf1.partyId = side.actId;
    doc.sf1 = sf1;

    int srNo = 0;
    for (const TransferLine& l : d.lines) {
        // Numbering starts at 1 and is shared by the SPDet and SF2 rows of a line.
        ++srNo;
        const FirstUnit first = ToFirstUnit(cn, std::int16_t(t.newId), l.prdId, l.unitId, l.qty, l.rate);
        TradeDocLine line;
        SPDetRow& det = line.det;
        det.srNo = srNo;
        det.prdId = l.prdId;
        det.qty = l.qty;
        det.unitId = l.unitId;
        det.rate = l.rate;
        det.disc1Rate = l.discRate;
        det.disc1Val = l.discVal;
        // These columns carry transfer values under other names: disc2Rate the stockist rate,
        // disc2Val the retail rate, exRate and exPUnit the sTax rate and value, prdExt5 the tax
        // code. Whatever reads the rows back has to map them the same way.
        det.disc2Rate = l.stockistRate;
        det.disc2Val = l.retailRate;
        det.exRate = l.sTaxRate;
        det.exPUnit = l.sTaxVal;
        det.rgEntNo = l.batch;
        det.rgPgNo = l.expiry.trimmed();
        det.prdExt5 = l.taxCode.trimmed();
        det.mrpRate = l.mrp;
        det.basQty = lib::R2(first.qty);
        det.basRate = lib::R2(first.rate);

        SF2Row& m = line.sf2;
        m.srNo = srNo;
        m.prdId = l.prdId;
        m.qty = l.qty;
        m.unitId = l.unitId;
        m.rate = l.rate;
        m.basQty = det.basQty;
        m.basRate = det.basRate;

        if (l.batchControlled) {
            const QString expiry = l.expiry.trimmed();
            // Looked up by number and expiry on the save's connection, whatever id the line
            // carries. An empty expiry gives 0 without a lookup and is refused below.
            const std::int32_t prdEntId =
                expiry.isEmpty() ? 0 : lib::GetPrdEntIdOrThrow(l.prdId, std::int16_t(t.newId), l.batch, expiry, cn);
            if (prdEntId <= 0)
                return BatchMissingBox(l);
            PrdEntDetRow b;
            b.prdEntId = prdEntId;
            b.prdQty = l.qty;
            b.prdRate = l.rate;
            b.unitId = l.unitId;
            // The batch row keeps the converted figures unrounded, unlike basQty and basRate of
            // the two rows above.
            b.basQty = first.qty;
            b.basRate = first.rate;
            b.rate1 = l.stockistRate;
            b.rate2 = l.retailRate;
            b.mrpRate = l.mrp;
            line.batch = b;
        }
        doc.lines.push_back(line);
    }

    // Must come before the cost centre is set: the next line changes the last file2 row, and
    // back() needs a row to be there.
    PostPair(doc, sp.grp1Id, side.actId, out ? QStringLiteral("1") : QStringLiteral("2"), sp.grp2Id, sp.act2Id, net);
    doc.file2.back().aCostId = side.costId;
    return doc;
}

lib::Result<> ValidateTransfer(db::Connection& cn, const TransferDoc& doc, const TransferKeys& keys, int* line)
{
    if (auto refused = HeaderRefusal(doc))
        return *refused;
    // The reads sit inside the try so that an error ends as a refusal and cannot let the transfer
    // through unchecked.
    try {
        if (auto refused = LinesRefusal(cn, doc, keys, line))
            return *refused;
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        lib::Refusal r = lib::Refuse(TransferRefused::Invalid,
                                     QStringLiteral("(Validating) ") + QString::number(err.number) +
                                         QLatin1Char(' ') + err.description,
                                     QStringLiteral("Inmformation Message"), ui::vbInformation);
        // The reason is Invalid here too, so the attached error is what tells a failed read from a
        // failed check.
        r.error = err;
        return r;
    }
    return {};
}

// doc.docNo goes in as the typed number and comes out as the number taken. A null bill-wise
// pointer means no bill-wise rows are written for that side.
lib::Result<TransferKeys> SaveTransfer(TransferDoc& doc, const TransferKeys& loaded, const BillWiseRows* fromBillWise,
                                       const BillWiseRows* toBillWise)
{
    lib::AppState& s = App::state();
    // The header before anything is read; the lines are checked inside the transaction, against
    // the stock as it sees it.
    if (auto refused = HeaderRefusal(doc))
        return *refused;
    // A new transfer has brought no goods in yet, so the question arises on an edit alone. It is
    // asked before the run because it may show a box, which should not hold a transaction open.
    if (!loaded.newDoc)
        if (auto inUse = ChkInDocUse(loaded, &doc); !inUse)
            return inUse.refusal();
    const std::int32_t typedNo = doc.docNo;
    TradeDocKeys out, in;
    lib::CompanySaveRun run;
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // Set from the loaded keys at every call, so ids from an attempt that was undone are not
        // carried into another.
        out = loaded.newDoc ? TradeDocKeys{} : loaded.out;
        in = loaded.newDoc ? TradeDocKeys{} : loaded.in;
        // Settled before the rows are built, because both documents copy doc.docNo into their
        // stamps. It starts from typedNo and not from doc.docNo, which an earlier call may have
        // changed.
        doc.docNo = loaded.newDoc ? FreeDocNo(cn, s.intNewId, s.intOldId, kTransferOutDoc, doc.docPref, typedNo)
                                  : typedNo;
        // Checked again against the stock as the transaction sees it.
        if (auto valid = ValidateTransfer(cn, doc, loaded); !valid)
            return valid.refusal();
        for (const bool isOut : {true, false}) {
            // A reference to the outer locals: ids given to a new document are needed by the
            // bill-wise key below and by the result after the run.
            TradeDocKeys& keys = isOut ? out : in;
            lib::Result<TradeDoc> rows = TransferRows(cn, doc, isOut);
            if (!rows)
                return rows.refusal();
            if (auto refused = WriteTradeDoc(cn, rows.value(), keys)) {
                // The writer's reasons are translated for the transfer's callers: a batch short
                // for later issues becomes InUse, any other refusal becomes Deleted.
                refused->reason = int(refused->is(LaterIssuesRefused::BatchShort) ? TransferRefused::InUse
                                                                                   : TransferRefused::Deleted);
                return refused;
            }
            // Follows the writing of the document, since the key needs its file1Id.
            if (const BillWiseRows* billWise = isOut ? fromBillWise : toBillWise)
                if (auto refused = SaveBillWise(cn, *billWise, TransferBillWiseKey(doc, isOut, 0, keys.file1Id))) {
                    refused->reason = int(TransferRefused::BillWise);
                    return refused;
                }
        }
        return std::nullopt;
    };
    run.boxes = TransferErrorBoxes();
    run.busyId = [&] { return std::int64_t(out.spId); };
    if (auto refused = lib::RunCompanySave(run)) {
        // Nothing was saved, so the document goes back to the number the user typed.
        doc.docNo = typedNo;
        return *refused;
    }
    TransferKeys saved;
    saved.newDoc = false;
    saved.out = out;
    saved.in = in;
    // The accounts as saved, kept apart from the document, where a later edit may change them.
    saved.savedFromActId = doc.from.actId;
    saved.savedToActId = doc.to.actId;
    // The session's work date moves to this document's date only after a successful save.
    s.dtWorkDate = doc.docDate;
    return saved;
}

} // namespace entries
