// The back-office windows as the user drives them: the opening balances and their register,
// the posting and bye-down definitions, the bill-wise report windows, the reminder letters and
// the renumbering; reports read back as text or PDF.

#include "accounts/RegisterForms.h"
#include "accounts/billwise/FrmBilAdjDoc.h"
#include "accounts/billwise/FrmOpenBal.h"
#include "accounts/billwise/FrmReNumVchr.h"
#include "accounts/billwise/RptBWDetl.h"
#include "accounts/billwise/RptOpBal.h"
#include "accounts/billwise/RptRmndLtr.h"
#include "accounts/billwise/frmActDefByDn.h"
#include "accounts/billwise/frmActSetPrdNo.h"
#include "accounts/billwise/rptBWAgin.h"
#include "accounts/billwise/rptBWOST.h"
#include "accounts/billwise/rptBWOSTGrp.h"
#include "backoffice_fixture.h"
#include "lib/KeyConventions.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FlexGrid.h"
#include "shell/frame/FormRegistry.h"
#include "support/Keyboard.h"
#include "support/ProgramFolder.h"
#include "support/Reports.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <functional>

namespace backoffice_windows_test {

using backoffice_test::BackOfficeTest;
using backoffice_test::kCreditor;
using backoffice_test::kDebtor;
using backoffice_test::kExpense;
using backoffice_test::kIncome;
using backoffice_test::kOtherDebtor;

// Registers the accounts windows and gives the tests their shared tools: opening a window, typing
// into a grid, running a report to a file, choosing a party and adding a bill-wise item. The tests
// then work the real windows and compare what the databases and reports hold afterwards.
class BackOfficeWindows : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // The windows open one another by name through the registry, so their names have to be
        // there before a test clicks anything.
        accounts::RegisterForms(shell::FormRegistry::global());
    }

    // Today lies outside the company's year: the posting window that fits its date to it says so
    // (the report windows propose the year's nearer end without a box).
    void expectDateFitted() { boxes.AnswerDefault(); }

    // The window deletes itself once it is closed, so a test must not use the pointer after
    // close(). The deletion is deferred, which is why tests that check what closing does send the
    // DeferredDelete events themselves.
    template <class W>
    W* open()
    {
        auto* w = new W;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Form_Load();
        w->show();
        return w;
    }

    // Types text into the grid's current cell and presses Enter.
    static void typeCell(ui::FlexGrid* g, int row, int col, const QString& text)
    {
        // The first key goes to the grid, which is what opens the cell's editor; the rest of the
        // text and Enter go to the editor. When no editor opens, the first key is all that is
        // typed.
        g->setFocus();
        g->SetRowCol(row, col);
        QTest::keyClicks(g, text.left(1));
        if (g->Editor()) {
            QTest::keyClicks(g->Editor(), text.mid(1));
            QTest::keyClick(g->Editor(), Qt::Key_Return);
        }
    }

    // Runs the report window's Ok to a file and gives its text (PDF read back through pdftotext).
    QString runToFile(lib::ReportOutputWindow* w, const QString& name)
    {
        const QString file = path(QStringLiteral("reports/output/") + name);
        // An earlier file of the same name is removed, so a file found after the run was written
        // by this run.
        QFile::remove(file);
        w->optFile->setChecked(true);
        w->txtFileName->setText(name);
        EXPECT_TRUE(w->cmdOk_Click());
        // Returns an empty text when no file was written; the callers' searches for expected words
        // then fail and show it.
        if (!QFile::exists(file))
            return QString();
        // QFile::copy does not replace an existing file, so the former copy in the build folder
        // goes first.
        QFile::remove(testsupport::BuildFolder() + QLatin1Char('/') + name);
        QFile::copy(file, testsupport::BuildFolder() + QLatin1Char('/') + name);
        // The ending of the name decides how the file is read back: PDF through the text
        // extractor, anything else as UTF-8.
        if (name.endsWith(QLatin1String(".pdf")))
            return testsupport::PdfText(file);
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    // A failed ASSERT leaves this helper and not the test that called it, so the test would go on
    // without a valid party.
    void chooseParty(billwise::BillWiseReportFrame* w, const char* code)
    {
        w->txtActCode->setText(QString::fromLatin1(code));
        ASSERT_TRUE(w->txtActCode_Validate());
    }

    // Adds an item and then sets its due date by a separate update, as addItem takes none. The
    // prefix and number together make the name seen in reports: "W" and 1 read W1. Returns the
    // item's AgA1Id, to which a test can tie adjustments.
    std::int64_t item(std::int32_t docId, const char* pref, int no, const QDate& date, const QDate& due,
                      const QString& side, double amount, std::int32_t actId = kDebtor)
    {
        const std::int64_t id = addItem(docId, QString::fromLatin1(pref), no, date, side, amount, actId);
        year().Execute(QStringLiteral("update AgA1 set DueDate = ? where AgA1Id = ?"), {due, id});
        return id;
    }
};

