// The VAT computation report: the standard and custom windows, the column options, the
// workbooks and the criteria form, over a May of a chemist's year 2025-26. Every document is
// saved by its entry window's own save (sales bill, retail bill, standard bill, challan,
// purchase, sales return), so the report reads the rows as the program writes them:
//   retail bill R1 (210) of 10/05 for RAM STORES (no ActDet row): 30 x 8.00, VAT 5 %, tax
//     12.00, purchase rate 4.50 and retail rate 9.50 (kept in Disc2Rate and Disc2Val);
//   wholesale bill W7 (93) of 15/05 for MEDICO (LST "L-1", CST "C-1"): 20 x 9.00, VAT 12.5 %,
//     tax 22.50, retail rate 9.50, add other 10.00, round-off 0.50;
//   purchase P3 (92) of 01/05 from SUPPLIER A, bill "SA/77" of 30/04: 50 x 5.00, VAT 5 %,
//     tax 12.50, stockist rate 4.50 and retail rate 6.00 (Disc2Rate, Disc2Val);
//   delivery challan (95) of 20/05, which no class holds.

#include "entries/challan/ChallanSave.h"
#include "entries/document/SalesLineRules.h"
#include "entries/document/SalesSave.h"
#include "entries/purchase/PurchaseSave.h"
#include "entries/returns/ReturnSave.h"
#include "entries/stdsales/StdSave.h"
#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "lib/KeyConventions.h"
#include "platform/db/Connection.h"
#include "platform/report/PrintDialogs.h"
#include "platform/report/ReportFile.h"
#include "platform/sys/Clock.h"
#include "reports/RegisterForms.h"
#include "reports/vat/VatComputation.h"
#include "reports/vat/VatWindows.h"
#include "reports/vat/VatWorkbooks.h"
#include "shell/frame/FormRegistry.h"
#include "support/CompanyYearTest.h"
#include "support/Keyboard.h"
#include "support/QtPrinters.h"
#include "workbook_reader.h"
#include "support/KeyConventionsOn.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <QGroupBox>
#include <QProgressBar>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <unzip.h>

namespace {

// Account and product keys are fixed here so that the master rows inserted in SetUp and the
// documents saved later refer to the same records. WindowsShowEveryHeadingNameAndFigureWhole adds
// its own account as 44, so a new account here must not take that number.
constexpr std::int32_t kRam = 41;
constexpr std::int32_t kMedico = 42;
constexpr std::int32_t kSupplier = 43;
constexpr std::int32_t kCotton = 1;

using testsupport::ReadSheet;
using testsupport::ZipEntry;

// A cell that is not in the sheet reads as an empty string, just like a cell that holds no text. A
// comparison with QString() therefore passes in both cases, and tests use it to show that a place
// in the sheet is blank.
QString At(const std::map<QString, QString>& cells, const char* address)
{
    const auto it = cells.find(QString::fromLatin1(address));
    return it == cells.end() ? QString() : it->second;
}

// Save and printer choices of the test: a file name (empty: cancelled) and a PDF printer.
class Choices : public report::PrintDialogs {
public:
    // The object installs itself as the program's print dialogs and remembers the ones it
    // replaces; the destructor puts them back. It must be alive while a workbook or a print runs,
    // so each test creates it before pressing the button.
    Choices() { previous_ = report::SetPrintDialogs(this); }
    ~Choices() override { report::SetPrintDialogs(previous_); }
    bool ChoosePrinter(QPrinter& printer, QWidget*) override
    {
        // No dialog opens: the printer is turned into a PDF writer on the path in pdf, and the
        // true result counts as the user's confirmation. A test that prints must set pdf first.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    QString ChoosePdfFile(const QString&, QWidget*) override { return pdf; }
    QString ChooseSaveFile(const QString& title, const QString&, const QString& filter, QWidget*) override
    {
        // The title and the filter are logged as one string, such as "Save File|Excel File
        // (*.xlsx)", so a test can check both how often the question came and how it was worded.
        asked << title + QStringLiteral("|") + filter;
        // A test that leaves saveAs unset plays a user who cancels the file question.
        return saveAs;
    }
    QString pdf, saveAs;
    QStringList asked;

private:
    report::PrintDialogs* previous_ = nullptr;
};

class VatReport : public CompanyYearTest {
protected:
    // The dates must cover the May and June days the tests save on and agree with the year start
    // and end that SetUp writes into the application state.
    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p;
        p.name = QStringLiteral("Sai Medicals");
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        return p;
    }

    // One line as its entry window holds it; the save decides where each figure is kept.
    struct Ln {
        // Lines are written as positional lists, so the order of these fields is part of every
        // test's data: {1, 30, 8, 0, 0, 5, 12, 4.5, 9.5} means VAT, 30 x 8.00, no discounts, 5 %,
        // tax 12.00, then the two batch rates. A new field belongs at the end.
        int taxCode;               // the line's tax type: 1 VAT, 2 CST, 0 none
        double qty, rate;
        double disc = 0;           // the first discount's value
        double disc2 = 0;          // the second discount's value (retail bill, purchase)
        double taxRate = 0, tax = 0;
        double rate1 = 0, rate2 = 0;   // the batch's rates the line carries: purchase and retail on a
                                       // sale, stockist and retail on a purchase
    };
    struct Doc {
        // Documents are written as positional lists too: id, prefix, number, date, party, lines,
        // then add-other, round-off and the supplier's bill. Inserting a field in the middle would
        // silently shift the values of the calls below.
        int docId;
        const char* pref;
        int no;
        QDate date;
        std::int32_t party;
        std::vector<Ln> lines;
        double addOth = 0, round = 0;
        const char* billNo = "";   // the supplier's bill of a purchase
        QDate billDate;
        // The sign is the switch. With -1 the lines keep their own tax; 0 already counts as footer
        // tax, which makes the helpers below store the lines without a tax type, rate or value.
        double footerTaxRate = -1; // 0 or more: the tax in the footer at that rate, the lines untaxed
    };

