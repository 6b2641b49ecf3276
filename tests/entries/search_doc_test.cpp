// "Search for Voucher" of the quotation: the list of one document type, its party column,
// the choice Ok returns before and after a sort, and an empty list.

#include "entries/frmSearchDoc.h"
#include "sales_fixture.h"

#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace entries;

// Runs the voucher list against three documents of type 77 and one of type 93, and reads back what
// it shows and which id its buttons leave in lngSrchTrnId. SetUp adds these rows once the base
// fixture is up, and Rows joins number, date and party so that a test compares whole rows as text.
// intInd belongs to the class and not to one window, so TearDown sets it back to 0 for the next
// test.
class SearchDoc : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values "
                                        "(32, 1, 'Anand Stores', 4)"));
        // Three quotations (one to the cash account, without a customer), a bill of another type.
        year().Execute(QStringLiteral("insert into SP (SPId, DocId, NewId, OldId, DocPref, DocNo, DocDate, Act1Id, CNTId) "
                                      "values (5, 77, 1, 1, 'Q', 9, '2010-05-02', 31, 0), (6, 77, 1, 1, 'Q', 10, "
                                      "'2010-04-20', 32, 0), (7, 77, 1, 1, 'Q', 11, '2010-04-25', 1, 0), "
                                      "(8, 93, 1, 1, 'A', 1, '2010-04-01', 31, 0)"));
    }
    void TearDown() override
    {
        frmSearchDoc::intInd() = 0;
        SalesDb::TearDown();
    }
    static QStringList Rows(const frmSearchDoc& list)
    {
        QStringList rows;
        for (int r = 0; r < list.lvwDoc->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = list.lvwDoc->topLevelItem(r);
            rows << item->text(frmSearchDoc::ColDocNo) + QLatin1Char('|') + item->text(frmSearchDoc::ColDate) +
                        QLatin1Char('|') + item->text(frmSearchDoc::ColParty);
        }
        return rows;
    }
};

TEST_F(SearchDoc, ListsTheTypeInIdOrderAndOkReturnsTheFirstUntilAnotherIsChosen)
{
    for (int ind : {0, 1, 2}) {
        SCOPED_TRACE(ind);
        frmSearchDoc::intInd() = ind;
        frmSearchDoc list(77);
        list.Fill();
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Search for Voucher"));
        // Ids 5, 6 and 7 carry dates that are not in order, so this sequence cannot come from a
        // sort by date. Q11 is posted to account 1 and shows no party.
        EXPECT_EQ(Rows(list), (QStringList{"Q9|02/May/2010|D'Souza Traders", "Q10|20/Apr/2010|Anand Stores",
                                           "Q11|25/Apr/2010|"}));
        EXPECT_TRUE(list.lvwDoc->isColumnHidden(frmSearchDoc::ColId));
        EXPECT_TRUE(list.lvwDoc->isColumnHidden(frmSearchDoc::ColDateKey));
        // Sorted by party, Ok still returns the first in id order.
        list.SortBy(frmSearchDoc::ColParty);
        // The empty party sorts before "Anand Stores" and "D'Souza Traders".
        EXPECT_EQ(Rows(list).first(), QStringLiteral("Q11|25/Apr/2010|"));
        list.cmdOk->click();
        EXPECT_EQ(list.lngSrchTrnId, 5);
    }

    frmSearchDoc list(77);
    list.Fill();
    list.SortBy(frmSearchDoc::ColDate);
    // As text "02/May/2010" would come before "20/Apr/2010", so this first row proves a sort by
    // calendar date.
    EXPECT_EQ(Rows(list).first(), QStringLiteral("Q10|20/Apr/2010|Anand Stores"));
    list.lvwDoc->setCurrentItem(list.lvwDoc->topLevelItem(2));
    list.cmdOk->click();
    EXPECT_EQ(list.lngSrchTrnId, 5);   // the last by date
    // The planted 99 shows that Cancel itself writes the 0.
    list.lngSrchTrnId = 99;
    list.cmdCancel->click();
    EXPECT_EQ(list.lngSrchTrnId, 0);
}

TEST_F(SearchDoc, AnEmptyTypeOffersOnlyCancel)
{
    frmSearchDoc list(10);
    // Fill raises the box, so it is announced before the call.
    boxes.Expect(QStringLiteral("There is no Voucher."));
    list.Fill();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Search for Voucher"));
    EXPECT_FALSE(list.cmdOk->isEnabled());
    list.cmdCancel->click();
    EXPECT_EQ(list.lngSrchTrnId, 0);
}
