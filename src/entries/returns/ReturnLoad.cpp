#include "entries/returns/ReturnLoad.h"

#include "entries/returns/ReturnSave.h"
#include "entries/sales/SalesLoad.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"

namespace entries {

std::optional<LoadedReturn> LoadReturn(std::int32_t spId, const ReturnKind& kind, const SalesOptions& options)
{
    lib::AppState& s = App::state();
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
    for (SalesLine& l : out.doc.bill.lines) {
        if (kind.inward || l.prdEntId <= 0)
            continue;
        l.batchBal = R2(ReturnBatchAvailable(s.cnYear, out.doc, spId, l.prdEntId));
        l.purRate = l.batchRate;
    }
    return out;
}

} // namespace entries