    void SetUp() override
    {
        // The base class runs first because the lines after it work on the company and year it
        // prepares, through the application state and its open connections.
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.strCompName = QStringLiteral("Sai Medicals");
        s.intLocId = 1;
        s.intUserId = 1;
        s.strSttsId = QStringLiteral("1");
        if (!s.cnDatSet.IsOpen())
            s.cnDatSet.Open(path(QStringLiteral("QNDATSet1.mdb")));
        lib::CollectDocIds();
        // The clock is pinned to the last day of the May under test, so nothing here depends on
        // the day the tests run. TearDown releases it.
        sys::SetToday(QDate(2025, 5, 31));
        reports::RegisterForms(shell::FormRegistry::global());
        s.cnMaster.Execute(QStringLiteral("insert or ignore into UnitMst (UnitId, UnitName, UnitSName) values (1, 'TAB', "
                                          "'TAB')"));
        s.cnMaster.Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdType, PrdUnit1Id, PrdNoCtrl) "
                                          "values (?, 1, 'COTTON ROLL', '1', 1, '0')"),
                           {kCotton});
        // The three keys are bound in the order of the names: RAM STORES, MEDICO, SUPPLIER A. The
        // accounts have to exist before the documents below are saved for them.
        s.cnMaster.Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, 'RAM STORES', 4), "
                                          "(?, 1, 'MEDICO', 4), (?, 1, 'SUPPLIER A', 5)"),
                           {kRam, kMedico, kSupplier});
        // MEDICO alone gets a detail row. RAM STORES stays without one so that the report has to
        // list a bill whose party has no LST and CST number, showing both cells empty.
        s.cnMaster.Execute(QStringLiteral("insert into ActDet (ActId, BSTNo, CSTNo) values (?, 'L-1', 'C-1')"), {kMedico});
        // R1 comes to 30 x 8.00 = 240.00 plus 12.00 tax, so 252.00. The 9.50 at the end is a rate
        // the line carries; a report that took it for a discount would show a smaller basis.
        Save({210, "R", 1, QDate(2025, 5, 10), kRam, {{1, 30, 8, 0, 0, 5, 12, 4.5, 9.5}}});
        // W7 comes to 180.00 + 22.50 = 202.50 from its line, 212.50 with the add-other amount and
        // 213.00 after the round-off. Together with R1 that is the 465.00 the sales tests expect.
        Save({93, "W", 7, QDate(2025, 5, 15), kMedico, {{1, 20, 9, 0, 0, 12.5, 22.5, 4.5, 9.5}}, 10, 0.5});
        // The keys are kept because a later save of P3 needs them to count as an edit of this
        // purchase rather than as another document.
        purchaseKeys_ = SavePurchase(Purchase());
        // The challan carries an amount and a tax on purpose: 40.00 and 2.00 would show up in the
        // totals if a class of the report picked it up.
        Save({95, "C", 1, QDate(2025, 5, 20), kRam, {{1, 5, 8, 0, 0, 5, 2}}});
        // The standard window fills nothing without a stored column choice, so each test starts
        // with one in which every column is on. Tests of the missing choice delete it again.
        AllColumns();
    }

    void TearDown() override
    {
        // The tests create their windows with new and mostly leave them open, so they are
        // collected here by class name. This happens before the base class takes down the company
        // the windows were filled from. inherits also matches classes derived from the named ones.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("vat::VatListWindow") || w->inherits("vat::rptTaxReportNew") || w->inherits("vat::frmColOptions"))
                delete w;
        sys::ResetToday();
        CompanyYearTest::TearDown();
    }

    db::Connection& year() { return App::state().cnYear; }

    // P3 of 01/05 from SUPPLIER A, bill "SA/77" of 30/04: 50 x 5.00, VAT 5 %, tax 12.50,
    // stockist rate 4.50, retail rate 6.00.
    static Doc Purchase()
    {
        // The two zeros after the lines are the add-other amount and the round-off. The document
        // comes to 250.00 + 12.50 = 262.50. It returns a fresh copy each time, so a test can
        // change a field and save it as an edit.
        return {92, "P", 3, QDate(2025, 5, 1), kSupplier, {{1, 50, 5, 0, 0, 5, 12.5, 4.5, 6}}, 0, 0, "SA/77",
                QDate(2025, 4, 30)};
    }

    // A retail line priced with its tax inside, worked out by the retail window's line rule:
    // the tax's share of the price becomes the second discount and the tax is taken on the rest.
    static Ln RetailRuleLine(double qty, double rate, double taxRate)
    {
        // The line goes through the same rule as the retail window, so the expected split is not
        // worked out by hand. For 10 x 10.50 at 5 % the price is 105.00; a second discount of 5.00
        // leaves a basis of 100.00, and the tax on it is 5.00.
        entries::SalesLine s;
        s.prdId = kCotton;
        s.unitId = 1;
        s.noCtrl = QStringLiteral("0");
        s.qty = qty;
        s.rate = s.actRate = rate;
        s.taxCode = entries::kTaxVATE;
        s.sTaxRate = taxRate;
        entries::LineCtx c;
        c.docId = entries::kDocRetail;
        // The value 2 puts the tax in the lines, the same choice SalesOptions() makes when a
        // document has no footer tax. The two have to agree, or the line would be computed one way
        // and saved another.
        c.iTaxPos = 2;
        c.iMRPRate = 2;
        entries::LineErrors errors;
        entries::CalLine(s, c, errors);
        EXPECT_TRUE(errors.empty());
        // The discounts and the tax come from the computed line, while quantity, price and rate
        // are the ones passed in. The two batch rates stay 0.
        return {1, qty, rate, s.discVal, s.disc2Val, taxRate, s.sTaxVal};
    }

    // A line's total as its window shows it: the amount less both discounts, with its tax
    // while the tax is in the lines.
    static double LineTotal(const Ln& l, bool taxInLines)
    {
        // With 10 x 10.00, discounts of 5.00 and 15.00 and a tax of 4.00, the total is 84.00 while
        // the tax is in the lines and 80.00 when it belongs to the footer.
        return entries::R2(l.qty * l.rate - l.disc - l.disc2 + (taxInLines ? l.tax : 0));
    }

    // The footer of a sales-type document: the add-other box, the footer tax at its rate
    // over the lines' totals, the net, the round-off and the rounded net.
    static void Footer(entries::SalesFooter& f, const Doc& d)
    {
        // The gross is built again from the lines each time. It includes the line tax only when
        // the document has no footer tax; otherwise the tax would be counted in the gross and once
        // more below.
        f.gross = 0;
        for (const Ln& l : d.lines)
            f.gross += LineTotal(l, d.footerTaxRate < 0);
        f.Box(entries::kChgAOVal) = d.addOth;
        double tax = 0;
        // For one line of 100.00 and a footer rate of 5, the tax is 5.00 and the net 105.00. A
        // negative rate skips the block and leaves the footer's tax type and boxes at their
        // defaults.
        if (d.footerTaxRate >= 0) {
            f.taxType = entries::kTaxVATE;
            tax = entries::R2(f.gross * d.footerTaxRate / 100);
            f.Box(entries::kChgSTaxRate) = d.footerTaxRate;
            f.Box(entries::kChgSTaxVal) = tax;
        }
        // The round-off is kept apart from the net. For W7 the net is 202.50 + 10.00 = 212.50, and
        // the rounded net is 213.00.
        f.net = entries::R2(f.gross + d.addOth + tax);
        f.round = d.round;
        f.rndNet = entries::R2(f.net + d.round);
        f.hasLines = true;
    }

    // A sales-type document (sales bill, retail bill, standard bill, challan, sales return)
    // as its window hands it to its save.
    static entries::SalesBill SalesDoc(const Doc& d)
    {
        entries::SalesBill b;
        entries::SalesHeader& h = b.header;
        h.docId = d.docId;
        h.docPref = QString::fromLatin1(d.pref);
        h.docNo = d.no;
        // The due date is set to the document's own date, so no credit period enters the data.
        h.docDate = h.dueDate = d.date;
        h.cash = false;
        h.partyId = d.party;
        h.gdnId = 1;
        h.costId = 1;
        for (const Ln& l : d.lines) {
            entries::SalesLine s;
            s.prdId = kCotton;
            s.prdName = QStringLiteral("COTTON ROLL");
            s.noCtrl = QStringLiteral("0");
            s.unitId = 1;
            s.unit = QStringLiteral("TAB");
            s.qty = l.qty;
            // Both rate fields get the same figure, so the line stands for one whose rate was not
            // altered by a later step.
            s.rate = s.actRate = l.rate;
            s.amount = entries::R2(l.qty * l.rate);
            s.discVal = l.disc;
            s.disc2Val = l.disc2;
            // When the tax sits in the footer, type, rate and value are all cleared on the line,
            // whatever the test wrote in it. The type's name is taken from the cleared code, so
            // this line has to come before it.
            s.taxCode = d.footerTaxRate < 0 ? l.taxCode : 0;
            s.taxType = entries::TaxTypeName(s.taxCode);
            s.sTaxRate = d.footerTaxRate < 0 ? l.taxRate : 0;
            s.sTaxVal = d.footerTaxRate < 0 ? l.tax : 0;
            s.totAmt = LineTotal(l, d.footerTaxRate < 0);
            // rate1 and rate2 change their meaning with the document: purchase and retail rate
            // here, stockist and retail rate in SavePurchase().
            s.purRate = l.rate1;
            s.retlRate = l.rate2;
            b.lines.push_back(s);
        }
        Footer(b.footer, d);
        return b;
    }

    // Inside this class the plain name SalesOptions means this method, which is why the type is
    // written with its namespace.
    static entries::SalesOptions SalesOptions(const Doc& d)
    {
        entries::SalesOptions o;
        // The tax position must match what SalesDoc() did with the lines: 2 when they carry their
        // tax, 1 when the footer does.
        o.iTaxPos = d.footerTaxRate < 0 ? 2 : 1;
        o.iMRPRate = 2;
        o.pubSalCash = d.docId == entries::kDocRetail ? 1 : 0;
        return o;
    }

    // It works for the results of the different saves because it needs only ok(), refusal() and an
    // spId in the value. A refused save is reported with the document's id, prefix, number and the
    // refusal text; the test goes on and gets 0 as the id.
    template <class Keys>
    static std::int64_t SavedId(const lib::Result<Keys>& saved, const Doc& d)
    {
        EXPECT_TRUE(saved.ok()) << d.docId << " " << d.pref << d.no << ": "
                                << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
        return saved.ok() ? saved.value().spId : 0;
    }

    // Saves the document through the save of its entry window; its SPId.
    std::int64_t Save(const Doc& d)
    {
        // The document id decides the save. The wholesale and retail bills, 93 and 210, both reach
        // the default branch; an id that needs a save of its own has to be given a case, or it
        // would be stored as an ordinary bill.
        switch (d.docId) {
        case 92:
            // SavePurchase() already reports a refusal through SavedId(), so the result is not
            // checked a second time here.
            return SavePurchase(d).spId;
        case entries::kDocStdBill: {
            entries::SalesBill b = SalesDoc(d);
            entries::StdOptions o;
            o.form = entries::StdForm::Bill;
            // The standard bill names the tax place with its own constants, so the footer switch
            // is translated here instead of going through SalesOptions().
            o.taxPlace = d.footerTaxRate < 0 ? entries::kTaxOnLines : entries::kTaxInFooter;
            return SavedId(entries::SaveSalesBill(b, {}, o), d);
        }
        case entries::kDocChallan: {
            entries::SalesBill b = SalesDoc(d);
            return SavedId(entries::SaveChallan(b, {}, SalesOptions(d), entries::BillCheck{}), d);
        }
        case 96: {
            entries::ReturnDoc r;
            // The return document points to its kind instead of holding a copy; the bill inside it
            // is built just like that of a sale.
            r.kind = &entries::SalesReturnKind();
            r.bill = SalesDoc(d);
            return SavedId(entries::SaveReturn(r, {}, SalesOptions(d)), d);
        }
        default: {
            entries::SalesBill b = SalesDoc(d);
            return SavedId(entries::SaveBill(b, {}, SalesOptions(d), entries::BillCheck{}), d);
        }
        }
    }

    // Saves the purchase (92) as the purchase window does: new, or an edit of the saved one
    // (keys as loaded).
    entries::PurchaseKeys SavePurchase(const Doc& d, const entries::PurchaseKeys& loaded = {})
    {
        // The default, empty keys make a new purchase. Passing the keys of an earlier save makes
        // it an edit, which is how a test changes P3 without leaving two purchases in the period.
        entries::PurchaseDoc p;
        entries::PurchaseHeader& h = p.header;
        h.docId = entries::kDocPurchase;
        h.docPref = QString::fromLatin1(d.pref);
        h.docNo = d.no;
        h.docDate = h.dueDate = d.date;
        h.partyId = d.party;
        // The party's name is fixed while its id comes from the document, so this helper suits
        // purchases from SUPPLIER A only.
        h.partyName = QStringLiteral("SUPPLIER A");
        h.gdnId = 1;
        h.costId = 1;
        h.billNo = QString::fromLatin1(d.billNo);
        h.billDate = d.billDate;
        for (const Ln& l : d.lines) {
            entries::PurchaseLine pl;
            pl.prdId = kCotton;
            pl.noCtrl = QStringLiteral("0");
            pl.unitId = 1;
            pl.qty = l.qty;
            pl.rate = pl.typedRate = l.rate;
            pl.amount = entries::R2(l.qty * l.rate);
            pl.discVal = l.disc;
            pl.disc2Val = l.disc2;
            pl.taxCode = l.taxCode;
            pl.taxRate = l.taxRate;
            pl.taxVal = l.tax;
            // A purchase line keeps its tax here whatever footerTaxRate says; neither that field
            // nor the round-off of the document is used for purchases.
            pl.total = LineTotal(l, true);
            pl.stockistRate = l.rate1;
            pl.retailRate = l.rate2;
            pl.gdnId = 1;
            // The gross grows from the footer's initial value as the lines are added. For the
            // edited P3 the single line gives 250.00 - 25.00 + 11.25 = 236.25.
            p.footer.gross += pl.total;
            p.lines.push_back(pl);
        }
        p.footer.addOthVal = d.addOth;
        p.footer.net = entries::R2(p.footer.gross + d.addOth);
        const lib::Result<entries::PurchaseKeys> saved = entries::SavePurchase(p, loaded);
        // Called for its check alone: the id it returns is dropped because callers need the whole
        // set of keys.
        SavedId(saved, d);
        return saved.ok() ? saved.value() : entries::PurchaseKeys{};
    }

    void AllColumns()
    {
        // This writes the flags straight to the year's table without going through the options
        // window, so tests of the report do not depend on that window.
        vat::TaxFlags all;
        all.v.fill(1);
        vat::SaveTaxDetails(year(), all);
    }

    // The window gets its period and class but is not loaded yet. The caller can still set more
    // fields, which must happen before Form_Load() because that is where the list is filled. The
    // window is left for TearDown to delete.
    template <class W>
    W* ListWindow(int optType, const QDate& from = QDate(2025, 5, 1), const QDate& to = QDate(2025, 5, 31))
    {
        auto* w = new W;
        w->FrDate = from;
        w->ToDate = to;
        w->intOptType = optType;
        return w;
    }

    vat::RptLvTax* Standard(int optType, const QDate& from = QDate(2025, 5, 1), const QDate& to = QDate(2025, 5, 31))
    {
        auto* w = ListWindow<vat::RptLvTax>(optType, from, to);
        w->Form_Load();
        return w;
    }

    vat::RptNewTax* Custom(int optType, const QString& code, double rate)
    {
        // A rate of -1 means any rate. The type is a code such as "1" for VAT or "2" for CST, or
        // one of the words "All Tax" and "Excise"; the column switch is 0 for Excise and 1 for the
        // others, as the criteria form sets it.
        auto* w = ListWindow<vat::RptNewTax>(optType);
        w->strTaxType = code;
        w->dblTaxPer = rate;
        w->intDecideCol = code == QLatin1String("Excise") ? 0 : 1;
        w->Form_Load();
        return w;
    }

    // The visible cells of a row, by caption ("VAT 5%/Value": the caption and the sub-heading
    // row's text); the item text under "#".
    static std::map<QString, QString> Row(QTreeWidget* list, int row)
    {
        // The cells are found by caption and not by position, so the tests do not depend on which
        // columns are hidden or how they are ordered. Two visible columns with the same key would
        // leave only the later one in the map.
        std::map<QString, QString> out;
        QTreeWidgetItem* item = list->topLevelItem(row);
        if (!item)
            return out;
        out[QStringLiteral("#")] = item->text(0);
        QTreeWidgetItem* sub = list->topLevelItem(0);
        for (int c = 1; c < list->columnCount(); ++c) {
            // Leaving hidden columns out lets a test prove that a column is not shown: its key is
            // then missing instead of holding some text.
            if (list->isColumnHidden(c))
                continue;
            QString key = list->headerItem()->text(c);
            const QString subText = sub ? sub->text(c).trimmed() : QString();
            // Only the standard window has a sub-heading row, and it is row 0. In the custom
            // window row 0 is already a document, and adding its text would turn a key such as
            // "Doc No" into "Doc No/R1".
            if (list->objectName() == QLatin1String("lvwsales") && list->window()->inherits("vat::RptLvTax") &&
                !subText.isEmpty())
                key += QStringLiteral("/") + subText;
            out[key] = item->text(c);
        }
        return out;
    }

    static QString Cell(QTreeWidget* list, int row, const char* key)
    {
        const auto cells = Row(list, row);
        const auto it = cells.find(QString::fromLatin1(key));
        return it == cells.end() ? QStringLiteral("<none>") : it->second;
    }

    vat::rptTaxReportNew* Criteria()
    {
        auto* f = new vat::rptTaxReportNew;
        // The dates are set after loading, so the period under test replaces whatever the form
        // starts with.
        f->Form_Load();
        f->DTPFrDt->setDate(QDate(2025, 5, 1));
        f->DTPToDt->setDate(QDate(2025, 5, 31));
        return f;
    }

    QString ProgramFile(const char* name) const { return QDir(App::state().strAppPath).filePath(QString::fromLatin1(name)); }

    // Holds the keys from the latest save of P3. A test that edits the purchase stores the new
    // keys back, so a further edit would start from them.
    entries::PurchaseKeys purchaseKeys_;
};