// Follows opening balances from typing to the saved rows and the printed register. The debtor has
// an open receipt of 400 against which the new debit of 1000 could be set, and the test declines
// it, so no adjustment row may appear.
TEST_F(BackOfficeWindows, OpeningBalancesShownTypedSavedAndPrinted)
{
    item(15, "R", 1, QDate(2010, 5, 1), QDate(2010, 5, 1), billwise::kCredit, 400);   // the debtor's receipt on account
    auto* w = open<billwise::FrmOpenBal>();
    EXPECT_FALSE(w->cmdSave->isEnabled());   // nothing shown yet
    EXPECT_EQ(w->CboCost->currentText(), QStringLiteral("Branch"));
    // The window opens on the other cost centre; the rows checked below belong to centre 1.
    w->CboCost->setCurrentText(QStringLiteral("Main Cost Centre"));
    w->cmdShow->click();
    ASSERT_TRUE(w->cmdSave->isEnabled());
    EXPECT_EQ(w->ShownCostId(), 1);

    // The code is typed in small letters and still finds the account. Column 2 then shows the name
    // and column 6 the account's id, 31.
    typeCell(w->FG, 1, 1, QStringLiteral("ds01"));
    EXPECT_EQ(w->FG->TextMatrix(1, 2), QStringLiteral("D'SOUZA TRADERS"));
    EXPECT_EQ(w->FG->TextMatrix(1, 6), QStringLiteral("31"));
    typeCell(w->FG, 1, 3, QStringLiteral("1000"));
    typeCell(w->FG, 2, 1, QStringLiteral("AA01"));
    typeCell(w->FG, 2, 3, QStringLiteral("1200"));
    // Row 1 gets no side typed and counts as a debit in the totals below, so just the credit row
    // needs this cell.
    typeCell(w->FG, 2, 4, QStringLiteral("Cr"));
    EXPECT_EQ(w->FG->TextMatrix(2, 4), QStringLiteral("Cr"));
    // An unknown code is refused and the editor stays.
    boxes.Expect(QStringLiteral("There is no Account with this code!"));
    typeCell(w->FG, 3, 1, QStringLiteral("NONE"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    // The refused code leaves its editor open, and it has to go before another cell can be tried.
    w->FG->CancelEdit();
    // An amount on the entry row asks for the account first.
    boxes.Expect(QStringLiteral("Please select the Account first."));
    w->FG->SetRowCol(3, 3);
    QTest::keyClicks(w->FG, QStringLiteral("5"));
    EXPECT_FALSE(w->FG->EditorOpen());

    // The stock value counts on the debit side: 1000 and 150 make 1150 against a credit of 1200,
    // which leaves the difference of 50.00 Dr.
    w->txtOpStkVal->setText(QStringLiteral("150"));
    EXPECT_EQ(w->lblDrTotal->text(), QStringLiteral("1000.00"));
    EXPECT_EQ(w->lblCrTotal->text(), QStringLiteral("1200.00"));
    EXPECT_EQ(w->lblOpDiff->text(), QStringLiteral("50.00 Dr"));
    testsupport::ExpectPictureShows(w, QStringLiteral("FrmOpenBal"), {w->FG, w->CboCost, w->lblOpDiff, w->cmdSave});

    // "&Save": the bill-wise window for each party first, before anything is written. The
    // debtor's opening debit is offered against the open receipt; Alt+T puts it all on account
    // and Alt+S closes the window.
    {
        ScriptedDialogs adjust;
        QStringList shown;
        // The handler runs inside cmdSave_Click, once for each party, and notes what the window
        // showed so that the order of the parties can be compared afterwards.
        adjust.On<billwise::FrmBilAdjDoc>(QStringLiteral("FrmBilAdjDoc"), [&](billwise::FrmBilAdjDoc& d) {
            d.activateWindow();
            // Alt shortcuts work in the active window, so the keys have to wait until this one is
            // active. A failed ASSERT here leaves the handler alone.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            shown << d.lblAccount->text() + QLatin1Char(' ') + d.lblTotal->text() + QLatin1Char(' ') + d.lblAdjust->text();
            // No transaction may be open while a window waits for the user, and no balance row may
            // exist yet.
            EXPECT_FALSE(year().InTransaction());
            EXPECT_EQ(opBal(), QStringList());
            if (d.Document().key.actId == kDebtor) {
                EXPECT_EQ(d.FG->TextMatrix(1, 2), QStringLiteral("R1"));
                // The choice applies to the debtor alone; the creditor has no open item and is
                // just saved.
                QTest::keyClick(&d, Qt::Key_T, Qt::AltModifier);
                QTRY_VERIFY(d.ChZero->isChecked());
            }
            QTest::keyClick(&d, Qt::Key_S, Qt::AltModifier);
        });
        boxes.Expect(QStringLiteral("Records Saved."));
        ASSERT_TRUE(w->cmdSave_Click());
        // The second figure is the amount offered for adjustment: the debtor's whole receipt of
        // 400, and nothing for the creditor.
        EXPECT_EQ(shown, (QStringList{"D'SOUZA TRADERS 1000.00 400.00", "ALPHA AGENCIES 1200.00 0.00"}));
    }
    // Credits are stored as negative amounts. Accounts 13 and 14 take the difference and the stock
    // value, so the four rows balance: 1000 - 1200 + 50 + 150 = 0.
    EXPECT_EQ(opBal(), (QStringList{"31 1 1000.00", "32 1 -1200.00", "13 1 50.00", "14 1 150.00"}));
    // The opening item stands beside the receipt under document id -1, with number 0 and no
    // prefix. Effect 1 marks its debit and 2 the receipt's credit.
    EXPECT_EQ(rowsOf(year(), QStringLiteral("select DocId, DocPref, DocNo, ActEffect, DocAmt from AgA1 where ActId = 31 "
                                            "order by AgA1Id")),
              (QStringList{"15|R|1|2|400", "-1||0|1|1000"}));
    EXPECT_EQ(count(year(), QStringLiteral("select count(*) from AgA2")), 0);   // the receipt stays open

    // Saved again: the windows show the items as saved (nothing allocated) and nothing changes.
    {
        ScriptedDialogs adjust;
        QStringList shown;
        adjust.On<billwise::FrmBilAdjDoc>(QStringLiteral("FrmBilAdjDoc"), [&](billwise::FrmBilAdjDoc& d) {
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            shown << d.lblAccount->text() + QLatin1Char(' ') + d.lblAdjust->text();
            QTest::keyClick(&d, Qt::Key_S, Qt::AltModifier);
        });
        boxes.Expect(QStringLiteral("Records Saved."));
        ASSERT_TRUE(w->cmdSave_Click());
        // On the first save 400.00 was offered to the debtor; now the saved choice of no
        // adjustment comes back as 0.00.
        EXPECT_EQ(shown, (QStringList{"D'SOUZA TRADERS 0.00", "ALPHA AGENCIES 0.00"}));
    }
    // The counts show that saving again replaces rows instead of adding them: four balances, and
    // three items made up of the receipt and one opening item for each party.
    EXPECT_EQ(opBal().size(), 4);
    EXPECT_EQ(count(year(), QStringLiteral("select count(*) from AgA1")), 3);
    EXPECT_EQ(count(year(), QStringLiteral("select count(*) from AgA2")), 0);

    // Shown again: the rows come back as saved.
    w->cmdShow->click();
    EXPECT_EQ(w->Lines().size(), 2u);
    EXPECT_EQ(w->FG->TextMatrix(2, 4), QStringLiteral("Cr"));
    EXPECT_EQ(w->txtOpStkVal->text(), QStringLiteral("150"));

    // "&Print": the register, modal; "&File" without a name is refused before anything runs.
    ScriptedDialogs dialogs;
    QString registerText;
    // The register is modal, so this handler does all its work while cmdPrint->click() is still
    // waiting; closing the window at the end lets the click return.
    dialogs.On<billwise::RptOpBal>(QStringLiteral("RptOpBal"), [&](billwise::RptOpBal& r) {
        EXPECT_EQ(r.windowTitle(), QStringLiteral("Opening Balance Report"));
        r.optFile->setChecked(true);
        // An empty name is tried first, and the same window must then still run to a proper file.
        r.txtFileName->clear();
        boxes.Expect(QStringLiteral("Please enter correct file name."));
        EXPECT_FALSE(r.cmdOk_Click());
        registerText = runToFile(&r, QStringLiteral("RptOpBal.pdf"));
        r.close();
    });
    w->cmdPrint->click();
    for (const char* expected : {"Opening Balance Register", "Main Cost Centre", "D'SOUZA TRADERS", "ALPHA AGENCIES",
                                 "1000.00", "1200.00", "Closing Stock Value", "150.00"})
        EXPECT_TRUE(registerText.contains(QString::fromLatin1(expected))) << expected << "\n" << registerText.toStdString();
}

// Saves a posting definition twice for one document and date, then reads it back through the
// window and through PostDefFor. The second save must take the place of the first.
TEST_F(BackOfficeWindows, PostingDefinitionsAreShownSavedAndCleared)
{
    // The box comes up while the window loads, so its answer has to be ready before open().
    expectDateFitted();
    auto* w = open<billwise::frmActSetPrdNo>();
    // Today lies after the year, so the date is fitted to the year's last day.
    EXPECT_EQ(w->DTPDate->date(), QDate(2011, 3, 31));
    EXPECT_EQ(w->cboDocId->count(), 21);
    EXPECT_EQ(w->accounts[0]->itemText(0), QStringLiteral("None"));

    // The expected box is named before the click, since it appears inside it. Neither Show nor
    // Save may go on without a document.
    boxes.Expect(QStringLiteral("Please select any of the document."));
    w->cmdShow->click();
    boxes.Expect(QStringLiteral("Please select any of the document."));
    EXPECT_FALSE(w->cmdSave_Click());

    w->cboDocId->setCurrentIndex(w->cboDocId->findData(93));
    w->DTPDate->setDate(QDate(2010, 4, 1));
    w->accounts[0]->setCurrentIndex(w->accounts[0]->findData(kIncome));    // VAT
    w->accounts[1]->setCurrentIndex(w->accounts[1]->findData(kExpense));   // CST
    boxes.Expect(QStringLiteral("Definition saved."));
    ASSERT_TRUE(w->cmdSave_Click());
    // Changes the first account from income to expense and drops the second, so that the rows
    // saved show whether the old values are gone.
    w->accounts[0]->setCurrentIndex(w->accounts[0]->findData(kExpense));
    w->accounts[1]->setCurrentIndex(0);   // None for CST
    boxes.Expect(QStringLiteral("Definition saved."));
    ASSERT_TRUE(w->cmdSave_Click());
    // One head row remains for the two saves. Its single detail row holds account 34 for the first
    // tax; the tax set to None has no row at all.
    EXPECT_EQ(count(setting(), QStringLiteral("select count(*) from TaxSet1")), 1);
    EXPECT_EQ(rowsOf(setting(), QStringLiteral("select ValType, STaxType, ValActId from TaxSet2")),
              (QStringList{"2|1|34"}));

    // Shown again after clearing; another date has none and clears every box.
    w->ClearPostDefCombos(billwise::kPostKindCount);
    // The boxes were emptied just before, so the account seen next must have come from the
    // database.
    w->cmdShow->click();
    EXPECT_EQ(w->accounts[0]->currentData().toInt(), kExpense);
    w->DTPDate->setDate(QDate(2010, 5, 1));
    boxes.Expect(QStringLiteral("Definition Not found for this date."));
    w->cmdShow->click();
    // Index -1 means that nothing is chosen, which differs from index 0, the entry "None" that a
    // user can pick.
    EXPECT_EQ(w->accounts[0]->currentIndex(), -1);
    testsupport::ExpectPictureShows(w, QStringLiteral("frmActSetPrdNo"), {w->cboDocId, w->accounts[0], w->cmdSave});

    // The definition that applies to a bill is the latest on or before its date.
    const auto applied = billwise::PostDefFor(setting(), 1, 1, 93, QDate(2010, 4, 20));
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->accounts[0], kExpense);
    // The day before the definition's date of 1 April has none to apply, while 20 April above
    // finds it.
    EXPECT_FALSE(billwise::PostDefFor(setting(), 1, 1, 93, QDate(2010, 3, 31)));
}

// Search lists the definitions; a pick that cannot be read says so in the search's own box
// ("(Searching) " number description, its title as the window spells it) and the window goes on.
TEST_F(BackOfficeWindows, ASearchWhosePickCannotBeReadSaysSoInItsOwnBox)
{
    // A saved definition is needed first, as the search can list and pick nothing without one.
    expectDateFitted();
    auto* w = open<billwise::frmActSetPrdNo>();
    w->cboDocId->setCurrentIndex(w->cboDocId->findData(93));
    w->DTPDate->setDate(QDate(2010, 4, 1));
    w->accounts[0]->setCurrentIndex(w->accounts[0]->findData(kIncome));
    boxes.Expect(QStringLiteral("Definition saved."));
    ASSERT_TRUE(w->cmdSave_Click());

    ScriptedDialogs dialogs;
    // The search window is modal, so the handler works it from inside CmdSearch->click().
    dialogs.On<billwise::frmSrchActSet>(QStringLiteral("frmSrchActSet"), [&](billwise::frmSrchActSet& search) {
        ASSERT_EQ(search.lvS->topLevelItemCount(), 1);
        // The column is renamed after the list was filled and before the pick, so listing succeeds
        // and the reading of the picked row fails.
        setting().Execute(QStringLiteral("alter table TaxSet1 rename column DocId to DocKind"));
        search.cmdSelect->click();
    });
    QStringList texts;
    // The boxes are collected in the order they appear, title and text together, because the test
    // depends on which window spoke first.
    boxes.OnBox([&](const ui::BoxRequest& box) { texts << box.title + QStringLiteral(": ") + box.text; });
    boxes.AnswerDefault(2);
    w->CmdSearch->click();
    ASSERT_EQ(dialogs.Shown(), QStringList{QStringLiteral("frmSrchActSet")});
    // Checked with ASSERT because the lines below read the entries by index.
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Information Messgae: (Searching) -2147217900 ")))
        << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("DocId"))) << texts[0].toStdString();
    // The window goes on: the definition picked is shown, which reads the same column.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Information Message: Showing "))) << texts[1].toStdString();
    EXPECT_TRUE(w->isVisible());
}

