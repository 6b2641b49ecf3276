/*
 * Reads a stored return back into a ReturnDoc and tells whether one spread over several godowns
 * may still be changed. LoadReturn checks the document type, lets LoadBill fill the bill, then
 * adds the returned bill's number and date, the godown of each line where the kind has one, and
 * for outgoing kinds what each batch can give. The order matters, because the balances are asked
 * for per godown. ReturnEditableAcrossGodowns works on that loaded result and reads the godowns of
 * its rows again.
 */
#include "entries/returns/ReturnLoad.h"

#include "entries/returns/ReturnSave.h"
#include "entries/document/SalesLoad.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/LibFun01.h"

#include <map>

namespace entries {

namespace {

// Each line's own godown (SPDet.PGdnId, the lines in the order LoadBill reads them) and its name.
void ReadLineGodowns(db::Connection& cn, std::int32_t spId, std::vector<SalesLine>& lines)
{
    std::map<std::int32_t, QString> names;   // each godown's name read once
    auto rs = cn.OpenRecordset(QStringLiteral("Select PGdnId from SPDet where SPId = ? order by SrNo, SPDetId"), {spId});
    // Rows and lines are paired by position, so the query must keep LoadBill's order. The loop
    // ends with the shorter of the two; a line without a row keeps the godown it had.
    for (size_t i = 0; i < lines.size() && !rs.EOF_(); ++i, rs.MoveNext()) {
        const auto gdnId = std::int32_t(rs[0].toInt());
        auto name = names.find(gdnId);
        if (name == names.end())
            name = names
                       .emplace(gdnId, lib::GetScalarOrThrow(App::state().cnMaster,
                                                             QStringLiteral("Select GdnName from GdnMst where GdnId = ?"),
                                                             {gdnId})
                                           .toString())
                       .first;
        lines[i].gdnId = gdnId;
        lines[i].gdnName = name->second;
    }
}

} // namespace

std::optional<LoadedReturn> LoadReturn(std::int32_t spId, const ReturnKind& kind, const SalesOptions& options)
{
    lib::AppState& s = App::state();
    // SP holds several document types, so the SPId of another type ends here and is not read as a
    // return.
    if (lib::GetScalarOrThrow(s.cnYear, QStringLiteral("Select DocId from SP where SPId = ?"), {spId}).toInt() != kind.docId)
        return std::nullopt;
    std::optional<LoadedBill> loaded = LoadBill(spId, options);
    if (!loaded)
        return std::nullopt;
    LoadedReturn out;
    out.doc.kind = &kind;
    out.doc.bill = std::move(loaded->bill);
    out.keys = loaded->keys;
    auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select BillNo, BillDate from SP where SPId = ?"), {spId});
    if (!rs.EOF_()) {
        out.doc.oldBillNo = rs[0].toString();
        out.doc.oldBillDate = rs[1].toDate();
    }
    if (kind.godownPerLine)
        ReadLineGodowns(s.cnYear, spId, out.doc.bill.lines);
    for (SalesLine& l : out.doc.bill.lines) {
        // Goods coming in draw on no balance, and a line without a batch id has none to ask for.
        if (kind.inward || l.prdEntId <= 0)
            continue;
        l.batchBal = R2(ReturnBatchAvailable(s.cnYear, out.doc, spId, l.prdEntId, l.gdnId));
        // The batch's rate per first unit: its MRP on the windows with a godown per line, else
        // the basic rate of its receipt.
        if (kind.godownPerLine)
            l.batchRate = l.mrpBase;
        l.purRate = l.batchRate;
    }
    if (kind.godownPerLine) {
        // The footer as stored: no box drives it, the gross and net follow from the lines.
        SalesFooter& f = out.doc.bill.footer;
        // This marker serves the one ReturnTotals call; the document is handed out marked
        // kChgLines.
        f.chgBox = kChgBoxCount;
        ReturnTotals(out.doc, options);
        f.chgBox = kChgLines;
    }
    return out;
}

bool ReturnEditableAcrossGodowns(const LoadedReturn& loaded)
{
    const ReturnDoc& doc = loaded.doc;
    if (!doc.kind->IsSales())
        return true;
    lib::AppState& s = App::state();
    auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select PGdnId, PrdId, UnitId from SPDet where SPId = ? order by SrNo, SPDetId"),
                                     {loaded.keys.spId});
    bool editable = true;
    // -1 means no row read yet, so the first row sets the godown the others are compared with.
    // With rows in godowns 3, 3, 5 and 7, the last two go to AllowEditDel.
    std::int32_t firstGdn = -1;
    for (size_t i = 0; !rs.EOF_(); rs.MoveNext(), ++i) {
        const std::int32_t gdnId = rs[0].toInt();
        if (firstGdn < 0) {
            firstGdn = gdnId;
            continue;
        }
        if (gdnId == firstGdn || i >= doc.bill.lines.size() || doc.bill.lines[i].prdEntId <= 0)
            continue;
        const SalesLine& l = doc.bill.lines[i];
        // A refusal does not end the loop, so the remaining lines are still tested and can show
        // their own message.
        if (!lib::AllowEditDel(s.cnYear, std::int16_t(s.intNewId), std::int16_t(s.intOldId), loaded.keys.billDate,
                               std::int16_t(gdnId), 1, std::int16_t(l.unitId), l.prdId, l.prdEntId,
                               QString::number(loaded.keys.spId), doc.kind->docId, 0))
            editable = false;
    }
    return editable;
}

} // namespace entries
