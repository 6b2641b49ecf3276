// The product rate window driven through its controls: a new set for a date, its save in one
// transaction, the financial-year and unit refusals, the grids' look-ups, search, edit and
// delete; and the rate look-up of the entry lines over what the window saved.
#include "prodrate_fixture.h"

#include "lib/KeyConventions.h"
#include "lib/PrdRate.h"
#include "masters/ProductRateStore.h"
#include "masters/frmSearchRate.h"
#include "support/KeyConventionsOn.h"

#include <QComboBox>
#include <QTreeWidget>

namespace prodrate_window {

// Drives the rate window by key presses and clicks, then checks both what it shows and the rows it
// wrote. Those rows are read through a second connection, so a set counts as saved only once it is
// committed. Expected questions and messages are queued in boxes before the action that raises
// them. Several tests begin with enterFirstSet, whose stored result is firstSet; others save sets
// through the store directly, before the window is opened, because it picks its set on loading.
class ProdRateWindowTest : public ProdRateTest {
protected:
    // 01/04/2010: purchase 6, sales 8, party CH01 sales 7.50, saved.
    void enterFirstSet(masters::frmPrdRate& w)
    {
        boxes.Expect(QStringLiteral("Do you want to add rate entries for this date?"), ui::vbYes);
        enterDate(w.dtpDate, QDate(2010, 4, 1));
        // Focus in the purchase box shows that the Yes was taken and entry has begun. A failed
        // ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_EQ(QApplication::focusWidget(), w.txtPurRate);
        QTest::keyClicks(w.txtPurRate, QStringLiteral("6"));
        QTest::keyClick(w.txtPurRate, Qt::Key_Tab);
        QTest::keyClicks(w.txtSalRate, QStringLiteral("8"));
        QTest::keyClick(w.txtSalRate, Qt::Key_Tab);
        // The party comes before its rate, because a rate cell refuses to open while the row has
        // no party. Column 3, the purchase rate, is left untouched and is therefore stored as 0.
        typeCell(w.Fg, 1, 1, QStringLiteral("CH01"));
        typeCell(w.Fg, 1, 4, QStringLiteral("7.50"));
        w.cmdSave->click();
    }

    // The PrtyWRate rows as "type|account|unit|date|purchase|sales".
    QStringList rateRows()
    {
        // Ordering by id makes the comparison cover the order of insertion too: the general row
        // first, then the party row. Rates come back as plain numbers, so 7.50 reads as 7.5.
        return committedRows(QStringLiteral("Select RateType, ActId, UnitId, RateDate, PurRate, SalRate from PrtyWRate "
                                            "order by PrtyWRateId"));
    }