// Covers the window's two kinds of definition: the company's own account and one for each
// supplier. A second save for the same supplier must change the row and not add one.
TEST_F(BackOfficeWindows, ByeDownAccountsAreCheckedAndEachAccountKeepsOneRow)
{
    auto* w = open<billwise::frmActDefByDn>();
    EXPECT_TRUE(w->txtOwnAct->text().isEmpty());
    EXPECT_EQ(w->lstAct->count(), 0);

    // INC1 exists but is an income account, so it is refused as the own account; NOPE does not
    // exist. The two refusals have texts of their own, and EXP1, an expense account, passes.
    w->txtOwnAct->setText(QStringLiteral("inc1"));
    boxes.Expect(QStringLiteral("Own Bye Down Account Code not found."));
    EXPECT_FALSE(w->txtOwnAct_Validate());
    w->txtOwnAct->setText(QStringLiteral("NOPE"));
    boxes.Expect(QStringLiteral("Own Bye Down Account Codee not found."));
    EXPECT_FALSE(w->txtOwnAct_Validate());
    w->txtOwnAct->setText(QStringLiteral("EXP1"));
    EXPECT_TRUE(w->txtOwnAct_Validate());
    EXPECT_EQ(w->cmbOwnAct->currentText(), QStringLiteral("BYE DOWN EXPENSE"));
    boxes.Expect(QStringLiteral("Account Definition for Own Bye Down Account Saved."));
    ASSERT_TRUE(w->cmdSaveOwn_Click());

    // Save asks for what is missing in turn: first the supplier, then, once one is selected, the
    // bye-down account.
    boxes.Expect(QStringLiteral("Select Supplier Name"));
    EXPECT_FALSE(w->cmdSave_Click());
    w->txtActGrp->setText(QStringLiteral("scr"));
    ASSERT_TRUE(w->txtActGrp_Validate());
    EXPECT_EQ(w->cmbActName->currentText(), QStringLiteral("Sundry Creditors"));
    // The group typed as "scr" holds a single supplier, so row 0 is ALPHA AGENCIES.
    ASSERT_EQ(w->lstAct->count(), 1);
    w->lstAct->setCurrentRow(0);
    boxes.Expect(QStringLiteral("Select By Down Account Name."));
    EXPECT_FALSE(w->cmdSave_Click());
    // The same supplier is saved with two accounts in turn. INC1 passes here although it was
    // refused as the own account.
    for (const char* code : {"INC1", "EXP1"}) {
        w->txtByDnAct->setText(QString::fromLatin1(code));
        ASSERT_TRUE(w->txtByDnAct_Validate());
        boxes.Expect(QStringLiteral("Account Definition for Bye Down Account Saved."));
        ASSERT_TRUE(w->cmdSave_Click());
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    }
    // Type 1 is the own definition, with supplier 0. Type 2 belongs to supplier 32 and holds
    // account 34, so EXP1 has replaced the INC1 saved before it.
    EXPECT_EQ(rowsOf(master(), QStringLiteral("select ByDnType, SupActId, ByDnActId from ActDef1 order by ActDef1Id")),
              (QStringList{"1|0|34", "2|32|34"}));
    w->txtByDnAct->setText(QStringLiteral("DS01"));   // an asset account of group 4: offered
    EXPECT_TRUE(w->txtByDnAct_Validate());
    w->txtByDnAct->setText(QStringLiteral("CLSTK"));
    EXPECT_TRUE(w->txtByDnAct_Validate());

    // Opened again: the own account and the latest definition are shown.
    w->close();
    // A new window has nothing in memory from the first, so what it shows comes from the saved
    // rows.
    auto* again = open<billwise::frmActDefByDn>();
    EXPECT_EQ(again->txtOwnAct->text(), QStringLiteral("EXP1"));
    EXPECT_EQ(again->txtActGrp->text(), QStringLiteral("SCR"));
    // The pointer is checked with ASSERT, since the next line reads through it.
    ASSERT_NE(again->lstAct->currentItem(), nullptr);
    EXPECT_EQ(again->lstAct->currentItem()->text(), QStringLiteral("ALPHA AGENCIES"));
    EXPECT_EQ(again->cmbByDnAct->currentText(), QStringLiteral("BYE DOWN EXPENSE"));
    testsupport::ExpectPictureShows(again, QStringLiteral("frmActDefByDn"), {again->lstAct, again->txtOwnAct});
}

