// The VAT computation report: the standard and custom windows, the column options, the
// workbooks and the criteria form, over a May of a chemist's year 2025-26:
//   retail bill R1 (210) of 10/05 for RAM STORES (no ActDet row): 30 x 8.00, VAT 5 %, tax
//     12.00, Disc2Val 9.50 (the purchase rate the retail save keeps there);
//   wholesale bill W7 (93) of 15/05 for MEDICO (LST "L-1", CST "C-1"): 20 x 9.00, VAT 12.5 %,
//     tax 22.50, Disc2Val 9.50, add other 10.00, round-off 0.50;
//   purchase P3 (92) of 01/05 from SUPPLIER A, bill "SA/77" of 30/04: 50 x 5.00, VAT 5 %,
//     tax 12.50, Disc2Rate 4.50, Disc2Val 6.00;
//   delivery challan (95) of 20/05, which no class holds.

#include "lib/AppState.h"
#include "lib/KeyConventions.h"
#include "platform/db/Connection.h"
#include "platform/report/PrintDialogs.h"
#include "platform/sys/Clock.h"
#include "reports/RegisterForms.h"
#include "reports/vat/VatComputation.h"
#include "reports/vat/VatWindows.h"
#include "reports/vat/VatWorkbooks.h"
#include "shell/frame/FormRegistry.h"
#include "support/CompanyYearTest.h"
#include "support/Keyboard.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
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

constexpr std::int32_t kRam = 41;
constexpr std::int32_t kMedico = 42;
constexpr std::int32_t kSupplier = 43;

// The cells of the first sheet of an .xlsx workbook, by address ("C6").
std::map<QString, QString> ReadSheet(const QString& path)
{
    std::map<QString, QString> cells;
    unzFile zip = unzOpen(QFile::encodeName(path).constData());
    if (!zip)
        return cells;
    const auto entry = [zip](const char* name) {
        QByteArray data;
        if (unzLocateFile(zip, name, 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
            return data;
        char buf[8192];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0)
            data.append(buf, n);
        unzCloseCurrentFile(zip);
        return data;
    };
    QStringList shared;
    {
        QXmlStreamReader xml(entry("xl/sharedStrings.xml"));
        QString text;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                text.clear();
            else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
                text += xml.readElementText();
            else if (xml.isEndElement() && xml.name() == QLatin1String("si"))
                shared << text;
        }
    }
    QXmlStreamReader xml(entry("xl/worksheets/sheet1.xml"));
    QString at, type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            at = xml.attributes().value(QLatin1String("r")).toString();
            type = xml.attributes().value(QLatin1String("t")).toString();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            cells[at] = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("t") && type == QLatin1String("inlineStr")) {
            cells[at] = xml.readElementText();
        }
    }
    unzClose(zip);
    return cells;
}

QString At(const std::map<QString, QString>& cells, const char* address)
{
    const auto it = cells.find(QString::fromLatin1(address));
    return it == cells.end() ? QString() : it->second;
}

// Save and printer choices of the test: a file name (empty: cancelled) and a PDF printer.
class Choices : public report::PrintDialogs {
public:
    Choices() { previous_ = report::SetPrintDialogs(this); }
    ~Choices() override { report::SetPrintDialogs(previous_); }
    bool ChoosePrinter(QPrinter& printer, QWidget*) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    QString ChoosePdfFile(const QString&, QWidget*) override { return pdf; }
    QString ChooseSaveFile(const QString& title, const QString&, const QString& filter, QWidget*) override
    {
        asked << title + QStringLiteral("|") + filter;
        return saveAs;
    }
    QString pdf, saveAs;
    QStringList asked;

private:
    report::PrintDialogs* previous_ = nullptr;
};