TEST_F(VatReport, StandardSalesListsEachBillsBucketsAndTheTotals)
{
    vat::RptLvTax* w = Standard(vat::kSalesAll);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(w->lblHd->text(), QStringLiteral("Tax Summery Report of Sales From :- 01-May-2025  TO :- 31-May-2025"));
    QTreeWidget* l = w->lvwsales;
    // The row count is a hard stop because the checks below address rows by position: 0 is the
    // sub-heading, 1 and 2 are the bills in date order, 3 is the total.
    ASSERT_EQ(l->topLevelItemCount(), 4) << "sub-heading, R1, W7 and Total; the challan is no sale";
    EXPECT_EQ(Cell(l, 1, "Date"), QStringLiteral("10-May-2025"));
    EXPECT_EQ(Cell(l, 1, "Doc No"), QStringLiteral("R1"));
    EXPECT_EQ(Cell(l, 1, "Party"), QStringLiteral("RAM STORES"));
    EXPECT_EQ(Cell(l, 1, "LST No"), QString());
    EXPECT_EQ(Cell(l, 1, "CST No"), QString());
    EXPECT_EQ(Cell(l, 1, "VAT 5%/Basic"), QStringLiteral("240.00"));
    EXPECT_EQ(Cell(l, 1, "VAT 5%/Value"), QStringLiteral("12.00"));
    // R1 keeps its retail rate of 9.50 in Disc2Val. If the report read that as a discount, this
    // cell would show it and the basis would fall below 240.00.
    EXPECT_EQ(Cell(l, 1, "Less/Value"), QStringLiteral("0.00")) << "Disc2Val is no discount";
    EXPECT_EQ(Cell(l, 1, "Net Amount/Value"), QStringLiteral("252.00"));
    EXPECT_EQ(Cell(l, 2, "Date"), QStringLiteral("15-May-2025"));
    EXPECT_EQ(Cell(l, 2, "Doc No"), QStringLiteral("W7"));
    EXPECT_EQ(Cell(l, 2, "Party"), QStringLiteral("MEDICO"));
    EXPECT_EQ(Cell(l, 2, "LST No"), QStringLiteral("L-1"));
    EXPECT_EQ(Cell(l, 2, "CST No"), QStringLiteral("C-1"));
    EXPECT_EQ(Cell(l, 2, "VAT 12.5%/Basic"), QStringLiteral("180.00"));
    EXPECT_EQ(Cell(l, 2, "VAT 12.5%/Value"), QStringLiteral("22.50"));
    EXPECT_EQ(Cell(l, 2, "Add/Value"), QStringLiteral("10.00"));
    EXPECT_EQ(Cell(l, 2, "Round/Value"), QStringLiteral("0.50"));
    EXPECT_EQ(Cell(l, 2, "Net Amount/Value"), QStringLiteral("213.00"));
    EXPECT_EQ(Cell(l, 3, "#"), QStringLiteral("Total"));
    // The total is 252.00 of R1 plus 213.00 of W7. The challan's 42.00 would make it 507.00.
    EXPECT_EQ(Cell(l, 3, "Net Amount/Value"), QStringLiteral("465.00"));
    EXPECT_EQ(Cell(l, 3, "Excise Duty/Percentage"), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(l, 3, "Bill No"), QStringLiteral("<none>")) << "a sales class shows no supplier's bill";
    EXPECT_TRUE(l->topLevelItem(3)->font(l->columnCount() - 1).bold());
}