// Checks the rows a run leaves in the work table TmpBW: a refused run takes no key, a new run
// replaces the window's former rows under the next key, and closing the window removes them.
TEST_F(BackOfficeWindows, OutstandingRunsTakeAKeyAndCloseDeletesTheirRows)
{
    const QDate asOn(2010, 8, 31);
    // The due dates are set around the as-on date: W1 is 30 days overdue, W2 falls due 10 days
    // later, and the receipt of 200 stands on the credit side.
    item(93, "W", 1, QDate(2010, 7, 1), asOn.addDays(-30), billwise::kDebit, 1000);
    item(93, "W", 2, QDate(2010, 8, 1), asOn.addDays(10), billwise::kDebit, 500);
    item(15, "R", 1, QDate(2010, 8, 5), QDate(2010, 8, 5), billwise::kCredit, 200);

    auto* w = open<billwise::rptBWOST>();
    EXPECT_EQ(w->DTPToDt->date(), QDate(2011, 3, 31));
    testsupport::ExpectPictureShows(w, QStringLiteral("rptBWOST"), {w->txtActCode, w->cmbActName, w->optPend, w->cmdOk});

    w->txtActCode->setText(QStringLiteral("ZZ"));
    boxes.Expect(QStringLiteral("There is no Account with this code!"));
    EXPECT_FALSE(w->txtActCode_Validate());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));

    // Spaces around the code and small letters must not keep the party from being found.
    chooseParty(w, " ds01 ");
    EXPECT_EQ(w->cmbActName->currentText(), QStringLiteral("D'SOUZA TRADERS"));
    w->DTPToDt->setDate(asOn);
    w->chkInt->setChecked(true);
    // Interest without a rate is refused before the run takes a key, so lngTmpBWId is still 0.
    boxes.Expect(QStringLiteral("You have asked to calculate interest but you have not given rate interest."));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(w->lngTmpBWId, 0);

    w->txtIntRate->setText(QStringLiteral("18"));
    const QString text = runToFile(w, QStringLiteral("rptBillWisRpt.txt"));
    EXPECT_EQ(w->lngTmpBWId, 1);
    EXPECT_EQ(count(dataWork(), QStringLiteral("select count(*) from TmpBW where TmpBWId = 1")), 3);
    // At 18% over 365 days, W1 bears 1000 x 0.18 x 30 / 365 = 14.79. W2 is not due for 10 days and
    // gives 500 x 0.18 x 10 / 365 as a minus, -2.47. The balance is 1000 + 500 - 200 = 1300.00.
    for (const char* expected : {"Bill Wise Outstanding of D'SOUZA TRADERS as on 31-Aug-2010", "Int @ 18%", "W1", "14.79",
                                 "-2.47", "-200.00", "1300.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();

    // Sales bills only: the receipt drops out; the run replaces the window's rows under the
    // next key.
    w->optSal->setChecked(true);
    w->optScreen->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(w->lngTmpBWId, 2);
    // One group is left, key 2 with the two sales bills; the three rows of key 1 are gone.
    EXPECT_EQ(rowsOf(dataWork(), QStringLiteral("select TmpBWId, count(*) from TmpBW group by TmpBWId")),
              (QStringList{"2|2"}));
    ASSERT_NE(w->LastPreview(), nullptr);
    EXPECT_FALSE(w->LastPreview()->report().TextLines().join(QLatin1Char('\n')).contains(QStringLiteral("R1")));

    // A party without items: the box, then an empty report.
    chooseParty(w, "BS01");
    boxes.Expect(QStringLiteral("There is no any document pending."));
    // Having nothing to list is no refusal: the box informs, Ok still returns true and the report
    // is made with no rows.
    ASSERT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message"));
    EXPECT_EQ(w->LastPreview()->report().RowCount(), 0);

    // The payment letter carries the party's address.
    master().Execute(QStringLiteral("insert into ActDet (ActId, MAdd1, MCity, MPhoneO) values (31, '12 Hill Road', "
                                    "'Pune', '020-5555')"));
    chooseParty(w, "DS01");
    w->optPendLet->setChecked(true);
    const QString letter = runToFile(w, QStringLiteral("rptBillWRLet.pdf"));
    for (const char* expected : {"12 Hill Road", "Pune", "020-5555", "Kindly arrange the payment"})
        EXPECT_TRUE(letter.contains(QString::fromLatin1(expected))) << expected << "\n" << letter.toStdString();

    // Closing deletes the run's rows.
    ASSERT_GT(count(dataWork(), QStringLiteral("select count(*) from TmpBW")), 0);
    w->cmdClose->click();
    // Closing only schedules the deletion of the window; sending the event carries it out now, so
    // that the count is taken after the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(count(dataWork(), QStringLiteral("select count(*) from TmpBW")), 0);
}

// A code typed into a report window's party box, then Return or Tab: the name list, which the
// focus reaches with its list closed, shows that party (not the party shown before), Return
// there keeps it, and the run lists that party's bills.
TEST_F(BackOfficeWindows, AReportTakesThePartyTypedByCode)
{
    // Each party has one bill, so the report's lines tell which party the run took.
    item(93, "W", 1, QDate(2010, 6, 1), QDate(2010, 6, 1), billwise::kDebit, 1000);
    item(93, "W", 2, QDate(2010, 6, 2), QDate(2010, 6, 2), billwise::kDebit, 500, kOtherDebtor);
    // Installed on the whole application, and removed after the loop so that what follows runs
    // without it.
    lib::InstallKeyConventions(*qApp);
    auto* w = open<billwise::rptBWOST>();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The two rows vary the leaving key and the case of the letters. The second party differs from
    // the first, so a name left over from the row before would be noticed.
    const struct {
        const char* code;
        Qt::Key leave;
        std::int32_t id;
        const char* name;
    } typed[] = {{"bs01", Qt::Key_Return, kOtherDebtor, "BETA STORES"}, {"DS01", Qt::Key_Tab, kDebtor, "D'SOUZA TRADERS"}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.code);
        w->txtActCode->setFocus(Qt::TabFocusReason);
        w->txtActCode->clear();
        QTest::keyClicks(w->txtActCode, QString::fromLatin1(t.code));
        QTest::keyClick(w->txtActCode, t.leave);
        // The focus moves on once the key's own events are done; a loaded machine may need
        // more than one turn of the loop for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->cmbActName->hasFocus(); }));
        // An open list would catch the next Return as a choice of its own, so the focus must
        // arrive with the list closed.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(w->cmbActName->currentText(), QString::fromLatin1(t.name));
        QTest::keyClick(w->cmbActName, Qt::Key_Return);
        // The result of the wait is dropped on purpose: the EXPECT after it makes the same
        // comparison and prints both ids on failure.
        static_cast<void>(QTest::qWaitFor([&] { return w->ChosenId() == t.id; }));
        EXPECT_EQ(w->ChosenId(), t.id);
        EXPECT_EQ(w->cmbActName->currentText(), QString::fromLatin1(t.name));
    }
    lib::RemoveKeyConventions(*qApp);
    w->DTPToDt->setDate(QDate(2010, 8, 31));
    w->optScreen->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    ASSERT_NE(w->LastPreview(), nullptr);
    const QString lines = w->LastPreview()->report().TextLines().join(QLatin1Char('\n'));
    // The party typed last is D'SOUZA TRADERS, so W1 is listed and W2, the other party's bill, is
    // not.
    EXPECT_TRUE(lines.contains(QStringLiteral("W1"))) << lines.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("W2"))) << lines.toStdString();
    w->close();
}

