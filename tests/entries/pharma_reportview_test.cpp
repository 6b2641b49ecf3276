// Report View, the print dialog of the pharma documents: its controls, the text road through the
// company's layout code to the text printer, and the window road to a PDF file with the same net.

#include "pharma_fixture.h"
#include "platform/report/ReportPreview.h"
#include "printing/PrintHandOver.h"
#include "printing/bill/RptPhrmBill.h"
#include "printing/pharma/PharmaLayouts.h"
#include "printing/text/mdlTextPrint.h"
#include "support/Reports.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class ReportView : public PharmaPrintDb {
protected:
    void TearDown() override
    {
        delete dialog_.data();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportPreview*>(w))
                delete w;
        PharmaPrintDb::TearDown();
    }
    // The cash bill CB7 of two lines (126.25 + 2.00), its voucher's net 128.00.
    printing::RptPhrmBill* Dialog()
    {
        Bill b;
        b.roundUp = -0.25;
        b.posted = 128.00;
        const std::int32_t sp = WriteBill(b, {Paracetamol(), Cotton(2)});
        printing::PrintHandOver& h = printing::PrintHandOver::Get();
        h.intDocId = 210;
        h.lngPrnTrnId = sp;
        h.strAmtInWords = printing::QnToWords(128.00, 0);
        dialog_ = new printing::RptPhrmBill;
        dialog_->lngPartyId = 1;
        dialog_->dtDocDate1 = QDate(2010, 4, 10);
        dialog_->dblBilAmt = 128.00;
        return dialog_;
    }

    QPointer<printing::RptPhrmBill> dialog_;
};

TEST_F(ReportView, HasTheControlsOfTheForm)
{
    printing::RptPhrmBill* w = Dialog();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Report View"));
    const struct {
        QAbstractButton* button;
        const char* caption;
    } buttons[] = {{w->optScreen, "&Screen"},       {w->optPrinter, "&Printer"}, {w->optFile, "&File"},
                   {w->optWinMode, "&Window Mode"},  {w->optTextMode, "&Text Mode"}, {w->cmdOk, "&Ok"},
                   {w->cmdClose, "&Close"}};
    for (const auto& b : buttons)
        EXPECT_EQ(b.button->text(), QString::fromLatin1(b.caption));
    ASSERT_TRUE(w->frPrMode);
    EXPECT_EQ(w->frPrMode->title(), QStringLiteral("Print Mode"));
    EXPECT_EQ(w->fraOutPut->title(), QStringLiteral("Out Put"));
    // The print mode is open only for the printer, the file name only for a file.
    EXPECT_FALSE(w->frPrMode->isEnabled());
    w->optPrinter->setChecked(true);
    EXPECT_TRUE(w->frPrMode->isEnabled());
    EXPECT_FALSE(w->txtFileName->isEnabled());
    w->optFile->setChecked(true);
    EXPECT_TRUE(w->txtFileName->isEnabled());
}

TEST_F(ReportView, PrinterInTextModePrintsTheLayoutOfTheCompanysCode)
{
    SetCode(210, QStringLiteral("4"));
    printing::RptPhrmBill* w = Dialog();
    w->optPrinter->setChecked(true);
    w->optTextMode->setChecked(true);
    w->cmdOk->click();
    const QString page = QString::fromLatin1(Page(QStringLiteral("Brevant.txt")));
    EXPECT_TRUE(page.contains(QStringLiteral("TERM:CASH"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Net Amount:     128.00"))) << page.toStdString();
    EXPECT_EQ(testsupport::FileBytes(Port()), Page(QStringLiteral("Brevant.txt")));
}

TEST_F(ReportView, AnUnknownCodeShowsItsBoxAndPrintsNothing)
{
    SetCode(210, QStringLiteral("99"));
    printing::RptPhrmBill* w = Dialog();
    w->optPrinter->setChecked(true);
    w->optTextMode->setChecked(true);
    boxes.Expect(QString::fromLatin1(printing::pharma::kNoLayoutText));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_FALSE(QFile::exists(Port()));
}

TEST_F(ReportView, FileInWindowModeWritesAPdfWithTheBillNumberAndTheNetOfTheTextPage)
{
    SetCode(210, QStringLiteral("2"));
    printing::RptPhrmBill* w = Dialog();
    w->optFile->setChecked(true);
    w->txtFileName->setText(QStringLiteral("b.pdf"));
    ASSERT_TRUE(w->cmdOk_Click());
    const QString text = testsupport::PdfText(path(QStringLiteral("reports/output/b.pdf"))).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("CB7"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("128.00"))) << text.toStdString();

    w->optPrinter->setChecked(true);
    w->optTextMode->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    EXPECT_TRUE(QString::fromLatin1(Page(QStringLiteral("Bill8X6.txt"))).contains(QStringLiteral("128.00")));
}

// The wholesale bill SI/5 through the real dialog: a code with a blank before it names no
// layout; the default options preview the company's template; a file needs a name; a template
// that is named but absent, or no template row, is refused.
TEST_F(ReportView, RefusalsAndTheDefaultPreviewOfTheWholesaleBill)
{
    Bill b;
    b.docId = 93;
    b.pref = QStringLiteral("SI/");
    b.no = 5;
    b.posted = 2.00;
    const std::int32_t sp = WriteBill(b, {Cotton(2)});
    printing::PrintHandOver& h = printing::PrintHandOver::Get();
    h.intDocId = 93;
    h.lngPrnTrnId = sp;
    h.strAmtInWords = printing::QnToWords(2.00, 0);
    dialog_ = new printing::RptPhrmBill;
    printing::RptPhrmBill* w = dialog_;

    SetCode(93, QStringLiteral(" 13"));
    w->optPrinter->setChecked(true);
    w->optTextMode->setChecked(true);
    boxes.Expect(QString::fromLatin1(printing::pharma::kNoLayoutText));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_FALSE(QFile::exists(Port()));
    EXPECT_TRUE(QDir(printFolder.path()).entryList(QDir::Files).isEmpty());

    w->optScreen->setChecked(true);
    EXPECT_TRUE(w->optTextMode->isChecked());
    ASSERT_TRUE(w->cmdOk_Click());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("reports/RptPhrmSalBil01.rpt.json"))));

    w->optFile->setChecked(true);
    w->txtFileName->clear();
    boxes.Expect(QStringLiteral("Please enter correct file name."));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(w->focusWidget(), w->txtFileName);

    w->txtFileName->setText(QStringLiteral("si5.pdf"));
    for (const std::optional<QString>& name : {std::optional<QString>(QStringLiteral("RptNoSuch.rpt")), std::optional<QString>()}) {
        SetTemplate(93, name);
        boxes.Expect(QStringLiteral("Report file Name not found."));
        EXPECT_FALSE(w->cmdOk_Click());
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("reports/output/si5.pdf"))));
    }
}