TEST_F(VatReport, StandardWindowWithoutAColumnChoiceSaysSoAndStaysEmpty)
{
    year().Execute(QStringLiteral("delete from TaxDetails"));
    // The answer has to be waiting before the window loads, because the message comes up inside
    // Form_Load().
    boxes.AnswerDefault();
    vat::RptLvTax* w = Standard(vat::kSalesAll);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("You have not selected any coloumn options. Please select required coloumn option"));
    EXPECT_EQ(w->lvwsales->topLevelItemCount(), 0);
    // With no choice stored the window stops before it builds any columns, so not even the
    // sub-heading row is there.
    EXPECT_EQ(w->lvwsales->columnCount(), 0);
}

// The line rule across rates and types, one document each, saved in June: the second
// discount comes off the basis, the standard bill (7) keeps its line tax in Disc2Rate and
// Disc2Val, a bill with its tax in the footer stores its lines untaxed.
TEST_F(VatReport, StandardBucketsFollowTheLinesTypeAndRate)
{
    // key and taxKey name the two cells to look at. They need not belong to one group: the untaxed
    // cases look for the basis under "VAT 0%" and check that "VAT 5%" took no tax.
    struct Case {
        const char* name;
        Ln line;
        int docId;
        double footerTaxRate;
        const char* key;
        const char* basis;
        const char* taxKey;
        const char* tax;
        const char* net;
    };
    // In the discount case 100.00 - 5.00 - 15.00 leaves 80.00, and 4.00 tax makes 84.00. The 4.5 %
    // case must not be pulled into the 4 % or 5 % columns; it goes to the other rates with its
    // full 4.50.
    const Case cases[] = {
        {"VAT 4 %", {1, 10, 10, 0, 0, 4, 4}, 93, -1, "VAT 4%/Basic", "100.00", "VAT 4%/Value", "4.00", "104.00"},
        {"VAT 4.5 % is another rate", {1, 10, 10, 0, 0, 4.5, 4.5}, 93, -1, "VAT Oth/Basic", "100.00", "VAT Oth/Value",
         "4.50", "104.50"},
        {"VAT 0 %", {1, 10, 10, 0, 0, 0, 0}, 93, -1, "VAT 0%/Basic", "100.00", "VAT 5%/Value", "0.00", "100.00"},
        {"CST 0 % counts in the CST basis only", {2, 10, 10, 0, 0, 0, 0}, 93, -1, "CST/Basic", "100.00", "CST/Value",
         "0.00", "100.00"},
        {"CST 2 %", {2, 10, 10, 0, 0, 2, 2}, 93, -1, "CST/Basic", "100.00", "CST/Value", "2.00", "102.00"},
        {"footer tax line is untaxed", {1, 10, 10}, 93, 5, "VAT 0%/Basic", "100.00", "VAT 5%/Value", "0.00", "100.00"},
        {"both discounts come off", {1, 10, 10, 5, 15, 5, 4}, 210, -1, "VAT 5%/Basic", "80.00", "VAT 5%/Value", "4.00",
         "84.00"},
        {"the standard bill's tax is in Disc2", {1, 10, 10, 0, 0, 5, 5}, 7, -1, "VAT 5%/Basic", "100.00",
         "VAT 5%/Value", "5.00", "105.00"},
        {"a retail price with its tax inside: basis and tax make the price", RetailRuleLine(10, 10.5, 5), 210, -1,
         "VAT 5%/Basic", "100.00", "VAT 5%/Value", "5.00", "105.00"},
    };
    // The counter serves as document number and as day in June, so each case has its own date and
    // the list shows the cases in the order of the table. June also keeps them apart from the
    // documents of SetUp.
    int day = 1;
    for (const Case& c : cases) {
        Doc d{c.docId, "X", day, QDate(2025, 6, day), kRam, {c.line}};
        d.footerTaxRate = c.footerTaxRate;
        Save(d);
        ++day;
    }
    vat::RptLvTax* w = Standard(vat::kSalesAll, QDate(2025, 6, 1), QDate(2025, 6, 30));
    QTreeWidget* l = w->lvwsales;
    // The two extra rows are the sub-heading and the total; case i is therefore found in row i +
    // 1.
    ASSERT_EQ(l->topLevelItemCount(), int(std::size(cases)) + 2);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(Cell(l, i + 1, cases[i].key), QString::fromLatin1(cases[i].basis));
        EXPECT_EQ(Cell(l, i + 1, cases[i].taxKey), QString::fromLatin1(cases[i].tax));
        // The bill with footer tax shows 100.00 here although its own footer comes to 105.00,
        // because the view builds the net from the lines and those were stored untaxed.
        EXPECT_EQ(Cell(l, i + 1, "Net Amount/Value"), QString::fromLatin1(cases[i].net));
    }
}

// A sales return is no sale: "Sales All" leaves it out and "Sales Re&turn" lists it.
TEST_F(VatReport, ASalesReturnCountsWithTheReturnsOnly)
{
    // The return is 2 x 9.00 = 18.00 plus 2.25 tax, so 20.25. It is saved before either window
    // opens, since a window reads the documents when it loads.
    Save({96, "SR", 1, QDate(2025, 5, 25), kMedico, {{1, 2, 9, 0, 0, 12.5, 2.25}}});
    vat::RptLvTax* sales = Standard(vat::kSalesAll);
    // The same four rows and the same 465.00 as without the return: it is neither listed among the
    // sales nor subtracted from them.
    ASSERT_EQ(sales->lvwsales->topLevelItemCount(), 4);
    EXPECT_EQ(Cell(sales->lvwsales, 3, "Net Amount/Value"), QStringLiteral("465.00"));

    vat::RptLvTax* returns = Standard(vat::kSalesReturn);
    EXPECT_EQ(returns->lblHd->text(),
              QStringLiteral("Tax Summery Report of Sales Return From :- 01-May-2025  TO :- 31-May-2025"));
    QTreeWidget* l = returns->lvwsales;
    ASSERT_EQ(l->topLevelItemCount(), 3);
    EXPECT_EQ(Cell(l, 1, "Doc No"), QStringLiteral("SR1"));
    EXPECT_EQ(Cell(l, 1, "Party"), QStringLiteral("MEDICO"));
    EXPECT_EQ(Cell(l, 1, "VAT 12.5%/Basic"), QStringLiteral("18.00"));
    EXPECT_EQ(Cell(l, 1, "VAT 12.5%/Value"), QStringLiteral("2.25"));
    EXPECT_EQ(Cell(l, 1, "Net Amount/Value"), QStringLiteral("20.25"));
    EXPECT_EQ(Cell(l, 2, "Net Amount/Value"), QStringLiteral("20.25"));
}

