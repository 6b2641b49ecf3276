// The small masters' list windows and entry dialogs driven through their controls.
#include "smallmst_fixture.h"

#include "masters/FrmAreaMst.h"
#include "masters/FrmCostMst.h"
#include "masters/FrmGdnEntry.h"
#include "masters/FrmGdnMst.h"
#include "masters/frmTermEntry.h"
#include "masters/frmTermMaster.h"
#include "support/Windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using masters::SmallMstKind;

namespace {

// Drives the list windows and entry dialogs through their own buttons, boxes and keys, then checks
// the message boxes raised, the rows listed and the rows left in M1.sdb. A test opens a list
// window with open() and presses one of its Command1 buttons: 0 adds, 1 edits, 2 deletes. The
// entry dialog is modal, so the steps to take inside it are handed to WhenModalShows before the
// click that opens it. Answers to message boxes are likewise set up in boxes before the action
// that raises them.
class SmallMstWindowTest : public SmallMstTest {
protected:
    // Form_Load runs here, before the window shows, so a box raised while the list fills appears
    // inside this call. A test that expects one must prepare its answer before calling open(). The
    // returned pointer owns the window and destroys it when the test lets go of it.
    template <class W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>();
        w->Form_Load();
        w->show();
        return w;
    }

    // Reads the items from top to bottom as they stand in the list, so comparing the result checks
    // the order of the rows as well as their text.
    static QStringList column(QTreeWidget* list, int c)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }

    // Matches the whole text, case included. With no match the current item stays as it was, and
    // among equal names the last one ends up current, since the loop does not stop at the first.
    static void select(QTreeWidget* list, const QString& name, int nameColumn)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(nameColumn) == name)
                list->setCurrentItem(list->topLevelItem(i));
    }

    // Counts the whole table with no filter, so rows of other companies count too. The name is
    // joined into the SQL as it is, which suits the literal table names passed here.
    int count(const QString& table)
    {
        return int(scalar(QStringLiteral("M1.sdb"), QStringLiteral("select count(*) from ") + table).toInt());
    }
};

TEST_F(SmallMstWindowTest, EmptyListSaysSoOnceAndDisablesEditAndDelete)
{
    // Only these two tables need emptying. The Area and Term cases expect the same kind of message
    // without a delete, so they rely on the fixture leaving their tables empty.
    for (const char* t : {"GdnMst", "CostMst"})
        execute(QStringLiteral("M1.sdb"), QStringLiteral("delete from ") + QString::fromLatin1(t));
    // Each window is made by a stored function and not up front, because its message appears
    // during open() and must meet the boxes prepared for that case. The release() passes ownership
    // from the concrete window type to the shared base type.
    struct Case {
        std::function<std::unique_ptr<masters::SmallMstListForm>()> make;
        const char* text;
    } cases[] = {
        {[this] { return std::unique_ptr<masters::SmallMstListForm>(open<masters::FrmGdnMst>().release()); },
         "There is no record in the Godown master"},
        {[this] { return std::unique_ptr<masters::SmallMstListForm>(open<masters::FrmCostMst>().release()); },
         "There is no record in the Cost master"},
        {[this] { return std::unique_ptr<masters::SmallMstListForm>(open<masters::FrmAreaMst>().release()); },
         "There is no record in the Area master"},
        {[this] { return std::unique_ptr<masters::SmallMstListForm>(open<masters::frmTermMaster>().release()); },
         "There is no record in the Term master"},
    };
    for (const Case& c : cases) {
        // Clearing first leaves just this window's boxes in Texts(). Comparing with a list of one
        // then proves that the message came, and came once.
        boxes.Clear();
        boxes.AnswerDefault();
        auto w = c.make();
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromLatin1(c.text)});
        EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
        EXPECT_FALSE(w->Command1[1]->isEnabled());
        EXPECT_FALSE(w->Command1[2]->isEnabled());
        // Adding must stay possible, or an empty master could not get its first row from this
        // window.
        EXPECT_TRUE(w->Command1[0]->isEnabled());
    }
}

