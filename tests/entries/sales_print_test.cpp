// Printing a sales bill through the print dialog stand-in: Save, Print and New in each print
// mode of the company, Print of a bill shown, the words of the rounded net, and the document
// type handed back after printing.

#include "entries/document/SalesLoad.h"
#include "platform/report/ReportPreview.h"
#include "printing/PrintHandOver.h"
#include "printing/bill/RptPhrmBill.h"
#include "printing/text/mdlTextPrint.h"
#include "sales_window_fixture.h"
#include "shell/frame/FormRegistry.h"
#include "platform/sys/ProgramFolder.h"
#include "support/FileContents.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace saleswin;

// Drives the sales window by key presses and button clicks, then checks what printing left behind:
// rows in the databases, text files in a temporary folder, open preview windows and the shared
// PrintHandOver. SetUp points port LPT1 at a file and seeds the report templates. Each test then
// sets the company options before it opens the window, and scripts its dialogs before the click or
// key that raises them. PrintHandOver is one object shared by all tests, so a test seeds or clears
// the field it is about to check.
class SalesPrint : public SalesWindow {
protected:
    void SetUp() override
    {
        SalesWindow::SetUp();
        SetFormOptions(QStringLiteral("000102000000000000000"));
        SetThisComputer();
        entries::RegisterForms(shell::FormRegistry::global());
        ASSERT_TRUE(printFolder.isValid());
        // Text pages go to the print folder and on to the port LPT1, a file here.
        App::state().cnSetting.Execute(QStringLiteral("insert into PrintSet (PrintSetId, NewId, PrintName, LocFldr) "
                                                      "values (1, 1, 'LPT1', ?)"),
                                       {printFolder.path()});
        // QSettings writes its values out at the latest when it is destroyed, which is at the end
        // of SetUp, so the port entry is in the ini file before a test prints.
        QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Printing/LPT1"), printFolder.filePath(QStringLiteral("lpt1.out")));
        // The bills' report template (PrnFrmt, mode 1).
        App::state().cnSetting.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values "
                                                      "(901, 1, 1, 93, 'RptPhrmSalBil01.rpt'), (902, 1, 1, 210, 'RptPhrmSalBil01.rpt')"));
        // 77 is neither document type used here (93 or 210). A print that puts its own type in
        // intDocId and does not hand the old one back therefore shows up as a changed value.
        printing::PrintHandOver::Get().intDocId = 77;
    }
    void TearDown() override
    {
        // Previews are top-level windows that can outlive the test that opened them, and one left
        // visible would be counted by Previews() in the next test. topLevelWidgets() returns a
        // copy of the list, so deleting while looping does not disturb it.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportPreview*>(top))
                delete top;
        SalesWindow::TearDown();
    }
    // The company's print mode (option position 35).
    void PrintMode(int mode)
    {
        // The whole option string is replaced: mode 2 gives 34 zeros and then "2", so every
        // earlier option is "0". The mode must be a single digit to stay within position 35.
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = ? where NewId = 1"),
                                      {QString(34, QLatin1Char('0')) + QString::number(mode)});
    }
    static int Previews()
    {
        int n = 0;
        // Only visible previews count; one that is hidden or closed but not yet deleted adds 0.
        for (QWidget* top : QApplication::topLevelWidgets())
            n += qobject_cast<report::ReportPreview*>(top) && top->isVisible() ? 1 : 0;
        return n;
    }
    // Returns null when the window does not open, so callers assert on the result before using it.
    // The single line comes to 2 x 10.40 = 20.80.
    FrmSalesPhrmI* WalkInWithLine()
    {
        FrmSalesPhrmI* w = Open(kDocRetail, 1);
        if (!w)
            return nullptr;
        w->DTPDate->setDate(QDate(2010, 4, 10));
        PutLines(w, {Cotton(2, 10.40)});
        return w;
    }

    QTemporaryDir printFolder;
    ScriptedDialogs dialogs;
};

TEST_F(SalesPrint, ModeTwoSavesShowsThePreviewAndStartsTheNextRetailBill)
{
    PrintMode(2);
    FrmSalesPhrmI* w = WalkInWithLine();
    ASSERT_TRUE(w);
    QTest::keyClick(w, Qt::Key_F12);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 210")), 1);
    EXPECT_EQ(Previews(), 1);
    // The bill just saved took number 1, and the form already stands on the next one.
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_EQ(printing::PrintHandOver::Get().intDocId, 77);
    // The form now holds a fresh bill whose net is 0, so the words are compared with the saved
    // bill's amount, 2 x 10.40 = 20.80.
    EXPECT_EQ(printing::PrintHandOver::Get().strAmtInWords,
              printing::QnToWords(w->Bill().footer.rndNet == 0 ? 20.80 : w->Bill().footer.rndNet, 0));
}

