// The company preferences window driven through its controls: what it shows of the stored
// string and printer row, what its Save writes, its checks and messages, the rounding and
// printer boxes, the heading lines and the folder list.

#include "lib/KeyConventions.h"
#include "platform/sys/ProgramFolder.h"
#include "settings/RegisterForms.h"
#include "settings/frmLclCostSet.h"
#include "settings/frmPrdSet.h"
#include "settings_fixture.h"
#include "shell/frame/FormRegistry.h"
#include "support/Windows.h"
#include "support/OtherComputerSave.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using settings::frmPrdSet;
using settings::OptChar;

namespace {

// Fixture for the tests of this window. Rows that loading must see (the option string, the printer
// row, the heading rows) are written before open(); after it a test works the public controls of
// the window, presses Save through save(), and reads the database back. The option string is
// addressed by position counted from 1, so position 4 is index 3 of the QString.
class PrdSetTest : public SettingsWindowTest<frmPrdSet> {
protected:
    // Saves through the button, which ends with one box; returns the boxes shown.
    QStringList save()
    {
        // Cleared first so that the returned texts are those of this save alone, without boxes
        // from the opening or from an earlier save in the same test.
        boxes.Clear();
        // The answer is set before the click because click() runs the save to its end before
        // returning, so a box shown on the way must already have its answer.
        boxes.AnswerDefault();
        form->cmdSave->click();
        return boxes.Texts();
    }

    // Finds a control by object name, which lets a table of names drive a test. W may be a base
    // class: QAbstractButton finds check boxes and radio buttons alike.
    template <class W>
    W* control(const char* name)
    {
        // A name that is not found is recorded as a failure with that name, and null is returned.
        W* w = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Chooses the printer by its text.
    void choosePrinter(const QString& name) { form->CboPrinter->setCurrentIndex(form->CboPrinter->findText(name)); }

    // Receives the message boxes of the window, so that a test can read their text, title and
    // icon. GoogleTest builds a new fixture for each test, so no box carries over from one test to
    // the next.
    ScriptedBoxes boxes;
};

// Controls with their state, as a readable line per control.
QStringList checkStates(frmPrdSet& f)
{
    // A check box is listed ticked or not, with "+" or "-", while a radio button is listed only
    // when chosen. A check box added to the window therefore changes the expected list of every
    // test that compares this result.
    QStringList out;
    for (QCheckBox* box : f.findChildren<QCheckBox*>())
        out << box->objectName() + (box->isChecked() ? "+" : "-");
    for (QRadioButton* b : f.findChildren<QRadioButton*>())
        if (b->isChecked())
            out << b->objectName();
    // Sorting makes the result independent of the order in which the controls were created. The
    // comparison is by character code, so "OptMstRate" comes before "chkUpRatePrty-"; expected
    // lists must be written in that order.
    out.sort();
    return out;
}

} // namespace

// Captions are compared with their mnemonics: a single "&" marks the Alt key of a control, and
// "&&" shows one ampersand.
TEST_F(PrdSetTest, CaptionsTabsAndLists)
{
    frmPrdSet& f = open();
    EXPECT_EQ(f.windowTitle(), "Company Preferences Setting");
    EXPECT_EQ(f.objectName(), "frmPrdSet");
    ASSERT_EQ(f.SSTab1->count(), 4);
    EXPECT_EQ(f.SSTab1->tabText(0), "&General");
    EXPECT_EQ(f.SSTab1->tabText(1), " &Printer / Other");
    EXPECT_EQ(f.SSTab1->tabText(2), "&Fixed Heading");
    EXPECT_EQ(f.SSTab1->tabText(3), "P&harma");
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);
    EXPECT_EQ(f.cmdSave->text(), "&Save");
    EXPECT_EQ(f.cmdCancel->text(), "&Cancel");
    EXPECT_EQ(f.cmdCompSet->text(), "C&omputer Wise Setting");
    EXPECT_EQ(f.ChkPurRate->text(), "&Automatic update Purchase Rate && Product Source from Purchase Voucher.");
    EXPECT_EQ(f.optPrnWS->text(), "Print in graphics mode && preview on screen");