// "Sales / Purchase bills" of the group report counts a retail credit bill (210) as a sales
// bill: receivables are the sales bills, the retail ones among them; the receipt stays out.
TEST_F(BackOfficeWindows, TheGroupReportCountsRetailCreditBillsAsSalesBills)
{
    // Three items before the as-on date: an ordinary sales bill, a retail credit bill without a
    // prefix and a receipt. The two bills belong to different parties of one group.
    const QDate asOn(2010, 8, 31);
    item(93, "W", 1, QDate(2010, 6, 1), QDate(2010, 6, 1), billwise::kDebit, 1000);
    item(210, "", 7, QDate(2010, 7, 1), QDate(2010, 7, 1), billwise::kDebit, 850, kOtherDebtor);
    item(15, "R", 1, QDate(2010, 7, 5), QDate(2010, 7, 5), billwise::kCredit, 200);
    auto* grp = open<billwise::rptBWOSTGrp>();
    grp->txtActCode->setText(QStringLiteral("SDR"));
    ASSERT_TRUE(grp->txtActCode_Validate());
    grp->DTPToDt->setDate(asOn);
    grp->optRec->setChecked(true);
    grp->optSalPur->setChecked(true);
    grp->optScreen->setChecked(true);
    ASSERT_TRUE(grp->cmdOk_Click());
    // Sorted by date, the June bill comes before the July one. The retail bill reads as 7 because
    // its prefix is empty, and the receipt of 200 has no row.
    EXPECT_EQ(rowsOf(dataWork(), QStringLiteral("select DocPref || DocNo, Account, BalAmt from TmpBW order by DocDate")),
              (QStringList{"W1|D'SOUZA TRADERS|1000", "7|BETA STORES|850"}));
}