class VatReport : public CompanyYearTest {
protected:
    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p;
        p.name = QStringLiteral("Sai Medicals");
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        return p;
    }

    struct Ln {
        const char* ext5;
        double qty, rate, disc1 = 0, disc3 = 0, disc2Rate = 0, disc2Val = 0, exRate = 0, exPUnit = 0;
    };
    struct Doc {
        int docId;
        const char* pref;
        int no;
        QDate date;
        std::int32_t party;
        std::vector<Ln> lines;
        double addOth = 0, roundUp = 0;
        const char* billNo = "";
        QDate billDate;
    };

    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.strCompName = QStringLiteral("Sai Medicals");
        sys::SetToday(QDate(2025, 5, 31));
        reports::RegisterForms(shell::FormRegistry::global());
        s.cnMaster.Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, 'RAM STORES', 4), "
                                          "(?, 1, 'MEDICO', 4), (?, 1, 'SUPPLIER A', 5)"),
                           {kRam, kMedico, kSupplier});
        s.cnMaster.Execute(QStringLiteral("insert into ActDet (ActId, BSTNo, CSTNo) values (?, 'L-1', 'C-1')"), {kMedico});
        Write({210, "R", 1, QDate(2025, 5, 10), kRam, {{"1", 30, 8, 0, 0, 4.5, 9.5, 5, 12}}});
        Write({93, "W", 7, QDate(2025, 5, 15), kMedico, {{"1", 20, 9, 0, 0, 4.5, 9.5, 12.5, 22.5}}, 10, 0.5});
        purchase_ = Write({92, "P", 3, QDate(2025, 5, 1), kSupplier, {{"1", 50, 5, 0, 0, 4.5, 6, 5, 12.5}}, 0, 0, "SA/77",
                           QDate(2025, 4, 30)});
        Write({95, "C", 1, QDate(2025, 5, 20), kRam, {{"1", 5, 8, 0, 0, 0, 0, 5, 2}}});
        AllColumns();
    }

    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("vat::VatListWindow") || w->inherits("vat::rptTaxReportNew") || w->inherits("vat::frmColOptions"))
                delete w;
        sys::ResetToday();
        CompanyYearTest::TearDown();
    }

    db::Connection& year() { return App::state().cnYear; }

    std::int64_t Write(const Doc& d)
    {
        const std::int64_t sp = ++lastSp_;
        year().Execute(QStringLiteral("insert into SP (SPId, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, Act1Id, "
                                      "AddOthVal, RoundUp, BillNo, BillDate, STaxRate, UpStk) values "
                                      "(?, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '1')"),
                       {sp, d.docId, QString::fromLatin1(d.pref), d.no, d.date, d.party, d.addOth, d.roundUp,
                        QString::fromLatin1(d.billNo), d.billDate});
        int sr = 0;
        for (const Ln& l : d.lines)
            year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, Disc1Val, Disc3Val, "
                                          "Disc2Rate, Disc2Val, ExRate, ExPUnit, PrdExt5) values "
                                          "(?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {++lastLine_, sp, ++sr, l.qty, l.rate, l.disc1, l.disc3, l.disc2Rate, l.disc2Val, l.exRate,
                            l.exPUnit, QString::fromLatin1(l.ext5)});
        return sp;
    }

    void AllColumns()
    {
        vat::TaxFlags all;
        all.v.fill(1);
        vat::SaveTaxDetails(year(), all);
    }

    template <class W>
    W* ListWindow(int optType, const QDate& from = QDate(2025, 5, 1), const QDate& to = QDate(2025, 5, 31))
    {
        auto* w = new W;
        w->FrDate = from;
        w->ToDate = to;
        w->intOptType = optType;
        return w;
    }

    vat::RptLvTax* Standard(int optType)
    {
        auto* w = ListWindow<vat::RptLvTax>(optType);
        w->Form_Load();
        return w;
    }

    vat::RptNewTax* Custom(int optType, const QString& code, double rate)
    {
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
        std::map<QString, QString> out;
        QTreeWidgetItem* item = list->topLevelItem(row);
        if (!item)
            return out;
        out[QStringLiteral("#")] = item->text(0);
        QTreeWidgetItem* sub = list->topLevelItem(0);
        for (int c = 1; c < list->columnCount(); ++c) {
            if (list->isColumnHidden(c))
                continue;
            QString key = list->headerItem()->text(c);
            const QString subText = sub ? sub->text(c).trimmed() : QString();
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
        f->Form_Load();
        f->DTPFrDt->setDate(QDate(2025, 5, 1));
        f->DTPToDt->setDate(QDate(2025, 5, 31));
        return f;
    }

    QString ProgramFile(const char* name) const { return QDir(App::state().strAppPath).filePath(QString::fromLatin1(name)); }

    std::int64_t purchase_ = 0;

private:
    std::int64_t lastSp_ = 0;
    std::int64_t lastLine_ = 0;
};