    // Joins the text of each item with its data. The data is the character kept in the option
    // string: "50 Paise=5" with "Half Rounding=2" is stored as "52" at positions 4 and 5.
    auto items = [](QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i) + "=" + box->itemData(i).toString();
        return out;
    };
    EXPECT_EQ(items(f.CboRound),
              (QStringList{"5 Paise=1", "10 Paise=2", "20 Paise=3", "25 Paise=4", "50 Paise=5", "1 Rupee=6"}));
    EXPECT_EQ(items(f.CboRndStyle), (QStringList{"Full Rounding=1", "Half Rounding=2"}));
    QStringList printers;
    for (int i = 0; i < f.CboPrinter->count(); ++i)
        printers << f.CboPrinter->itemText(i);
    // Other tests choose from these names: "Billing" is the default printer, and "Office Laser"
    // has the space that Save refuses.
    EXPECT_EQ(printers, (QStringList{"Counter-Printer", "Office Laser", "Billing", "LPT1"}));
    EXPECT_GT(f.CboDoc->count(), 10);
    EXPECT_EQ(f.CboDoc->itemText(0), "Purchase - excise trading");
    // No document type is chosen at first, which is why the heading lines start disabled.
    EXPECT_EQ(f.CboDoc->currentIndex(), -1);
    for (QLineEdit* line : f.TxtLine)
        EXPECT_EQ(line->maxLength(), 100);
    for (const char* name : {"TxtLine1", "TxtLine5", "Drive1", "Dir1", "ChkPrn", "OptMstRate", "optPrdCodeNo"})
        EXPECT_NE(f.findChild<QWidget*>(name), nullptr) << name;
}

// The stored string is "0000000003" here, ten characters long, so every later position is missing
// and shows its default. Save writes the string out to 34 characters.
TEST_F(PrdSetTest, NewCompanyOpensWithItsDefaultsAndSavesThem)
{
    frmPrdSet& f = open();
    // The sales rate shows the pick-up the sales invoice makes of a string without position 18.
    // So does the printer: the system's default one ("Billing"), which its text printing takes.
    EXPECT_EQ(checkStates(f), (QStringList{"ChDupPrd+", "ChEnbNoCtrl-", "ChPrdCode+", "ChRound-", "ChkPrn+",
                                           "ChkPurRate-", "OptMstRate", "chkUpRatePrty-", "optFromPur"}));
    EXPECT_FALSE(f.CboRound->isEnabled());
    EXPECT_FALSE(f.CboRndStyle->isEnabled());
    EXPECT_EQ(f.CboPrinter->currentText(), "Billing");
    EXPECT_EQ(f.TxtFldr->text(), "");
    EXPECT_TRUE(boxes.boxes().isEmpty());

    choosePrinter("LPT1");
    EXPECT_EQ(save(), QStringList{"Settings Saved"});
    EXPECT_EQ(boxes.Last().title, "Product Master Settings");
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    // Position 10 keeps its stored 3, and position 11 becomes 2 for OptMstRate. Position 35 is not
    // added, since none of the four print mode buttons was chosen.
    EXPECT_EQ(storedRes1(), "0000000003200000000000000000000000");
    // A save that succeeds closes the window; the refused and failed saves in the tests below
    // leave it open.
    EXPECT_FALSE(f.isVisible());
}

