// The trade registers: what each prints for the choices of its window (documents, titles,
// templates), the checks of their windows, and the party-wise list window.

#include "trade_registers_fixture.h"

#include "lib/ReportConnections.h"
#include "platform/report/Report.h"
#include "platform/report/ReportQuery.h"
#include "platform/report/ReportTemplate.h"
#include "reports/RegisterForms.h"
#include "reports/trade/PartyWiseList.h"
#include "reports/trade/RptPhDtwse.h"
#include "reports/trade/RptPhPrdWse.h"
#include "reports/trade/RptPhPrtyWse.h"
#include "reports/trade/RptPhSummary.h"
#include "reports/trade/TradeRegisters.h"
#include "reports/trade/frmPhPrtyWseSQL.h"
#include "shell/frame/FormRegistry.h"
#include "support/MenuWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace trade;

// Both ends of a period count: a later test asks for {day, day} and still gets that day's
// documents.
const Period kApril{QDate(2025, 4, 1), QDate(2025, 4, 30)};

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Adds nothing to the database fixture. These tests call the register builders directly, so no
// forms are registered for them.
class TradeRegisters : public TradeRegisterDb {};

// Titles and templates of the registers, by document type and choice.
TEST_F(TradeRegisters, TitlesAndTemplatesFollowTheTypeAndChoice)
{
    // One builder call with the template and title it must give. The requests are built while the
    // vector is filled, before the loop sets its trace, so a builder that throws is reported
    // without its label.
    struct Case {
        const char* what;
        report::Request rq;
        const char* templ;
        const char* title;
    };
    // The 0 after the period means no chosen party. Detail with both groups puts both names in the
    // title, while mainOnly below, with sub group 0, stops after the main product.
    PartyWiseChoice detail{92, kApril, 0, true, kMedicines, S("MEDICINES"), kTablets, S("TABLETS")};
    PartyWiseChoice mainOnly{93, kApril, 0, true, kMedicines, S("MEDICINES"), 0, QString()};
    // A main group is passed although the detail flag is false. The expected title has no "Main
    // Product" part, so the summary must ignore the group.
    PartyWiseChoice summaryWithGroups{96, kApril, 0, false, kMedicines, S("MEDICINES"), 0, QString()};
    ProductWiseChoice retail{210, kApril, ProductStatement::RetailSal, kPara, S("PARACETAMOL 500"), 0, QString()};
    // The party is set here, yet the credit statement's expected title does not name it. Compare
    // plainBoth, whose title names both product and party.
    ProductWiseChoice credit{210, kApril, ProductStatement::CreditSal, 0, QString(), kCity, S("CITY HOSPITAL")};
    ProductWiseChoice plainBoth{92, kApril, ProductStatement::None, kPara, S("PARACETAMOL 500"), kAbc, S("ABC PHARMA")};
    ProductWiseChoice grn{94, kApril, ProductStatement::None, 0, QString(), 0, QString()};
    // Type 210 adds no document name to the titles, which is why the expected texts have two
    // blanks in a row, as in "Product Wise  Report". Those blanks are part of the check.
    ProductWiseChoice retailAll{210, kApril, ProductStatement::None, 0, QString(), 0, QString()};
    ProductWiseChoice patientParty{93, kApril, ProductStatement::None, 0, QString(), kDsouza, S("D'SOUZA TRADERS")};
    const std::vector<Case> cases{
        {"purchase general", GeneralRegister(92, kApril), "RptPhDtWse.rpt",
         "Date Wise Purchase Voucher Report - from 01/04/2025 to 30/04/2025"},
        {"retail general", GeneralRegister(210, kApril), "RptPhDtWse.rpt",
         "Date Wise  Report - from 01/04/2025 to 30/04/2025"},
        {"challan general", GeneralRegister(95, kApril), "rptPhDtWseDc.rpt",
         "Date Wise Delivery Challan Report - from 01/04/2025 to 30/04/2025"},
        {"daily cash credit", DailyCashCredit(kApril), "RptDailyCashCrd.rpt",
         "Daily Cash Credit Report - from 01/04/2025 to 30/04/2025"},
        {"party-wise detail", PartyWiseRegister(detail), "RptPhDetPrtyWse13.rpt",
         "Party Wise Purchase Voucher Report - from 01/04/2025 to 30/04/2025 Main Product : MEDICINES Sub Product : TABLETS"},
        {"party-wise main group", PartyWiseRegister(mainOnly), "RptSalPhDetPrtyWse13.rpt",
         "Party Wise Sales Invoice Report - from 01/04/2025 to 30/04/2025 Main Product : MEDICINES"},
        {"party-wise summary", PartyWiseRegister(summaryWithGroups), "RptSalPhPrtyWse13.rpt",
         "Party Wise Sales Return Report - from 01/04/2025 to 30/04/2025"},
        {"retail statement", ProductWiseRegister(retail), "rptProdWiseSalNew.rpt",
         "Product Wise Sales Statement Report For the Product : PARACETAMOL 500 - from 01/04/2025 to 30/04/2025"},
        {"credit statement", ProductWiseRegister(credit), "RptCreditSal.rpt",
         "Product Wise Credit Sales Statement Report - from 01/04/2025 to 30/04/2025"},
        {"product and party", ProductWiseRegister(plainBoth), "RptPhPrdWse.rpt",
         "Product Wise Purchase Voucher Report For the Product : PARACETAMOL 500  Party : ABC PHARMA - from 01/04/2025 "
         "to 30/04/2025"},
        {"goods received", ProductWiseRegister(grn), "rptPhPrdWseDc.rpt",
         "Product Wise GRN Report  - from 01/04/2025 to 30/04/2025"},
        {"retail product-wise", ProductWiseRegister(retailAll), "RptPhPrdWse.rpt",
         "Product Wise  Report  - from 01/04/2025 to 30/04/2025"},
        {"patient, all", PatientRegister(retailAll), "RptPhPrdWsePnt13.rpt",
         "Product Wise  Report - from 01/04/2025 to 30/04/2025"},
        {"patient, party", PatientRegister(patientParty), "RptPhPrdWsePnt13.rpt",
         "Product Wise Sales Invoice Report  For the Party : D'SOUZA TRADERS - from 01/04/2025 to 30/04/2025"},
        {"summary", SummaryRegister({92, kApril, SummaryMode::Register, QString(), 0, 0}), "rptPhSummary.rpt",
         " Purchase Voucher Summary Report - from 01/04/2025 to 30/04/2025"},
        {"retail summary", SummaryRegister({210, kApril, SummaryMode::Register, QString(), 0, 0}), "rptPhSummary.rpt",
         "  Summary Report - from 01/04/2025 to 30/04/2025"},
        {"cash submission", SummaryRegister({210, kApril, SummaryMode::CashSubmission, S(" R "), 2, 4}),
         "rptPhSumNew.rpt", "  Cash submission Report - from Doc no.  2 to 4"},
        {"cash invoice", SummaryRegister({210, kApril, SummaryMode::CashInvoice, QString(), 0, 0}), "RptCashInvoice.rpt",
         "  Cash Invoice Summary Report - from 01/04/2025 to 30/04/2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.rq.report, S(c.templ));
        // A request without a title yields "-", which matches none of the expected titles, so a
        // missing formula fails here instead of passing as an empty text.
        EXPECT_EQ(c.rq.formulas.Value(S("RptTitle")).value_or(S("-")), S(c.title));
        EXPECT_EQ(c.rq.formulas.Value(S("CompName")).value_or(QString()), S("Sai's Medicals"));
        // Every register prints through its template.
        EXPECT_NO_THROW(report::Report::Prepare(c.rq, lib::ReportConnections()));
    }
}

// Which documents each register takes.
TEST_F(TradeRegisters, RegistersTakeTheirDocuments)
{
    // The expected list holds the named field of the fetched rows. Row count and contents are
    // therefore checked together, and an empty list means the register must find nothing.
    struct Case {
        const char* what;
        report::Request rq;
        const char* field;
        QStringList expected;
    };
    // Written in text order, because the document numbers are sorted before the comparison: digits
    // come before "R". Appending S1 for the daily cash credit case keeps that order, as "S"
    // follows "R".
    const QStringList retailAll{S("1"), S("2"), S("3"), S("R1"), S("R2"), S("R3"), S("R4"), S("R5"), S("R6")};
    ProductWiseChoice creditSales{210, kApril, ProductStatement::CreditSal, 0, QString(), 0, QString()};
    // R4 is the one bill with cotton and it is a credit bill, so this also shows that the
    // RetailSal statement does not leave credit bills out.
    ProductWiseChoice cotton{210, kApril, ProductStatement::RetailSal, kCotton, S("COTTON ROLL"), 0, QString()};
    // Returns are written with CNTId 0 and the party in Act1Id alone. A party filter that looked
    // just at CNTId would lose S1 here.
    ProductWiseChoice returns{96, kApril, ProductStatement::SalReturn, 0, QString(), kDsouza, S("D'SOUZA TRADERS")};
    ProductWiseChoice creditReturns{96, kApril, ProductStatement::SalReCrePrdWise, 0, QString(), 0, QString()};
    PartyWiseChoice purchases{92, kApril, 0, false, 0, QString(), 0, QString()};
    // P1 has two lines, but cotton belongs to the other main group, so one row must remain. This
    // shows that the group filter works on lines and not on whole documents.
    PartyWiseChoice purchaseLines{92, kApril, kAbc, true, kMedicines, S("MEDICINES"), 0, QString()};
    PartyWiseChoice salesReturns{96, kApril, 0, false, 0, QString(), 0, QString()};
    // The hospital's one document is the retail bill R4, so a purchase register for it has no
    // rows. Column still checks that the field exists.
    PartyWiseChoice otherParty{92, kApril, kCity, false, 0, QString(), 0, QString()};
    // The cash submission cases combine three conditions. Blanks around the prefix are dropped, so
    // " R " finds R2 to R4, and a blank prefix takes both series. The number range does not
    // replace the period: R1 to R6 are of 5 April, so a period from 6 April gives nothing even for
    // numbers 1 to 6.
    const std::vector<Case> cases{
        {"April purchases, not May's", GeneralRegister(92, kApril), "DocNum", {S("P1")}},
        {"their net", GeneralRegister(92, kApril), "Net", {S("284.00")}},
        {"retail bills of both series", GeneralRegister(210, kApril), "DocNum", retailAll},
        {"daily cash credit: retail and returns", DailyCashCredit(kApril), "DocNum", QStringList(retailAll) << S("S1")},
        {"credit sales: R4 alone", ProductWiseRegister(creditSales), "DocNum", {S("R4")}},
        {"one product", ProductWiseRegister(cotton), "DocNum", {S("R4")}},
        {"returns of a party", ProductWiseRegister(returns), "DocNum", {S("S1")}},
        {"credit returns", ProductWiseRegister(creditReturns), "DocNum", {S("S1")}},
        {"party-wise purchases", PartyWiseRegister(purchases), "Party", {S("ABC PHARMA")}},
        {"party-wise detail by main group", PartyWiseRegister(purchaseLines), "Product", {S("PARACETAMOL 500")}},
        {"returns under their party", PartyWiseRegister(salesReturns), "Party", {S("D'SOUZA TRADERS")}},
        {"a party without documents", PartyWiseRegister(otherParty), "DocNum", {}},
        {"patient", PatientRegister({210, kApril, ProductStatement::None, kPara, S("PARACETAMOL 500"), 0, QString()}),
         "Patient", {S(""), S(""), S(""), S("RAVI KUMAR"), S(""), S(""), S(""), S("")}},
        {"cash submission of one prefix",
         SummaryRegister({210, kApril, SummaryMode::CashSubmission, S(" R "), 2, 4}), "DocNum",
         {S("R2"), S("R3"), S("R4")}},
        {"cash submission of every prefix",
         SummaryRegister({210, kApril, SummaryMode::CashSubmission, S("   "), 2, 4}), "DocNum",
         {S("2"), S("3"), S("R2"), S("R3"), S("R4")}},
        {"cash submission outside the period",
         SummaryRegister({210, {QDate(2025, 4, 6), QDate(2025, 4, 30)}, SummaryMode::CashSubmission, S("R"), 1, 6}),
         "DocNum", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList got = Column(c.rq, c.field);
        // Other fields are compared in the order the query gives. In the patient case the name
        // must stand fourth: bills 1, 2 and 3 without prefix come first, then R1. R4 has no
        // paracetamol, which leaves eight rows.
        if (QString::fromLatin1(c.field) == QLatin1String("DocNum"))
            got.sort();
        EXPECT_EQ(got, c.expected);
    }
}

// A register's sums per document: the lines' amounts, then the footer's values once.
TEST_F(TradeRegisters, DocumentSumsTakeTheFooterOnce)
{
    // P1 has two lines: 2 x 50.00 + 10 x 20.00 = 300.00. With the footer taken once the net is
    // 300.00 + 13.50 - 30.00 + 0.50 = 284.00. If a join repeated the footer for both lines, it
    // would come to 268.00.
    const report::Request rq = GeneralRegister(92, kApril);
    for (const auto& [field, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Amount", "300.00"}, {"Discount", "0.00"}, {"Tax", "0.00"}, {"Gross", "300.00"},
             {"AddOther", "13.50"}, {"LessOther", "30.00"}, {"Net", "284.00"}}) {
        const QStringList got = Column(rq, field);
        // One row for the document, not one for each line. The assertion must stop the test on an
        // empty list, because got[0] is read next.
        ASSERT_EQ(got.size(), 1) << field;
        // Column gives two decimals just to Real values. Parsing and formatting again makes a sum
        // that comes back as 300 compare equal to 300.00.
        EXPECT_EQ(QString::number(got[0].toDouble(), 'f', 2), S(value)) << field;
    }
}

// The daily cash credit report takes a sales return off the day's and the period's totals:
// sales of 400.00 and 210.00 and a return of 100.00 on one day make 510.00, not 710.00.
TEST_F(TradeRegisters, DailyCashCreditTakesSalesReturnsOff)
{
    // The fixture has no documents on this day, so the three written below are the whole report.
    const QDate day(2025, 4, 20);
    Write({93, "W", 1, day, kCity, {{kPara, 8, 50}}});
    Write({210, "R", 7, day, kCash, {{kPara, 21, 10}}});
    Write({96, "S", 2, day, kDsouza, {{kPara, 10, 10}}});
    const report::Request rq = DailyCashCredit({day, day});
    QStringList nets = Column(rq, "Net");
    // This is a text sort, in which the minus sign comes before the digits, so the return stands
    // first in the expected list.
    nets.sort();
    EXPECT_EQ(nets, (QStringList{S("-100.00"), S("210.00"), S("400.00")}));
    // The totals are not among the fetched rows, so they are read from the printed lines of the
    // prepared report.
    const QStringList lines = report::Report::Prepare(rq, lib::ReportConnections()).TextLines();
    int totals = 0;
    for (const QString& line : lines) {
        // Two kinds of line are wanted: the day's total by its wording, and the period's total as
        // a line that starts with "Total" once its indent is trimmed.
        if (line.contains(S("Total of the day")) || line.trimmed().startsWith(S("Total"))) {
            // The blank before the number matters: without it 1510.00 or -510.00 would pass as
            // well.
            EXPECT_TRUE(line.endsWith(S(" 510.00"))) << line.toStdString();
            ++totals;
        }
    }
    // Without this count the loop would pass when no total line was recognised, for instance after
    // a change of wording in the template. One day in the period gives one day total and one
    // period total.
    EXPECT_EQ(totals, 2) << lines.join(QLatin1Char('\n')).toStdString();
}

// A type the party-wise register has no template for ends in the missing-template error.
TEST_F(TradeRegisters, PartyWiseOfAnotherTypeHasNoTemplate)
{
    // The error comes from building the request itself, before any report is prepared from it.
    EXPECT_THROW(PartyWiseRegister({210, kApril, 0, false, 0, QString(), 0, QString()}), report::MissingTemplateError);
}

// A shipped template that is missing from the reports folder is written again.
TEST_F(TradeRegisters, MissingShippedTemplateIsWrittenAgain)
{
    // This first call makes sure the template is in the folder, so that its removal below is a
    // real one.
    const report::Request first = GeneralRegister(92, kApril);
    const QString path = report::TemplatePath(first.report);
    ASSERT_TRUE(QFile::exists(path));
    ASSERT_TRUE(QFile::remove(path));
    // The returned request is dropped on purpose. What counts is the effect on the folder:
    // building a request is enough to bring the template back, without preparing a report.
    GeneralRegister(92, kApril);
    EXPECT_TRUE(QFile::exists(path));
}

// Tests of the windows. The forms are registered in the process-wide registry, which outlives a
// single test, so windows loaded there have to be unloaded again at the end.
class TradeRegisterWindows : public TradeRegisterDb {
protected:
    void SetUp() override
    {
        TradeRegisterDb::SetUp();
        reports::RegisterForms(shell::FormRegistry::global());
    }
    void TearDown() override
    {
        // Runs before the base TearDown, while the company databases and the fixed date are still
        // in place. The names are unloaded whether or not the test loaded them.
        for (const char* form : {"RptPhDtwse", "RptPhPrtyWse", "RptPhPrdWse", "RptPhSummary"})
            shell::FormRegistry::global().Unload(S(form));
        TradeRegisterDb::TearDown();
    }

    static void April(RegisterWindow& w)
    {
        w.DTPFrDt->setDate(QDate(2025, 4, 1));
        w.DTPToDt->setDate(QDate(2025, 4, 30));
    }
};

TEST_F(TradeRegisterWindows, GeneralRegisterPrintsItsTypeAndChecksThePeriod)
{
    RptPhDtwse w;
    w.intDocId = 92;
    // The opening dates can be compared with constants because SetUp fixes today as 30 April and
    // the year's start as 1 April.
    EXPECT_EQ(w.DTPFrDt->date(), QDate(2025, 4, 1));
    EXPECT_EQ(w.DTPToDt->date(), QDate(2025, 4, 30));

    // Both dates lie within the financial year, so their order is the one thing wrong with them.
    w.DTPFrDt->setDate(QDate(2025, 5, 10));
    w.DTPToDt->setDate(QDate(2025, 5, 1));
    // An expected box is announced before the call that raises it. This order holds throughout the
    // window tests.
    boxes.Expect(S("From Date Should not be Greater than To Date"));
    EXPECT_FALSE(w.cmdOk_Click());

    April(w);
    w.optFile->setChecked(true);
    // The file option is on but has no name, so Ok must refuse. RunToTextFile fills in the name
    // afterwards, and the same window then prints.
    w.txtFileName->clear();
    boxes.Expect(S("Please enter correct file name."));
    EXPECT_FALSE(w.cmdOk_Click());

    const QString text = RunToTextFile(w, "purchases.txt");
    EXPECT_TRUE(text.contains(S("Date Wise Purchase Voucher Report - from 01/04/2025 to 30/04/2025")));
    EXPECT_TRUE(text.contains(S("Sai's Medicals")));
    EXPECT_TRUE(text.contains(S("284.00")));
    // P2 is of 2 May, so its absence shows that the period chosen in the window reached the query.
    EXPECT_FALSE(text.contains(S("P2")));
    EXPECT_TRUE(w.lblRpt->text().endsWith(S("RptPhDtWse.rpt.json"), Qt::CaseInsensitive));
}

TEST_F(TradeRegisterWindows, DateAfterTheYearIsFittedOnLeaving)
{
    RptPhDtwse w;
    w.intDocId = 92;
    w.DTPToDt->setDate(QDate(2026, 4, 15));
    // Announced after setDate, so changing the date must not raise the box by itself. The check
    // belongs to DTPToDt_Validate, which the test calls as leaving the field would.
    boxes.Expect(S("Date is after the selected financial year. 31-03-2026 will be assigned."));
    // The result is true although the date was wrong: it has been replaced by the last day of the
    // year, so the field may be left.
    EXPECT_TRUE(w.DTPToDt_Validate());
    EXPECT_EQ(w.DTPToDt->date(), QDate(2026, 3, 31));
    // The period check at Ok then passes.
    w.optFile->setChecked(true);
    w.txtFileName->setText(S("year.txt"));
    EXPECT_TRUE(w.cmdOk_Click());
}

TEST_F(TradeRegisterWindows, PartyWiseChecksItsChoices)
{
    RptPhPrtyWse w;
    w.intDocId = 92;
    April(w);
    w.OpDetail->setChecked(true);
    // The box for the main group is ticked but no group is picked, which Ok must refuse.
    w.chkSelPrdMn->setChecked(true);
    boxes.Expect(S("Please Select the Main Group."));
    EXPECT_FALSE(w.cmdOk_Click());

    w.OptSelected->setChecked(true);
    w.CmbSelected->setEditText(S("xyz"));
    boxes.Expect(S("Party Name does not found"));
    EXPECT_FALSE(w.CmbSelected_Validate());
    // The main group is still missing at this point, yet the box asks for the party: the party
    // check comes before the group check.
    boxes.Expect(S("Please Select the Party."));
    EXPECT_FALSE(w.cmdOk_Click());

    // A name with an apostrophe is found whole, whatever its case.
    w.CmbSelected->setEditText(S("d'souza traders"));
    EXPECT_TRUE(w.CmbSelected_Validate());
    EXPECT_EQ(w.ChosenPartyId(), kDsouza);

    // The groups are picked from the top down: main group, then the tick for the sub group, then
    // the sub group itself. A name that is not in the list makes findText give -1, and the id
    // checks below would fail.
    w.cmbPrdMn->setCurrentIndex(w.cmbPrdMn->findText(S("MEDICINES")));
    w.chkSelPrdSub->setChecked(true);
    w.cmbPrdSubGrp->setCurrentIndex(w.cmbPrdSubGrp->findText(S("TABLETS")));
    // The party is typed without calling CmbSelected_Validate. Choice must therefore look up the
    // current text and not return the party validated before it.
    w.CmbSelected->setEditText(S("ABC PHARMA"));
    const PartyWiseChoice c = w.Choice();
    EXPECT_EQ(c.partyId, kAbc);
    EXPECT_EQ(c.mainGroupId, kMedicines);
    EXPECT_EQ(c.subGroupId, kTablets);
    EXPECT_TRUE(PartyWiseRegister(c).formulas.Value(S("RptTitle"))->endsWith(
        S(" Main Product : MEDICINES Sub Product : TABLETS")));

    // Back to the summary: the groups are cleared.
    w.OptSummary->setChecked(true);
    // Switching to the summary must untick the main group too, or a group picked for the detail
    // would silently stay in the choice.
    EXPECT_FALSE(w.chkSelPrdMn->isChecked());
    EXPECT_EQ(w.Choice().mainGroupId, 0);
}

TEST_F(TradeRegisterWindows, ProductWiseChecksProductThenParty)
{
    struct Case {
        bool patient;
        bool product;
        bool party;
        const char* box;
    };
    // The options are ticked without picking anything. With both missing, the plain window asks
    // for the product first and the patient window for the party first. The last two cases leave
    // one option off, so the other check is reached.
    for (const Case& c : {Case{false, true, true, "Please Select the product."},
                          Case{true, true, true, "Please Select the Party."},
                          Case{true, true, false, "Please Select the product."},
                          Case{false, false, true, "Please Select the Party."}}) {
        SCOPED_TRACE(c.box);
        // A fresh window for each case, held by the common base, so no option carries over from
        // the case before.
        std::unique_ptr<ProductWiseWindow> w;
        if (c.patient)
            w = std::make_unique<RptPhPrdWsePnt13>();
        else
            w = std::make_unique<RptPhPrdWse>();
        w->intDocId = 210;
        w->OptSelected->setChecked(c.product);
        w->OptPrtySelected->setChecked(c.party);
        boxes.Expect(S(c.box));
        EXPECT_FALSE(w->cmdOk_Click());
    }
    RptPhPrdWse w;
    w.CmbSelected->setEditText(S("ASPIRIN"));
    boxes.Expect(S("Product Name doesn't found"));
    EXPECT_FALSE(w.CmbSelected_Validate());
    w.cmbPrtySelected->setEditText(S("D'SOUZA TRADERS"));
    EXPECT_TRUE(w.cmbPrtySelected_Validate());
}

TEST_F(TradeRegisterWindows, CreditStatementPrintsCreditBillsOnly)
{
    RptPhPrdWse w;
    w.intDocId = 210;
    // This flag turns the window to the credit statement. Neither a product nor a party is picked,
    // and Ok must accept that.
    w.intCreditSal = 1;
    April(w);
    const QString text = RunToTextFile(w, "credit.txt");
    EXPECT_TRUE(text.contains(S("Product Wise Credit Sales Statement Report - from 01/04/2025 to 30/04/2025")));
    EXPECT_TRUE(text.contains(S("R4")));
    // R3 is a cash bill of the same day and series as R4, so the credit condition is what keeps it
    // out.
    EXPECT_FALSE(text.contains(S("R3")));
}

TEST_F(TradeRegisterWindows, CashSubmissionChecksItsRange)
{
    RptPhSummary w;
    w.intDocId = 210;
    w.intRetailSum = 1;
    // Called by hand, after the document type and the cash submission flag have been set.
    w.Form_Load();
    April(w);
    boxes.Expect(S("There is no From Doc no. or To Doc no range."));
    EXPECT_FALSE(w.cmdOk_Click());
    // 5 to 3 is a filled but reversed range, which gets a different box from the empty one above.
    w.TxtFrom->setText(S("5"));
    w.TxtTo->setText(S("3"));
    boxes.Expect(S("From Doc no. must be less than To Doc no."));
    EXPECT_FALSE(w.cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, S("Informative message..."));

    // The blanks around the prefix test the trimming through the window as well. R2 to R4 must be
    // printed, and R5 lies just past the range.
    w.txtPrefix->setText(S(" R "));
    w.TxtFrom->setText(S("2"));
    w.TxtTo->setText(S("4"));
    const QString text = RunToTextFile(w, "cash.txt");
    EXPECT_TRUE(text.contains(S("Cash submission Report - from Doc no.  2 to 4")));
    for (const char* no : {"R2", "R3", "R4"})
        EXPECT_TRUE(text.contains(S(no))) << no;
    EXPECT_FALSE(text.contains(S("R5")));
}

// The menu hands each register window its own document type: a pick of another window's
// register leaves this window's type as it was; a pick of the same window retypes it.
TEST_F(TradeRegisterWindows, MenuHandsTheTypeToTheWindow)
{
    testsupport::MenuWindow menus;
    // The menu window has a registry of its own, so the forms are registered there again, apart
    // from the global one.
    reports::RegisterForms(menus.forms);
    menus.Choose(S("mnuPurRegP2"));
    menus.Choose(S("mnuSalRetGen2"));
    // Instance gives the windows that the menu picks loaded. The pointers are kept so that the
    // later pick can be seen to change the same window.
    auto* party = qobject_cast<RptPhPrtyWse*>(menus.forms.Instance(S("RptPhPrtyWse")));
    auto* general = qobject_cast<RptPhDtwse*>(menus.forms.Instance(S("RptPhDtwse")));
    ASSERT_NE(party, nullptr);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(party->intDocId, 92);
    EXPECT_EQ(general->intDocId, 96);
    EXPECT_EQ(party->Choice().docId, 92);
    // The general window goes from 96 to 92 in place, and its title must follow.
    menus.Choose(S("mnuPurRegG2"));
    EXPECT_EQ(general->intDocId, 92);
    EXPECT_EQ(general->windowTitle(), S("Purchase Report - General"));
    // TearDown unloads from the global registry, so the windows of this registry have to be
    // unloaded here.
    menus.forms.Unload(S("RptPhPrtyWse"));
    menus.forms.Unload(S("RptPhDtwse"));
}

// The texts of one row, column by column. A row that does not exist gives an empty list, and
// value() on that gives an empty text, so a missing row fails the comparison without a crash.
QStringList RowCells(const QTreeWidget* list, int row)
{
    QStringList out;
    const QTreeWidgetItem* item = list->topLevelItem(row);
    for (int c = 0; item && c < list->columnCount(); ++c)
        out << item->text(c);
    return out;
}

TEST_F(TradeRegisterWindows, PartyListWalksThePartiesAndCleansUp)
{
    // The list is not given a period itself: it takes the one of this loaded window, so the opener
    // must exist and have its dates set before Form_Load.
    auto* opener = qobject_cast<RptPhPrtyWse*>(shell::FormRegistry::global().Load(S("RptPhPrtyWse")));
    ASSERT_NE(opener, nullptr);
    April(*opener);

    // Created with new so that the test can delete it midway and look at what its destructor
    // leaves in the database.
    auto* list = new frmPhPrtyWseSQL;
    // Must be set before Form_Load, which picks the documents by it: 3 gives purchases here, and 2
    // gives sales returns further down.
    list->intDecide = 3;
    list->Form_Load();
    EXPECT_EQ(list->lblParty->text(), S("ABC PHARMA"));
    EXPECT_EQ(list->lbltitle->text(), S("Party Wise Purchase Voucher Report - from 01-04-2025 to 30-04-2025"));
    // One document row, a row of dashes and the total row.
    ASSERT_EQ(list->lvwName->topLevelItemCount(), 3);
    EXPECT_EQ(RowCells(list->lvwName, 0),
              QStringList({S("10-04-2025 "), S("P1"), S("INV-77"), S("09-04-2025"), S("300.00"), S("0.00"), S("0.00"),
                           S("300.00"), S("13.50"), S("30.00"), S("284.00")}));
    EXPECT_EQ(RowCells(list->lvwName, 1).value(0), S("---------------"));
    // The total row leaves the two footer columns empty, so its 284.00 cannot be worked out from
    // the cells shown: the 13.50 and 30.00 stand in the document's row alone.
    EXPECT_EQ(RowCells(list->lvwName, 2),
              QStringList({S(" "), S("Total"), QString(), QString(), S("300.00"), S("0.00"), S("0.00"), S("300.00"),
                           QString(), QString(), S("284.00")}));
    // One party has purchases in April, so the first step forward already meets the end.
    boxes.Expect(S("Last Party"));
    list->btnNext_Click();
    const std::int64_t key = list->RunKey();
    ASSERT_GT(key, 0);
    // The key is captured by value, because the count is taken again after the list is gone.
    auto count = [key] {
        return App::state().cnDataWork.OpenRecordset(S("select count(*) from TempAct where TempId = ?"), {qint64(key)})[0].toInt();
    };
    EXPECT_EQ(count(), 1);
    delete list;
    // Deleting the window must remove the rows of its run from TempAct, or they would pile up in
    // the work database.
    EXPECT_EQ(count(), 0);

    // Sales returns show under their party.
    frmPhPrtyWseSQL returns;
    returns.intDecide = 2;
    returns.Form_Load();
    EXPECT_EQ(returns.lblParty->text(), S("D'SOUZA TRADERS"));
    EXPECT_EQ(RowCells(returns.lvwName, 0).value(1), S("S1"));
}

TEST_F(TradeRegisterWindows, PartyListWithoutDocumentsSaysSo)
{
    auto* opener = qobject_cast<RptPhPrtyWse*>(shell::FormRegistry::global().Load(S("RptPhPrtyWse")));
    ASSERT_NE(opener, nullptr);
    // The fixture has no documents in June.
    opener->DTPFrDt->setDate(QDate(2025, 6, 1));
    opener->DTPToDt->setDate(QDate(2025, 6, 30));
    frmPhPrtyWseSQL list;
    list.intDecide = 4;
    // One Form_Load raises both boxes, so both are announced before it.
    boxes.Expect(S("No Record found"));
    boxes.Expect(S("No data found"));
    list.Form_Load();
    EXPECT_EQ(list.lvwName->topLevelItemCount(), 0);
    // Without documents there is no run key, in contrast to the list with a party, whose key is
    // above 0.
    EXPECT_EQ(list.RunKey(), 0);
}

// Each party-wise list of More Reports carries its own caption, also over a period without
// documents, after its boxes have said so.
TEST_F(TradeRegisterWindows, PartyListsOfTheMenuCarryTheirOwnCaptions)
{
    // Loaded in the global registry, not in menus.forms. Its June period is what leaves the four
    // lists empty; over April the purchase list would find P1.
    auto* opener = qobject_cast<RptPhPrtyWse*>(shell::FormRegistry::global().Load(S("RptPhPrtyWse")));
    ASSERT_NE(opener, nullptr);
    opener->DTPFrDt->setDate(QDate(2025, 6, 1));
    opener->DTPToDt->setDate(QDate(2025, 6, 30));
    testsupport::MenuWindow menus;
    reports::RegisterForms(menus.forms);
    const struct {
        const char* item;
        const char* caption;
    } cases[] = {{"mnuPrtyLstSal2", "Party Wise Sales Invoice Report"},
                 {"mnuPrtyLstSalRet2", "Party Wise Sales Return Report"},
                 {"mnuPrtyLstPur2", "Party Wise Purchase Voucher Report"},
                 {"mnuPrtyLstPurRet2", "Party Wise Purchase Return Report"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        boxes.Expect(S("No Record found"));
        boxes.Expect(S("No data found"));
        menus.Choose(S(c.item));
        std::vector<frmPhPrtyWseSQL*> lists;
        // The menu pick does not hand back the list it opens, so it is searched for among the
        // application's widgets.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* list = qobject_cast<frmPhPrtyWseSQL*>(w))
                lists.push_back(list);
        // Exactly one list may exist in each pass. That is why it is deleted at the end of the
        // pass: a list left over would make the next pass find two.
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0]->windowTitle(), S(c.caption));
        delete lists[0];
    }
}

} // namespace