TEST_F(VatReport, PurchaseShowsTheSuppliersBillAndNeverDeductsDisc2)
{
    vat::RptLvTax* w = Standard(vat::kPurchaseAll);
    QTreeWidget* l = w->lvwsales;
    ASSERT_EQ(l->topLevelItemCount(), 3);
    EXPECT_EQ(Cell(l, 1, "Doc No"), QStringLiteral("P3"));
    EXPECT_EQ(Cell(l, 1, "Bill No"), QStringLiteral("SA/77"));
    EXPECT_EQ(Cell(l, 1, "Bill Date"), QStringLiteral("30-Apr-2025"));
    EXPECT_EQ(Cell(l, 1, "Party"), QStringLiteral("SUPPLIER A"));
    // P3 carries its retail rate of 6.00 in Disc2Val; the basis stays 50 x 5.00 = 250.00 and is
    // not lowered by it.
    EXPECT_EQ(Cell(l, 1, "VAT 5%/Basic"), QStringLiteral("250.00"));
    EXPECT_EQ(Cell(l, 1, "VAT 5%/Value"), QStringLiteral("12.50"));
    EXPECT_EQ(Cell(l, 1, "Net Amount/Value"), QStringLiteral("262.50"));

    vat::RptNewTax* c = Custom(vat::kPurchaseAll, QStringLiteral("All Tax"), -1);
    // The custom list has no sub-heading row, so P3 is row 0 here while it was row 1 in the
    // standard window.
    ASSERT_EQ(c->lvwsales->topLevelItemCount(), 2);
    EXPECT_EQ(Cell(c->lvwsales, 0, "Bill No"), QStringLiteral("SA/77"));
    EXPECT_EQ(Cell(c->lvwsales, 0, "Bill Amount"), QStringLiteral("262.50"));
}

TEST_F(VatReport, ASecondDiscountComesOffTheBasisInWindowAndWorkbook)
{
    // P3 edited in its window: a second discount of 25.00 and the tax on what is left.
    Doc edited = Purchase();
    // With 25.00 off, the basis falls from 250.00 to 225.00, 5 % of it is 11.25 and the net
    // becomes 236.25. The tax is set by hand because SavePurchase() stores it as given.
    edited.lines[0].disc2 = 25;
    edited.lines[0].tax = 11.25;
    // Handing over the keys from SetUp replaces P3. Without them the period would hold another
    // purchase, and the total of 236.25 in the workbook would not come out.
    purchaseKeys_ = SavePurchase(edited, purchaseKeys_);
    vat::RptLvTax* w = Standard(vat::kPurchaseAll);
    EXPECT_EQ(Cell(w->lvwsales, 1, "VAT 5%/Basic"), QStringLiteral("225.00"));
    EXPECT_EQ(Cell(w->lvwsales, 1, "VAT 5%/Value"), QStringLiteral("11.25"));
    EXPECT_EQ(Cell(w->lvwsales, 1, "Net Amount/Value"), QStringLiteral("236.25"));

    Choices choices;
    vat::rptTaxReportNew* f = Criteria();
    f->optPurchase->setChecked(true);
    f->OptXls->setChecked(true);
    // A workbook run opens no window, so the click returns null. No file name was set in the
    // choices, so the sheet goes to the default file read below.
    EXPECT_EQ(f->cmdOk_Click(), nullptr);
    const auto cells = ReadSheet(ProgramFile(vat::kTaxInformationFile));
    // Date, Doc No, Bill No, Bill Date, Party, LST No, CST No, excise and service (6), cesses
    // (2), VAT 0%, VAT 4% (2), VAT 5% basic in column S and value in T, ..., Net Amt in AD.
    EXPECT_EQ(At(cells, "S8"), QStringLiteral("VAT 5%"));
    EXPECT_EQ(At(cells, "S9"), QStringLiteral("Basic"));
    // Amounts are number cells (shown with two decimals).
    EXPECT_EQ(At(cells, "S10"), QStringLiteral("225"));
    EXPECT_EQ(At(cells, "T10"), QStringLiteral("11.25"));
    EXPECT_EQ(At(cells, "AD8"), QStringLiteral("Net Amt"));
    EXPECT_EQ(At(cells, "AD10"), QStringLiteral("236.25"));
    EXPECT_EQ(At(cells, "E11"), QStringLiteral("Total"));
    EXPECT_EQ(At(cells, "AD11"), QStringLiteral("236.25"));
}

TEST_F(VatReport, CustomListsTheDocumentsOfTheTypeAndRateAndAlwaysTotals)
{
    vat::RptNewTax* w = Custom(vat::kSalesAll, QStringLiteral("1"), 5);
    QTreeWidget* l = w->lvwsales;
    ASSERT_EQ(l->topLevelItemCount(), 2);
    const QStringList want = {QStringLiteral("10-May-2025"), QStringLiteral("R1"),  QStringLiteral("RAM STORES"),
                              QString(),                     QString(),             QStringLiteral("VAT"),
                              QStringLiteral("5"),           QStringLiteral("12.00"), QStringLiteral("252.00")};
    // Both rows are collected from the visible columns only, starting after column 0, so position
    // n in one list belongs to the same column as position n in the other.
    QStringList shown, total;
    for (int c = 1; c < l->columnCount(); ++c)
        if (!l->isColumnHidden(c)) {
            shown << l->topLevelItem(0)->text(c);
            total << l->topLevelItem(1)->text(c);
        }
    EXPECT_EQ(shown, want);
    EXPECT_EQ(total.first(), QStringLiteral("Total"));
    EXPECT_EQ(total.mid(total.size() - 2), (QStringList{QStringLiteral("12.00"), QStringLiteral("252.00")}));

    vat::RptNewTax* cst = Custom(vat::kSalesAll, QStringLiteral("2"), -1);
    // No document of SetUp has a CST line. The totals row is still added, with zeros, so an empty
    // result can be told from a run that failed.
    ASSERT_EQ(cst->lvwsales->topLevelItemCount(), 1) << "only the totals row";
    EXPECT_EQ(Cell(cst->lvwsales, 0, "Date"), QStringLiteral("Total"));
    EXPECT_EQ(Cell(cst->lvwsales, 0, "Tax Value"), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(cst->lvwsales, 0, "Bill Amount"), QStringLiteral("0.00"));
}

// A document is listed when any line passes, with the type and rate of its last passing
// line; the totals add the listed documents only.
TEST_F(VatReport, CustomListsAMixedDocumentByItsPassingLines)
{
    // W8 has a VAT line of 100.00 + 5.00 and a CST line of 50.00 + 1.00. Its date, the 16th, puts
    // it last in the list, where the checks look for it.
    Save({93, "W", 8, QDate(2025, 5, 16), kMedico, {{1, 10, 10, 0, 0, 5, 5}, {2, 10, 5, 0, 0, 2, 1}}});
    struct Case {
        const char* code;
        // The number of documents without the totals row. It is also the position of that row,
        // because the list starts at 0.
        int rows;
        const char* lastType;
        const char* lastTax;
        const char* totalBill;
    };
    // For VAT the total is 252.00 + 213.00 + 105.00 = 570.00: W8 counts with the line that passes,
    // not with its whole 156.00. For Excise only W7 adds something, 10.00 and 0.50.
    const Case cases[] = {
        {"1", 3, "VAT", "5.00", "570.00"},   // R1 252, W7 213, W8's VAT line 105
        {"2", 1, "CST", "1.00", "51.00"},    // W8's CST line only
        {"Excise", 3, "", "0.00", "10.50"},  // every document: additions and round-off
        {"3", 0, "", "", "0.00"},            // LST: no line of that type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        vat::RptNewTax* w = Custom(vat::kSalesAll, QString::fromLatin1(c.code), -1);
        QTreeWidget* l = w->lvwsales;
        ASSERT_EQ(l->topLevelItemCount(), c.rows + 1);
        // The last document is checked only when there is one, and not for Excise, where no type
        // is expected in the table.
        if (c.rows > 0 && QLatin1String(c.code) != QLatin1String("Excise")) {
            EXPECT_EQ(Cell(l, c.rows - 1, "Doc No"), QStringLiteral("W8"));
            EXPECT_EQ(Cell(l, c.rows - 1, "Tax Type"), QString::fromLatin1(c.lastType));
            EXPECT_EQ(Cell(l, c.rows - 1, "Tax Value"), QString::fromLatin1(c.lastTax));
        }
        EXPECT_EQ(Cell(l, c.rows, "Bill Amount"), QString::fromLatin1(c.totalBill));
    }
}