// Each case stores a string just long enough to reach the position it is about, so it also shows
// how missing positions are read. ChPrdCode and ChDupPrd work the other way round from the other
// boxes: "0" at positions 1 and 7 shows them ticked and "1" shows them unticked.
TEST_F(PrdSetTest, ShowsEachStoredPosition)
{
    struct Case {
        const char* res1;
        QStringList states;
    };
    // Without a printer row the default printer is shown, so "Default Printer" is ticked.
    const QStringList base{"ChDupPrd+", "ChEnbNoCtrl-", "ChPrdCode+", "ChRound-", "ChkPrn+", "ChkPurRate-", "chkUpRatePrty-"};
    // Builds an expected list from the base. "ChPrdCode-" replaces "ChPrdCode+", because the two
    // are equal without their last character; "optFromPur" has no sign and no entry in the base,
    // so it is appended.
    auto with = [&](QStringList changes) {
        QStringList out = base;
        for (const QString& c : changes) {
            const QString name = c.endsWith('+') || c.endsWith('-') ? c.chopped(1) : c;
            for (QString& s : out)
                if (s.chopped(1) == name)
                    s = c;
            if (!out.contains(c))
                out << c;
        }
        // Appended names stand at the end until this sort puts them in the order checkStates
        // returns.
        out.sort();
        return out;
    };
    // Position 11 shows OptMstRate for "2", for "0" and when it is missing; only the "1" case
    // shows OptPurRate. The print mode buttons at position 35 have no default: with a shorter
    // string none of them is chosen.
    const std::vector<Case> cases = {
        {"1", with({"ChPrdCode-", "OptMstRate", "optFromPur"})},
        {"01", with({"ChEnbNoCtrl+", "OptMstRate", "optFromPur"})},
        {"001", with({"ChkPurRate+", "OptMstRate", "optFromPur"})},
        {"0000001", with({"ChDupPrd-", "OptMstRate", "optFromPur"})},
        {"00000000001", with({"OptPurRate", "optFromPur"})},
        {"000000000021", with({"OptMstRate", "optPrdCode7", "optFromPur"})},
        {"000000000023", with({"OptMstRate", "optPrdCode8", "optFromPur"})},
        {"000000000022", with({"OptMstRate", "optPrdCodeNo", "optFromPur"})},
        {"000000000000000009", with({"OptMstRate", "optRateSys7"})},
        {"00000000000000000A", with({"OptMstRate", "optRateSys8"})},
        {"000000000000000000", with({"OptMstRate", "optFromPur"})},
        // Any other character at 18 is the rate from the purchase too: what the sales invoice does.
        {"00000000000000000B", with({"OptMstRate", "optFromPur"})},
        {"000000000000000000000001", with({"OptMstRate", "optFromPur", "chkUpRatePrty+"})},
        {"00000000000000000000000000000000000", with({"OptMstRate", "optFromPur", "optPrnTxt"})},
        {"00000000000000000000000000000000001", with({"OptMstRate", "optFromPur", "optPrnWP"})},
        {"00000000000000000000000000000000002", with({"OptMstRate", "optFromPur", "optPrnWS"})},
        {"00000000000000000000000000000000003", with({"OptMstRate", "optFromPur", "optPrnUsual"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.res1);
        setRes1(QString::fromLatin1(c.res1));
        // Opened anew for each case, because the stored string is read while the window opens.
        open();
        EXPECT_EQ(checkStates(*form), c.states);
    }
}

TEST_F(PrdSetTest, ShowsTheStoredRounding)
{
    // Position 4 is 6, which is in the list. Position 5 is 5, which no item of the style list has
    // as its data, so that list stays without a choice and disabled.
    setRes1("00065");   // 1 Rupee with a style that is neither full nor half
    frmPrdSet& f = open();
    EXPECT_TRUE(f.ChRound->isChecked());
    EXPECT_TRUE(f.CboRound->isEnabled());
    EXPECT_EQ(f.CboRound->currentText(), "1 Rupee");
    EXPECT_FALSE(f.CboRndStyle->isEnabled());
    EXPECT_EQ(f.CboRndStyle->currentIndex(), -1);

    // Save stops until rounding is ticked again, which chooses "Full Rounding".
    choosePrinter("Billing");
    // A printer is chosen, so the rounding is all that is left for Save to refuse.
    EXPECT_EQ(save(), QStringList{"Please select the method of rounding."});
    EXPECT_EQ(boxes.Last().title, "Message");
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);
    EXPECT_EQ(storedRes1(), "00065");
    // The first click unticks the box and clears both lists; the second ticks it again and puts
    // both on their first item.
    f.ChRound->click();
    f.ChRound->click();
    EXPECT_EQ(f.CboRound->currentText(), "5 Paise");
    EXPECT_EQ(f.CboRndStyle->currentText(), "Full Rounding");
    // List indexes count from 0: index 4 is "50 Paise=5" and index 1 of the styles is "Half
    // Rounding=2", which gives the "52" checked below.
    f.CboRound->setCurrentIndex(4);
    f.CboRndStyle->setCurrentIndex(1);
    EXPECT_EQ(save(), QStringList{"Settings Saved"});
    // mid() counts from 0, so this takes positions 4 and 5.
    EXPECT_EQ(storedRes1().mid(3, 2), "52");

    // The same character means different things by position: 2 is "10 Paise" at position 4 and
    // "Half Rounding" at position 5.
    setRes1("00022");
    open();
    EXPECT_EQ(form->CboRound->currentText(), "10 Paise");
    EXPECT_EQ(form->CboRndStyle->currentText(), "Half Rounding");
    EXPECT_TRUE(form->CboRndStyle->isEnabled());
}

// Starts from "31", which is 20 Paise with full rounding, so both lists have a choice to lose.
// With the box unticked, empty lists do not stop the save, and both positions are stored as "0".
TEST_F(PrdSetTest, UntickingRoundingClearsAndDisablesBothLists)
{
    setRes1("00031");
    frmPrdSet& f = open();
    f.ChRound->click();
    EXPECT_FALSE(f.CboRound->isEnabled());
    EXPECT_FALSE(f.CboRndStyle->isEnabled());
    EXPECT_EQ(f.CboRound->currentIndex(), -1);
    EXPECT_EQ(f.CboRndStyle->currentIndex(), -1);
    choosePrinter("LPT1");
    EXPECT_EQ(save(), QStringList{"Settings Saved"});
    EXPECT_EQ(storedRes1().mid(3, 2), "00");
}

// Clicks one control per round on a freshly opened window and checks the one character it should
// change. ChPrdCode and ChDupPrd start ticked, so the click unticks them and that is what stores
// "1". optFromPur is chosen already, and clicking a chosen radio button leaves it chosen.
TEST_F(PrdSetTest, EachControlWritesItsPosition)
{
    struct Case {
        const char* control;
        int position;
        const char* character;
    };
    const Case cases[] = {
        {"ChPrdCode", 1, "1"},      {"ChEnbNoCtrl", 2, "1"}, {"ChkPurRate", 3, "1"},   {"ChDupPrd", 7, "1"},
        {"OptPurRate", 11, "1"},    {"optPrdCode7", 12, "1"}, {"optPrdCode8", 12, "3"}, {"optPrdCodeNo", 12, "2"},
        {"optRateSys7", 18, "9"},   {"optRateSys8", 18, "A"}, {"optFromPur", 18, "0"},  {"chkUpRatePrty", 24, "1"},
        {"optPrnTxt", 35, "0"},     {"optPrnWP", 35, "1"},    {"optPrnWS", 35, "2"},    {"optPrnUsual", 35, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Ten characters with a 1 at position 10, a mark that each save must leave alone.
        setRes1("0000000001");
        open();
        choosePrinter("LPT1");
        control<QAbstractButton>(c.control)->click();
        ASSERT_EQ(save(), QStringList{"Settings Saved"});
        const QString res1 = storedRes1();
        EXPECT_EQ(OptChar(res1, c.position), QString::fromLatin1(c.character));
        EXPECT_EQ(OptChar(res1, 10), "1");
        // The string grows to 35 characters only when a print mode button was chosen; otherwise it
        // ends at 34.
        EXPECT_EQ(res1.size(), c.position == 35 ? 35 : 34);
    }
}

// ChkPrn and the printer list follow each other: the box is ticked while the list stands on the
// default printer, and ticking it moves the list there.
TEST_F(PrdSetTest, ThePrinterRow)
{
    setPrintSet("Billing", "C:\\Prints");
    frmPrdSet& f = open();
    EXPECT_EQ(f.CboPrinter->currentText(), "Billing");
    EXPECT_TRUE(f.ChkPrn->isChecked());   // Billing is the default printer
    EXPECT_EQ(f.TxtFldr->text(), "C:\\Prints");
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // Choosing another printer unticks the box; ticking it chooses the default printer again.
    choosePrinter("Counter-Printer");
    EXPECT_FALSE(f.ChkPrn->isChecked());
    f.ChkPrn->click();
    EXPECT_EQ(f.CboPrinter->currentText(), "Billing");
    EXPECT_TRUE(f.ChkPrn->isChecked());
}

// Tabbed into and opened by F4, the printer list is open; Save clicked while it is open saves the
// printer chosen before.
TEST_F(PrdSetTest, SaveClickedWhileThePrinterListIsOpenSavesTheChosenPrinter)
{
    // Installed on the application, so it acts on all windows until it is removed below.
    lib::InstallKeyConventions(*qApp);
    frmPrdSet& f = open();
    f.SSTab1->setCurrentIndex(1);
    choosePrinter("Counter-Printer");
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.CboPrinter->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.CboPrinter, Qt::Key_F4);
    QCoreApplication::processEvents();
    // Kept in a variable because the click that follows closes the list. It is checked only after
    // the key conventions are removed.
    const bool dropped = f.focusWidget() == f.CboPrinter && f.CboPrinter->view()->isVisible();

    boxes.Clear();
    boxes.AnswerDefault();
    // Sent to the window's handle at the place of the button, so that Qt delivers it as a real
    // mouse click while the list is open. cmdSave->click() would call the button directly and pass
    // the open list by.
    QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, f.cmdSave->mapTo(&f, f.cmdSave->rect().center()));
    QCoreApplication::processEvents();
    lib::RemoveKeyConventions(*qApp);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(boxes.Texts(), QStringList{"Settings Saved"});
    EXPECT_EQ(scalar("X1.sdb", "select PrintName from PrintSet where NewId = 1").toString(), "Counter-Printer");
}