TEST_F(SmallMstWindowTest, GodownListShowsTheCompanysGodownsByNameWithTheirCaptions)
{
    addRow(SmallMstKind::Godown, 2, QStringLiteral("B"), QStringLiteral("Back Store"));
    // The last argument puts this row under company 2, so it must be missing from the list checked
    // below.
    addRow(SmallMstKind::Godown, 3, QStringLiteral("X"), QStringLiteral("Another Company"), 2);
    auto w = open<masters::FrmGdnMst>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Godown Master"));
    auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwGdnMst"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("SrNo "));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Godown Name"));
    EXPECT_TRUE(list->isColumnHidden(3));
    // Column 0 numbers the rows as shown, while the hidden column 3 carries the record's id.
    // Sorted by name, Back Store comes first with id 2 and Main Godown second with id 1, so the
    // two columns read 1, 2 and 2, 1.
    EXPECT_EQ(column(list, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(column(list, 2), (QStringList{"Back Store", "Main Godown"}));
    EXPECT_EQ(column(list, 3), (QStringList{"2", "1"}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(w->findChild<QPushButton*>(QStringLiteral("Command1(%1)").arg(i)), nullptr);
    testsupport::SavePicture(w.get(), QStringLiteral("FrmGdnMst"));
}

TEST_F(SmallMstWindowTest, NewGodownIsSavedThroughTheDialogAndSaysSoOnlyAfterTheCommit)
{
    auto w = open<masters::FrmGdnMst>();
    // No count can be -1, so the check after the click also fails if the box never appears.
    int rowsWhenSaid = -1;
    // The count is taken while the box is being raised. It sees 2, the fixture's godown and the
    // new one, only if the insert was committed before the message; a message sent ahead of the
    // commit would give 1.
    boxes.OnBox([&](const ui::BoxRequest& box) {
        if (box.text == QLatin1String("Godown Entry Saved."))
            rowsWhenSaid = count(QStringLiteral("GdnMst"));   // read through another connection
    });
    boxes.AnswerDefault();
    // The checks inside the callback do not run at all if no dialog opens. This flag turns that
    // silence into a failure.
    bool shown = false;
    testsupport::WhenModalShows([&](QDialog* d) {
        auto* entry = qobject_cast<masters::FrmGdnEntry*>(d);
        ASSERT_NE(entry, nullptr);
        shown = true;
        EXPECT_EQ(entry->windowTitle(), QStringLiteral("Add/Edit Godown Entry"));
        EXPECT_EQ(entry->findChild<QLabel*>(QStringLiteral("lblGdn1Id"))->text(), QString());
        auto* loc = entry->findChild<QComboBox*>(QStringLiteral("CboLoc"));
        ASSERT_NE(loc, nullptr);
        // The combo box offers one entry but starts with none chosen, and the save further down
        // succeeds with it left that way.
        EXPECT_EQ(loc->count(), 1);
        EXPECT_EQ(loc->currentIndex(), -1);
        EXPECT_EQ(QApplication::focusWidget(), entry->findChild<QLineEdit*>(QStringLiteral("txtCode")));
        entry->findChild<QLineEdit*>(QStringLiteral("txtCode"))->setText(QStringLiteral("BS"));
        // The name keeps an apostrophe typed.
        QLineEdit* name = entry->findChild<QLineEdit*>(QStringLiteral("TxtGdn"));
        name->setFocus();
        // Real key presses go through the box's key handling, which setText would bypass, so a
        // filter that swallowed the apostrophe would show up here.
        QTest::keyClicks(name, QStringLiteral("Ram's Store"));
        EXPECT_EQ(name->text(), QStringLiteral("Ram's Store"));
        testsupport::SavePicture(entry, QStringLiteral("FrmGdnEntry"));
        entry->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
        EXPECT_FALSE(entry->isVisible());
    });
    w->Command1[0]->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Godown Entry Saved.")});
    EXPECT_EQ(rowsWhenSaid, 2);
    EXPECT_EQ(column(w->lvwList, 2), (QStringList{"Main Godown", "Ram's Store"}));
    EXPECT_EQ(scalar(QStringLiteral("M1.sdb"), QStringLiteral("select GdnCode from GdnMst where GdnId = 2")).toString(),
              QStringLiteral("BS"));
}

// A cost centre's code and name are saved as typed, apostrophe and all, and the name so typed
// is found again by the check of names already there.
TEST_F(SmallMstWindowTest, ACostCentreKeepsTheApostropheOfItsName)
{
    auto w = open<masters::FrmCostMst>();
    // Adds one cost centre through the dialog, by typing. The callback holds code by reference,
    // which works because the click at the end runs the dialog to its close before this function
    // returns.
    const auto add = [&](const QString& code) {
        testsupport::WhenModalShows([&](QDialog* d) {
            ASSERT_NE(d, nullptr);
            for (const auto& [box, text] : {std::pair{"txtCode", code}, std::pair{"TxtCost", QStringLiteral("O'BRIEN & CO")}}) {
                auto* edit = d->findChild<QLineEdit*>(QString::fromLatin1(box));
                ASSERT_NE(edit, nullptr);
                edit->setFocus();
                edit->clear();
                QTest::keyClicks(edit, text);
            }
            d->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
            // A refused save leaves the dialog open. Rejecting it ends the modal loop, without
            // which the click that opened it would not return.
            if (d->isVisible())
                d->reject();
        });
        w->Command1[0]->click();
    };
    boxes.Expect(QStringLiteral("Cost Entry Saved."));
    add(QStringLiteral("O'B"));
    // Joining both columns with a bar lets a single value check the code and the name together. Id
    // 2 is the new row, next to the one the fixture already holds.
    EXPECT_EQ(scalar(QStringLiteral("M1.sdb"), QStringLiteral("select CostCode || '|' || CostName from CostMst where "
                                                              "CostId = 2"))
                  .toString(),
              QStringLiteral("O'B|O'BRIEN & CO"));
    // The code differs this time, so only the name can clash. Getting this message shows that the
    // lookup copes with the apostrophe, and the count stays at 2: the fixture's row and the first
    // add.
    boxes.Expect(QStringLiteral("Cost Name already exist."));
    add(QStringLiteral("OB2"));
    EXPECT_EQ(count(QStringLiteral("CostMst")), 2);
}

TEST_F(SmallMstWindowTest, EntryDialogRefusalsShowTheirMessageAndFocusTheBox)
{
    // The cases play against this row. " sh" meets SH and " SHOP " meets Shop, so the comparison
    // ignores outer spaces and case. A name of blanks counts as empty. An empty code is no
    // obstacle, since those two cases get as far as the refusal of the name.
    addRow(SmallMstKind::Cost, 2, QStringLiteral("SH"), QStringLiteral("Shop"));
    struct Case {
        const char* code;
        const char* name;
        const char* text;
        const char* focus;
    } cases[] = {
        {" sh", "New", "Code already exist.", "txtCode"},
        {"", "   ", "Enter Cost Name.", "TxtCost"},
        {"", " SHOP ", "Cost Name already exist.", "TxtCost"},
    };
    auto w = open<masters::FrmCostMst>();
    for (const Case& c : cases) {
        boxes.Clear();
        boxes.AnswerDefault();
        testsupport::WhenModalShows([&](QDialog* d) {
            ASSERT_NE(d, nullptr);
            d->findChild<QLineEdit*>(QStringLiteral("txtCode"))->setText(QString::fromLatin1(c.code));
            d->findChild<QLineEdit*>(QStringLiteral("TxtCost"))->setText(QString::fromLatin1(c.name));
            d->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
            // A refusal must keep the dialog open with the focus in the box at fault, so that the
            // user can correct the entry in place.
            EXPECT_TRUE(d->isVisible()) << c.text;
            EXPECT_EQ(QApplication::focusWidget(), d->findChild<QLineEdit*>(QString::fromLatin1(c.focus))) << c.text;
        });
        w->Command1[0]->click();
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromLatin1(c.text)});
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
        EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    }
    EXPECT_EQ(count(QStringLiteral("CostMst")), 2);
}

TEST_F(SmallMstWindowTest, EditShowsTheRowAndSavesItUnderItsOwnName)
{
    // Ids 4 and 5 differ from the row positions 1 and 2, so a window that took the row number for
    // the id would be caught by the check for 5.
    addRow(SmallMstKind::Area, 4, QStringLiteral("N"), QStringLiteral("North"));
    addRow(SmallMstKind::Area, 5, QStringLiteral("S"), QStringLiteral("South"));
    auto w = open<masters::FrmAreaMst>();
    select(w->lvwList, QStringLiteral("South"), 2);
    testsupport::WhenModalShows([&](QDialog* d) {
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblArea1Id"))->text(), QStringLiteral("5"));
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txtCode"))->text(), QStringLiteral("S"));
        QLineEdit* name = d->findChild<QLineEdit*>(QStringLiteral("TxtName"));
        EXPECT_EQ(name->text(), QStringLiteral("South"));
        name->setText(QStringLiteral("South Zone"));
        d->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
    });
    boxes.AnswerDefault();
    w->Command1[1]->click();
    // This label belongs to the list window, while the one read in the callback belongs to the
    // dialog. Both carry the id of the row being edited.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblAreaId"))->text(), QStringLiteral("5"));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Area Entry Saved.")});
    EXPECT_EQ(column(w->lvwList, 2), (QStringList{"North", "South Zone"}));
    // Still two rows: the save changed row 5 and did not insert another.
    EXPECT_EQ(count(QStringLiteral("AreaMst")), 2);
}

TEST_F(SmallMstWindowTest, DeleteIsRefusedWhileAnotherYearsLinesUseTheGodown)
{
    // The line that uses the godown goes into a second year of the same company, in a database
    // apart from M1.sdb. The delete therefore has to look through the company's other years before
    // it may remove a master row.
    const QString year2 = testsupport::AddYear(folder(), 1, 2, QDate(2011, 4, 1), QDate(2012, 3, 31));
    addRow(SmallMstKind::Godown, 2, QString(), QStringLiteral("Cold Room"));
    execute(year2, QStringLiteral("insert into SPDet (SPDetId, SPId, PGdnId) values (1, 1, 2)"));
    auto w = open<masters::FrmGdnMst>();
    select(w->lvwList, QStringLiteral("Cold Room"), 2);
    boxes.AnswerDefault();
    w->Command1[2]->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Can't Delete. Some Tranactions are using this entry.")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    EXPECT_EQ(count(QStringLiteral("GdnMst")), 2);

    // Once the line is gone the delete asks, and No keeps the godown.
    execute(year2, QStringLiteral("delete from SPDet"));
    boxes.Clear();
    boxes.Answer(ui::vbNo);
    w->Command1[2]->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Are you sure to delete the entry?")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Confirmation Message"));
    EXPECT_EQ(boxes.Last().buttons, ui::vbYesNo);
    // Buttons count from 0, so 1 is No, and a bare Enter keeps the godown.
    EXPECT_EQ(boxes.Last().defaultButton, 1);
    EXPECT_EQ(count(QStringLiteral("GdnMst")), 2);

    // The Delete key on the list does the same; Yes deletes and refills.
    boxes.Answer(ui::vbYes);
    select(w->lvwList, QStringLiteral("Cold Room"), 2);
    QTest::keyClick(w->lvwList, Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("GdnMst")), 1);
    EXPECT_EQ(column(w->lvwList, 2), QStringList{QStringLiteral("Main Godown")});
    // The delete must leave no transaction open on the shared master connection, or later work on
    // it would fall inside that transaction.
    EXPECT_FALSE(state().cnMaster.InTransaction());
}