TEST_F(VatReport, CustomWorkbookCancelledGoesToTaxInformation)
{
    // An empty file from an imagined earlier run is placed here first, so the later check can show
    // that the run removes it.
    QFile stale(ProgramFile(vat::kTaxSummeryFile));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    Choices choices;
    vat::rptTaxReportNew* f = Criteria();
    f->optCustom->setChecked(true);
    f->cmbTaxType->setCurrentText(QStringLiteral("VAT"));
    f->txtTaxPer->setText(QStringLiteral("5"));
    f->OptXls->setChecked(true);
    EXPECT_EQ(f->cmdOk_Click(), nullptr);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // Exactly one question was asked, and its empty answer counted as a cancel. The workbook is
    // then written to the program's own file instead of being dropped.
    ASSERT_EQ(choices.asked.size(), 1);
    EXPECT_EQ(choices.asked.first(), QStringLiteral("Save File|Excel File (*.xlsx)"));
    EXPECT_FALSE(QFile::exists(ProgramFile(vat::kTaxSummeryFile)));
    const auto cells = ReadSheet(ProgramFile(vat::kTaxInformationFile));
    EXPECT_EQ(At(cells, "C1"), QStringLiteral("Sai Medicals"));
    EXPECT_EQ(At(cells, "C5"), QStringLiteral("Tax Summery Report."));
    EXPECT_EQ(At(cells, "C6"), QStringLiteral("From:01-05-2025  To:31-05-2025 Tax Type = VAT & Tax % = 5"));
    const char* heads[] = {"Date", "Doc No", "Party", "LST No", "CST No", "Tax Type", "Tax %", "Tax Value", "Bill Amount"};
    // Dates are date cells (their serial number), amounts number cells.
    const QByteArray may10 = QByteArray::number(QDate(1899, 12, 30).daysTo(QDate(2025, 5, 10)));
    // The pointers in this table refer to literals and to the bytes of may10, which has to live as
    // long as the table. For 10 May 2025 the serial number is 45787.
    const char* row10[] = {may10.constData(), "R1", "RAM STORES", "", "", "VAT", "5", "12", "252"};
    for (int c = 0; c < 9; ++c) {
        // The nine captions run from column A to I; row 8 holds the headings and row 10 the first
        // document.
        const QString col(QChar('A' + c));
        EXPECT_EQ(At(cells, (col + QStringLiteral("8")).toLatin1().constData()), QString::fromLatin1(heads[c]));
        EXPECT_EQ(At(cells, (col + QStringLiteral("10")).toLatin1().constData()), QString::fromLatin1(row10[c]));
    }
    // Row 9 is where the standard workbook puts its sub-headings. The custom one leaves it blank,
    // so documents start in row 10 in both.
    EXPECT_EQ(At(cells, "A9"), QString());
    EXPECT_EQ(At(cells, "C11"), QStringLiteral("Total"));
    EXPECT_EQ(At(cells, "H11"), QStringLiteral("12"));
    EXPECT_EQ(At(cells, "I11"), QStringLiteral("252"));
    EXPECT_EQ(At(cells, "A12"), QString());
}

TEST_F(VatReport, WorkbookRefusesADataFileAndLeavesItAlone)
{
    const QString data = ProgramFile("DataWork.mdb");
    QFile probe(data);
    // Whether the file is there depends on the company the test runs in, so its presence and its
    // bytes are noted first and compared after the refusal.
    const bool existed = probe.exists();
    QByteArray before;
    if (existed && probe.open(QIODevice::ReadOnly)) {
        before = probe.readAll();
        probe.close();
    }
    Choices choices;
    choices.saveAs = data;
    boxes.AnswerDefault();
    vat::rptTaxReportNew* f = Criteria();
    f->OptXls->setChecked(true);
    // The export is called directly because its result matters here: an empty string says that no
    // workbook was written.
    EXPECT_EQ(vat::ExlPrint(*f), QString());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("DataWork.mdb")));
    EXPECT_EQ(QFile::exists(data), existed);
    if (existed) {
        ASSERT_TRUE(probe.open(QIODevice::ReadOnly));
        EXPECT_EQ(probe.readAll(), before);
    }
    // A refused name is not treated like a cancelled question, so the default file is not written
    // in its place.
    EXPECT_FALSE(QFile::exists(ProgramFile(vat::kTaxInformationFile)));
}

TEST_F(VatReport, StandardWorkbookWithoutAColumnChoiceHoldsTheTitlesOnly)
{
    year().Execute(QStringLiteral("delete from TaxDetails"));
    Choices choices;
    vat::rptTaxReportNew* f = Criteria();
    f->OptXls->setChecked(true);
    f->cmdOk_Click();
    const auto cells = ReadSheet(ProgramFile(vat::kTaxInformationFile));
    EXPECT_EQ(At(cells, "C5"), QStringLiteral("Tax Summery Report."));
    EXPECT_EQ(At(cells, "C6"), QStringLiteral("From:01-05-2025  To:31-05-2025 Tax Type = All Tax & Tax % = "));
    // Row 8 would hold the column headings; without a column choice the sheet ends after its
    // titles.
    EXPECT_EQ(At(cells, "A8"), QString());
}

// A read that fails half way shows one box and lists nothing, in either window; the workbook
// is not written.
TEST_F(VatReport, AFailingReadShowsOneBoxAndListsOrWritesNothing)
{
    // Renaming the table of document lines makes the reads fail while the document headers can
    // still be read. The name is put back at the end of the test.
    year().Execute(QStringLiteral("alter table SPDet rename to SPDetAway"));
    const struct {
        const char* what;
        // The windows are opened through functions, not ahead of the loop, because the error box
        // appears during loading and its answer has to be ready by then.
        std::function<QTreeWidget*()> open;
    } windows[] = {
        {"standard", [this] { return Standard(vat::kSalesAll)->lvwsales; }},
        {"custom", [this] { return Custom(vat::kSalesAll, QStringLiteral("VAT"), 5)->lvwsales; }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        // Boxes add up over the test, so the list is cleared before each window; otherwise the
        // count of one would fail on the second pass.
        boxes.Clear();
        boxes.AnswerDefault();
        QTreeWidget* list = w.open();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Populating) "))) << boxes.Last().text.toStdString();
        EXPECT_EQ(list->topLevelItemCount(), 0);
    }
    boxes.Clear();
    boxes.AnswerDefault();
    // Removing the file first makes the check at the end speak about this run alone.
    QFile::remove(ProgramFile(vat::kTaxInformationFile));
    Choices choices;
    vat::rptTaxReportNew* f = Criteria();
    f->OptXls->setChecked(true);
    f->cmdOk_Click();
    // At least one box is asked for rather than exactly one; what matters for the workbook is that
    // the failure is reported and no file is left.
    EXPECT_GE(boxes.boxes().size(), 1);
    EXPECT_FALSE(QFile::exists(ProgramFile(vat::kTaxInformationFile)));
    year().Execute(QStringLiteral("alter table SPDetAway rename to SPDet"));
}

