#include "reports/stock/ProductProfit.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/ReportConnections.h"
#include "lib/RunKeys.h"
#include "lib/StockSums.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "reports/books/BookList.h"
#include "reports/stockledger/StockTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <unordered_set>

namespace stocksum {

namespace {

// The first opening row of each product of the year: its type, unit and base rate.
struct Opening {
    std::int32_t docId = 0, unitId = 0;
    double basRate = 0;
};

std::unordered_map<std::int32_t, Opening> OpeningsOrThrow(db::Connection& year, const Scope& scope)
{
    std::unordered_map<std::int32_t, Opening> out;
    for (auto rs = year.OpenRecordset(QStringLiteral("Select PrdId, DocId, UnitId, BasRate, min(OpStkId) from OpStk "
                                                     "where NewId = ? And OldId = ? Group By PrdId"),
                                      {scope.newId, scope.oldId});
         !rs.EOF_(); rs.MoveNext())
        out[std::int32_t(rs[0].toInt())] = {std::int32_t(rs[1].toInt()), std::int32_t(rs[2].toInt()), rs[3].toDouble()};
    return out;
}

// A sale or purchase line of the period.
struct PeriodLine {
    QDate date;
    QString docNo;
    std::int32_t partyId = 0, docId = 0, unitId = 0;
    double qty = 0, rate = 0;
    std::int64_t trnId = 0;
};

// The document types of a list ("92,93,210"), read once for the run's every line.
class DocTypeSet {
public:
    explicit DocTypeSet(const QString& ids)
    {
        for (const QString& part : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids_.insert(part.trimmed().toInt());
    }
    bool Has(std::int32_t id) const { return ids_.count(id) != 0; }

private:
    std::unordered_set<std::int32_t> ids_;
};

} // namespace

std::vector<PrftRow> BuildPrftRows(db::Connection& year, db::Connection& master, const Scope& scope,
                                   const PrftChoice& choice, const std::function<void(int, int)>& step)
{
    const std::vector<Item> products = ProductsOfSubGroups(master, scope.newId, choice.subGroups, 0);
    const int of = int(products.size());
    Step(step, 0, of);
    if (products.empty())
        return {};
    const bool all = choice.mode != 2;
    const Quantities opening = PositionsOrThrow(year, scope, choice.from, QStringLiteral("OP"), products, 0);
    const auto openings = OpeningsOrThrow(year, scope);

    // The rates: mode 1 the opening rate at the start (the opening rows' own at the year's
    // first day, else the latest purchase's with theirs as the fallback); mode 2 the cost rate
    // at the end.
    std::unordered_map<std::int32_t, double> rates;
    const lib::AppState& s = App::state();
    if (all) {
        if (choice.from != s.dtYrFrDt)
            rates = LastLineRatesOrThrow(year, scope, choice.from, QString::fromLatin1(lib::doc::kPurDocIds), products, 0);
        for (const Item& p : products)
            if (rates[p.id] == 0)
                if (const auto it = openings.find(p.id); it != openings.end())
                    rates[p.id] = it->second.basRate;
    } else {
        const int option = choice.rateOption == kPrftMasterPurchase    ? kMasterPurchase
                           : choice.rateOption == kPrftRevisedPurchase ? kLastRevisedPurchase
                                                                       : kLastPurchase;
        RateRule rule;
        rule.landing = Landing::Revised;
        rates = RatesOrThrow(year, master, scope, choice.to, option, rule, products, 0);
        for (const Item& p : products)
            if (rates[p.id] == 0)
                if (const auto it = openings.find(p.id); it != openings.end())
                    rates[p.id] = it->second.basRate;
    }

    // The sale (and purchase) lines of the period, by product, oldest first.
    const QString saleIds = lib::stock::TypeIdsOrThrow(QStringLiteral("'SALE'"));
    const QString purIds = lib::stock::TypeIdsOrThrow(QStringLiteral("'PURC'"));
    const QString inIds = lib::stock::TypeIdsOrThrow(QStringLiteral("IN"));
    const QString outIds = lib::stock::TypeIdsOrThrow(QStringLiteral("OUT"));
    const QString kept = all && !purIds.isEmpty() ? saleIds + QLatin1Char(',') + purIds : saleIds;
    const DocTypeSet sales(saleIds), ins(inIds), outs(outIds);
    std::unordered_map<std::int32_t, std::vector<PeriodLine>> lines;
    if (!kept.isEmpty()) {
        for (auto rs = year.OpenRecordset(
                 QStringLiteral("Select SF2.PrdId, SF1.DocDate, SF1.DocPrefix, SF1.DocNo, SF1.PartyId, SF2.BasQty, "
                                "SF1.DocId, SF2.BasRate, SF2.UnitId, SF1.SF1Id from SF1 cross join SF2 on SF2.SF1Id = "
                                "SF1.SF1Id where SF1.NewId = ? And SF1.OldId = ? And SF1.DocDate >= ? And SF1.DocDate "
                                "< ? And SF1.DocId In (") +
                     kept + QStringLiteral(") order by SF1.DocDate, SF1.SF1Id, SF2.SF2Id"),
                 {scope.newId, scope.oldId, lib::stock::DayOf(choice.from), lib::stock::DayAfter(choice.to)});
             !rs.EOF_(); rs.MoveNext()) {
            const std::vector<db::Value>& r = rs.Row();
            PeriodLine l;
            l.date = r[1].toDate();
            l.docNo = r[2].toString() + QLatin1Char(' ') + r[3].toString();
            l.partyId = std::int32_t(r[4].toInt());
            l.qty = r[5].toDouble();
            l.docId = std::int32_t(r[6].toInt());
            l.rate = r[7].toDouble();
            l.unitId = std::int32_t(r[8].toInt());
            l.trnId = r[9].toInt();
            lines[std::int32_t(r[0].toInt())].push_back(l);
        }
    }
    std::unordered_map<std::int32_t, QString> parties;
    for (auto rs = master.OpenRecordset(QStringLiteral("Select ActId, ActName from ActMst where NewId = ?"), {scope.newId});
         !rs.EOF_(); rs.MoveNext())
        parties[std::int32_t(rs[0].toInt())] = rs[1].toString();

    std::vector<PrftRow> rows;
    int done = 0;
    for (const Item& p : products) {
        Step(step, ++done, of);
        PrftRow base;
        base.prdId = p.id;
        base.prdName = p.name.trimmed().toUpper();
        base.subGroup = p.subGroup.toUpper();
        base.mainGroup = p.mainGroup.toUpper();
        base.unit = p.unitNames[0];
        base.opQty = QtyOf(opening, p.id);
        const double rate = rates[p.id];
        double balance = base.opQty;
        if (all && base.opQty != 0) {
            PrftRow r = base;
            r.docDate = choice.from;
            r.docType = QStringLiteral("OPST");
            r.partyName = QStringLiteral("Opening Stock");
            r.clStk = base.opQty;
            r.rate = rate;
            r.profit = -base.opQty * rate;
            r.trnId = -1;
            if (const auto it = openings.find(p.id); it != openings.end()) {
                r.docId = it->second.docId;
                r.docUnitId = it->second.unitId;
            }
            rows.push_back(std::move(r));
        }
        const auto it = lines.find(p.id);
        if (it == lines.end())
            continue;
        for (const PeriodLine& l : it->second) {
            PrftRow r = base;
            r.docDate = l.date;
            r.docNo = l.docNo;
            r.docType = sales.Has(l.docId) ? QStringLiteral("SALE") : QStringLiteral("PURC");
            if (const auto party = parties.find(l.partyId); party != parties.end())
                r.partyName = party->second;
            r.rate = l.rate;
            r.trnId = l.trnId;
            r.docId = l.docId;
            r.docUnitId = l.unitId;
            if (!all) {
                balance -= l.qty;
                r.rctQty = r.isuQty = l.qty;
                r.profit = rate;
            } else if (ins.Has(l.docId)) {
                balance += l.qty;
                r.rctQty = l.qty;
                r.profit = -l.qty * l.rate;
            } else if (outs.Has(l.docId)) {
                balance -= l.qty;
                r.isuQty = l.qty;
                r.profit = l.qty * l.rate;
            }
            r.clStk = balance;
            rows.push_back(std::move(r));
        }
    }
    return rows;
}

std::int64_t WritePrftRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<PrftRow>& rows,
                          const std::function<void(int, int)>& step)
{
    return WriteRows(dataWork, "PrdPrft", "PrdPrftId", oldKey,
                     QStringLiteral("Insert into PrdPrft (PrdPrftId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, "
                                    "DocType, PartyName, OpQty, ClStk, RctQty, IsuQty, Rate, Profit, TrnId, DocId, MdlId, "
                                    "DocUnitId, Unit) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                     rows,
                     [](const PrftRow& r) {
                         return db::Params{r.prdId,  r.prdName, r.subGroup, r.mainGroup, r.docDate,
                                           r.docNo,  r.docType, r.partyName, r.opQty,   r.clStk,
                                           r.rctQty, r.isuQty,  r.rate,     r.profit,   qlonglong(r.trnId),
                                           r.docId,  r.docUnitId, r.unit};
                     },
                     step);
}

void DeletePrftRun(db::Connection& dataWork, std::int64_t key)
{
    lib::DeleteWorkRun(dataWork, QStringLiteral("PrdPrft"), QStringLiteral("PrdPrftId"), key);
}

report::Request PrftRequest(std::int64_t key, const PrftChoice& choice)
{
    report::Request rq = Shipped(choice.mode == 2 ? QStringLiteral("RptPrdPrftSale") : QStringLiteral("RptPrdPrftAll"));
    rq.filter.Where(QStringLiteral("PrdPrftId"), report::Op::Equal, qlonglong(key));
    const QString format = QStringLiteral("dd/MM/yyyy");
    rq.formulas.Set(QStringLiteral("DateValues"), QStringLiteral("From date : ") + choice.from.toString(format) +
                                                      QStringLiteral("    To Date : ") + choice.to.toString(format));
    return rq;
}

std::vector<PrftListRow> PrftListRows(db::Connection& work, std::int64_t key, int mode)
{
    using Look = PrftListRow::Look;
    const auto amt = [](double x) { return lib::FmtAmt(x, 2); };
    const auto blankRow = [] { return PrftListRow{QStringList(13, QStringLiteral(" ")), std::vector<Look>(13)}; };
    // A row with the Particulars text and its look.
    const auto textRow = [&](const QString& text, Look look) {
        PrftListRow r = blankRow();
        r.cells[3] = text;
        r.looks[3] = look;
        return r;
    };
    // A total row: the caption and the received, issued and profit totals, all four in the look.
    const auto totalRow = [&](const char* caption, double rct, double isu, double profit, Look look) {
        PrftListRow r = textRow(QString::fromLatin1(caption), look);
        r.cells[4] = amt(rct);
        r.cells[6] = amt(isu);
        r.cells[9] = amt(profit);
        for (int c : {4, 6, 9})
            r.looks[std::size_t(c)] = look;
        return r;
    };
    const auto positive = [&](double x) { return x > 0 ? amt(x) : QStringLiteral(" "); };

    auto rs = work.OpenRecordset(QStringLiteral("Select PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, DocType, "
                                                "PartyName, OpQty, ClStk, RctQty, IsuQty, Rate, Profit, TrnId, DocId, "
                                                "MdlId from PrdPrft where PrdPrftId = ? Order by PrdMnGrp, PrdSubGrp, "
                                                "PrdName, TempId"),
                                 {qlonglong(key)});
    const auto rows = rs.ReadAll();
    std::vector<PrftListRow> out;
    const auto name = [](const db::Value& v) { return v.toString().trimmed().toUpper(); };
    struct Totals {
        double rct = 0, isu = 0, profit = 0;
    } prd, sub, mn;
    double total = 0;
    int details = 0;
    bool newMain = true, newSub = true, newPrd = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        if ((newMain || newSub || newPrd) && details > 0)
            out.push_back(blankRow());
        if (newMain)
            out.push_back(textRow(r[3].toString().trimmed(), Look::Bold));
        if (newSub) {
            PrftListRow row = textRow(r[2].toString().trimmed(), Look::BoldMagenta);
            row.looks[0] = Look::BoldMagenta;
            out.push_back(row);
        }
        if (newPrd)
            out.push_back(textRow(r[1].toString().trimmed(), Look::Blue));
        const double rctQty = r[10].toDouble(), isuQty = r[11].toDouble(), rate = r[12].toDouble(),
                     profit = r[13].toDouble();
        double recQty = 0, recRate = 0, isuRate = 0, shownProfit = 0;
        if (mode == 2) {
            recRate = profit;
            isuRate = rate;
            recQty = rctQty;
            shownProfit = rate * isuQty - profit * rctQty;
            prd.profit += shownProfit;
            total += shownProfit;
        } else {
            (isuQty == 0 ? recRate : isuRate) = rate;
            recQty = r[6].toString().trimmed().toUpper() == QLatin1String("OPST") ? r[8].toDouble() : rctQty;
            prd.profit += profit;
            total += profit;
            shownProfit = prd.profit;
        }
        PrftListRow d = blankRow();
        d.cells = {r[4].toDate().toString(QStringLiteral("dd-MM-yyyy")),
                   r[5].toString(),
                   r[6].toString(),
                   r[7].toString().trimmed(),
                   positive(recQty),
                   positive(recRate),
                   positive(isuQty),
                   positive(isuRate),
                   amt(r[9].toDouble()),
                   amt(shownProfit),
                   r[14].toString(),
                   r[15].toString(),
                   r[16].toString()};
        for (QString& c : d.cells)
            if (c.isEmpty())
                c = QStringLiteral(" ");
        out.push_back(d);
        for (Totals* t : {&prd, &sub, &mn}) {
            t->rct += rctQty;
            t->isu += isuQty;
        }
        newMain = newSub = newPrd = false;
        ++details;

        const auto* next = i + 1 < rows.size() ? &rows[i + 1] : nullptr;
        if (!next || (*next)[0].toInt() != r[0].toInt()) {
            sub.profit += prd.profit;
            mn.profit += prd.profit;
            out.push_back(totalRow("Product Total", prd.rct, prd.isu, prd.profit, Look::Blue));
            prd = Totals();
            newPrd = true;
        }
        const bool mainEnds = !next || name((*next)[3]) != name(r[3]);
        // A sub group also ends with its main group: one name under two main groups is two groups.
        if (mainEnds || name((*next)[2]) != name(r[2])) {
            out.push_back(totalRow("Sub Group Total", sub.rct, sub.isu, sub.profit, Look::BoldMagenta));
            sub = Totals();
            newSub = true;
        }
        if (mainEnds) {
            out.push_back(totalRow("Main Group Total", mn.rct, mn.isu, mn.profit, Look::Bold));
            mn = Totals();
            newMain = true;
        }
    }
    out.push_back(blankRow());
    PrftListRow last = textRow(QStringLiteral(" Total Profit"), Look::Bold);
    last.cells[9] = amt(total);
    last.looks[9] = total < 0 ? Look::Red : Look::Green;
    out.push_back(last);
    return out;
}

QString PrftListHeading(const QDate& from, const QDate& to)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral(" Product wise profit  From : ") + from.toString(format) + QStringLiteral(" To : ") +
           to.toString(format) + QStringLiteral("  ");
}