TEST_F(SalesPrint, ModeZeroPrintsTheBillInTheCompanysTextLayout)
{
    PrintMode(0);
    // The rows from SetUp have OldId 1 and name report templates. A row with OldId 2 carries the
    // code of a text layout instead, and code 2 writes Bill8X6.txt.
    App::state().cnSetting.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values "
                                                  "(990, 1, 2, 210, '2')"));
    FrmSalesPhrmI* w = WalkInWithLine();
    ASSERT_TRUE(w);
    w->CmdsavePrint->click();
    // The id comes from the hand-over because the click also moves the form on to a new bill.
    const std::int32_t spId = printing::PrintHandOver::Get().lngPrnTrnId;
    ASSERT_GT(spId, 0);
    QFile text(printFolder.filePath(QStringLiteral("Bill8X6.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString pages = QString::fromLatin1(text.readAll());
    // The line with its amounts in rupees and paise, and the net the bill posted in words.
    for (const char* expected : {"COTTON ROLL", "2.00", "10.40", "20.80", "CASH TAX INVOICE"})
        EXPECT_TRUE(pages.contains(QString::fromLatin1(expected))) << expected << "\n" << pages.toStdString();
    // Only the first 45 characters of the words are looked for; anything after them is not checked
    // here.
    EXPECT_TRUE(pages.contains(printing::PrintHandOver::Get().strAmtInWords.left(45))) << pages.toStdString();
    // The count of line ends pins the length of the output, so a layout that gains or loses a line
    // fails here.
    EXPECT_EQ(pages.count(QStringLiteral("\r\n")), 36);
    // The same bytes went to the printer port.
    EXPECT_EQ(testsupport::FileBytes(printFolder.filePath(QStringLiteral("lpt1.out"))), testsupport::FileBytes(text.fileName()));
    EXPECT_EQ(Previews(), 0);
    EXPECT_EQ(printing::PrintHandOver::Get().intDocId, 77);
}

TEST_F(SalesPrint, ModeThreeOnTheWholesaleFormShowsTheDialogTwice)
{
    PrintMode(3);
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    w->CmdNew->click();
    ui::SetTag(w->TxtParty, QString::number(kParty));
    w->DTPDate->setDate(QDate(2010, 4, 10));
    PutLines(w, {Cotton(2, 10)});
    int shown = 0;
    QStringList captions;
    // The handler has to be in place before the click, because both dialogs come and go during it:
    // shown is read straight afterwards.
    dialogs.On<printing::RptPhrmBill>(QStringLiteral("RptPhrmBill"), [&](printing::RptPhrmBill& d) {
        ++shown;
        captions << d.windowTitle();
        // While the dialog is open the hand-over carries the bill's own type; 77 is back only once
        // printing is over.
        EXPECT_EQ(printing::PrintHandOver::Get().intDocId, kDocWholesale);
        EXPECT_DOUBLE_EQ(d.dblBilAmt, 20);
        EXPECT_EQ(d.dtDocDate1, QDate(2010, 4, 10));
        testsupport::SavePicture(&d, QStringLiteral("RptPhrmBill"));
        d.cmdClose->click();
    });
    w->CmdsavePrint->click();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(captions, (QStringList{"Sales Invoice Report", "Sales Invoice Report"}));
    EXPECT_EQ(printing::PrintHandOver::Get().intDocId, 77);
}

TEST_F(SalesPrint, ABillFailingItsChecksPrintsNothing)
{
    PrintMode(2);
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    w->CmdNew->click();
    ui::SetTag(w->TxtParty, QString::number(kParty));
    // No dialog is expected. If one does appear, the test fails, and reject() closes it so that
    // the run does not wait for a user.
    dialogs.On(QStringLiteral("RptPhrmBill"), [](QDialog& d) {
        ADD_FAILURE() << "the print dialog showed";
        d.reject();
    });
    boxes.Expect(QStringLiteral("Please select at least one product."));
    w->CmdsavePrint->click();
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
    EXPECT_EQ(Previews(), 0);
    // Save stays enabled, so the refused bill can be completed and saved.
    EXPECT_TRUE(w->cmdSave->isEnabled());
}

TEST_F(SalesPrint, PrintOfABillShownWordsItsRoundedNetAndHandsTheTypeBack)
{
    // With these options the net is rounded to whole rupees; the next test sets them all to zero
    // and gets the unrounded net.
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = '000610' where NewId = 1"));
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    w->CmdNew->click();
    ui::SetTag(w->TxtParty, QString::number(kParty));
    w->DTPDate->setDate(QDate(2010, 4, 10));
    PutLines(w, {Cotton(2, 10.40)});
    // 2 x 10.40 = 20.80, rounded to 21.00 with a round-off of 0.20.
    ASSERT_EQ(w->LblRndNet->text(), QStringLiteral("21.00"));
    w->cmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    const std::int32_t spId = printing::PrintHandOver::Get().lngPrnTrnId;
    ASSERT_TRUE(w->ShowSavedBill(spId));
    // Saving may already have filled in the words. Clearing them means the words checked at the
    // end come from the F5 prints.
    printing::PrintHandOver::Get().strAmtInWords.clear();
    int shown = 0;
    dialogs.On<printing::RptPhrmBill>(QStringLiteral("RptPhrmBill"), [&](printing::RptPhrmBill& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Sales Invoice"));
        // Printer and text mode must be chosen before OK, which prints with the choices as they
        // stand; Close then ends the dialog.
        d.optPrinter->setChecked(true);
        d.optTextMode->setChecked(true);
        d.cmdOk->click();
        d.cmdClose->click();
    });
    // The net and its words in every layout are the posted 21.00, the round-off included.
    const struct {
        const char* code;
        const char* file;
    } layouts[] = {{"2", "Bill8X6.txt"}, {"3", "Cntr8X6.txt"}, {"4", "Brevant.txt"}};
    // Each pass replaces the one text layout row of document 93 and prints the same bill again.
    // The delete matches OldId 2 only, so the report template from SetUp stays.
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.code);
        App::state().cnSetting.Execute(QStringLiteral("delete from PrnFrmt where DocId = 93 and OldId = 2"));
        App::state().cnSetting.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) "
                                                      "values (991, 1, 2, 93, ?)"),
                                       {QString::fromLatin1(layout.code)});
        QTest::keyClick(w, Qt::Key_F5);
        QFile text(printFolder.filePath(QString::fromLatin1(layout.file)));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        const QString page = QString::fromLatin1(text.readAll());
        EXPECT_TRUE(page.contains(QStringLiteral("21.00"))) << page.toStdString();
        // The odd spacing in "Twenty- One" is exactly what the wording routine produces, so the
        // expected text has to keep it.
        EXPECT_TRUE(page.contains(QStringLiteral("Rupees Twenty- One"))) << page.toStdString();
    }
    EXPECT_EQ(shown, int(std::size(layouts)));
    EXPECT_EQ(printing::PrintHandOver::Get().strAmtInWords, QStringLiteral("Rupees Twenty- One"));
    EXPECT_EQ(printing::PrintHandOver::Get().lngPrnTrnId, spId);
    EXPECT_EQ(printing::PrintHandOver::Get().intDocId, 77);
    // Printing leaves the form on the bill it was showing, unlike the save-and-print button, which
    // goes on to a new one.
    EXPECT_EQ(w->lngTrnId, spId);
}