TEST_F(PrdSetTest, AStoredPrinterNotInstalledIsReported)
{
    // Names compare exactly: "billing" is not "Billing".
    for (const char* name : {"billing", "Gone"}) {
        SCOPED_TRACE(name);
        // Removes the row of the round before, so that the window finds only the name under test.
        execute("X1.sdb", "delete from PrintSet");
        setPrintSet(QString::fromLatin1(name), "");
        boxes.Clear();
        // Set before open(), because the box is shown while the window loads.
        boxes.AnswerDefault();
        frmPrdSet& f = open();
        ASSERT_EQ(boxes.Texts(), QStringList{QString("Printer %1 not found in the collection.").arg(name)});
        EXPECT_EQ(boxes.Last().title, "Message");
        EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
        EXPECT_EQ(f.CboPrinter->currentIndex(), -1);
        EXPECT_FALSE(f.ChkPrn->isChecked());
        // A printer that is not found leaves the list without a choice, so Save refuses until the
        // user picks one.
        EXPECT_EQ(save(), QStringList{"Select Printer Nmae"});
    }
}

// Walks through three refusals of Save: no printer, a printer name with a space, and a folder that
// can not be created. The first two start from another tab, so that the move to the printer tab
// can be seen.
TEST_F(PrdSetTest, SaveChecksShowTheirTabAndStop)
{
    frmPrdSet& f = open();
    f.CboPrinter->setCurrentIndex(-1);
    f.SSTab1->setCurrentIndex(3);
    EXPECT_EQ(save(), QStringList{"Select Printer Nmae"});
    EXPECT_EQ(boxes.Last().title, "Message");
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);

    choosePrinter("Office Laser");
    f.SSTab1->setCurrentIndex(0);
    EXPECT_EQ(save(), QStringList{"Printer Name contains spaces. \nSelect another printer OR Change name of printer using "
                                  "printer properties."});
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);

    choosePrinter("Counter-Printer");
    // The parents of this folder are missing too. A folder with only its last level missing is
    // created, as the next test shows.
    f.TxtFldr->setText(folder() + "/no/such/folder");
    EXPECT_EQ(save(), QStringList{"The folder \"" + folder() + "/no/such/folder\" can not be created."});
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);

    // Nothing was written by the refused saves.
    EXPECT_EQ(storedRes1(), "0000000003");
    // PrintSet starts empty, so a single row would mean that a refused save had written something.
    EXPECT_EQ(scalar("X1.sdb", "select count(*) from PrintSet").toInt(), 0);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(PrdSetTest, ATypedFolderIsCreatedAndBecomesThePrintFolder)
{
    frmPrdSet& f = open();
    choosePrinter("Counter-Printer");
    const QString typed = folder() + "/Prints";
    f.TxtFldr->setText(typed);
    EXPECT_EQ(save(), QStringList{"Settings Saved"});
    EXPECT_TRUE(QDir(typed).exists());
    // The running program gets the new folder at once, besides the row in the database.
    EXPECT_EQ(App::state().strTxtPath, typed);
    // Joins both columns so that one value checks the whole row.
    EXPECT_EQ(scalar("X1.sdb", "select PrintName || '|' || LocFldr from PrintSet where NewId = 1").toString(),
              "Counter-Printer|" + typed);
}