// What a user reads in the windows after a real fill: no heading, name or figure cut by its
// column, the figures right-aligned, and the totals row named and bold where it can be seen.
TEST_F(VatReport, WindowsShowEveryHeadingNameAndFigureWhole)
{
    constexpr std::int32_t kLong = 44;
    App::state().cnMaster.Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, "
                                                 "'SHREE VENKATESHWARA MEDICAL AND GENERAL STORES', 4)"),
                                  {kLong});
    App::state().cnMaster.Execute(QStringLiteral("insert into ActDet (ActId, BSTNo, CSTNo) values (?, "
                                                 "'LST/KA/2025/000123456', 'CST/KA/2025/000987654')"),
                                  {kLong});
    // The long prefix, name and numbers go with large figures: 1000 x 123.45 = 123450.00, and 12.5
    // % of that is 15431.25, so the net is 138881.25. These are the texts most likely to be cut.
    Save({93, "WHOLESALE/", 9, QDate(2025, 5, 18), kLong, {{1, 1000, 123.45, 0, 0, 12.5, 15431.25}}});
    const struct {
        const char* what;
        std::function<QTreeWidget*()> open;
    } windows[] = {
        {"standard sales", [this] { return Standard(vat::kSalesAll)->lvwsales; }},
        {"standard purchase", [this] { return Standard(vat::kPurchaseAll)->lvwsales; }},
        {"custom VAT 12.5", [this] { return Custom(vat::kSalesAll, QStringLiteral("1"), 12.5)->lvwsales; }},
        {"custom purchase", [this] { return Custom(vat::kPurchaseAll, QStringLiteral("All Tax"), -1)->lvwsales; }},
        {"custom excise", [this] { return Custom(vat::kSalesAll, QStringLiteral("Excise"), -1)->lvwsales; }},
    };
    // It matches amounts with exactly two decimals, such as 252.00 or -0.50. A rate such as 5 or
    // 12.5, a date or a document number does not match and is free to be left-aligned.
    const QRegularExpression figure(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$"));
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        QTreeWidget* l = w.open();
        // The window is really shown and awaited before measuring, so the widths compared are
        // those of a window on screen and not of one that was never laid out.
        l->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(l->window()));
        ASSERT_GE(l->topLevelItemCount(), 2);
        QTreeWidgetItem* total = l->topLevelItem(l->topLevelItemCount() - 1);
        // Set at the first visible cell of the totals row that has text. That cell must read
        // "Total"; later ones hold figures. If it is still false after the last column, the row
        // has no name a user could see.
        bool named = false;
        for (int c = 0; c < l->columnCount(); ++c) {
            if (l->isColumnHidden(c))
                continue;
            const QString head = l->headerItem()->text(c);
            // The header is measured with its own font, since it may differ from that of the rows.
            EXPECT_LE(l->header()->fontMetrics().horizontalAdvance(head), l->columnWidth(c)) << head.toStdString();
            for (int r = 0; r < l->topLevelItemCount(); ++r) {
                QTreeWidgetItem* item = l->topLevelItem(r);
                const QString text = item->text(c);
                // The font is taken per cell, because the bold totals row needs more room than a
                // normal row with the same text.
                EXPECT_LE(QFontMetrics(item->font(c)).horizontalAdvance(text), l->columnWidth(c))
                    << head.toStdString() << ": " << text.toStdString();
                if (figure.match(text).hasMatch()) {
                    EXPECT_TRUE(Qt::Alignment(item->textAlignment(c)) & Qt::AlignRight)
                        << head.toStdString() << ": " << text.toStdString();
                    if (item == total)
                        EXPECT_TRUE(item->font(c).bold()) << head.toStdString();
                }
            }
            // The first text the totals row shows names it.
            if (!named && !total->text(c).trimmed().isEmpty()) {
                named = true;
                EXPECT_EQ(total->text(c), QStringLiteral("Total")) << head.toStdString();
                EXPECT_TRUE(total->font(c).bold());
            }
        }
        EXPECT_TRUE(named);
    }
}

TEST_F(VatReport, ColumnOptionsOfAPurchaseKeepTheBillAndStoreTheChoice)
{
    vat::rptTaxReportNew* f = Criteria();
    f->optPurchase->setChecked(true);
    auto* o = new vat::frmColOptions;
    // The report's name is set before loading because loading decides from it which boxes are
    // fixed.
    o->strReport = QStringLiteral("Purchase");
    o->Form_Load();
    for (const char* c : {"BillNoNew", "BillDate"}) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(o->Box(c)->isChecked());
        // Ticked and disabled together mean that the supplier's bill number and date cannot be
        // taken out of a purchase report.
        EXPECT_FALSE(o->Box(c)->isEnabled());
    }
    o->Box("Party")->setChecked(false);
    ASSERT_TRUE(o->cmdOk_Click());
    // AllColumns() already stored a row, so a count of one shows that saving replaces the choice
    // instead of adding another.
    EXPECT_EQ(year().OpenRecordset(QStringLiteral("select count(*) from TaxDetails"))[0].toInt(), 1);
    EXPECT_EQ(year().OpenRecordset(QStringLiteral("select Party from TaxDetails"))[0].toInt(), 0);
    vat::RptLvTax* w = Standard(vat::kPurchaseAll);
    EXPECT_EQ(Cell(w->lvwsales, 1, "Party"), QStringLiteral("<none>"));
    EXPECT_EQ(Cell(w->lvwsales, 1, "Bill No"), QStringLiteral("SA/77"));
}

TEST_F(VatReport, AFailedSaveOfTheColumnChoiceKeepsTheOldRow)
{
    // The trigger makes each insert into the table fail, which stops the save after it has begun.
    // It is temporary and lives on this connection, so it has to be created on the one the window
    // saves through.
    year().Execute(QStringLiteral("create temp trigger RefuseTaxDetails before insert on TaxDetails "
                                  "begin select raise(abort, 'refused'); end"));
    auto* o = new vat::frmColOptions;
    o->Form_Load();
    o->Box("Party")->setChecked(false);
    boxes.AnswerDefault();
    EXPECT_FALSE(o->cmdOk_Click());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Saving) "))) << boxes.Last().text.toStdString();
    year().Execute(QStringLiteral("drop trigger temp.RefuseTaxDetails"));
    // One row, with Party still 1, shows that the failed save neither lost the old choice nor left
    // part of the new one behind.
    EXPECT_EQ(year().OpenRecordset(QStringLiteral("select count(*) from TaxDetails"))[0].toInt(), 1);
    EXPECT_EQ(year().OpenRecordset(QStringLiteral("select Party from TaxDetails"))[0].toInt(), 1);
}

TEST_F(VatReport, SelectAllTicksEveryBoxAndAnEmptyTableTicksTheDocumentOnly)
{
    year().Execute(QStringLiteral("delete from TaxDetails"));
    auto* o = new vat::frmColOptions;
    o->Form_Load();
    int ticked = 0;
    for (const char* c : vat::kTaxDetailsNames)
        ticked += o->Box(c)->isChecked() ? 1 : 0;
    // The count rules out any further ticked box; the two checks after it say which ones they are.
    EXPECT_EQ(ticked, 2);
    EXPECT_TRUE(o->Box("DocDate")->isChecked());
    EXPECT_TRUE(o->Box("BillNo")->isChecked());
    // The boxes are not touched one by one: ticking this one has to carry over to all of them, and
    // the stored flags are then compared as a whole.
    o->ChkAll->setChecked(true);
    ASSERT_TRUE(o->cmdOk_Click());
    vat::TaxFlags all;
    all.v.fill(1);
    const auto stored = vat::ReadTaxDetails(year());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->v, all.v);
}

TEST_F(VatReport, WindowModePrintsACustomListInLandscape)
{
    Choices choices;
    choices.pdf = QDir(App::state().strAppPath).filePath(QStringLiteral("vat.pdf"));
    vat::RptNewTax* w = Custom(vat::kSalesAll, QStringLiteral("All Tax"), -1);
    // The paper choices are enabled by window mode, so it is switched on before landscape is
    // chosen.
    w->optWinMode->setChecked(true);
    EXPECT_TRUE(w->frPaperMode->isEnabled());
    w->optLandscape->setChecked(true);
    ASSERT_TRUE(w->cmdPrint_Click());
    QFile pdf(choices.pdf);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    // The page size is read from the PDF text itself: the two captured numbers are width and
    // height, and landscape means that the first is larger.
    const QRegularExpression box(QStringLiteral("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)"));
    const auto m = box.match(QString::fromLatin1(data));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());
}

TEST_F(VatReport, OkHandsTheCriteriaToTheWindowItOpens)
{
    vat::rptTaxReportNew* f = Criteria();
    // As long as the standard report is chosen, the type and rate have no effect, so both fields
    // start disabled.
    EXPECT_FALSE(f->cmbTaxType->isEnabled());
    EXPECT_FALSE(f->txtTaxPer->isEnabled());
    QWidget* opened = f->cmdOk_Click();
    // The cast gives null if the click opened another kind of window, so it checks the choice of
    // window as well.
    auto* standard = qobject_cast<vat::RptLvTax*>(opened);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->intOptType, vat::kSalesAll);
    EXPECT_EQ(standard->FrDate, QDate(2025, 5, 1));
    EXPECT_EQ(standard->lvwsales->topLevelItemCount(), 4);
    // isHidden() is used because the form is never shown in this test, and isVisible() would then
    // be false for each of its children.
    EXPECT_FALSE(f->Pg->isHidden()) << "the run shows its progress on the criteria form";

    f->optCustom->setChecked(true);
    f->cmbTaxType->setCurrentText(QStringLiteral("Excise"));
    // The rate is typed with a sign behind it. The number handed over is 5, while the window's
    // heading repeats the text as typed.
    f->txtTaxPer->setText(QStringLiteral("5+"));
    auto* custom = qobject_cast<vat::RptNewTax*>(f->cmdOk_Click());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->strTaxType, QStringLiteral("Excise"));
    EXPECT_EQ(custom->intDecideCol, 0);
    EXPECT_EQ(custom->dblTaxPer, 5);
    EXPECT_EQ(custom->lblHd->text(),
              QStringLiteral("Tax Summery Report of Sales From 01-May-2025 TO 31-May-2025 Tax Type = Excise & Tax % = 5+"));

    f->cmbTaxType->setCurrentText(QStringLiteral("URD"));
    f->txtTaxPer->clear();
    custom = qobject_cast<vat::RptNewTax*>(f->cmdOk_Click());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->strTaxType, QStringLiteral("11")) << "the type's own code, not the last run's";
    // An empty rate field becomes -1, the value for any rate, and does not keep the 5 of the run
    // before.
    EXPECT_EQ(custom->dblTaxPer, -1);
}