// Each bill-wise report window opens with the focus in its first box, the party's code, and
// refuses Ok while no party (group) is chosen: its box, the focus back on that box, no run.
TEST_F(BackOfficeWindows, ABillWiseReportWindowOpensOnItsPartyAndNeedsOne)
{
    // A bill exists, so an empty work table at the end comes from the refusal and not from a lack
    // of data.
    item(93, "W", 1, QDate(2010, 7, 1), QDate(2010, 7, 1), billwise::kDebit, 1000);
    struct Case {
        const char* name;
        // Each window is a type of its own, so each case holds a function that opens it and
        // returns it as the common base, through which the loop works.
        std::function<billwise::BillWiseReportFrame*()> open;
        const char* refusal;
    } cases[] = {
        {"rptBWOST", [this] { return open<billwise::rptBWOST>(); }, "Please select the account."},
        {"rptBWAgin", [this] { return open<billwise::rptBWAgin>(); }, "Please select the account."},
        {"RptBWDetl", [this] { return open<billwise::RptBWDetl>(); }, "Please select the account."},
        {"rptBWOSTGrp", [this] { return open<billwise::rptBWOSTGrp>(); }, "Please select the account group."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes left from the window before are dropped, so the check that opening shows none
        // speaks for this window.
        boxes.Clear();
        billwise::BillWiseReportFrame* w = c.open();
        // Today lies after the year: the as-on date proposed is the year's last day, no box.
        EXPECT_EQ(w->DTPToDt->date(), QDate(2011, 3, 31));
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(QApplication::focusWidget(), w->txtActCode);

        w->optScreen->setChecked(true);
        // The focus is first moved away to Ok; finding it on the code box afterwards then shows
        // that the refusal put it there.
        w->cmdOk->setFocus();
        boxes.Expect(QString::fromLatin1(c.refusal));
        EXPECT_FALSE(w->cmdOk_Click());
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
        EXPECT_EQ(QApplication::focusWidget(), w->txtActCode);
        EXPECT_EQ(w->LastPreview(), nullptr);
        EXPECT_EQ(w->lngTmpBWId, 0);
        EXPECT_EQ(count(dataWork(), QStringLiteral("select count(*) from TmpBW")), 0);
        // Deleted at once instead of closed, so the next window does not open beside it.
        delete w;
    }
}

// Runs the group, ageing and detail reports on the same items, with the as-on date deciding which
// adjustments count.
TEST_F(BackOfficeWindows, TheGroupAgeingAndDetailWindows)
{
    const QDate asOn(2010, 8, 31);
    // The items are 45, 10 and 100 days overdue on the as-on date, the last one belonging to the
    // other debtor. W4 is there to be settled by the adjustments below.
    item(93, "W", 1, QDate(2010, 6, 1), asOn.addDays(-45), billwise::kDebit, 1000);
    item(93, "W", 2, QDate(2010, 7, 1), asOn.addDays(-10), billwise::kDebit, 400);
    item(93, "W", 3, QDate(2010, 4, 1), asOn.addDays(-100), billwise::kDebit, 250, kOtherDebtor);
    const std::int64_t paid = item(93, "W", 4, QDate(2010, 5, 1), QDate(2010, 5, 1), billwise::kDebit, 300);
    // Two adjustments of W4: 300 on 10 August settles it in full before the as-on date, and 100 on
    // 10 September falls after it and must be left out.
    year().Execute(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                                  "ActId, ActEffect, DocAmt, AdjAmt) values (1, ?, 1, 1, 1, 15, 'R', 7, '2010-08-10', 31, "
                                  "'2', 300, 300), (2, ?, 1, 1, 1, 15, 'R', 8, '2010-09-10', 31, '2', 100, 100)"),
                   {paid, paid});

    auto* grp = open<billwise::rptBWOSTGrp>();
    grp->txtActCode->setText(QStringLiteral("SDR"));
    ASSERT_TRUE(grp->txtActCode_Validate());
    grp->DTPToDt->setDate(asOn);
    const QString groupText = runToFile(grp, QStringLiteral("rptBillWisGrp.txt"));
    // The total is 1000 + 400 + 250 = 1650.00; W4 adds nothing, as its 300 is settled.
    for (const char* expected : {"Bills of Sundry Debtors as on 31-Aug-2010", "D'SOUZA TRADERS", "BETA STORES", "1650.00"})
        EXPECT_TRUE(groupText.contains(QString::fromLatin1(expected))) << expected << "\n" << groupText.toStdString();

    auto* age = open<billwise::rptBWAgin>();
    EXPECT_EQ(age->txtAge1->text(), QStringLiteral("30"));
    chooseParty(age, "DS01");
    age->DTPToDt->setDate(asOn);
    const QString ageText = runToFile(age, QStringLiteral("rptBillWisAge.txt"));
    for (const char* expected : {"below 30", "30 to 60", "60 to 90", "above 90"})
        EXPECT_TRUE(ageText.contains(QString::fromLatin1(expected))) << expected << "\n" << ageText.toStdString();
    age->optScreen->setChecked(true);
    ASSERT_TRUE(age->cmdOk_Click());
    const report::Report& aged = age->LastPreview()->report();
    // W1 and W2 remain for this party. At 45 days overdue W1 lies between 30 and 60, which is the
    // second period looked for below.
    ASSERT_EQ(aged.RowCount(), 2);   // W4 settled up to the as-on date
    const QString lines = aged.TextLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Period 2"))) << lines.toStdString();
    // The limits must rise: 20 is less than the first limit of 30. The second goes back to 60
    // before the third is tried, so that the later check is reached, and 60 against 60 shows that
    // equal limits are refused too.
    age->txtAge2->setText(QStringLiteral("20"));
    boxes.Expect(QStringLiteral("Second ageing days sould be more than first."));
    EXPECT_FALSE(age->cmdOk_Click());
    age->txtAge2->setText(QStringLiteral("60"));
    age->txtAge3->setText(QStringLiteral("60"));
    boxes.Expect(QStringLiteral("Third ageing days sould be more than second."));
    EXPECT_FALSE(age->FormValid());

    auto* detail = open<billwise::RptBWDetl>();
    EXPECT_EQ(detail->DTPToDt->date(), QDate(2011, 3, 31));   // today lies after the year
    EXPECT_EQ(detail->cmbActName->findText(QStringLiteral("COMMISSION RECEIVED")), -1);   // no income accounts
    chooseParty(detail, "DS01");
    detail->DTPToDt->setDate(asOn);
    // One day after the end date is refused; a start on the end date itself is accepted further
    // down.
    detail->DTPFrDt->setDate(asOn.addDays(1));
    boxes.Expect(QStringLiteral("ToDate can not be smaller than From Date"));
    EXPECT_FALSE(detail->cmdOk_Click());
    detail->DTPFrDt->setDate(asOn);
    const QString detailText = runToFile(detail, QStringLiteral("RptAgAAdj.txt"));
    // The settled bill W4 is still shown here together with R7, the receipt that paid it, unlike
    // in the ageing report.
    for (const char* expected : {"SALE W1", "SALE W4", "R7", "300.00"})
        EXPECT_TRUE(detailText.contains(QString::fromLatin1(expected))) << expected << "\n" << detailText.toStdString();
    EXPECT_FALSE(detailText.contains(QStringLiteral("R8")));      // adjusted after the as-on date
    EXPECT_FALSE(detailText.contains(QStringLiteral("SALE W3")));   // another party's
}