// Changes both the printer and an option first, so that a write on Cancel would show in PrintSet
// or in the option string.
TEST_F(PrdSetTest, CancelWritesNothing)
{
    frmPrdSet& f = open();
    choosePrinter("LPT1");
    f.ChEnbNoCtrl->click();
    f.cmdCancel->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(storedRes1(), "0000000003");
    EXPECT_EQ(scalar("X1.sdb", "select count(*) from PrintSet").toInt(), 0);
}

TEST_F(PrdSetTest, HeadingLinesOfTheChosenDocumentType)
{
    execute("X1.sdb", "insert into RptHead (RptHeadId, NewId, DocId, Line1, Line2) values (1, 1, 7, 'Seven one', 'Seven two')");
    frmPrdSet& f = open();
    for (QLineEdit* line : f.TxtLine)
        EXPECT_FALSE(line->isEnabled());
    // Chooses by document number, kept as the item data, and not by place in the list.
    auto choose = [&](int docId) { f.CboDoc->setCurrentIndex(f.CboDoc->findData(docId)); };
    auto shown = [&] {
        QStringList out;
        for (QLineEdit* line : f.TxtLine)
            out << line->text();
        return out;
    };

    choose(7);
    EXPECT_EQ(shown(), (QStringList{"Seven one", "Seven two", "", "", ""}));
    EXPECT_TRUE(f.TxtLine[0]->isEnabled());
    f.TxtLine[2]->setText("Seven three");

    // Another type replaces all five lines; the edit of type 7 is kept for the save.
    choose(5);
    EXPECT_EQ(shown(), (QStringList{"", "", "", "", ""}));
    f.TxtLine[0]->setText("Cash memo");
    choose(7);
    EXPECT_EQ(shown(), (QStringList{"Seven one", "Seven two", "Seven three", "", ""}));
    choose(8);   // looked at, not edited: no row is added for it

    choosePrinter("LPT1");
    EXPECT_EQ(save(), QStringList{"Settings Saved"});
    EXPECT_EQ(scalar("X1.sdb", "select Line3 from RptHead where NewId = 1 and DocId = 7").toString(), "Seven three");
    EXPECT_EQ(scalar("X1.sdb", "select Line1 from RptHead where NewId = 1 and DocId = 5").toString(), "Cash memo");
    // The rows of types 7 and 5; type 8 would make it three.
    EXPECT_EQ(scalar("X1.sdb", "select count(*) from RptHead").toInt(), 2);
}