LVWPrdPrft::LVWPrdPrft(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LVWPrdPrft"));
    setWindowTitle(QStringLiteral("Ledger"));
    move(ui::TwipsToPixels(10), ui::TwipsToPixels(1000));
    resize(ui::TwipsToPixels(11880), ui::TwipsToPixels(7200));
    lblHdng = new QLabel(QStringLiteral("Label1"), this);
    lblHdng->setObjectName(QStringLiteral("lblHdng"));
    lvwLedger = new QTreeWidget(this);
    lvwLedger->setObjectName(QStringLiteral("lvwLedger"));
    books::SetUpBookList(lvwLedger, {{"Date", 1100, Qt::AlignLeft},
                                     {"Doc No", 1200, Qt::AlignLeft},
                                     {"Type", 750, Qt::AlignLeft},
                                     {"Particulars", 3000, Qt::AlignLeft},
                                     {"Rec Qty", 1000, Qt::AlignRight},
                                     {"Rec Rate", 1000, Qt::AlignRight},
                                     {"Isu Qty", 1000, Qt::AlignRight},
                                     {"Isu Rate", 1000, Qt::AlignRight},
                                     {"Bal Qty", 1000, Qt::AlignRight},
                                     {"Profit", 1500, Qt::AlignRight},
                                     {"TrnId", 0, Qt::AlignLeft},
                                     {"DocId", 0, Qt::AlignLeft},
                                     {"MdlId", 0, Qt::AlignLeft}});
    lvwLedger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHdng);
    layout->addWidget(lvwLedger, 1);
    layout->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void LVWPrdPrft::FillLvwPrdPrft(std::int64_t key, const QDate& from, const QDate& to)
{
    const bool sales = intDocId == 2;
    lvwLedger->setColumnHidden(4, sales);
    lvwLedger->setColumnHidden(8, sales);
    lvwLedger->headerItem()->setText(5, sales ? QStringLiteral("Pur Rate") : QStringLiteral("Rec Rate"));
    lblHdng->setText(PrftListHeading(from, to));
    lvwLedger->clear();
    QList<QTreeWidgetItem*> items;
    for (const PrftListRow& r : PrftListRows(App::state().cnDataWork, key, intDocId)) {
        auto* item = new QTreeWidgetItem(r.cells);
        for (int c = 4; c < 10; ++c)
            item->setTextAlignment(c, Qt::AlignRight);
        for (int c = 0; c < 13; ++c) {
            using Look = PrftListRow::Look;
            const Look look = r.looks[std::size_t(c)];
            if (look == Look::Plain)
                continue;
            QFont font = item->font(c);
            font.setBold(look != Look::Blue);
            item->setFont(c, font);
            switch (look) {
            case Look::BoldMagenta: item->setForeground(c, QColor(Qt::magenta)); break;
            case Look::Blue: item->setForeground(c, QColor(Qt::blue)); break;
            case Look::Red: item->setForeground(c, QColor(Qt::red)); break;
            case Look::Green: item->setForeground(c, QColor(0, 128, 0)); break;
            default: item->setForeground(c, QColor(Qt::black)); break;
            }
        }
        items << item;
    }
    lvwLedger->addTopLevelItems(items);
}

