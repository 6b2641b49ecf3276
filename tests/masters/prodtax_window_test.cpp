// The product tax window driven through its controls: a rate or a value per tax for a date,
// the one excluding the other, sets of zeros, search and delete.
#include "prodrate_fixture.h"

#include "masters/frmSearchTax.h"

#include <QTreeWidget>

namespace prodtax_window {

// Works the tax window only through its controls and then compares the committed PrdTax rows with
// the grid, so a save that changed the grid alone would fail. The helpers find a tax by name, read
// the rows back and open a date that has no entries yet.
class ProdTaxWindowTest : public ProdRateTest {
protected:
    // The grid row of a tax, 0 when none.
    static int taxRow(const masters::frmPrdTax& w, const QString& name)
    {
        // Row 0 is the heading, so the search starts at 1, which leaves 0 free to mean not found.
        for (int r = 1; r < w.Fg->Rows(); ++r)
            if (w.Fg->TextMatrix(r, 1) == name)
                return r;
        return 0;
    }

    // "TaxId|rate|value|date" of the product's rows.
    QStringList taxRows()
    {
        // Figures come back as stored, without padding: a rate shown as 12.50 in the grid reads
        // 12.5 here.
        return committedRows(
            QStringLiteral("Select TaxId, PrdTaxRate, PrdTaxVal, PrdTaxDate from PrdTax order by PrdTaxId"));
    }

