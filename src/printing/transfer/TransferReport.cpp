/*
 * Turns a transfer filter into the rows, heading lines and column layout of the stock transfer
 * list. BuildGdnTransferRows loads the names of godowns, products and units, then walks one query
 * over the transfer documents, adding a heading, the lines and a total for each transfer and a
 * grand total at the end. Its rows have nine cells in the order of GdnTransferColumns. Errors are
 * not caught here but go up to the caller.
 */
#include "printing/transfer/TransferReport.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"

#include <QHash>

namespace printing {

namespace {

// Maps the id in the first column to the name in the second. byCompany must be true exactly when
// the query has its one "?", which takes s.intNewId. The names come over cnMaster and the
// transfers over cnYear, so they are matched in memory and not by a join.
QHash<std::int32_t, QString> TrfNamesById(const char* sql, bool byCompany)
{
    lib::AppState& s = App::state();
    QHash<std::int32_t, QString> names;
    db::Params params;
    if (byCompany)
        params.push_back(s.intNewId);
    for (auto rs = s.cnMaster.OpenRecordset(QString::fromLatin1(sql), params); !rs.EOF_(); rs.MoveNext())
        names.insert(std::int32_t(rs[0].toInt()), rs[1].toString());
    return names;
}

// A stored value that is no date itself is tried as text such as "05/Mar/2024", which gives
// "05-03-2024". Other text is shown as it stands, and an empty value becomes one blank.
QString TrfExpiryText(const db::Value& stored)
{
    QDate d = stored.toDate();
    const QString text = stored.toString().trimmed();
    if (!d.isValid())
        d = QDate::fromString(text, QStringLiteral("dd/MMM/yyyy"));
    if (d.isValid())
        return d.toString(QStringLiteral("dd-MM-yyyy"));
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// Only the first character after trimming counts: "2A" gives "CST". A first character that is no
// digit converts to 0 and so gives a blank, as 5 does.
QString TrfTaxText(const QString& code)
{
    switch (code.trimmed().left(1).toInt()) {
    case 1:
        return QStringLiteral("VATE");
    case 2:
        return QStringLiteral("CST");
    case 3:
        return QStringLiteral("LST");
    case 4:
        return QStringLiteral("RST");
    case 6:
        return QStringLiteral("VATI");
    default:
        return QStringLiteral(" ");
    }
}

// Makes a row with text in the first cell and, for totals, the quantity in the fourth. Four cells
// and five blanks make the nine that the columns need.
GdnTransferRow TrfListRow(GdnTransferRow::Kind kind, const QString& first, const QString& qty = QStringLiteral(" "))
{
    GdnTransferRow r;
    r.kind = kind;
    r.cells = {first, QStringLiteral(" "), QStringLiteral(" "), qty};
    for (int i = 0; i < 5; ++i)
        r.cells << QStringLiteral(" ");
    return r;
}

} // namespace

// The order here must stay that of the cells in BuildGdnTransferRows and TrfListRow, which fill
// the columns by position. Widths are in twips, and the flag asks for right alignment.
const std::vector<GdnTransferColumn>& GdnTransferColumns()
{
    static const std::vector<GdnTransferColumn> cols{
        {"Product Name", 3000, false}, {"Batch No", 1000, false}, {"Expiry Date", 1200, true},
        {"Qty", 1200, true},           {"Unit", 600, false},      {"Rate", 1200, true},
        {"MRP", 1200, true},           {"Tax", 700, true},        {"Tax %", 900, true},
    };
    return cols;
}

// The id decides, not the name, so text left in a list under "All" does not appear. With neither
// godown chosen the line ends "from - Any Godown to - Any Godown."
QString GdnTransferHeading(const GdnTransferFilter& f)
{
    QString text = QStringLiteral("Inter Godown Stock Transfer report from - ");
    text += f.fromGdnId > 0 ? f.fromGdnName : QStringLiteral("Any Godown");
    text += QStringLiteral(" to - ");
    if (f.toGdnId > 0)
        return text + f.toGdnName;
    return text + QStringLiteral("Any Godown.");
}

QString GdnTransferPeriod(const GdnTransferFilter& f)
{
    return QStringLiteral("Between date ") + f.fromDate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" and ") +
           f.toDate.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.');
}

std::vector<GdnTransferRow> BuildGdnTransferRows(const GdnTransferFilter& f)
{
    lib::AppState& s = App::state();
    const QHash<std::int32_t, QString> godowns =
        TrfNamesById("Select GdnId, GdnName from GdnMst where NewId = ?", true);
    const QHash<std::int32_t, QString> products =
        TrfNamesById("Select PrdId, PrdName from PrdMst where NewId = ?", true);
    const QHash<std::int32_t, QString> units = TrfNamesById("Select UnitId, UnitName from UnitMst", false);

    // Pairs each document of DocId 191 (o) with that of DocId 192 (i) having the same NewId,
    // number and prefix, the prefix compared without case or outer blanks. The from godown is read
    // from o, the to godown and the lines from i. The inner joins leave out a document without its
    // partner or without lines.
    QString sql = QStringLiteral(
        "Select o.SPId, o.GdnId, i.GdnId, o.DocDate, o.DocPref, o.DocNo, i.SPId, d.PrdId, d.RgEntNo, d.RgPgNo, d.Qty, "
        "d.UnitId, d.Rate, d.MRPRate, d.PrdExt5, d.ExRate from SP o inner join SP i on i.NewId = o.NewId And i.DocId = "
        "192 And i.DocNo = o.DocNo And upper(trim(i.DocPref)) = upper(trim(o.DocPref)) inner join SPDet d on d.SPId = "
        "i.SPId where o.NewId = ? And o.DocId = 191 And o.DocDate >= ? And o.DocDate <= ?");
    // Values are bound by position, so each condition added below must push its value at the same
    // time. With only a product chosen the order is NewId, both dates, PrdId.
    db::Params params{s.intNewId, f.fromDate, f.toDate};
    if (f.fromGdnId > 0) {
        sql += QStringLiteral(" And o.GdnId = ?");
        params.push_back(f.fromGdnId);
    }
    if (f.toGdnId > 0) {
        sql += QStringLiteral(" And i.GdnId = ?");
        params.push_back(f.toGdnId);
    }
    if (f.prdId > 0) {
        sql += QStringLiteral(" And d.PrdId = ?");
        params.push_back(f.prdId);
    }
    // Sorting by both SPId values keeps the lines of one transfer together; the loop starts a new
    // group whenever i.SPId changes and would split a transfer whose lines were scattered.
    sql += QStringLiteral(" order by o.SPId, o.DocDate, i.SPId, d.SrNo, d.SPDetId");

    std::vector<GdnTransferRow> rows;
    double group = 0, grand = 0;
    // -1 means that no group is open yet, so closeGroup adds no total before the first heading,
    // nor at the end when the query gave no rows.
    std::int64_t twin = -1;
    const auto closeGroup = [&] {
        if (twin >= 0)
            rows.push_back(TrfListRow(GdnTransferRow::Kind::GroupTotal, QStringLiteral("Group Total"), lib::FmtAmt(group, 2)));
        group = 0;
    };
    for (auto rs = s.cnYear.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        const std::int64_t inSpId = rs[6].toInt();
        if (inSpId != twin) {
            closeGroup();
            if (twin >= 0)
                rows.push_back(TrfListRow(GdnTransferRow::Kind::Blank, QStringLiteral(" ")));
            twin = inSpId;
            const QString number = (rs[4].toString() + rs[5].toString()).trimmed();
            rows.push_back(TrfListRow(GdnTransferRow::Kind::Heading,
                               godowns.value(std::int32_t(rs[1].toInt())) + QStringLiteral(" - ") +
                                   godowns.value(std::int32_t(rs[2].toInt())) + QLatin1Char(' ') +
                                   rs[3].toDate().toString(QStringLiteral("dd-MMM-yyyy")) + QLatin1Char(' ') + number));
        }
        // A quantity of 0 or less is printed as a blank but still enters both totals.
        const double qty = rs[10].toDouble();
        GdnTransferRow line;
        line.cells = {products.value(std::int32_t(rs[7].toInt())),
                      rs[8].toString().trimmed(),
                      TrfExpiryText(rs[9]),
                      qty > 0 ? lib::FmtAmt(qty, 2) : QStringLiteral(" "),
                      units.value(std::int32_t(rs[11].toInt())),
                      lib::FmtAmt(rs[12].toDouble(), 2),
                      lib::FmtAmt(rs[13].toDouble(), 2),
                      TrfTaxText(rs[14].toString()),
                      lib::FmtAmt(rs[15].toDouble(), 2)};
        rows.push_back(line);
        group += qty;
        grand += qty;
    }
    // The last group has no following row to close it. Transfers of 5 and 3, then 4, give group
    // totals 8 and 4 and a grand total of 12; without any rows the grand total stands alone.
    closeGroup();
    rows.push_back(TrfListRow(GdnTransferRow::Kind::GrandTotal, QStringLiteral("Grand Total"), lib::FmtAmt(grand, 2)));
    return rows;
}

} // namespace printing
