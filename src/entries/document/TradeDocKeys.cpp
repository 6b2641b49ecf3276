// A stored document's keys and its mark (what the next save compares with, to tell another
// computer's save since the load), and the numbers of its series: the read side of the
// document writer (TradeDocWriter.h).
#include "entries/document/TradeDocWriter.h"

#include "lib/LibFun01.h"

#include <QCryptographicHash>
#include <algorithm>

namespace entries {

TradeDocKeys ReadTradeDocKeys(db::Connection& cn, const TradeDocKind& kind, std::int32_t spId)
{
    TradeDocKeys keys;
    keys.spId = spId;
    auto rs = cn.OpenRecordset(QStringLiteral("Select MdlDefMId, EngnId, EngnFrTrnId from MdlsDefM where MdlId = ? And "
                                              "EngnId in (1, 2) And MdlFrTrnId = ? order by MdlDefMId"),
                               {kind.mdlId, spId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        const bool acct = rs[1].toInt() == 1;
        std::int32_t& link = acct ? keys.acctLinkId : keys.stkLinkId;
        if (link != 0)
            continue;   // the first of each
        link = std::int32_t(rs[0].toInt());
        (acct ? keys.file1Id : keys.sf1Id) = std::int32_t(rs[2].toInt());
    }
    keys.mark = DocMark(cn, kind, keys);
    return keys;
}

QByteArray RowsMark(db::Connection& cn, std::int32_t key, const std::vector<MarkedRows>& parts)
{
    if (key <= 0)
        return {};
    return RowsMark(cn, db::Params{key}, parts);
}

QByteArray RowsMark(db::Connection& cn, const db::Params& params, const std::vector<MarkedRows>& parts)
{
    if (parts.empty())
        return {};
    QCryptographicHash digest(QCryptographicHash::Sha1);
    bool first = true;
    // One row's cells, each closed by \x1f, the row by \x1e: a number as its kind and its
    // stored bytes, a text as its bytes (a cell reads back as it was stored, so the same stored
    // row gives the same digest).
    QByteArray row;
    for (const MarkedRows& part : parts) {
        auto rs = cn.OpenRecordset(QString::fromLatin1(part.sql), params);
        if (first && rs.EOF_())
            return {};   // the header is gone
        first = false;
        // The columns marked, found once for the rows.
        const QStringList& names = rs.FieldNames();
        std::vector<int> marked;
        for (int c = 0; c < names.size(); ++c)
            if (std::none_of(part.skip.begin(), part.skip.end(),
                             [&](const char* n) { return names[c].compare(QLatin1String(n), Qt::CaseInsensitive) == 0; }))
                marked.push_back(c);
        for (; !rs.EOF_(); rs.MoveNext()) {
            row.clear();
            for (const int c : marked) {
                const db::Value& v = rs[c];
                switch (v.type()) {
                case db::Value::Type::Null: row += QByteArrayLiteral("\x01N"); break;
                case db::Value::Type::Integer: {
                    const std::int64_t n = v.toInt();
                    row += 'i';
                    row.append(reinterpret_cast<const char*>(&n), sizeof n);
                    break;
                }
                case db::Value::Type::Real: {
                    const double d = v.toDouble();
                    row += 'r';
                    row.append(reinterpret_cast<const char*>(&d), sizeof d);
                    break;
                }
                case db::Value::Type::Text: row += 't'; row += v.toString().toUtf8(); break;
                }
                row += '\x1f';
            }
            row += '\x1e';
            digest.addData(row);
        }
        digest.addData(QByteArrayLiteral("\x1d"));
    }
    return digest.result();
}

QByteArray DocMark(db::Connection& cn, const TradeDocKind& kind, const TradeDocKeys& keys)
{
    // A line's own key changes at every save (the lines are written anew); its content is what counts.
    static const std::vector<MarkedRows> kSP = {
        {"Select * from SP where SPId = ?", {"LinkId", "DCGRN", "AmtRct"}},
        {"Select * from SPDet where SPId = ? order by SrNo, SPDetId", {"SPDetId"}}};
    static const std::vector<MarkedRows> kSF1 = {
        {"Select * from SF1 where SF1Id = ?", {"LinkId", "DCGRN", "AmtRct"}},
        {"Select * from SF2 where SF1Id = ? order by SrNo, SF2Id", {"SF2Id"}}};
    return kind.hasSP ? RowsMark(cn, keys.spId, kSP) : RowsMark(cn, keys.sf1Id, kSF1);
}

DocSeriesTable DocSeriesTable::Of(const TradeDocKind& kind)
{
    return kind.hasSP ? DocSeriesTable{"SP", "DocPref", "SPId"} : DocSeriesTable{"SF1", "DocPrefix", "SF1Id"};
}

std::int32_t NextDocNo(db::Connection& cn, std::int32_t newId, std::int32_t oldId, int docId, const QString& prefix,
                       const DocSeriesTable& series)
{
    return std::int32_t(lib::GetNextIdOrThrow(
        cn,
        QStringLiteral("Select Max(DocNo) from %1 where NewId = ? and OldId = ? and DocId = ? "
                       "and UPPER(TRIM(%2)) = ?")
            .arg(QLatin1String(series.table), QLatin1String(series.prefixCol)),
        {newId, oldId, docId, prefix.trimmed().toUpper()}));
}

std::int32_t FreeDocNo(db::Connection& cn, std::int32_t newId, std::int32_t oldId, int docId, const QString& prefix,
                       std::int32_t wanted, const DocSeriesTable& series)
{
    const bool taken = lib::RecExistsOrThrow(
        cn,
        QStringLiteral("Select DocNo from %1 where NewId = ? and OldId = ? and DocId = ? "
                       "and UPPER(TRIM(%2)) = ? and DocNo = ?")
            .arg(QLatin1String(series.table), QLatin1String(series.prefixCol)),
        {newId, oldId, docId, prefix.trimmed().toUpper(), wanted});
    return taken ? NextDocNo(cn, newId, oldId, docId, prefix, series) : wanted;
}

} // namespace entries