TEST_F(VatReport, StandardSalesListsEachBillsBucketsAndTheTotals)
{
    vat::RptLvTax* w = Standard(vat::kSalesAll);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(w->lblHd->text(), QStringLiteral("Tax Summery Report of Sales From :- 01-May-2025  TO :- 31-May-2025"));
    QTreeWidget* l = w->lvwsales;
    ASSERT_EQ(l->topLevelItemCount(), 4) << "sub-heading, R1, W7 and Total; the challan is no sale";
    EXPECT_EQ(Cell(l, 1, "Date"), QStringLiteral("10-May-2025"));
    EXPECT_EQ(Cell(l, 1, "Doc No"), QStringLiteral("R1"));
    EXPECT_EQ(Cell(l, 1, "Party"), QStringLiteral("RAM STORES"));
    EXPECT_EQ(Cell(l, 1, "LST No"), QString());
    EXPECT_EQ(Cell(l, 1, "CST No"), QString());
    EXPECT_EQ(Cell(l, 1, "VAT 5%/Basic"), QStringLiteral("240.00"));
    EXPECT_EQ(Cell(l, 1, "VAT 5%/Value"), QStringLiteral("12.00"));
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
    EXPECT_EQ(Cell(l, 3, "Net Amount/Value"), QStringLiteral("465.00"));
    EXPECT_EQ(Cell(l, 3, "Excise Duty/Percentage"), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(l, 3, "Bill No"), QStringLiteral("<none>")) << "a sales class shows no supplier's bill";
    EXPECT_TRUE(l->topLevelItem(3)->font(l->columnCount() - 1).bold());
}

TEST_F(VatReport, StandardWindowWithoutAColumnChoiceSaysSoAndStaysEmpty)
{
    year().Execute(QStringLiteral("delete from TaxDetails"));
    boxes.AnswerDefault();
    vat::RptLvTax* w = Standard(vat::kSalesAll);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("You have not selected any coloumn options. Please select required coloumn option"));
    EXPECT_EQ(w->lvwsales->topLevelItemCount(), 0);
    EXPECT_EQ(w->lvwsales->columnCount(), 0);
}