TEST_F(PrdSetTest, AFailedSaveKeepsTheWindowAndTheStoredValues)
{
    frmPrdSet& f = open();
    // Dropped after open(), so the window loads normally and only the save fails.
    execute("X1.sdb", "drop table PrintSet");
    choosePrinter("LPT1");
    f.ChkPurRate->click();
    const QStringList texts = save();
    ASSERT_EQ(texts.size(), 1);
    // Only the start and the end are compared; the text between them is left open.
    EXPECT_TRUE(texts[0].startsWith("(Saving): ")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith("\r\nPlease save the settings after some time."));
    EXPECT_EQ(boxes.Last().title, "Informative message");
    EXPECT_FALSE(texts.contains("Settings Saved"));
    // Ticking ChkPurRate would have put 1 at position 3, so the unchanged string shows that no
    // part of the failed save stayed.
    EXPECT_EQ(storedRes1(), "0000000003");
    EXPECT_TRUE(f.isVisible());
}

TEST_F(PrdSetTest, SettingsHeldByAnotherComputerAreReportedAndNothingIsWritten)
{
    frmPrdSet& f = open();
    choosePrinter("LPT1");
    f.ChkPurRate->click();
    // Another computer is in the middle of writing the settings file.
    std::optional<testsupport::OtherComputerSave> hold(std::in_place, path("X1.sdb"));
    App::state().cnSystem.SetBusyTimeout(50);   // the save gives up at once instead of waiting
    EXPECT_EQ(save(), QStringList{"Someone else on network is working on same data. Please save the settings after some time."});
    EXPECT_EQ(boxes.Last().title, "Help message - Save settings after some time");
    hold.reset();
    EXPECT_EQ(storedRes1(), "0000000003");
    EXPECT_TRUE(f.isVisible());

    // Once the other computer is done, the same window saves.
    EXPECT_EQ(save(), QStringList{"Settings Saved"});
    // The tick made before the refused save is still in the window and is now stored.
    EXPECT_EQ(OptChar(storedRes1(), 3), "1");
}

