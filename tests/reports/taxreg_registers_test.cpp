// The tax registers: which documents and lines each choice prints, the headings, the
// templates, and the two windows as a user drives them (dates, file, failures, the register
// type each window keeps).

#include "taxreg_fixture.h"

#include "lib/KeyConventions.h"
#include "lib/ReportOutputWindow.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportPreview.h"
#include "reports/RegisterForms.h"
#include "reports/taxreg/TaxRegWindows.h"
#include "reports/taxreg/TaxRegisters.h"
#include "shell/frame/ReportHandOver.h"
#include "support/Keyboard.h"
#include "support/MenuWindow.h"
#include "support/KeyConventionsOn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace taxreg_registers_test {

using namespace taxreg;

// Turns a UTF-8 literal into a QString. The namespace keeps this S apart from the one the reverse
// tests define for themselves.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Reduces a column to its distinct values in a fixed order, so a case compares which documents
// come out, not how many rows each has or the order the report prints them in. A check on row
// counts or print order must use Column directly.
QStringList Sorted(QStringList list)
{
    list.removeDuplicates();
    list.sort();
    return list;
}

using TaxRegisters = TaxRegDb;

// Runs the request through Column, so the filter is tested on the rows the query returns and not
// on the request's text.
TEST_F(TaxRegisters, BillWiseTakesItsClassPeriodAndCostCentre)
{
    struct Case {
        const char* what;
        BillWiseChoice choice;
        QStringList bills;
    };
    // Starts two days after W1's date, 03/04/2025, and ends before the company year does, so this
    // period leaves W1 out while the whole year takes it in.
    const trade::Period fromFifth{QDate(2025, 4, 5), QDate(2025, 12, 31)};
    const trade::Period year{QDate(2025, 4, 1), QDate(2026, 3, 31)};
    // The two cost centre cases part W1 (SHOP) from W7 (O'BRIEN COUNTER) over the same period. The
    // apostrophe in the second centre's name must not upset the filter.
    const std::vector<Case> cases{
        // the sales class holds no retail bill (210)
        {"sales from the fifth", {kSalesBills, fromFifth}, {S("W7")}},
        {"sales of the year", {kSalesBills, year}, {S("W1"), S("W7")}},
        {"purchases", {kPurchaseBills, year}, {S("P3")}},
        {"one cost centre", {kSalesBills, year, kShop}, {S("W1")}},
        {"the cost centre with an apostrophe", {kSalesBills, year, kOBrien}, {S("W7")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const report::Request rq = BillWiseRegister(c.choice);
        EXPECT_EQ(Sorted(Column(rq, "DocNum")), c.bills);
        // The summary takes the same filter: its bills add up to the register's.
        int bills = 0;
        // Sub 0 is the first subreport, the summary. Its Bills column is added up over the rows:
        // for the whole year W1 and W7 must make 2. A fixture bill has a single line and so a
        // single rate; a bill with lines at two rates would need this sum thought over again.
        for (const QString& n : Column(rq, "Bills", 0))
            bills += n.toInt();
        EXPECT_EQ(bills, c.bills.size());
    }
    const report::Request rq = BillWiseRegister({kSalesBills, fromFifth});
    // The heading is made from the class and the period of the choice, with dates as dd-MMM-yyyy.
    // It comes from the dates asked for, not from the dates of the bills found: W7 of 15 May is
    // the one bill here.
    EXPECT_EQ(rq.formulas.Value(S("RptHead")), S("Tax Register Sales From 05-Apr-2025 To 31-Dec-2025"));
    EXPECT_EQ(rq.formulas.Value(S("CompName")), S("Sai's Medicals"));
    EXPECT_EQ(BillWiseHeading(kPurchaseBills, fromFifth), S("Tax Register Purchase From 05-Apr-2025 To 31-Dec-2025"));
    // A bill's tax is its lines' tax and its footer tax.
    EXPECT_EQ(Column(rq, "TaxAmt"), QStringList{S("22.50")});
    // W7 is 2 x 90.00 = 180.00, and 12.5 % of that is the 22.50 above. Column prints real numbers
    // with two decimals, so the expected texts carry them too.
    EXPECT_EQ(Column(rq, "Taxable"), QStringList{S("180.00")});
    EXPECT_EQ(Column(rq, "TaxRate", 0), QStringList{S("12.50")});
}

// Tries the rate, the tax type and the account one at a time on the same four sales, so a wrong
// list points at the one filter that was set.
TEST_F(TaxRegisters, ProductWiseLinesByRateTypeAndAccount)
{
    // A standard sales bill keeps its line tax in Disc2Rate and Disc2Val.
    Write({7, "B", 1, QDate(2025, 5, 20), kMedico, kBandage, 1, 40, 0, 0, "", 12.5, 5, 0, 44});
    // B1 above carries 44 as its Act2Id, while the fixture's sales keep the default 2. That is
    // what lets the account case single out B1, although W1 and W7 have the same party, MEDICO.
    master().Execute(S("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (44, 1, 'COUNTER SALES', 6)"));
    struct Case {
        const char* what;
        const char* rate;
        int taxId;
        std::int32_t actId;
        QStringList bills;
    };
    // An empty rate text, kAllTaxes and account 0 each mean no filter. The tax type must match the
    // whole code: type 1 takes R1 and W1 but not W7, whose code "11" merely contains a 1. kNoTax
    // finds B1 because its code is empty, although it does carry 5.00 of tax.
    const std::vector<Case> cases{
        {"every line", "", kAllTaxes, 0, {S("B1"), S("R1"), S("W1"), S("W7")}},
        // W1's Disc2Rate 12.5 is its stockist rate, no tax; B1's is its tax
        {"a rate", "12.5", kAllTaxes, 0, {S("B1"), S("W7")}},
        {"VAT: the code 1, not 11", "", 1, 0, {S("R1"), S("W1")}},
        {"URD", "", 11, 0, {S("W7")}},
        {"no tax", "", kNoTax, 0, {S("B1")}},
        {"an account", "", kAllTaxes, 44, {S("B1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fields not set here keep their defaults, which print sales lines: P3 falls in the period
        // but is a purchase, and it appears in no case.
        ProductWiseChoice choice;
        choice.period = {QDate(2025, 4, 1), QDate(2025, 6, 30)};
        choice.rateText = S(c.rate);
        choice.taxId = c.taxId;
        choice.actId = c.actId;
        EXPECT_EQ(Sorted(Column(ProductWiseRegister(choice), "DocNum")), c.bills);
    }
}

// Checks the choices that do not filter by tax type or account: which template is named, how the
// heading is worded and which document types belong to a class. The headings and template names
// are compared as whole texts, so a change of wording in the register must be made here as well.
TEST_F(TaxRegisters, ProductWiseClassesHeadingsAndTemplates)
{
    // Used again further down: its rate is set to 12.5 for the next two checks, and the loops
    // after that copy its period but not its rate.
    ProductWiseChoice c;
    c.period = {QDate(2025, 4, 1), QDate(2025, 6, 30)};
    const report::Request rq = ProductWiseRegister(c);
    EXPECT_EQ(rq.report, S("RptTaxRegDtPrdSalTin.rpt"));
    EXPECT_EQ(Sorted(Column(rq, "DocNum")), (QStringList{S("R1"), S("W1"), S("W7")}));
    // W1 and R1 both sell PARACETAMOL; Sorted folds their rows into one name, so three bills give
    // two products.
    EXPECT_EQ(Sorted(Column(rq, "Product")), (QStringList{S("COUGH SYRUP"), S("PARACETAMOL")}));
    EXPECT_EQ(rq.formulas.Value(S("RptHead")),
              S("All taxes Tax Register Sales of All Account for the period from 01-Apr-2025 To 30-Jun-2025"));
    EXPECT_EQ(rq.formulas.Value(S("Commdt")), S("Medc & Surg"));
    c.rateText = S("12.5");
    // W1 and R1 are at 5 %, which leaves W7. W1 stays out although its Disc2Rate is 12.5 too.
    EXPECT_EQ(Column(ProductWiseRegister(c), "DocNum"), QStringList{S("W7")});
    // The rate suffix appears once a rate text is given; the heading checked above, without one,
    // ends at the date.
    EXPECT_TRUE(ProductWiseHeading(c)->endsWith(S(" @ 12.5 %")));

    struct Heading {
        int regType;
        TaxClass taxClass;
        const char* rate;
        const char* expected;   // nullptr: no heading
    };
    // The wording is uneven and is kept to the letter: a sales return is "Return" without a rate
    // but "return" with one, and purchases say "From" where sales say "for the period from". The
    // two cash memo classes have no heading at all, which is an empty optional and not an empty
    // text.
    const Heading headings[] = {
        {kSalesLines, TaxClass::Returns, "", "VAT Tax Register Sales Return of X for the period from 01-Apr-2025 To 30-Jun-2025"},
        {kSalesLines, TaxClass::Returns, "4", "VAT Tax Register Sales return of X for the period from 01-Apr-2025 To 30-Jun-2025 @ 4 %"},
        {kPurchaseLines, TaxClass::Sales, "", "VAT Tax Register Purchase of X From 01-Apr-2025 To 30-Jun-2025"},
        {kPurchaseLines, TaxClass::Returns, "", "VAT Tax Register Purchase return of X From 01-Apr-2025 To 30-Jun-2025"},
        {kSalesLines, TaxClass::SalesAndCashMemo, "", nullptr},
        {kSalesLines, TaxClass::CashMemo, "", nullptr},
    };
    for (const Heading& h : headings) {
        ProductWiseChoice hc;
        hc.regType = h.regType;
        hc.period = c.period;
        hc.taxClass = h.taxClass;
        hc.rateText = S(h.rate);
        hc.taxText = S("VAT");
        hc.actName = S("X");
        // Comparing the optional with a QString fails when it is empty, so the first branch checks
        // both that a heading exists and how it reads.
        const std::optional<QString> head = ProductWiseHeading(hc);
        if (h.expected)
            EXPECT_EQ(head, S(h.expected));
        else
            EXPECT_FALSE(head.has_value());
    }

    struct Tpl {
        int regType;
        bool withProducts, reverse, detail;
        const char* name;
    };
    // With products, reverse goes before detail: type 1 with both set gives
    // RptTaxRegDtPrdRGrp.rpt, the same as type 2 with reverse alone. Without products the types
    // differ: reverse gives the group summary for type 1 but RptTaxRegDt.rpt for type 2. Types 3
    // and 4 come out as RptTaxReg.rpt, even with all three flags set.
    const Tpl templates[] = {
        {1, false, true, false, "RptTaxRegRGrpSum.rpt"},   {1, false, false, true, "RptTaxRegDt.rpt"},
        {1, true, true, true, "RptTaxRegDtPrdRGrp.rpt"},   {1, true, false, false, "RptTaxRegDtPrdSalTin.rpt"},
        {1, true, false, true, "RptTaxRegDtPrdSal.rpt"},   {2, false, true, false, "RptTaxRegDt.rpt"},
        {2, true, true, false, "RptTaxRegDtPrdRGrp.rpt"},  {2, true, false, false, "RptTaxRegDtPrdSalTin.rpt"},
        {2, true, false, true, "RptTaxRegDtPrd.rpt"},      {3, true, true, true, "RptTaxReg.rpt"},
        {4, false, false, false, "RptTaxReg.rpt"},
    };
    for (const Tpl& t : templates) {
        ProductWiseChoice tc;
        tc.regType = t.regType;
        tc.withProducts = t.withProducts;
        tc.reverse = t.reverse;
        tc.detail = t.detail;
        // No reverse run has been written in this test, so the reverse templates must also bring
        // out lines for which there is no calculated rate.
        tc.period = c.period;
        EXPECT_EQ(ProductWiseTemplate(tc), S(t.name)) << t.regType << t.withProducts << t.reverse << t.detail;
        // Every template reads: the lines of the period come out.
        EXPECT_FALSE(Column(ProductWiseRegister(tc), "DocNum").isEmpty()) << t.name;
    }
    // The classes: the product-wise sales take the retail bill, the cash memo class only 5.
    EXPECT_TRUE(ClassDocIds(kSalesLines, TaxClass::Sales).contains(db::Value(210)));
    // Type 5 is kept out of plain sales and comes in through the two cash memo classes. A purchase
    // has no cash memo class and gets an empty list of types.
    EXPECT_FALSE(ClassDocIds(kSalesLines, TaxClass::Sales).contains(db::Value(5)));
    EXPECT_TRUE(ClassDocIds(kSalesLines, TaxClass::SalesAndCashMemo).contains(db::Value(5)));
    EXPECT_EQ(ClassDocIds(kSalesLines, TaxClass::CashMemo), QList<db::Value>{db::Value(5)});
    EXPECT_TRUE(ClassDocIds(kPurchaseLines, TaxClass::CashMemo).isEmpty());
    EXPECT_TRUE(ClassDocIds(kPurchaseLines, TaxClass::Returns).contains(db::Value(97)));
    // Blanks around the number and a percent sign are accepted. Text that is no number counts as 0
    // and does not fail.
    EXPECT_DOUBLE_EQ(RateValue(S(" 12.5%")), 12.5);
    EXPECT_DOUBLE_EQ(RateValue(S("abc")), 0.0);
}

// Opens the windows through their menu items, because the item chosen decides the register type
// and the caption. The forms are registered in SetUp, before a test can choose an item.
class TaxRegisterWindows : public TaxRegDb {
protected:
    // Gives null when the item opened no such form or the form is of another class than W, so
    // callers assert on the result before using it.
    template <class W>
    W* OpenFrom(const char* item, const char* form)
    {
        menus.Choose(S(item));
        return qobject_cast<W*>(menus.forms.Instance(S(form)));
    }
    // Takes the whole file name as it lies on disk. The window adds ".Txt" to what is typed, so
    // "Reg1" is looked for as "Reg1.Txt".
    static QString OutputFile(const char* name)
    {
        return report::ReportOutputFolder() + QLatin1Char('/') + S(name);
    }
    // A file that cannot be opened marks the test as failed but does not stop it; the caller goes
    // on with an empty array.
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    static QString Read(const QString& path) { return QString::fromUtf8(Bytes(path)); }
    testsupport::MenuWindow menus;

    void SetUp() override
    {
        TaxRegDb::SetUp();
        reports::RegisterForms(menus.forms);
    }
};

// Goes from a refused date range to a screen run and then to a file, all on one window, so later
// steps start from the dates and options the earlier ones left.
TEST_F(TaxRegisterWindows, BillWiseScreenFileAndDateChecks)
{
    auto* w = OpenFrom<RptTaxRegNew>("mnuTaxRegSalBil2", "RptTaxRegNew");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), S("Tax Register Sales - Bill Wise"));
    EXPECT_EQ(w->intTaxRegType, 3);
    EXPECT_EQ(w->CmbCostCnt->itemText(0), S("All Cost Centres"));
    EXPECT_EQ(w->DTPFrDt->date(), QDate(2025, 4, 1));
    // The "To" date is today, which the fixture pins to 30/06/2025, and not the year's end.
    // Without the pin this check would depend on the day it is run.
    EXPECT_EQ(w->DTPToDt->date(), QDate(2025, 6, 30));

    w->DTPFrDt->setDate(QDate(2025, 5, 1));
    w->DTPToDt->setDate(QDate(2025, 4, 30));
    // The expected box is named before the click, because it comes up inside cmdOk_Click and must
    // find its answer waiting.
    boxes.Expect(S("Invalid Date Entered.\rPlease Enter New Date"));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, S("Date Input Error"));
    EXPECT_EQ(boxes.Last().icon, int(ui::vbExclamation));
    // The dates typed stay for the clerk to correct.
    EXPECT_EQ(w->DTPFrDt->date(), QDate(2025, 5, 1));
    EXPECT_EQ(w->DTPToDt->date(), QDate(2025, 4, 30));
    // No preview may exist yet. This has to be asked before the first good run, which leaves one
    // behind.
    EXPECT_EQ(w->LastPreview(), nullptr);

    w->DTPFrDt->setDate(QDate(2025, 4, 5));
    w->DTPToDt->setDate(QDate(2025, 12, 31));
    ASSERT_TRUE(w->cmdOk_Click());
    ASSERT_NE(w->LastPreview(), nullptr);
    EXPECT_TRUE(w->lblRpt->text().endsWith(S("RptTaxReg.rpt.json"), Qt::CaseInsensitive));

    // To a file: <name>.Txt in the reports output folder, its path named.
    w->optFile->setChecked(true);
    w->txtFileName->clear();
    boxes.Expect(S("Please enter correct file name."));
    EXPECT_FALSE(w->cmdOk_Click());
    // The work database's bytes are read before a database name is typed as the file name. The
    // check after the refusal then catches a report written over the database itself, besides a
    // stray DataWork.mdb.Txt.
    const QString workFile = App::state().cnDataWork.Path();
    const QByteArray workBefore = Bytes(workFile);
    w->txtFileName->setText(S("DataWork.mdb"));
    boxes.AnswerDefault();
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_FALSE(QFile::exists(OutputFile("DataWork.mdb.Txt")));
    EXPECT_EQ(Bytes(workFile), workBefore);

    w->txtFileName->setText(S("Reg1"));
    const QString path = QDir::cleanPath(OutputFile("Reg1.Txt"));
    // With the main window's notice in place the register's own box is the one box.
    const report::FileNotice kept = report::SetFileNotice(report::FileBoxNotice());
    const int before = int(boxes.boxes().size());
    boxes.AnswerDefault();
    // The result is held back until the previous notice is restored. An ASSERT_TRUE around the
    // call would leave the test on failure with the replaced notice still set, and later tests
    // would run with it.
    const bool ok = w->cmdOk_Click();
    report::SetFileNotice(kept);
    ASSERT_TRUE(ok);
    EXPECT_EQ(int(boxes.boxes().size()), before + 1) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // "Report Transferd in " is 20 characters long, so the path begins at index 20. Both sides go
    // through cleanPath, so that a difference in separators does not count.
    EXPECT_EQ(QDir::cleanPath(boxes.Last().text.mid(20, path.size())), path);
    EXPECT_TRUE(boxes.Last().text.startsWith(S("Report Transferd in ")));
    EXPECT_TRUE(boxes.Last().text.endsWith(S(".Txt File Successfully.")));
    EXPECT_EQ(boxes.Last().title, S("Stock Transfer Out Report ( To File )"));
    const QString text = Read(path);
    EXPECT_TRUE(text.contains(S("W7")));
    // W1 is of 3 April and the period starts on the 5th; finding it would mean the file run
    // ignored the dates set for the screen run.
    EXPECT_FALSE(text.contains(S("W1")));
    EXPECT_TRUE(text.contains(S("Tax Register Sales From 05-Apr-2025 To 31-Dec-2025")));
    EXPECT_TRUE(text.contains(S("Summary by tax rate")));
}

// Both windows get their type from one shared hand-over. Each must copy it when its own item is
// chosen: here the hand-over says 2 while the bill-wise window has to go on printing as 3.
TEST_F(TaxRegisterWindows, BillWiseKeepsItsOwnTypeAfterAnotherRegistersItem)
{
    auto* w = OpenFrom<RptTaxRegNew>("mnuTaxRegSalBil2", "RptTaxRegNew");
    ASSERT_NE(w, nullptr);
    auto* gold = OpenFrom<RptTaxGold>("mnuTaxRegPurPrd2", "RptTaxGold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(shell::ReportHandOver::Get().intTaxRegType, 2);
    EXPECT_EQ(gold->intTaxRegType, 2);
    // With "To" still at 30 June the period also covers P3 of 1 May. Its absence from the file is
    // therefore due to the register type and not to the dates.
    w->DTPFrDt->setDate(QDate(2025, 4, 1));
    w->optFile->setChecked(true);
    w->txtFileName->setText(S("own-type"));
    boxes.AnswerDefault();
    ASSERT_TRUE(w->cmdOk_Click());
    EXPECT_TRUE(w->lblRpt->text().endsWith(S("RptTaxReg.rpt.json"), Qt::CaseInsensitive));
    const QString text = Read(OutputFile("own-type.Txt"));
    EXPECT_TRUE(text.contains(S("W7")));
    EXPECT_FALSE(text.contains(S("P3")));
    EXPECT_TRUE(text.contains(S("Tax Register Sales From")));

    // Its own other item retypes it with its caption.
    menus.Choose(S("mnuTaxRegPurBil2"));
    // The window already open takes the new type; w is still the same object and no second
    // instance is looked up.
    EXPECT_EQ(w->intTaxRegType, 4);
    EXPECT_EQ(w->windowTitle(), S("Tax Register Purchase - Bill Wise"));
}

TEST_F(TaxRegisterWindows, ProductWiseWindowPrintsItsChoices)
{
    auto* w = OpenFrom<RptTaxGold>("mnuTaxRegSalPrd2", "RptTaxGold");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), S("Tax Register - Sales"));
    EXPECT_EQ(w->CboTax->count(), 8);
    EXPECT_EQ(w->CboTax->itemText(5), S("URD"));
    // The entry's data is the tax type used by the filter, and it differs from the entry's
    // position: URD stands at index 5 and means type 11.
    EXPECT_EQ(w->CboTax->itemData(5).toInt(), 11);
    EXPECT_TRUE(w->optPrd->isChecked() && w->optSal->isChecked() && w->OptShort->isChecked());
    // Short and detail exclude each other, tried in both directions. The test ends on short, which
    // the template name checked below depends on.
    w->OptDetail->setChecked(true);
    EXPECT_FALSE(w->OptShort->isChecked());
    w->OptShort->setChecked(true);
    EXPECT_FALSE(w->OptDetail->isChecked());

    // 12.5 leaves W7 and drops R1, which is at 5 %. The same text must also reach the end of the
    // heading.
    w->txtTax->setText(S("12.5"));
    w->optFile->setChecked(true);
    w->txtFileName->setText(S("gold"));
    boxes.AnswerDefault();
    ASSERT_TRUE(w->cmdOk_Click());
    EXPECT_TRUE(w->lblRpt->text().endsWith(S("RptTaxRegDtPrdSalTin.rpt.json"), Qt::CaseInsensitive));
    const QString text = Read(OutputFile("gold.Txt"));
    EXPECT_TRUE(text.contains(S("All taxes Tax Register Sales of All Account for the period from 01-Apr-2025 To "
                                "30-Jun-2025 @ 12.5 %")));
    EXPECT_TRUE(text.contains(S("W7")));
    EXPECT_FALSE(text.contains(S("R1")));

    // The purchase item: its combo and options; hidden ones stay hidden.
    menus.Choose(S("mnuTaxRegPurPrd2"));
    EXPECT_EQ(w->intSalPur, 2);
    // isHidden tells whether a control was itself hidden, whether or not its window is on screen;
    // isVisible would also be false for a control in a window not yet shown.
    EXPECT_TRUE(w->optSalNCM->isHidden() && w->optCashMem->isHidden() && w->CmbActSal->isHidden());
    EXPECT_FALSE(w->CmbActPur->isHidden());
    EXPECT_EQ(w->optSalRet->text(), S("Purchase Return"));
    menus.Choose(S("mnuTaxRegSalPrd2"));
    EXPECT_TRUE(w->optSalNCM->isHidden());
    // 3 is neither sales (1) nor purchase (2). The box reports it, and intSalPur still reads 1
    // afterwards.
    boxes.Expect(S("Invalid Indicator Passed"));
    w->SalOrPur(3, 1);
    EXPECT_EQ(w->intSalPur, 1);
}

// Enter walks each register's criteria from "From" to "&Ok" and stops there; a list keeps
// closed as its box gets the focus (it opens on F4 or Alt+Down, as everywhere).
TEST_F(TaxRegisterWindows, EnterWalksEachRegisterToOk)
{
    // A named local, so that it lives to the end of the test; an unnamed temporary would be gone
    // before the first key is pressed.
    const testsupport::KeyConventionsOn off;
    menus.window.show();
    // Qt gives keyboard focus to widgets of the active window, so nothing below can be relied on
    // until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menus.window));
    struct Case {
        const char* item;
        const char* form;
        QStringList walk;
    };
    // A walk lists the stops after "From", where the focus is put first, and ends on Ok. CmbActPur
    // is missing because the sales item hides it.
    const Case cases[] = {
        {"mnuTaxRegSalBil2", "RptTaxRegNew", {"DTPToDt", "CmbCostCnt", "optScreen", "txtFileName", "cmdOk"}},
        {"mnuTaxRegSalPrd2", "RptTaxGold",
         {"DTPToDt", "optSal", "optPrd", "CmbActSal", "txtTax", "CboTax", "OptShort", "OptDetail", "chkRev", "optScreen",
          "txtFileName", "cmdOk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // TaxRegWindow serves for both forms, so one loop body can reach the controls they share.
        auto* w = OpenFrom<TaxRegWindow>(c.item, c.form);
        ASSERT_NE(w, nullptr);
        bool ran = false;
        // Reaching Ok and pressing it are different things: ran turns true if one of the Enters
        // also clicks the button.
        QObject::connect(w->cmdOk, &QPushButton::clicked, [&ran] { ran = true; });
        w->DTPFrDt->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->DTPFrDt; }));
        const QStringList walked = testsupport::EnterWalk(int(c.walk.size()), w->cmdOk);
        EXPECT_EQ(QApplication::focusWidget(), w->cmdOk);
        EXPECT_EQ(walked, c.walk);
        EXPECT_FALSE(ran) << "Enter pressed Ok on the way";
        // Takes in hidden lists as well; a list's view is visible while its popup is open.
        for (QComboBox* list : w->findChildren<QComboBox*>())
            EXPECT_FALSE(list->view()->isVisible()) << list->objectName().toStdString();
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

} // namespace taxreg_registers_test