RptPrdWsePrft::RptPrdWsePrft(QWidget* parent)
    : StockForm("RptPrdWsePrft", "Product Wise Profit", "Print Preview", "PrdWsePrft.doc", parent),
      dtpStartDate(DTPFrDt), dtpEndDate(DTPToDt)
{
    SetStartGeometry(1100, 100, 10125, 6825);
    dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    cmdClose->setText(QStringLiteral("&Cancel"));
    cmdClose->setObjectName(QStringLiteral("cmdCancel"));
    // No unit and no godown: the report counts the base unit over every godown.
    fraGdn->hide();
    CboUnit->hide();
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == CboUnit)
            label->hide();

    groups = AddGroupTree(TvwPrd, chSel);
    auto* mode = new QHBoxLayout;
    OptAll = new QRadioButton(QStringLiteral("All Transactions"), this);
    OptAll->setObjectName(QStringLiteral("OptAll"));
    OptSale = new QRadioButton(QStringLiteral("Profit as per Sales"), this);
    OptSale->setObjectName(QStringLiteral("OptSale"));
    mode->addWidget(OptAll);
    mode->addWidget(OptSale);
    Criteria()->addLayout(mode);
    FrRate = new QGroupBox(QStringLiteral("Rate"), this);
    FrRate->setObjectName(QStringLiteral("FrRate"));
    auto* rates = new QVBoxLayout(FrRate);
    OptPurRate = new QRadioButton(QStringLiteral("Last Purchase Rate"), FrRate);
    OptPurRate->setObjectName(QStringLiteral("OptPurRate"));
    OptMstRate = new QRadioButton(QStringLiteral("Master Purchase Rate"), FrRate);
    OptMstRate->setObjectName(QStringLiteral("OptMstRate"));
    OptRvsRate = new QRadioButton(QStringLiteral("Revised Purchase Rate"), FrRate);
    OptRvsRate->setObjectName(QStringLiteral("OptRvsRate"));
    for (QRadioButton* o : {OptPurRate, OptMstRate, OptRvsRate})
        rates->addWidget(o);
    Criteria()->addWidget(FrRate);
    connect(OptSale, &QRadioButton::toggled, FrRate, &QWidget::setEnabled);
    OptAll->setChecked(true);
    OptPurRate->setChecked(true);
    FrRate->setEnabled(false);
    try {
        groups->Fill();
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Populating"), e);
    }
}