// Lists the debtors, previews letters for the ticked ones and follows the rows in RemLet until the
// window closes.
TEST_F(BackOfficeWindows, ReminderLettersListDebtorsInDebitAndReplaceTheirRows)
{
    // Account 31 opens with a debit of 500 and account 35 with a credit of 300, held as a negative
    // amount; just the first owes anything.
    year().Execute(QStringLiteral("insert into OpBal (OpBalId, NewId, OldId, LocId, CostId, ActId, OpAmt, DocDate) values "
                                  "(1, 1, 1, 1, 1, 31, 500, '2010-04-01'), (2, 1, 1, 1, 1, 35, -300, '2010-04-01')"));
    auto* w = open<billwise::RptRmndLtr>();
    EXPECT_EQ(w->DTPDate->date(), QDate(2011, 3, 31));
    EXPECT_FALSE(w->CmdPreVw->isEnabled());
    w->CmdShow->click();
    // Once the list is shown, Show goes off and the preview comes on, until a change of date turns
    // both round.
    EXPECT_FALSE(w->CmdShow->isEnabled());
    ASSERT_EQ(w->LVWAct->topLevelItemCount(), 1);   // the debtor in credit is not listed
    EXPECT_EQ(w->LVWAct->topLevelItem(0)->text(0), QStringLiteral("D'SOUZA TRADERS"));
    EXPECT_EQ(w->LVWAct->topLevelItem(0)->text(1), QStringLiteral("500.00"));
    EXPECT_TRUE(w->CmdPreVw->isEnabled());
    testsupport::ExpectPictureShows(w, QStringLiteral("RptRmndLtr"), {w->LVWAct, w->CboPpr, w->CmdPreVw});

    w->LVWAct->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // The preview works on the ticked parties, so its single row carries the one debtor and his
    // balance.
    ASSERT_TRUE(w->CmdPreVw_Click());
    EXPECT_EQ(rowsOf(dataWork(), QStringLiteral("select RemLetId, ActId, DrBal from RemLet")), (QStringList{"1|31|500"}));
    ASSERT_NE(w->LastPreview(), nullptr);
    const QString text = w->LastPreview()->report().TextLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("500.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("31-03-2011"))) << text.toStdString();

    w->CboPpr->setCurrentIndex(2);
    ASSERT_TRUE(w->CmdPreVw_Click());
    // A second preview with another paper leaves one row with the same id, which shows that the
    // former row was replaced.
    EXPECT_EQ(rowsOf(dataWork(), QStringLiteral("select RemLetId, ActId from RemLet")), (QStringList{"1|31"}));
    w->DTPDate->setDate(QDate(2010, 12, 1));
    EXPECT_TRUE(w->CmdShow->isEnabled());
    EXPECT_FALSE(w->CmdPreVw->isEnabled());   // the list shown is of the former date
    EXPECT_FALSE(w->CmdPrint->isEnabled());
    w->CmdShow->click();
    // Showing the list for the new date brings the preview and the print button back.
    EXPECT_TRUE(w->CmdPreVw->isEnabled());
    EXPECT_TRUE(w->CmdPrint->isEnabled());
    w->close();
    // The rows are expected to go with the window, so its deferred deletion is carried out before
    // they are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(count(dataWork(), QStringLiteral("select count(*) from RemLet")), 0);
}

// A reminder letter shows the whole request to pay, on the screen and in the PDF; the group
// line of the adjusted bills gives the bill's date and amounts as the report's columns do.
TEST_F(BackOfficeWindows, LettersAreWholeAndAdjustedBillsReadAsTheRestOfTheReport)
{
    year().Execute(QStringLiteral("insert into OpBal (OpBalId, NewId, OldId, LocId, CostId, ActId, OpAmt, DocDate) values "
                                  "(1, 1, 1, 1, 1, 31, 500, '2010-04-01')"));
    auto* letters = open<billwise::RptRmndLtr>();
    letters->CmdShow->click();
    ASSERT_EQ(letters->LVWAct->topLevelItemCount(), 1);
    letters->LVWAct->topLevelItem(0)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(letters->CmdPreVw_Click());
    ASSERT_NE(letters->LastPreview(), nullptr);
    const report::Report& letter = letters->LastPreview()->report();
    const QString request = QStringLiteral("Kindly arrange the payment at the earliest.");
    // The request may be wrapped over several lines of the letter, so the lines are joined and
    // each run of white space is reduced to one space before the search.
    QString screen = letter.TextLines().join(QLatin1Char(' '));
    screen.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    EXPECT_TRUE(screen.contains(request)) << screen.toStdString();
    const QString pdf = path(QStringLiteral("RptRemLet.pdf"));
    letter.WritePdf(pdf);
    QFile::remove(testsupport::BuildFolder() + QStringLiteral("/RptRemLet.pdf"));
    QFile::copy(pdf, testsupport::BuildFolder() + QStringLiteral("/RptRemLet.pdf"));
    QString text = testsupport::PdfText(pdf);
    // The character U+2026 is the ellipsis that stands where a text was cut to fit, so its absence
    // shows that the letter was printed whole.
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "the letter is cut short\n" << text.toStdString();
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const char* part : {"We wish to bring to your notice that an amount of Rs. 500.00",
                             "Kindly arrange the payment at the earliest."})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    letters->close();

    const QDate asOn(2010, 8, 31);
    // A bill of 1200 with 500 adjusted on 10 June, before the as-on date, gives the report one
    // group line and one adjusted line to print.
    const std::int64_t bill = item(93, "W", 1, QDate(2010, 5, 1), QDate(2010, 5, 31), billwise::kDebit, 1200);
    year().Execute(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                                  "ActId, ActEffect, DocAmt, AdjAmt) values (1, ?, 1, 1, 1, 15, 'R', 7, '2010-06-10', 31, "
                                  "'2', 500, 500)"),
                   {bill});
    auto* w = open<billwise::rptBWOST>();
    chooseParty(w, "DS01");
    w->DTPToDt->setDate(asOn);
    w->optAdj->setChecked(true);
    const QString adjusted = runToFile(w, QStringLiteral("rptBillWRAdj.txt"));
    for (const char* expected : {"SALE W1 dated 01-05-2010 for 1200.00, balance", "10-06-2010", "500.00"})
        EXPECT_TRUE(adjusted.contains(QString::fromLatin1(expected))) << expected << "\n" << adjusted.toStdString();
    // The date as the database holds it must not appear; the report writes day, month and year.
    EXPECT_FALSE(adjusted.contains(QStringLiteral("2010-05-01"))) << adjusted.toStdString();
}

