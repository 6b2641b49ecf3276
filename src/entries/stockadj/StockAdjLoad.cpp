/*
 * Reads a stored stock adjustment back into a StockAdjDoc and answers two questions about its
 * number series. LoadStockAdj takes the header from SF1 first, then the lines from SF2, and looks
 * up each id's name in cnMaster; any missing precondition ends in nullopt before a document is
 * built. The batch details follow only for types that keep batches. FindStockAdj and
 * NextStockAdjNo both work through StockAdjSeries, so a number is searched and proposed by the
 * same rule.
 */
#include "entries/stockadj/StockAdjLoad.h"

#include "entries/document/Series.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"

namespace entries::stockadj {

namespace {

// The statement must hold exactly one placeholder, for the id. Each call is a query of its own, so
// a document of 10 lines costs 30 name lookups besides the two of the header.
QString MasterName(const char* sql, std::int32_t id)
{
    return lib::GetScalarOrThrow(App::state().cnMaster, QString::fromLatin1(sql), {id}).toString();
}

} // namespace

std::optional<StockAdjDoc> LoadStockAdj(int docId, std::int32_t sf1Id)
{
    lib::AppState& s = App::state();
    const StockAdjType* type = StockAdjTypeOf(docId);
    if (!type || sf1Id <= 0)
        return std::nullopt;
    auto head = s.cnYear.OpenRecordset(QStringLiteral("Select DocPrefix, DocNo, DocDate, GdnId, CostId from SF1 where "
                                                      "SF1Id = ? And DocId = ? And NewId = ? And OldId = ?"),
                                       {sf1Id, docId, s.intNewId, s.intOldId});
    if (head.EOF_())
        return std::nullopt;
    StockAdjDoc doc;
    doc.docId = docId;
    doc.sf1Id = sf1Id;
    StockAdjHeader& h = doc.header;
    h.docPref = head[0].toString();
    h.docNo = std::int32_t(head[1].toInt());
    h.docDate = head[2].toDate();
    h.gdnId = std::int32_t(head[3].toInt());
    h.costId = std::int32_t(head[4].toInt());
    h.gdnName = MasterName("Select GdnName from GdnMst where GdnId = ?", h.gdnId);
    h.costName = MasterName("Select CostName from CostMst where CostId = ?", h.costId);

    auto rs = s.cnYear.OpenRecordset(
        QStringLiteral("Select SF2.PrdId, SF2.Qty, SF2.UnitId, SF2.Rate, coalesce((Select PrdEntDet.PrdEntId from "
                       "PrdEntDet where PrdEntDet.SF1Id = SF2.SF1Id And PrdEntDet.SF2Id = SF2.SF2Id), 0) from SF2 "
                       "where SF2.SF1Id = ? order by SF2.SrNo"),
        {sf1Id});
    // The columns are read by position: a change to the select list must be matched here. prdEntId
    // is 0 for a line without a movement, which skips the batch lookup below.
    for (; !rs.EOF_(); rs.MoveNext()) {
        StockAdjLine l;
        l.prdId = std::int32_t(rs[0].toInt());
        l.qty = rs[1].toDouble();
        l.unitId = std::int32_t(rs[2].toInt());
        l.rate = rs[3].toDouble();
        l.prdEntId = std::int32_t(rs[4].toInt());
        l.prdCode = MasterName("Select PrdCode from PrdMst where PrdId = ?", l.prdId);
        l.prdName = MasterName("Select PrdName from PrdMst where PrdId = ?", l.prdId);
        l.unitName = MasterName("Select UnitSName from UnitMst where UnitId = ?", l.unitId);
        if (type->batches && l.prdEntId > 0) {
            auto b = s.cnYear.OpenRecordset(QStringLiteral("Select RgEntNo, RgPgNo from PrdEnt where PrdEntId = ?"),
                                            {l.prdEntId});
            if (!b.EOF_()) {
                l.batchNo = b[0].toString();
                const QDate expiry = b[1].toDate();
                // A stored expiry that does not convert to a date is shown as its own text rather
                // than lost.
                l.expiry = expiry.isValid() ? expiry.toString(QStringLiteral("dd/MMM/yyyy")) : b[1].toString();
            }
        }
        doc.lines.push_back(std::move(l));
    }
    // The mark travels with the document and goes back to the writer on save.
    TradeDocKeys keys;
    keys.sf1Id = sf1Id;
    doc.mark = DocMark(s.cnYear, StockAdjKind(), keys);
    return doc;
}

std::int32_t FindStockAdj(int docId, const QString& prefix, std::int32_t docNo)
{
    return FindBillId(docId, prefix, docNo, StockAdjSeries());
}

std::int32_t NextStockAdjNo(int docId, const QString& prefix)
{
    lib::AppState& s = App::state();
    return NextDocNo(s.cnYear, s.intNewId, s.intOldId, docId, prefix, StockAdjSeries());
}

} // namespace entries::stockadj