// Enter walks the criteria form from its first box to "&Ok", entering each group of options
// at its chosen one and, for a custom run, through the tax type and rate.
TEST_F(VatReport, EnterWalksTheCriteriaFormToOk)
{
    // It has to be a named object: a temporary would be gone at the end of this line, before the
    // first key is pressed.
    const testsupport::KeyConventionsOn off;
    const struct {
        const char* what;
        std::function<void(vat::rptTaxReportNew*)> choose;
        // The names of the boxes reached, in order. The starting box is left out because a name is
        // noted after each press, and cmdOk ends the list.
        const char* walk;
    } cases[] = {
        {"as loaded", [](vat::rptTaxReportNew*) {}, "DTPFrDt DTPToDt optStd optScreen cmdOk"},
        {"custom to a workbook",
         [](vat::rptTaxReportNew* f) {
             f->optCustom->setChecked(true);
             f->OptXls->setChecked(true);
         },
         "DTPFrDt DTPToDt optCustom cmbTaxType txtTaxPer OptXls cmdOk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vat::rptTaxReportNew* f = Criteria();
        c.choose(f);
        f->show();
        // Keyboard focus follows the active window, so the walk cannot start before the form is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->otpSales->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == f->otpSales; }));
        QStringList walked;
        // The limit of 25 presses ends the loop if the focus runs in a circle; the comparison
        // after it then fails and shows the path taken.
        for (int i = 0; i < 25 && QApplication::focusWidget() != f->cmdOk; ++i) {
            QWidget* before = QApplication::focusWidget();
            testsupport::Press(Qt::Key_Return);
            // Each press must move the focus. If it stays, the test stops here and prints the
            // boxes walked so far.
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }))
                << walked.join(' ').toStdString();
            walked << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(walked.join(' '), QString::fromLatin1(c.walk));
        EXPECT_TRUE(boxes.boxes().isEmpty());
        // The form is deleted at once, so the next case begins with a new form and no other one
        // competing for the focus.
        delete f;
    }
}

// A workbook's amounts are number cells showing two decimals (a spreadsheet sums them), and a
// workbook of the name typed with ".xlsx" added is replaced only after the question.
TEST_F(VatReport, WorkbookHoldsNumbersAndAsksBeforeReplacingAFile)
{
    Choices choices;
    const QString folder = QDir(App::state().strAppPath).filePath(QStringLiteral("sheets"));
    QDir().mkpath(folder);
    // The name is given without an extension, and the workbook is expected under the name with
    // ".xlsx" added.
    const QString typed = folder + QStringLiteral("/Tax");
    const QString file = typed + QStringLiteral(".xlsx");
    choices.saveAs = typed;
    vat::rptTaxReportNew* f = Criteria();
    f->optCustom->setChecked(true);
    f->cmbTaxType->setCurrentText(QStringLiteral("VAT"));
    f->txtTaxPer->setText(QStringLiteral("5"));
    f->OptXls->setChecked(true);

    EXPECT_EQ(f->cmdOk_Click(), nullptr) << "a new file: no question";
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(report::LastFileNotice(), QStringLiteral("Report written to ") + file);
    const auto cells = ReadSheet(file);
    EXPECT_EQ(At(cells, "I10"), QStringLiteral("252"));
    EXPECT_EQ(At(cells, "I11"), QStringLiteral("252"));
    EXPECT_EQ(At(cells, "B10"), QStringLiteral("R1")) << "a bill number stays a text";

    // The sheet's cell types and the format they show.
    unzFile zip = unzOpen(QFile::encodeName(file).constData());
    ASSERT_NE(zip, nullptr);
    // The archive handle is copied into the function, so both entries must be read before the
    // archive is closed below.
    const auto entry = [zip](const char* name) { return ZipEntry(zip, name); };
    const QByteArray sheet = entry("xl/worksheets/sheet1.xml");
    const QByteArray styles = entry("xl/styles.xml");
    unzClose(zip);
    // The cell has a style but no type attribute, which is how a sheet marks a number. An amount
    // stored as text would not match.
    const QRegularExpression amountCell(QStringLiteral("<c r=\"I10\" s=\"\\d+\"><v>252</v></c>"));
    EXPECT_TRUE(QString::fromUtf8(sheet).contains(amountCell)) << sheet.toStdString();
    EXPECT_TRUE(styles.contains("formatCode=\"0.00\"")) << styles.toStdString();
    // Writers differ in whether they put a backslash before the hyphens of a date format; both
    // spellings show the same date, so either is accepted.
    EXPECT_TRUE(styles.contains("formatCode=\"dd\\-mmm\\-yyyy\"") || styles.contains("formatCode=\"dd-mmm-yyyy\""))
        << styles.toStdString();

    // Again to the same name: asked, and No keeps the workbook as it is.
    const QDateTime written = QFileInfo(file).lastModified();
    boxes.Answer(ui::vbNo);
    // With No the export returns an empty string, and the unchanged modification time shows that
    // the file was not written again.
    EXPECT_EQ(vat::ExlPrintCust(*f), QString());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("The file ") + file + QStringLiteral(" already exists.\nDo you want to replace it?"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Save File"));
    EXPECT_EQ(QFileInfo(file).lastModified(), written);
    boxes.Answer(ui::vbYes);
    EXPECT_EQ(vat::ExlPrintCust(*f), file);
    // The boxes were not cleared in between, so two means one question for each of the two
    // attempts.
    EXPECT_EQ(boxes.boxes().size(), 2);
}

// A bill with a line whose tax type is Null: both views take the line as untaxed, so the
// standard and the custom "All Tax" views give the bill the same net.
TEST_F(VatReport, ALineWithoutATaxTypeIsUntaxedInBothViews)
{
    // The bill has two VAT lines, 100.00 + 5.00 and 40.00 + 2.00. Both are saved normally first;
    // the second loses its type in the table afterwards.
    const std::int64_t spId =
        Save({93, "N", 1, QDate(2025, 6, 1), kRam, {{1, 10, 10, 0, 0, 5, 5}, {1, 4, 10, 0, 0, 5, 2}}});
    // The highest detail id of the bill picks the line saved last, the one of 40.00. PrdExt5 is
    // where its tax type is stored.
    year().Execute(QStringLiteral("update SPDet set PrdExt5 = NULL where SPId = ? and SPDetId = "
                                  "(select max(SPDetId) from SPDet where SPId = ?)"),
                   {qlonglong(spId), qlonglong(spId)});
    vat::RptLvTax* standard = Standard(vat::kSalesAll, QDate(2025, 6, 1), QDate(2025, 6, 30));
    ASSERT_EQ(standard->lvwsales->topLevelItemCount(), 3);
    // 105.00 for the first line plus 40.00 without its tax is 145.00. If the 2.00 were still
    // counted, the net would be 147.00.
    EXPECT_EQ(Cell(standard->lvwsales, 1, "Net Amount/Value"), QStringLiteral("145.00"));

    // Custom() has no way to pass a period and would look at May, so the window is built here step
    // by step with June and the same settings.
    auto* custom = ListWindow<vat::RptNewTax>(vat::kSalesAll, QDate(2025, 6, 1), QDate(2025, 6, 30));
    custom->strTaxType = QStringLiteral("All Tax");
    custom->dblTaxPer = -1;
    custom->intDecideCol = 1;
    custom->Form_Load();
    QTreeWidget* l = custom->lvwsales;
    ASSERT_EQ(l->topLevelItemCount(), 2);
    EXPECT_EQ(Cell(l, 0, "Bill Amount"), QStringLiteral("145.00"));
    EXPECT_EQ(Cell(l, 0, "Tax Value"), QStringLiteral("5.00"));
    EXPECT_EQ(Cell(l, 1, "Bill Amount"), QStringLiteral("145.00"));
}

} // namespace