// Renumbers two vouchers whose numbers run against their dates, so that the result shows which of
// the two orders is followed.
TEST_F(BackOfficeWindows, RenumberingFromTheWindow)
{
    // Voucher 1 has number 4 and the date 3 April; voucher 2 has number 9 and the date 1 April.
    for (const auto& [id, no, day] : {std::tuple{1, 4, 3}, std::tuple{2, 9, 1}}) {
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate) values "
                                      "(?, 'A', ?, 1, 1, 93, ?)"),
                       {id, no, QDate(2010, 4, day)});
    }
    auto* w = open<billwise::FrmReNumVchr>();
    EXPECT_EQ(w->CboDocSP->count(), 6);
    EXPECT_EQ(w->CboDocFile1->count(), 7);
    EXPECT_FALSE(w->CmdReNum_Click());   // no list shown: nothing
    w->CmdShowSp->click();
    // Both vouchers carry the prefix A, so the list has one entry, and it is already the current
    // one.
    ASSERT_EQ(w->LstPref->count(), 1);
    EXPECT_EQ(w->LstPref->currentItem()->text(), QStringLiteral("A"));
    w->TxtDocNo->setText(QStringLiteral("0"));
    boxes.Expect(QStringLiteral("Enter Number To Start From."));
    // A start of 0 is refused, and the same window then goes through with 1.
    EXPECT_FALSE(w->CmdReNum_Click());
    w->TxtNewPref->setText(QStringLiteral("b"));
    w->TxtDocNo->setText(QStringLiteral("1"));
    boxes.Expect(QStringLiteral("Vouchers Renumbered."));
    ASSERT_TRUE(w->CmdReNum_Click());
    // The numbers follow the dates: voucher 2 of 1 April becomes 1 and voucher 1 of 3 April
    // becomes 2, although its old number was the lower. The new prefix is kept in small letters,
    // as typed.
    EXPECT_EQ(rowsOf(year(), QStringLiteral("select SPId, DocPref, DocNo from SP order by SPId")),
              (QStringList{"1|b|2", "2|b|1"}));
    testsupport::ExpectPictureShows(w, QStringLiteral("FrmReNumVchr"), {w->LstPref, w->TxtNewPref, w->CmdReNum});
}

} // namespace backoffice_windows_test