    // Type 1 is the general rate, with account 0; type 2 is a party's rate, here account 31. Both
    // are in unit 1, Strip.
    const QStringList firstSet{QStringLiteral("1|0|1|2010-04-01|6|8"), QStringLiteral("2|31|1|2010-04-01|0|7.5")};
};

TEST_F(ProdRateWindowTest, AProductWithoutRatesOpensOnTodayWithEmptyBoxesAndOneRowPerGrid)
{
    auto w = openFor<masters::frmPrdRate>(kCetirizine);
    testsupport::SavePicture(w.get(), QStringLiteral("frmPrdRate"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Product Rate"));
    EXPECT_EQ(w->lblPrdName->text(), QStringLiteral("CETIRIZINE-TAB-10MG"));
    EXPECT_EQ(w->dtpDate->date(), QDate::currentDate());
    ASSERT_EQ(w->CboUnit->count(), 3);
    EXPECT_EQ(w->CboUnit->itemText(0), QStringLiteral("Strip"));
    EXPECT_EQ(w->CboUnit->itemText(1), QStringLiteral("Box"));
    EXPECT_EQ(w->CboUnit->itemData(2).toInt(), 0) << "a missing third unit is an empty entry";
    EXPECT_EQ(w->txtPurRate->text(), QString());
    for (ui::FlexGrid* g : {w->Fg, w->FgGdn}) {
        // Row 0 holds the headings, so two rows mean a single entry row, numbered 1.
        EXPECT_EQ(g->Rows(), 2);
        EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("1"));
        EXPECT_FALSE(g->isEnabled());
    }
    EXPECT_EQ(w->Fg->TextMatrix(0, 2), QStringLiteral("Party Name"));
    EXPECT_EQ(w->FgGdn->TextMatrix(0, 1), QStringLiteral("Godown Code"));
    // The zero-width column keeps the account id of the row's party; the look-up test reads 31
    // from it.
    EXPECT_EQ(w->Fg->ColWidth(5), 0);
    EXPECT_FALSE(w->cmdEdit->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
}

TEST_F(ProdRateWindowTest, ANewSetIsSavedWholeAndTheWindowShowsItAgain)
{
    auto w = openFor<masters::frmPrdRate>(kCetirizine);
    enterFirstSet(*w);
    // The one box is the question about adding entries; a successful save shows no message of its
    // own.
    EXPECT_TRUE(boxes.boxes().size() == 1) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rateRows(), firstSet);

    // Back in browse state on the latest set.
    EXPECT_EQ(w->dtpDate->date(), QDate(2010, 4, 1));
    EXPECT_EQ(w->txtPurRate->text(), QStringLiteral("6.00"));
    EXPECT_EQ(w->txtSalRate->text(), QStringLiteral("8.00"));
    EXPECT_EQ(w->Fg->TextMatrix(1, 1), QStringLiteral("CH01"));
    EXPECT_EQ(w->Fg->TextMatrix(1, 2), QStringLiteral("CITY HOSPITAL"));
    // The purchase rate never typed for the party returns as 0.00, not as a blank cell.
    EXPECT_EQ(w->Fg->TextMatrix(1, 3), QStringLiteral("0.00"));
    EXPECT_EQ(w->Fg->TextMatrix(1, 4), QStringLiteral("7.50"));
    // Row 2 is the blank entry row that follows the one party.
    EXPECT_EQ(w->Fg->TextMatrix(2, 0), QStringLiteral("2"));
    EXPECT_TRUE(w->cmdEdit->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    testsupport::SavePicture(w.get(), QStringLiteral("frmPrdRate-set"));

    // Search lists the date.
    masters::frmSearchRate search(w->dtpDate);
    search.PopListView(kCetirizine, kStrip);
    ASSERT_EQ(search.lvwDoc->topLevelItemCount(), 1);
    EXPECT_EQ(search.lvwDoc->topLevelItem(0)->text(0), QStringLiteral("01/04/2010"));
    // The second column holds the same day as year, month and day digits, a text that sorts in
    // date order.
    EXPECT_EQ(search.lvwDoc->topLevelItem(0)->text(1), QStringLiteral("20100401"));

    // Edit and Save again replace the set: still two rows.
    w->cmdEdit->click();
    EXPECT_TRUE(w->cmdSave->isEnabled());
    // The date is locked during an edit, so Save replaces the set that was opened and cannot land
    // on another day.
    EXPECT_FALSE(w->dtpDate->isEnabled());
    w->cmdSave->click();
    // Nothing was changed in between, so the replaced rows must equal the old ones; rows left
    // undeleted would appear here as extra entries.
    EXPECT_EQ(rateRows(), firstSet);
}

TEST_F(ProdRateWindowTest, RefusedAndFailedSavesWriteNothingAndKeepTheEntry)
{
    auto w = openFor<masters::frmPrdRate>(kCetirizine);
    enterFirstSet(*w);
    ASSERT_EQ(rateRows(), firstSet);
    boxes.Clear();

    // A date outside the financial year.
    boxes.Expect(QStringLiteral("Do you want to add rate entries for this date?"), ui::vbYes);
    // The year ends on 31 March 2011, so this is the first day beyond it. The question is still
    // asked; the refusal comes only at Save.
    enterDate(w->dtpDate, QDate(2011, 4, 1));
    QTest::keyClicks(w->txtPurRate, QStringLiteral("9"));
    boxes.Expect(QStringLiteral("Out of financial year"));
    w->cmdSave->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(rateRows(), firstSet);
    EXPECT_TRUE(w->cmdSave->isEnabled()) << "the entry stays";

    // A save whose insert fails rolls the deletion of the old set back too.
    w->cmdCancel->click();
    // The trigger stops only the party row. The general row has account 0 and passes, so the save
    // fails partway through.
    master(QStringLiteral("create trigger refuse_party before insert on PrtyWRate when new.ActId = 31 "
                          "begin select raise(abort, 'refused'); end"));
    w = openFor<masters::frmPrdRate>(kCetirizine);
    w->cmdEdit->click();
    QTest::keyClicks(w->txtSalRate, QStringLiteral("9"));
    boxes.AnswerDefault();
    w->cmdSave->click();
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Saving "))) << boxes.Last().text.toStdString();
    EXPECT_EQ(rateRows(), firstSet);
    EXPECT_TRUE(w->cmdSave->isEnabled());
    // rateRows reads through its own connection and would show the old set even if the deletion
    // were merely uncommitted. This check shows that the transaction on the shared connection has
    // really ended.
    EXPECT_FALSE(state().cnMaster.InTransaction());
}

TEST_F(ProdRateWindowTest, TheEmptyUnitEntryCannotTakeASet)
{
    // The unit is cleared before the window opens, so that entry 1 of the list, normally Box, is
    // loaded as the empty one.
    master(QStringLiteral("update PrdMst set PrdUnit1Id2 = 0 where PrdId = ?"), {kCetirizine});
    auto w = openFor<masters::frmPrdRate>(kCetirizine);
    w->CboUnit->setCurrentIndex(1);
    boxes.Expect(QStringLiteral("Do you want to add rate entries for this date?"), ui::vbYes);
    enterDate(w->dtpDate, QDate(2010, 5, 1));
    QTest::keyClicks(w->txtSalRate, QStringLiteral("5"));
    boxes.Expect(QStringLiteral("Please select Unit."));
    w->cmdSave->click();
    EXPECT_EQ(masterCount(QStringLiteral("PrtyWRate")), 0);
}

TEST_F(ProdRateWindowTest, GridLookUpsRefuseUnknownCodesAndNamesAndRatesWithoutAParty)
{
    auto w = openFor<masters::frmPrdRate>(kCetirizine);
    boxes.Expect(QStringLiteral("Do you want to add rate entries for this date?"), ui::vbYes);
    enterDate(w->dtpDate, QDate(2010, 4, 1));

    boxes.Expect(QStringLiteral("Please select the party first."));
    w->Fg->setFocus();
    w->Fg->SetRowCol(1, 3);
    // The key is sent directly because typeCell asserts that an editor opens, and here none may.
    QTest::keyClicks(w->Fg, QStringLiteral("5"));
    EXPECT_FALSE(w->Fg->EditorOpen());

    boxes.Expect(QStringLiteral("There is no party with this code!"));
    typeCell(w->Fg, 1, 1, QStringLiteral("XX"));
    EXPECT_TRUE(w->Fg->EditorOpen()) << "the editor keeps the focus";
    // A refused entry leaves its editor open, so it is cancelled before another cell is typed
    // into.
    w->Fg->CancelEdit();

    boxes.Expect(QStringLiteral("The following party not found in master.\nNOBODY"));
    typeCell(w->Fg, 1, 2, QStringLiteral("NOBODY"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message"));
    w->Fg->CancelEdit();

    // A name finds the party and fills its code; a new entry row follows.
    typeCell(w->Fg, 1, 2, QStringLiteral("city hospital"));
    // The name was typed in small letters, so the match ignores case. It fills both the code and
    // the hidden account id.
    EXPECT_EQ(w->Fg->TextMatrix(1, 1), QStringLiteral("CH01"));
    EXPECT_EQ(w->Fg->TextMatrix(1, 5), QStringLiteral("31"));
    EXPECT_EQ(w->Fg->Rows(), 3);
    // The godown grid by code; the same party twice is allowed.
    typeCell(w->FgGdn, 1, 1, QStringLiteral("bs"));
    EXPECT_EQ(w->FgGdn->TextMatrix(1, 2), QStringLiteral("Back Store"));
    typeCell(w->FgGdn, 1, 3, QStringLiteral("4.5"));
    typeCell(w->Fg, 2, 1, QStringLiteral("CH01"));
    // Headings, two rows for the same party and the blank entry row make four.
    EXPECT_EQ(w->Fg->Rows(), 4);

    // Emptying the first row's code removes it; the rows below move up under the numbers.
    typeCell(w->Fg, 1, 1, QStringLiteral(" "));
    w->Fg->SetRowCol(1, 1);
    // typeCell needs a first character to open the editor, so an empty entry is made by opening it
    // directly and clearing its text.
    w->Fg->OpenEditor(0);
    w->Fg->TextEditor()->clear();
    QTest::keyClick(w->Fg->TextEditor(), Qt::Key_Return);
    EXPECT_EQ(w->Fg->Rows(), 3);
    // This is the former row 2, moved up; the blank entry row is renumbered from 3 to 2.
    EXPECT_EQ(w->Fg->TextMatrix(1, 1), QStringLiteral("CH01"));
    EXPECT_EQ(w->Fg->TextMatrix(2, 0), QStringLiteral("2"));

    w->cmdSave->click();
    // One party row remains after the removal, and the blank entry row below it is not saved.
    EXPECT_EQ(masterCount(QStringLiteral("PrtyWRate"), QStringLiteral("RateType = '2'")), 1);
    EXPECT_EQ(masterScalar(QStringLiteral("select PurRate from PrdGdnRate where GdnId = 2")).toDouble(), 4.5);
}

TEST_F(ProdRateWindowTest, NoToTheQuestionReturnsToTheDateShownAndDeleteRemovesTheSet)
{
    auto w = openFor<masters::frmPrdRate>(kCetirizine);
    enterFirstSet(*w);
    boxes.Clear();
    boxes.Expect(QStringLiteral("Do you want to add rate entries for this date?"), ui::vbNo);
    enterDate(w->dtpDate, QDate(2010, 6, 1));
    // No discards the typed June date and brings back the set that was on show, rates included.
    EXPECT_EQ(w->dtpDate->date(), QDate(2010, 4, 1));
    EXPECT_EQ(w->txtSalRate->text(), QStringLiteral("8.00"));
    EXPECT_TRUE(w->dtpDate->isEnabled());

    boxes.Expect(QStringLiteral("Are you sure to Delete the Rate Entries?"), ui::vbYes);
    w->cmdDelete->click();
    EXPECT_EQ(masterCount(QStringLiteral("PrtyWRate")), 0);
    EXPECT_FALSE(w->cmdEdit->isEnabled());
    // Queued before the search is filled, since an empty list raises this message.
    boxes.Expect(QStringLiteral("There is no Rate Entries for this Product with selected unit."));
    masters::frmSearchRate search(w->dtpDate);
    search.PopListView(kCetirizine, kStrip);
    EXPECT_FALSE(search.cmdDoc0->isEnabled());
}

TEST_F(ProdRateWindowTest, TheWindowOpensOnTheLatestSetAndSearchShowsAnEarlierOne)
{
    lib::AppState& s = state();
    masters::RateSet early{QDate(2010, 4, 1), kStrip, true, 6, 8, {}, {}};
    masters::RateSet late{QDate(2010, 9, 1), kStrip, true, 7, 9, {}, {}};
    ASSERT_TRUE(masters::SaveRateSet(s.cnMaster, 1, 7, 1, kCetirizine, early, s.dtYrFrDt, s.dtYrToDt));
    ASSERT_TRUE(masters::SaveRateSet(s.cnMaster, 1, 7, 1, kCetirizine, late, s.dtYrFrDt, s.dtYrToDt));
    // Opened only after both saves, so that loading has two dates to choose from.
    auto w = openFor<masters::frmPrdRate>(kCetirizine);
    EXPECT_EQ(w->dtpDate->date(), QDate(2010, 9, 1));
    EXPECT_EQ(w->txtSalRate->text(), QStringLiteral("9.00"));
    // The search is modal and holds up the click on CmdSearch until it closes, so the handler that
    // answers it is set up first.
    testsupport::WhenModalShows([](QDialog* d) {
        auto* search = qobject_cast<masters::frmSearchRate*>(d);
        ASSERT_NE(search, nullptr);
        ASSERT_EQ(search->lvwDoc->topLevelItemCount(), 2);
        // The list runs from the oldest date, so item 0 is 1 April and not the September set
        // already shown.
        search->lvwDoc->setCurrentItem(search->lvwDoc->topLevelItem(0));
        search->cmdDoc0->click();
    });
    w->CmdSearch->click();
    EXPECT_EQ(w->dtpDate->date(), QDate(2010, 4, 1));
    EXPECT_EQ(w->txtSalRate->text(), QStringLiteral("8.00"));
}

TEST_F(ProdRateWindowTest, TheProductMasterOpensTheRateAndTaxWindowsForTheChosenProduct)
{
    auto tree = open<masters::FrmProductMaster>();
    click(*tree, node(*tree, QStringLiteral("CETIRIZINE-TAB-10MG")));
    for (QPushButton* b : {tree->CmdRate, tree->CmdTax}) {
        QString shown;
        int product = 0;
        // The handler writes to locals by reference. That works because the click returns only
        // after reject closes the dialog, and the values are read after that.
        testsupport::WhenModalShows([&](QDialog* d) {
            ASSERT_NE(d, nullptr);
            shown = d->objectName();
            product = d->property("intId").toInt();
            d->reject();
        });
        b->click();
        EXPECT_EQ(product, kCetirizine);
        EXPECT_EQ(shown, b == tree->CmdRate ? QStringLiteral("frmPrdRate") : QStringLiteral("frmPrdTax"));
    }
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProdRateWindowTest, LeavingTheDateAsksButLeavingItForCancelDoesNot)
{
    lib::AppState& s = state();
    masters::RateSet boxSet{QDate(2010, 5, 1), kBox, true, 50, 70, {}, {}};
    ASSERT_TRUE(masters::SaveRateSet(s.cnMaster, 1, 7, 1, kCetirizine, boxSet, s.dtYrFrDt, s.dtYrToDt));
    auto w = openFor<masters::frmPrdRate>(kCetirizine);
    // Strip is first in the list, so seeing Box proves that the unit comes from the saved set and
    // not from the list's default.
    EXPECT_EQ(w->CboUnit->currentText(), QStringLiteral("Box")) << "the latest set's unit";
    EXPECT_EQ(w->txtSalRate->text(), QStringLiteral("70.00"));

    w->dtpDate->setFocus();
    w->dtpDate->setDate(QDate(2010, 6, 1));
    // Queued after setDate, because changing the date asks nothing by itself; the question comes
    // when focus leaves the picker.
    boxes.Expect(QStringLiteral("Do you want to add rate entries for this date?"), ui::vbNo);
    w->CboUnit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->dtpDate->date(), QDate(2010, 5, 1));
    // No also undoes the move: focus returns to the date instead of staying on the unit list.
    EXPECT_EQ(QApplication::focusWidget(), w->dtpDate);

    w->dtpDate->setDate(QDate(2010, 6, 1));
    w->cmdCancel->setFocus(Qt::TabFocusReason);
    // The single box is the question answered earlier; the count has not grown although the date
    // was changed again.
    EXPECT_EQ(boxes.boxes().size(), 1) << "no question on the way to Cancel";
}

// The date typed as its digits, as a clerk types it, is the date of the set saved.
TEST_F(ProdRateWindowTest, ADateTypedAsDigitsIsTheDateOfTheSet)
{
    // Held in a named variable so that it lasts through all the key presses; an unnamed object
    // would be destroyed at the end of this statement.
    const testsupport::KeyConventionsOn remove;
    auto w = openFor<masters::frmPrdRate>(kCetirizine);
    w->dtpDate->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    boxes.Expect(QStringLiteral("Do you want to add rate entries for this date?"), ui::vbYes);
    // Day, month and year are typed without separators: 01, 04, 2010.
    QTest::keyClicks(w->dtpDate, QStringLiteral("01042010"));
    EXPECT_EQ(w->dtpDate->date(), QDate(2010, 4, 1));
    QTest::keyClick(w->dtpDate, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->txtPurRate);
    QTest::keyClicks(w->txtPurRate, QStringLiteral("6"));
    QTest::keyClick(w->txtPurRate, Qt::Key_Tab);
    QTest::keyClicks(w->txtSalRate, QStringLiteral("8"));
    w->cmdSave->click();
    // No party was entered, so the set is the general row alone.
    EXPECT_EQ(rateRows(), QStringList{QStringLiteral("1|0|1|2010-04-01|6|8")});
}

// The rate of an entry line from the set the window saved.
TEST_F(ProdRateWindowTest, GetPrdRateOffersThePartyThenTheGeneralRateInTheLineUnit)
{
    auto w = openFor<masters::frmPrdRate>(kCetirizine);
    enterFirstSet(*w);
    db::Connection& cn = state().cnMaster;
    // Four days after the set's date: a set also serves later days, while 31 March, the day before
    // it, finds no rate and gives 0.
    const QDate day(2010, 4, 5);
    struct Case {
        const char* what;
        QDate date;
        int unit;
        // 0 stands for a line without a party, which gets the general rate.
        std::int32_t party;
        std::int32_t kind;
        // The expected rate is per line unit. The set is in Strip and a Box is 10 Strips, so sales
        // 8 becomes 80 and purchase 6 becomes 60. The party's own purchase rate is 0, which counts
        // as not given, so the general 6 is used and again gives 60.
        double rate;
    } cases[] = {
        {"Strip for CITY HOSPITAL", day, kStrip, kCityHospital, lib::kSalRate, 7.5},
        {"Strip without party", day, kStrip, 0, lib::kSalRate, 8},
        {"Box without party", day, kBox, 0, lib::kSalRate, 80},
        {"purchase in Box", day, kBox, 0, lib::kPurRate, 60},
        {"purchase in Box for the party: its 0 falls back", day, kBox, kCityHospital, lib::kPurRate, 60},
        {"before the set", QDate(2010, 3, 31), kStrip, 0, lib::kSalRate, 0},
        {"kind 0", day, kStrip, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(lib::GetPrdRate(cn, c.date, kCetirizine, c.unit, c.party, 0, c.kind, 1), c.rate) << c.what;
}

} // namespace prodrate_window