    // Only for a date without entries, because it counts on the question being asked. A date that
    // already has a set is opened with enterDate alone. A failed ASSERT here ends this helper, not
    // the calling test.
    void startDate(masters::frmPrdTax& w, const QDate& date)
    {
        // The answer is queued first, because the question comes up while the date is being
        // entered.
        boxes.Expect(QStringLiteral("Do you want to add tax entries for this date?"), ui::vbYes);
        enterDate(w.dtpDate, date);
        ASSERT_TRUE(w.Fg->isEnabled());
    }
};

TEST_F(ProdTaxWindowTest, OpensOnTodayWithOneRowOfZerosPerTax)
{
    auto w = openFor<masters::frmPrdTax>(kCetirizine);
    testsupport::SavePicture(w.get(), QStringLiteral("frmPrdTax"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Product Tax"));
    EXPECT_EQ(w->dtpDate->date(), QDate::currentDate());
    ASSERT_EQ(w->Fg->Rows(), 7) << "six taxes of the catalogue";
    EXPECT_EQ(w->Fg->TextMatrix(1, 1), QStringLiteral("VAT"));
    EXPECT_EQ(w->Fg->TextMatrix(1, 2), QStringLiteral("0"));
    EXPECT_EQ(w->Fg->TextMatrix(1, 3), QStringLiteral("0"));
    // Column 4 carries 1 for VAT, the TaxId its row is saved under. Its width of 0 keeps it out of
    // the user's sight.
    EXPECT_EQ(w->Fg->TextMatrix(1, 4), QStringLiteral("1"));
    EXPECT_EQ(w->Fg->ColWidth(4), 0);
    EXPECT_TRUE(w->cmdEdit->isEnabled()) << "Edit and Delete also without rows";
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_FALSE(w->Fg->isEnabled());
}

TEST_F(ProdTaxWindowTest, ARateOrAValueIsSavedPerTaxAndEachClearsTheOther)
{
    auto w = openFor<masters::frmPrdTax>(kCetirizine);
    startDate(*w, QDate(2010, 4, 1));
    const int vat = taxRow(*w, QStringLiteral("VAT"));
    typeCell(w->Fg, vat, 2, QStringLiteral("12.5"));
    EXPECT_EQ(w->Fg->TextMatrix(vat, 2), QStringLiteral("12.50"));
    w->cmdSave->click();
    // Six taxes are in the grid but one row is written: a tax whose rate and value are both zero
    // is left out.
    EXPECT_EQ(taxRows(), QStringList{QStringLiteral("1|12.5|0|2010-04-01")});
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_EQ(w->Fg->TextMatrix(vat, 2), QStringLiteral("12.50"));
    // The untouched value now reads 0.00 because the grid shows a stored row; a tax without a row
    // shows a plain 0.
    EXPECT_EQ(w->Fg->TextMatrix(vat, 3), QStringLiteral("0.00"));

    // A value of 4 clears the rate.
    w->cmdEdit->click();
    typeCell(w->Fg, vat, 3, QStringLiteral("4"));
    EXPECT_EQ(w->Fg->TextMatrix(vat, 2), QStringLiteral("0"));
    EXPECT_EQ(w->Fg->TextMatrix(vat, 3), QStringLiteral("4.00"));
    // A figure of 0 does not clear the other one.
    const int cst = taxRow(*w, QStringLiteral("CST"));
    // The value goes in before the zero, so that the zero has something it could wrongly clear.
    typeCell(w->Fg, cst, 3, QStringLiteral("2"));
    typeCell(w->Fg, cst, 2, QStringLiteral("0"));
    EXPECT_EQ(w->Fg->TextMatrix(cst, 3), QStringLiteral("2.00"));
    w->cmdSave->click();
    EXPECT_EQ(taxRows(), (QStringList{QStringLiteral("1|0|4|2010-04-01"), QStringLiteral("2|0|2|2010-04-01")}));

    // A set of zeros writes no row, and the date leaves the search list.
    w->cmdEdit->click();
    // Both taxes hold only a value by now, so zeroing column 3 leaves each with two zeros.
    typeCell(w->Fg, vat, 3, QStringLiteral("0"));
    typeCell(w->Fg, cst, 3, QStringLiteral("0"));
    w->cmdSave->click();
    EXPECT_TRUE(taxRows().isEmpty());
    boxes.Expect(QStringLiteral("There is no Tax Entries for this Product."));
    masters::frmSearchTax search(w->dtpDate);
    search.PopListView(kCetirizine);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Search for Voucher"));
    EXPECT_FALSE(search.lvwDoc->isEnabled());
}

TEST_F(ProdTaxWindowTest, OutsideTheYearNothingIsWrittenAndAFailedSaveKeepsTheOldSet)
{
    auto w = openFor<masters::frmPrdTax>(kCetirizine);
    startDate(*w, QDate(2010, 4, 1));
    typeCell(w->Fg, 1, 2, QStringLiteral("5"));
    w->cmdSave->click();
    ASSERT_EQ(taxRows(), QStringList{QStringLiteral("1|5|0|2010-04-01")});

    // The window accepts a date outside the open year and lets a rate be typed; the year is
    // checked on Save, which then stays enabled.
    startDate(*w, QDate(2011, 4, 1));
    typeCell(w->Fg, 1, 2, QStringLiteral("7"));
    boxes.Expect(QStringLiteral("Out of financial year"));
    w->cmdSave->click();
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_EQ(taxRows(), QStringList{QStringLiteral("1|5|0|2010-04-01")});

    // Only tax 2 is refused, while the set saved below also holds tax 1. The old row can therefore
    // survive only if the whole save is undone, not just the failing insert.
    master(QStringLiteral("create trigger refuse_tax before insert on PrdTax when new.TaxId = 2 "
                          "begin select raise(abort, 'refused'); end"));
    w->cmdCancel->click();
    w = openFor<masters::frmPrdTax>(kCetirizine);
    // This date already has a set, so no question is asked and its figures are loaded at once.
    enterDate(w->dtpDate, QDate(2010, 4, 1));
    EXPECT_EQ(w->Fg->TextMatrix(1, 2), QStringLiteral("5.00"));
    w->cmdEdit->click();
    typeCell(w->Fg, 2, 3, QStringLiteral("3"));
    boxes.AnswerDefault();
    w->cmdSave->click();
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Saving "))) << boxes.Last().text.toStdString();
    EXPECT_EQ(taxRows(), QStringList{QStringLiteral("1|5|0|2010-04-01")});
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_FALSE(state().cnMaster.InTransaction());
}

TEST_F(ProdTaxWindowTest, SearchShowsTheChosenDateAndDeleteEmptiesIt)
{
    lib::AppState& s = state();
    // Tax 1 with rate 12.5 and value 0, stored without the window; it reads back as 1|12.5|0.
    ASSERT_TRUE(masters::SaveTaxSet(s.cnMaster, 1, 1, kCetirizine, QDate(2010, 4, 1), {{1, "VAT", 12.5, 0, false}},
                                    s.dtYrFrDt, s.dtYrToDt));
    ASSERT_TRUE(masters::SaveTaxSet(s.cnMaster, 1, 1, kCetirizine, QDate(2010, 7, 1), {{1, "VAT", 13.5, 0, false}},
                                    s.dtYrFrDt, s.dtYrToDt));
    auto w = openFor<masters::frmPrdTax>(kCetirizine);
    // The handler is set before the click, because the click does not return until the modal
    // search is closed.
    testsupport::WhenModalShows([](QDialog* d) {
        auto* search = qobject_cast<masters::frmSearchTax*>(d);
        ASSERT_NE(search, nullptr);
        ASSERT_EQ(search->lvwDoc->topLevelItemCount(), 2);
        EXPECT_EQ(search->lvwDoc->topLevelItem(1)->text(0), QStringLiteral("01/07/2010"));
        // Dates are listed oldest first, so item 1 is July. Choosing it must move the tax window's
        // date and load 13.50.
        search->lvwDoc->setCurrentItem(search->lvwDoc->topLevelItem(1));
        search->cmdDoc0->click();
    });
    w->CmdSearch->click();
    EXPECT_EQ(w->dtpDate->date(), QDate(2010, 7, 1));
    EXPECT_EQ(w->Fg->TextMatrix(1, 2), QStringLiteral("13.50"));

    boxes.Expect(QStringLiteral("Are you sure to Delete the Tax Entries?"), ui::vbYes);
    w->cmdDelete->click();
    // Delete takes the rows of the shown date only; the April set stays.
    EXPECT_EQ(taxRows(), QStringList{QStringLiteral("1|12.5|0|2010-04-01")});
    EXPECT_EQ(w->Fg->TextMatrix(1, 2), QStringLiteral("0"));
}

} // namespace prodtax_window