// The line rule across rates and types, one document each; Disc3Val is the line's second
// discount and the standard bill (7) keeps its line tax in Disc2Rate and Disc2Val.
TEST_F(VatReport, StandardBucketsFollowTheLinesTypeAndRate)
{
    year().Execute(QStringLiteral("delete from SPDet"));
    year().Execute(QStringLiteral("delete from SP"));
    struct Case {
        const char* name;
        Ln line;
        int docId;
        const char* key;
        const char* basis;
        const char* taxKey;
        const char* tax;
        const char* net;
    };
    const Case cases[] = {
        {"VAT 4 %", {"1", 10, 10, 0, 0, 0, 0, 4, 4}, 93, "VAT 4%/Basic", "100.00", "VAT 4%/Value", "4.00", "104.00"},
        {"VAT 4.5 % is another rate", {"1", 10, 10, 0, 0, 0, 0, 4.5, 4.5}, 93, "VAT Oth/Basic", "100.00", "VAT Oth/Value",
         "4.50", "104.50"},
        {"VAT 0 % keeps no tax", {"1", 10, 10, 0, 0, 0, 0, 0, 3}, 93, "VAT 0%/Basic", "100.00", "VAT 5%/Value", "0.00",
         "100.00"},
        {"CST 0 % counts in the CST basis only", {"2", 10, 10, 0, 0, 0, 0, 0, 0}, 93, "CST/Basic", "100.00", "CST/Value",
         "0.00", "100.00"},
        {"CST 2 %", {"2", 10, 10, 0, 0, 0, 0, 2, 2}, 93, "CST/Basic", "100.00", "CST/Value", "2.00", "102.00"},
        {"footer tax line is untaxed", {"0", 10, 10, 0, 0, 0, 0, 5, 5}, 93, "VAT 0%/Basic", "100.00", "VAT 5%/Value",
         "0.00", "100.00"},
        {"both discounts come off", {"1", 10, 10, 5, 15, 0, 0, 5, 4}, 210, "VAT 5%/Basic", "80.00", "VAT 5%/Value", "4.00",
         "84.00"},
        {"the standard bill's tax is in Disc2", {"1", 10, 10, 0, 0, 5, 5, 0, 0}, 7, "VAT 5%/Basic", "100.00",
         "VAT 5%/Value", "5.00", "105.00"},
    };
    int day = 1;
    for (const Case& c : cases) {
        Write({c.docId, "X", day, QDate(2025, 5, day), kRam, {c.line}});
        ++day;
    }
    vat::RptLvTax* w = Standard(vat::kSalesAll);
    QTreeWidget* l = w->lvwsales;
    ASSERT_EQ(l->topLevelItemCount(), int(std::size(cases)) + 2);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(Cell(l, i + 1, cases[i].key), QString::fromLatin1(cases[i].basis));
        EXPECT_EQ(Cell(l, i + 1, cases[i].taxKey), QString::fromLatin1(cases[i].tax));
        EXPECT_EQ(Cell(l, i + 1, "Net Amount/Value"), QString::fromLatin1(cases[i].net));
    }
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
    EXPECT_EQ(Cell(l, 1, "VAT 5%/Basic"), QStringLiteral("250.00"));
    EXPECT_EQ(Cell(l, 1, "VAT 5%/Value"), QStringLiteral("12.50"));
    EXPECT_EQ(Cell(l, 1, "Net Amount/Value"), QStringLiteral("262.50"));

    vat::RptNewTax* c = Custom(vat::kPurchaseAll, QStringLiteral("All Tax"), -1);
    ASSERT_EQ(c->lvwsales->topLevelItemCount(), 2);
    EXPECT_EQ(Cell(c->lvwsales, 0, "Bill No"), QStringLiteral("SA/77"));
    EXPECT_EQ(Cell(c->lvwsales, 0, "Bill Amount"), QStringLiteral("262.50"));
}

TEST_F(VatReport, ASecondDiscountComesOffTheBasisInWindowAndWorkbook)
{
    year().Execute(QStringLiteral("update SPDet set Disc3Val = 25, ExPUnit = 11.25 where SPId = ?"), {purchase_});
    vat::RptLvTax* w = Standard(vat::kPurchaseAll);
    EXPECT_EQ(Cell(w->lvwsales, 1, "VAT 5%/Basic"), QStringLiteral("225.00"));
    EXPECT_EQ(Cell(w->lvwsales, 1, "VAT 5%/Value"), QStringLiteral("11.25"));
    EXPECT_EQ(Cell(w->lvwsales, 1, "Net Amount/Value"), QStringLiteral("236.25"));

    Choices choices;
    vat::rptTaxReportNew* f = Criteria();
    f->optPurchase->setChecked(true);
    f->OptXls->setChecked(true);
    EXPECT_EQ(f->cmdOk_Click(), nullptr);
    const auto cells = ReadSheet(ProgramFile(vat::kTaxInformationFile));
    // Date, Doc No, Bill No, Bill Date, Party, LST No, CST No, excise and service (6), cesses
    // (2), VAT 0%, VAT 4% (2), VAT 5% basic in column S and value in T, ..., Net Amt in AD.
    EXPECT_EQ(At(cells, "S8"), QStringLiteral("VAT 5%"));
    EXPECT_EQ(At(cells, "S9"), QStringLiteral("Basic"));
    EXPECT_EQ(At(cells, "S10"), QStringLiteral("225.00"));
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
    ASSERT_EQ(cst->lvwsales->topLevelItemCount(), 1) << "only the totals row";
    EXPECT_EQ(Cell(cst->lvwsales, 0, "Date"), QStringLiteral("Total"));
    EXPECT_EQ(Cell(cst->lvwsales, 0, "Tax Value"), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(cst->lvwsales, 0, "Bill Amount"), QStringLiteral("0.00"));
}