TEST_F(PrdSetTest, ACompanyGoneBeforeTheSaveIsReported)
{
    frmPrdSet& f = open();
    // Deleted while the window is open, so the window has loaded its values but Save no longer
    // finds the company.
    execute("QNSYSDB.MDB", "delete from NewMst");
    choosePrinter("LPT1");
    EXPECT_EQ(save(), QStringList{"The company is not found, so its settings can not be saved."});
    // The printer choice alone was valid, yet it is not written either.
    EXPECT_EQ(scalar("X1.sdb", "select count(*) from PrintSet").toInt(), 0);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(PrdSetTest, ALoadThatFailsLeavesSaveOff)
{
    // Dropped before open(), unlike in the failed save test, so here it is the loading that fails.
    execute("X1.sdb", "drop table PrintSet");
    boxes.AnswerDefault();
    frmPrdSet& f = open();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith("(Loading): "));
    EXPECT_EQ(boxes.Last().title, "Informative message");
    // With Save off, a window that could not read the stored values can not write its own over
    // them.
    EXPECT_FALSE(f.cmdSave->isEnabled());
}

TEST_F(PrdSetTest, FolderListWritesTheChosenFolder)
{
    QDir(folder()).mkpath("Texts/Daily");
    setPrintSet("LPT1", folder() + "/Texts");
    frmPrdSet& f = open();
    // DirPath() gives the cleaned path with forward slashes, while TxtFldr shows the separators of
    // the platform. Each comparison converts to its own form.
    EXPECT_EQ(f.DirPath(), QDir::cleanPath(folder() + "/Texts"));
    QStringList names;
    for (int i = 0; i < f.Dir1->count(); ++i)
        names << f.Dir1->item(i)->text();
    EXPECT_EQ(names, (QStringList{"..", "Daily"}));

    // Takes a row of the list: row 1 is "Daily". The list then shows that folder, whose row 0 is
    // again "..".
    f.Dir1_Open(1);
    EXPECT_EQ(f.TxtFldr->text(), QDir::toNativeSeparators(QDir::cleanPath(folder() + "/Texts/Daily")));
    f.Dir1_Open(0);   // ".." goes back up
    EXPECT_EQ(f.TxtFldr->text(), QDir::toNativeSeparators(QDir::cleanPath(folder() + "/Texts")));
}

TEST_F(PrdSetTest, TabControlHandsTheFocusToTheTabsFirstControl)
{
    frmPrdSet& f = open();
    f.activateWindow();
    // QApplication::focusWidget() belongs to the active window, so the test can not go on before
    // this window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const std::pair<int, QWidget*> targets[] = {{0, f.ChPrdCode}, {1, f.ChkPrn}, {2, f.CboDoc}, {3, f.OptMstRate}};
    for (const auto& [tab, target] : targets) {
        SCOPED_TRACE(tab);
        f.SSTab1->setCurrentIndex(tab);
        // Puts the focus outside the tabs first, so that each round enters the tab bar anew.
        f.cmdSave->setFocus();
        f.SSTab1->tabBar()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), target);
    }
}

TEST_F(PrdSetTest, RegisteredUnderTheMenuName)
{
    // A registry of its own for opening the window by name. The button test further down uses the
    // global registry, since that is where the window opened by cmdCompSet is looked up.
    shell::FormRegistry forms;
    settings::RegisterForms(forms);
    ASSERT_TRUE(forms.IsRegistered("frmPrdSet"));
    setRes1("01");
    QWidget* w = forms.Open(shell::OpenRequest("frmPrdSet"));
    auto* f = qobject_cast<frmPrdSet*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->ChEnbNoCtrl->isChecked());   // loaded on opening
    f->close();

    // The per-computer settings button opens its window by name.
    forms.Unregister("frmPrdSet");
    settings::RegisterForms(shell::FormRegistry::global());
    open();
    form->cmdCompSet->click();
    auto* local = qobject_cast<settings::frmLclCostSet*>(shell::FormRegistry::global().Instance("frmLclCostSet"));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->Caption(), "Local Settings");
    EXPECT_TRUE(local->isVisible());
}

