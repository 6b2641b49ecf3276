/*
 * Produces the purchase rate report: each purchase line of the open company and year whose product
 * is in the master, with its own rate and a net rate shared by all lines of that product in the
 * document. PurRateRows reads and sorts the lines, InsertPurRateRows stores them in TmpPurRate
 * under a run key, and PurRateRequest prints only the rows of that key. The window does this in
 * two steps, FillWorkTable and then Register, and the second relies on the run key left by the
 * first.
 */
#include "reports/trade/PurRateHistory.h"

#include "lib/AppState.h"
#include "lib/DocIdLists.h"
#include "lib/PrdDocVal.h"
#include "lib/ReportHeading.h"
#include "lib/RunKeys.h"
#include "platform/report/ShippedTemplates.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHash>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace trade {

namespace {

QString PL(const char* text)
{
    return QString::fromLatin1(text);
}

// The order is a rank for sorting, counted from 0 in master order, and not a product id.
struct RateProduct {
    int order = 0;
    QString text;   // the name, with its PrdSpec text when it has one
};

// The products of the company's sub groups, numbered in the order of the master.
QHash<std::int32_t, RateProduct> Products()
{
    lib::AppState& s = App::state();
    // The inner join leaves out products whose group is not one of the company's; PurRateRows then
    // skips their purchase lines.
    auto rs = s.cnMaster.OpenRecordset(
        PL("Select p.PrdId, p.PrdName, p.PrdSpec from PrdGrpMst g join PrdMst p on p.PrdGrpId = g.PrdGrpId and "
          "p.NewId = ? where g.NewId = ? order by g.rowid, p.rowid"),
        {s.intNewId, s.intNewId});
    QHash<std::int32_t, RateProduct> out;
    int order = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString name = rs[1].toString(), spec = rs[2].toString();
        // A product "Soap" with the spec "100g" becomes "Soap   ( 100g )"; without a spec the name
        // stands alone.
        out.insert(std::int32_t(rs[0].toInt()),
                   {order++, spec.isEmpty() ? name : name + PL("   ( ") + spec + PL(" )")});
    }
    return out;
}

// The document type decides how the line's two texts are labelled: the first is a colour for 13,
// 113 and 115, while 92, 117 and 119 show both under the captions held in the application state.
// The label is added even when the text is empty.
QString LineProduct(const QString& product, int docId, const QString& batch, const QString& expiry)
{
    lib::AppState& s = App::state();
    switch (docId) {
    case 13: case 113: case 115: return product + PL(" Color : ") + batch;
    case 92: case 117: case 119:
        return product + PL(" ") + s.strBatchCap + PL(" : ") + batch + PL(" ") + s.strExpCap + PL(" : ") + expiry;
    default: return product;
    }
}

// A report row with the values needed to sort it and to look up its net rate; these extra values
// are dropped once the rows are in order.
struct Keyed {
    PurRateRow row;
    int order;
    int srNo;
    std::int64_t lineId;
    std::int64_t spId;
};

// Opens no transaction of its own and leaves that to the caller that supplied the key. No sequence
// number is written, so the rows must be passed in report order.
void InsertPurRateRows(db::Connection& dataWork, std::int64_t key, const std::vector<PurRateRow>& rows)
{
    for (const PurRateRow& r : rows)
        dataWork.Execute(PL("Insert into TmpPurRate (DocDate, DocNo, PrdId, Product, PurRate, FinalRate, RunKey) "
                           "values (?, ?, ?, ?, ?, ?, ?)"),
                         {r.docDate, r.docNo, r.prdId, r.product, r.purRate, r.finalRate, key});
}

} // namespace