TEST_F(SmallMstWindowTest, TermBoxRefusesATakenNameWhenLeftAndTheSaveRepeatsTheCheck)
{
    addRow(SmallMstKind::Term, 1, QString(), QStringLiteral("Delivery ex-godown"));
    auto w = open<masters::frmTermMaster>();
    EXPECT_EQ(w->lvwList->headerItem()->text(0), QStringLiteral("Sr. No."));
    EXPECT_EQ(w->lvwList->headerItem()->text(1), QStringLiteral("Term Name"));
    testsupport::WhenModalShows([&](QDialog* d) {
        auto* entry = qobject_cast<masters::frmTermEntry*>(d);
        ASSERT_NE(entry, nullptr);
        QLineEdit* term = entry->findChild<QLineEdit*>(QStringLiteral("txtTerm"));
        ASSERT_NE(term, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), term);
        // Differs from the stored term only by a leading space and its case, and must still count
        // as taken.
        term->setText(QStringLiteral(" DELIVERY EX-GODOWN"));
        boxes.AnswerDefault(3);
        QTest::keyClick(term, Qt::Key_Tab);   // leaving the box checks it
        // Delivers whatever the focus change has queued, so that the text and the focus are
        // checked in their final state.
        QApplication::processEvents();
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Term Name already exist")});
        EXPECT_EQ(term->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), term);

        boxes.Clear();
        // The refusal has emptied the box, so this save meets the empty-name message and not the
        // duplicate one.
        entry->Command1[0]->click();
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Enter Term Name.")});

        boxes.Clear();
        term->setText(QStringLiteral("Rates valid till 'March'"));
        testsupport::SavePicture(entry, QStringLiteral("frmTermEntry"));
        entry->Command1[0]->click();
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Term Entry Saved.")});
    });
    w->Command1[0]->click();
    // The name is in column 1 here, where the godown list keeps its code.
    EXPECT_EQ(column(w->lvwList, 1), (QStringList{"Delivery ex-godown", "Rates valid till 'March'"}));
    testsupport::SavePicture(w.get(), QStringLiteral("frmTermMaster"));
}

TEST_F(SmallMstWindowTest, ColumnHeaderClickSortsAndARefillRestoresTheQueryOrder)
{
    // Name order and code order are made to differ. By name the rows are Alpha, Main Godown, Zeta,
    // with the codes Z, empty, A; by code the empty one comes first, then A, then Z.
    addRow(SmallMstKind::Godown, 2, QStringLiteral("A"), QStringLiteral("Zeta"));
    addRow(SmallMstKind::Godown, 3, QStringLiteral("Z"), QStringLiteral("Alpha"));
    auto w = open<masters::FrmGdnMst>();
    EXPECT_EQ(column(w->lvwList, 1), (QStringList{"Z", "", "A"}));
    w->lvwList->sortItems(1, Qt::AscendingOrder);
    EXPECT_EQ(column(w->lvwList, 1), (QStringList{"", "A", "Z"}));
    // The refill has to drop the sort on the code column. If it stayed active, the new items would
    // be arranged by code again and Main Godown would come first.
    w->PopList();
    EXPECT_EQ(column(w->lvwList, 2), (QStringList{"Alpha", "Main Godown", "Zeta"}));
}

} // namespace