// A document is listed when any line passes, with the type and rate of its last passing
// line; the totals add the listed documents only.
TEST_F(VatReport, CustomListsAMixedDocumentByItsPassingLines)
{
    Write({93, "W", 8, QDate(2025, 5, 16), kMedico, {{"1", 10, 10, 0, 0, 0, 0, 5, 5}, {"2", 10, 5, 0, 0, 0, 0, 2, 1}}});
    struct Case {
        const char* code;
        int rows;
        const char* lastType;
        const char* lastTax;
        const char* totalBill;
    };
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
    ASSERT_EQ(choices.asked.size(), 1);
    EXPECT_EQ(choices.asked.first(), QStringLiteral("Save File|Excel File (*.xlsx)"));
    EXPECT_FALSE(QFile::exists(ProgramFile(vat::kTaxSummeryFile)));
    const auto cells = ReadSheet(ProgramFile(vat::kTaxInformationFile));
    EXPECT_EQ(At(cells, "C1"), QStringLiteral("Sai Medicals"));
    EXPECT_EQ(At(cells, "C5"), QStringLiteral("Tax Summery Report."));
    EXPECT_EQ(At(cells, "C6"), QStringLiteral("From:01-05-2025  To:31-05-2025 Tax Type = VAT && Tax % = 5"));
    const char* heads[] = {"Date", "Doc No", "Party", "LST No", "CST No", "Tax Type", "Tax %", "Tax Value", "Bill Amount"};
    const char* row10[] = {"10-May-2025", "R1", "RAM STORES", "", "", "VAT", "5", "12.00", "252.00"};
    for (int c = 0; c < 9; ++c) {
        const QString col(QChar('A' + c));
        EXPECT_EQ(At(cells, (col + QStringLiteral("8")).toLatin1().constData()), QString::fromLatin1(heads[c]));
        EXPECT_EQ(At(cells, (col + QStringLiteral("10")).toLatin1().constData()), QString::fromLatin1(row10[c]));
    }
    EXPECT_EQ(At(cells, "A9"), QString());
    EXPECT_EQ(At(cells, "C11"), QStringLiteral("Total"));
    EXPECT_EQ(At(cells, "H11"), QStringLiteral("12.00"));
    EXPECT_EQ(At(cells, "I11"), QStringLiteral("252.00"));
    EXPECT_EQ(At(cells, "A12"), QString());
}

TEST_F(VatReport, WorkbookRefusesADataFileAndLeavesItAlone)
{
    const QString data = ProgramFile("DataWork.mdb");
    QFile probe(data);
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
    EXPECT_EQ(vat::ExlPrint(*f), QString());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("DataWork.mdb")));
    EXPECT_EQ(QFile::exists(data), existed);
    if (existed) {
        ASSERT_TRUE(probe.open(QIODevice::ReadOnly));
        EXPECT_EQ(probe.readAll(), before);
    }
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
    EXPECT_EQ(At(cells, "C6"), QStringLiteral("From:01-05-2025  To:31-05-2025 Tax Type = All Tax && Tax % = "));
    EXPECT_EQ(At(cells, "A8"), QString());
}

// A read that fails half way shows one box and lists nothing, in either window; the workbook
// is not written.
TEST_F(VatReport, AFailingReadShowsOneBoxAndListsOrWritesNothing)
{
    year().Execute(QStringLiteral("alter table SPDet rename to SPDetAway"));
    const struct {
        const char* what;
        std::function<QTreeWidget*()> open;
    } windows[] = {
        {"standard", [this] { return Standard(vat::kSalesAll)->lvwsales; }},
        {"custom", [this] { return Custom(vat::kSalesAll, QStringLiteral("VAT"), 5)->lvwsales; }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        boxes.Clear();
        boxes.AnswerDefault();
        QTreeWidget* list = w.open();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Populating) "))) << boxes.Last().text.toStdString();
        EXPECT_EQ(list->topLevelItemCount(), 0);
    }
    boxes.Clear();
    boxes.AnswerDefault();
    QFile::remove(ProgramFile(vat::kTaxInformationFile));
    Choices choices;
    vat::rptTaxReportNew* f = Criteria();
    f->OptXls->setChecked(true);
    f->cmdOk_Click();
    EXPECT_GE(boxes.boxes().size(), 1);
    EXPECT_FALSE(QFile::exists(ProgramFile(vat::kTaxInformationFile)));
    year().Execute(QStringLiteral("alter table SPDetAway rename to SPDet"));
}