std::vector<PurRateRow> PurRateRows()
{
    lib::AppState& s = App::state();
    const QHash<std::int32_t, RateProduct> products = Products();
    // The type list is put into the text because a placeholder binds a single value. The columns
    // are read by position below, so a change in their order must be followed there.
    static const QString sql =
        PL("Select s.SPId, s.DocDate, COALESCE(s.DocPref, '') || ' ' || s.DocNo, s.DocId, d.PrdId, d.Rate, "
          "COALESCE(d.RgEntNo, ''), COALESCE(d.RgPgNo, ''), d.SrNo, d.SPDetId, d.Qty, d.Disc1Val, d.Disc3Val, "
          "s.DiscRate, s.STaxRate, s.AddOthRate, s.LessOthRate from SP s join SPDet d on d.SPId = s.SPId "
          "where s.NewId = ? and s.OldId = ? and s.DocId in (%1)")
            .arg(PL(lib::kPurDocIds));
    auto rs = s.cnYear.OpenRecordset(sql, {s.intNewId, s.intOldId});
    std::vector<Keyed> lines;
    // The net rate of a product in a document comes from its first line there.
    struct First {
        std::int64_t lineId;
        double rate;
    };
    // Keyed by document and product together, because one document can hold the same product on
    // several lines.
    QHash<QPair<std::int64_t, std::int32_t>, First> firsts;
    firsts.reserve(1024);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const auto prdId = std::int32_t(rs[4].toInt());
        const auto product = products.constFind(prdId);
        if (product == products.constEnd())
            continue;
        const std::int64_t spId = rs[0].toInt(), lineId = rs[9].toInt();
        // The values go in by position: quantity, rate, the two line discounts, then the
        // document's discount, tax, add other and less other rates. They are all doubles, so a
        // swapped pair would compile unnoticed.
        const double net = lib::DocNetRate({rs[10].toDouble(), rs[5].toDouble(), rs[11].toDouble(), rs[12].toDouble(),
                                            rs[13].toDouble(), rs[14].toDouble(), rs[15].toDouble(),
                                            rs[16].toDouble()});
        const QPair<std::int64_t, std::int32_t> doc(spId, prdId);
        auto first = firsts.find(doc);
        if (first == firsts.end())
            firsts.insert(doc, First{lineId, net});
        else if (lineId < first->lineId)
            *first = First{lineId, net};
        const int docId = int(rs[3].toInt());
        // The final rate stays 0 for now, as a later record may still turn out to be the product's
        // first line.
        lines.push_back({{rs[1].toDate(), rs[2].toString(), prdId,
                          LineProduct(product->text, docId, rs[6].toString(), rs[7].toString()), rs[5].toDouble(), 0},
                         product->order, int(rs[8].toInt()), lineId, spId});
    }
    std::sort(lines.begin(), lines.end(), [](const Keyed& a, const Keyed& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (a.row.docDate != b.row.docDate)
            return a.row.docDate < b.row.docDate;
        if (a.srNo != b.srNo)
            return a.srNo < b.srNo;
        return a.lineId < b.lineId;
    });
    std::vector<PurRateRow> out;
    out.reserve(lines.size());
    for (Keyed& k : lines) {
        // The lookup finds an entry for every row, because each line kept above also entered its
        // document and product in the map. It must come before the move of the row.
        k.row.finalRate = firsts.value(QPair<std::int64_t, std::int32_t>(k.spId, k.row.prdId)).rate;
        out.push_back(std::move(k.row));
    }
    return out;
}

std::int64_t WritePurRateRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<PurRateRow>& rows)
{
    return lib::ReplaceWorkRun(dataWork, PL("TmpPurRate"), PL("RunKey"), oldKey,
                               [&](std::int64_t key) { InsertPurRateRows(dataWork, key, rows); });
}

report::Request PurRateRequest(std::int64_t runKey)
{
    report::Request rq = report::ShippedRequest(PL(kTemplateFolder), PL("RptPrdPurRate.rpt"));
    rq.formulas = lib::CompanyHeading();
    // The table can hold runs of other windows, and without this condition their rows would be
    // printed too.
    rq.filter.Where(PL("RunKey"), report::Op::Equal, qint64(runKey));
    return rq;
}

rptPrdPurRate::rptPrdPurRate(QWidget* parent)
    : RegisterWindow("rptPrdPurRate", "Product Purchase Rate Report", PL("dd/MM/yyyy"), parent)
{
    SetStartGeometry(3500, 2000, 5340, 3000);
    // The report covers the whole year, so both date pickers are hidden.
    ShowPicker(DTPFrDt, false);
    ShowPicker(DTPToDt, false);
    AddProgressBar();
    fraOutPut->setTitle(PL("Destination"));
    optScreen->setText(PL("Screen"));
    optPrinter->setText(PL("Printer"));
    optFile->setText(PL("File"));
    cmdClose->setText(PL("C&lose"));
    // Must name the same table and key column that PurRateRequest filters on and InsertPurRateRows
    // fills.
    UseWorkTable("TmpPurRate", "RunKey");
}

bool rptPrdPurRate::FillWorkTable()
{
    WithProgress(1, [&] {
        // The rows are read and sorted before the old run is replaced, so a failure while reading
        // leaves that run untouched.
        const std::vector<PurRateRow> rows = PurRateRows();
        db::Connection& dataWork = App::state().cnDataWork;
        ReplaceRun([&](std::int64_t key) { InsertPurRateRows(dataWork, key, rows); });
    });
    // An empty list also counts as success.
    return true;
}

report::Request rptPrdPurRate::Register()
{
    // One run per opening: the window is closed and opened again for another.
    cmdOk->setEnabled(false);
    // Uses the key under which FillWorkTable stored the rows, so the table has to be filled first.
    return PurRateRequest(RunKey());
}

} // namespace trade