// Each tab shows every control it has, laid out inside the window, and the stored printer row.
TEST_F(PrdSetTest, EachTabShowsAllItsControls)
{
    // Chosen so that many controls show a value: position 3 ticks ChkPurRate, "61" at positions 4
    // and 5 fills both rounding lists with 1 Rupee and full rounding, position 11 chooses
    // OptPurRate and position 18 chooses optRateSys7.
    setRes1("00161000031A00000900000001000000000");
    setPrintSet("Billing", folder());
    frmPrdSet& f = open();
    EXPECT_EQ(f.CboPrinter->currentText(), "Billing");
    EXPECT_EQ(f.TxtFldr->text(), QDir::toNativeSeparators(folder()));
    ASSERT_EQ(f.SSTab1->count(), 4);
    for (int tab = 0; tab < f.SSTab1->count(); ++tab) {
        SCOPED_TRACE(tab);
        f.SSTab1->setCurrentIndex(tab);
        const QList<QWidget*> controls = testsupport::Controls(f.SSTab1->widget(tab));
        // Keeps a tab whose controls were not found from passing with an empty list.
        EXPECT_GE(controls.size(), 3);
        // The tab bar and the two buttons are added because they must show with each tab.
        testsupport::ExpectPictureShows(&f, QStringLiteral("frmPrdSet-%1").arg(tab),
                                        controls + QList<QWidget*>{f.SSTab1->tabBar(), f.cmdSave, f.cmdCancel});
    }
}

// The trial's path: a new company's preferences, Alt+P to the printer tab, its printer list
// opened, then a click on "C&omputer Wise Setting". The list shows the printer
// text printing takes (the default one), so closing it keeps that choice and Save stores it;
// the per-computer window proposes this computer's name.
TEST_F(PrdSetTest, TheComputerWiseSettingKeepsThePrinterChoice)
{
    // The name source is shared by the whole program, so the previous one is kept and put back at
    // the end.
    const sys::ComputerNameSource previousName = sys::SetComputerNameSource([] { return QStringLiteral("COUNTER-2"); });
    lib::InstallKeyConventions(*qApp);
    shell::FormRegistry& forms = shell::FormRegistry::global();
    settings::RegisterForms(forms);
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1200, 800);
    // The registry opens its windows inside this area, so the preferences window lies within main
    // and its controls can be mapped to main's coordinates.
    forms.SetMdiArea(area);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // Keys go where the program gets them: to an open list first, else to the focused control.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : QApplication::focusWidget(), k, modifiers);
        QCoreApplication::processEvents();
    };

    auto* f = qobject_cast<frmPrdSet*>(forms.Open(shell::OpenRequest(QStringLiteral("frmPrdSet"))));
    ASSERT_NE(f, nullptr);
    key(Qt::Key_P, Qt::AltModifier);   // " &Printer / Other"
    ASSERT_EQ(f->SSTab1->currentIndex(), 1);
    EXPECT_EQ(f->CboPrinter->currentText(), QStringLiteral("Billing"));
    f->CboPrinter->setFocus(Qt::TabFocusReason);
    key(Qt::Key_F4);   // the list opens, its choice highlighted
    ASSERT_TRUE(f->CboPrinter->view()->isVisible());

    // A click on "C&omputer Wise Setting" while the list is open closes it and opens the window.
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, f->cmdCompSet->mapTo(&main, f->cmdCompSet->rect().center()));
    QCoreApplication::processEvents();
    auto* local = qobject_cast<settings::frmLclCostSet*>(forms.Instance(QStringLiteral("frmLclCostSet")));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->TxtComp->text(), QStringLiteral("COUNTER-2"));
    EXPECT_EQ(f->CboPrinter->currentText(), QStringLiteral("Billing"));
    // Closing may delete the window. QPointer turns null in that case, so the check below accepts
    // a deleted window as well as a hidden one.
    QPointer<QWidget> closed(local);
    local->cmdClose->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(!closed || !closed->isVisible());
    EXPECT_EQ(f->CboPrinter->currentText(), QStringLiteral("Billing"));

    boxes.Expect(QStringLiteral("Settings Saved"));
    // Clicked here and not through save(), which works on the window that open() made; this one
    // came from the registry.
    f->cmdSave->click();
    lib::RemoveKeyConventions(*qApp);
    sys::SetComputerNameSource(previousName);
    EXPECT_EQ(scalar("X1.sdb", "select PrintName from PrintSet where NewId = 1").toString(), "Billing");
}