// The window road's named values are the values themselves (a company with an apostrophe
// prints whole), and the balances are those of the printed document's party: a sales return of
// B printed right after an invoice of A shows B's balance.
TEST_F(ReportView, TemplateValuesAreTypedAndBalancesAreThePrintedDocumentsParty)
{
    App::state().strCompName = QStringLiteral("D'Souza Medicals");
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (32, 1, 'Bharat Stores', 4)"));
    year().Execute(QStringLiteral("insert into OpBal (OpBalId, NewId, OldId, CostId, ActId, OpAmt) values "
                                  "(1, 1, 1, 0, ?, 100), (2, 1, 1, 0, 32, 250)"), {kParty});
    SetTemplate(96, QStringLiteral("RptPhrmSalBil01.rpt"));
    Bill invoice;
    invoice.docId = 93;
    invoice.party = kParty;
    const std::int32_t a = WriteBill(invoice, {Cotton(3)});
    Bill ret;
    ret.docId = 96;
    ret.pref = QStringLiteral("SR");
    ret.party = 32;
    const std::int32_t b = WriteBill(ret, {Cotton(2)});

    dialog_ = new printing::RptPhrmBill;
    printing::RptPhrmBill* w = dialog_;
    w->lngPartyId = kParty;   // what the invoice set; the return sets nothing
    w->dtDocDate1 = QDate(2010, 4, 10);
    w->dblBilAmt = 3;
    w->optFile->setChecked(true);
    printing::PrintHandOver& h = printing::PrintHandOver::Get();
    const struct {
        int docId;
        std::int32_t sp;
        const char* file;
        const char* balances;
    } prints[] = {{93, a, "a.pdf", "Previous Balance: 97.00 Total Balance: 100.00"},
                  {96, b, "b.pdf", "Previous Balance: 248.00 Total Balance: 250.00"}};
    for (const auto& p : prints) {
        SCOPED_TRACE(p.file);
        h.intDocId = p.docId;
        h.lngPrnTrnId = p.sp;
        h.strAmtInWords = QString();
        w->txtFileName->setText(QString::fromLatin1(p.file));
        ASSERT_TRUE(w->cmdOk_Click());
        const QString text = testsupport::PdfText(path(QStringLiteral("reports/output/") + QLatin1String(p.file))).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("D'Souza Medicals"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(p.balances))) << text.toStdString();
    }
}

// The bill templates with a tax summary print it after the lines, from the bill's own lines:
// the 5 % line's goods and tax, and the untaxed line.
TEST_F(ReportView, TheSummarySubreportShowsTheBillsTaxByRate)
{
    SetTemplate(210, QStringLiteral("RptLestwickBill.rpt"));
    printing::RptPhrmBill* w = Dialog();
    Bill other;
    other.no = 8;
    WriteBill(other, {Cotton(7)});   // another bill's lines stay out of the summary
    w->optFile->setChecked(true);
    w->txtFileName->setText(QStringLiteral("s.pdf"));
    ASSERT_TRUE(w->cmdOk_Click());
    const QString text = testsupport::PdfText(path(QStringLiteral("reports/output/s.pdf"))).simplified();
    const qsizetype summary = text.indexOf(QStringLiteral("Tax Summary"));
    ASSERT_GE(summary, 0) << text.toStdString();
    const QString tail = text.mid(summary);
    EXPECT_TRUE(tail.contains(QStringLiteral("5.00 1 120.00 6.25"))) << tail.toStdString();
    EXPECT_TRUE(tail.contains(QStringLiteral("0.00 1 2.00 0.00"))) << tail.toStdString();
    EXPECT_FALSE(tail.contains(QStringLiteral("7.00"))) << tail.toStdString();
}

} // namespace