// Print (F5) words the net the bill's voucher posted, as Save, Print and New does, not the net
// its lines come to under today's rounding.
TEST_F(SalesPrint, PrintOfABillShownWordsThePostedNetNotARecomputedOne)
{
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = '000610' where NewId = 1"));
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    w->CmdNew->click();
    ui::SetTag(w->TxtParty, QString::number(kParty));
    w->DTPDate->setDate(QDate(2010, 4, 10));
    PutLines(w, {Cotton(2, 10.40)});
    w->cmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    const std::int32_t spId = printing::PrintHandOver::Get().lngPrnTrnId;
    // The query has no filter and takes the first row, so it relies on this bill's voucher being
    // the first in File1.
    ASSERT_DOUBLE_EQ(year().OpenRecordset(QStringLiteral("select DocAmt from File1"))[0].toDouble(), 21);

    // The company rounds no more: the bill shown comes to 20.80, its voucher still holds 21.00.
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = '000000' where NewId = 1"));
    ASSERT_TRUE(w->ShowSavedBill(spId));
    w->CalBillTot();
    // This makes the final check meaningful: the form now says 20.80 and the voucher 21.00, so the
    // words "Twenty- One" can only come from the posted amount.
    ASSERT_EQ(w->LblRndNet->text(), QStringLiteral("20.80"));
    printing::PrintHandOver::Get().strAmtInWords.clear();
    // The dialog is closed without printing, so the words must be set by F5 itself and not by OK.
    dialogs.On<printing::RptPhrmBill>(QStringLiteral("RptPhrmBill"), [](printing::RptPhrmBill& d) { d.cmdClose->click(); });
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(printing::PrintHandOver::Get().strAmtInWords, QStringLiteral("Rupees Twenty- One"));
    EXPECT_EQ(printing::PrintHandOver::Get().lngPrnTrnId, spId);
}