PrftChoice RptPrdWsePrft::Choice() const
{
    PrftChoice c;
    c.from = dtpStartDate->date();
    c.to = dtpEndDate->date();
    c.subGroups = groups->TickedSubGroups();
    c.mode = OptSale->isChecked() ? 2 : 1;
    c.rateOption = OptMstRate->isChecked()   ? kPrftMasterPurchase
                   : OptRvsRate->isChecked() ? kPrftRevisedPurchase
                                             : kPrftLastPurchase;
    return c;
}

bool RptPrdWsePrft::Checks()
{
    if (!lib::IsValidDate(dtpStartDate->date())) {
        dtpStartDate->setFocus();
        return false;
    }
    if (!lib::IsValidDate(dtpEndDate->date())) {
        dtpEndDate->setFocus();
        return false;
    }
    return StartNotAfterEnd();
}

bool RptPrdWsePrft::Fill(int mode)
{
    PrftChoice choice = Choice();
    choice.mode = mode;
    std::vector<PrftRow> rows;
    lib::AppState& s = App::state();
    return Run(
        QStringLiteral("(Processing)"),
        [&](const auto& step) { rows = BuildPrftRows(lib::ReportYear(), s.cnMaster, {s.intNewId, s.intOldId, 0, 0}, choice, step); },
        [&](const auto& step) { return WritePrftRun(s.cnDataWork, lSLID, rows, step); });
}

bool RptPrdWsePrft::FillPrdPrftAll()
{
    return Fill(1);
}

bool RptPrdWsePrft::FillPrdPrftSale()
{
    return Fill(2);
}

bool RptPrdWsePrft::FillWorkTable()
{
    return OptSale->isChecked() ? FillPrdPrftSale() : FillPrdPrftAll();
}

report::Request RptPrdWsePrft::Register()
{
    return PrftRequest(lSLID, Choice());
}

void RptPrdWsePrft::ShowList()
{
    delete list_.data();
    list_ = new LVWPrdPrft(this);
    list_->intDocId = OptSale->isChecked() ? 2 : 1;
    try {
        list_->FillLvwPrdPrft(lSLID, dtpStartDate->date(), dtpEndDate->date());
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("(Loading)"), e);
    }
    ui::ExecModal(*list_);
}

void RptPrdWsePrft::DeleteRun(std::int64_t key)
{
    DeletePrftRun(App::state().cnDataWork, key);
}

} // namespace stocksum