TEST_F(VatReport, ColumnOptionsOfAPurchaseKeepTheBillAndStoreTheChoice)
{
    vat::rptTaxReportNew* f = Criteria();
    f->optPurchase->setChecked(true);
    auto* o = new vat::frmColOptions;
    o->strReport = QStringLiteral("Purchase");
    o->Form_Load();
    for (const char* c : {"BillNoNew", "BillDate"}) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(o->Box(c)->isChecked());
        EXPECT_FALSE(o->Box(c)->isEnabled());
    }
    o->Box("Party")->setChecked(false);
    ASSERT_TRUE(o->cmdOk_Click());
    EXPECT_EQ(year().OpenRecordset(QStringLiteral("select count(*) from TaxDetails"))[0].toInt(), 1);
    EXPECT_EQ(year().OpenRecordset(QStringLiteral("select Party from TaxDetails"))[0].toInt(), 0);
    vat::RptLvTax* w = Standard(vat::kPurchaseAll);
    EXPECT_EQ(Cell(w->lvwsales, 1, "Party"), QStringLiteral("<none>"));
    EXPECT_EQ(Cell(w->lvwsales, 1, "Bill No"), QStringLiteral("SA/77"));
}

TEST_F(VatReport, AFailedSaveOfTheColumnChoiceKeepsTheOldRow)
{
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
    EXPECT_EQ(ticked, 2);
    EXPECT_TRUE(o->Box("DocDate")->isChecked());
    EXPECT_TRUE(o->Box("BillNo")->isChecked());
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
    w->optWinMode->setChecked(true);
    EXPECT_TRUE(w->frPaperMode->isEnabled());
    w->optLandscape->setChecked(true);
    ASSERT_TRUE(w->cmdPrint_Click());
    QFile pdf(choices.pdf);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    const QRegularExpression box(QStringLiteral("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)"));
    const auto m = box.match(QString::fromLatin1(data));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());
}

TEST_F(VatReport, OkHandsTheCriteriaToTheWindowItOpens)
{
    vat::rptTaxReportNew* f = Criteria();
    EXPECT_FALSE(f->cmbTaxType->isEnabled());
    EXPECT_FALSE(f->txtTaxPer->isEnabled());
    QWidget* opened = f->cmdOk_Click();
    auto* standard = qobject_cast<vat::RptLvTax*>(opened);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->intOptType, vat::kSalesAll);
    EXPECT_EQ(standard->FrDate, QDate(2025, 5, 1));
    EXPECT_EQ(standard->lvwsales->topLevelItemCount(), 4);
    EXPECT_FALSE(f->Pg->isHidden()) << "the run shows its progress on the criteria form";

    f->optCustom->setChecked(true);
    f->cmbTaxType->setCurrentText(QStringLiteral("Excise"));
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
    EXPECT_EQ(custom->dblTaxPer, -1);
}

TEST_F(VatReport, EnterWalksTheCriteriaFormToOk)
{
    lib::InstallKeyConventions(*qApp);
    struct Off {
        ~Off() { lib::RemoveKeyConventions(*qApp); }
    } off;
    vat::rptTaxReportNew* f = Criteria();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->otpSales->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == f->otpSales; }));
    QStringList walked;
    for (int i = 0; i < 25 && QApplication::focusWidget() != f->cmdOk; ++i) {
        QWidget* before = QApplication::focusWidget();
        testsupport::Press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != before; })) << walked.join(' ').toStdString();
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(QApplication::focusWidget(), f->cmdOk) << walked.join(' ').toStdString();
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
