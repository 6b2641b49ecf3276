// The bill-wise step every entry document shares: each party side's open items settled in the
// bill-wise window before the save, the rows written inside the save under the number the save
// gives; a document with two parties takes the step once per side; the cash account skips it.

#include "accounts/billwise/BillWise.h"
#include "entries/document/BillWiseStep.h"
#include "entries/document/HeaderLookups.h"
#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "platform/db/Transaction.h"
#include "support/CompanyYearTest.h"
#include "support/Windows.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace entries;

class DocumentBillWise : public CompanyYearTest {
protected:
    static constexpr std::int32_t kDebtor = 41;
    static constexpr std::int32_t kCreditor = 42;

    void SetUp() override
    {
        CompanyYearTest::SetUp();
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, 'Kaveri Medicals', 4), "
                                        "(?, 1, 'Lotus Pharma Distributors', 4)"),
                         {kDebtor, kCreditor});
        // The debtor's receipt of 300.00 on account (a credit item) and the creditor's debit
        // note of 200.00 (a debit item).
        year().Execute(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, ActId, "
                                      "GrpId, ActEffect, DocAmt) values "
                                      "(1, 1, 1, 1, 67, 'R', 1, '2010-04-02', ?, 4, '2', 300), "
                                      "(2, 1, 1, 1, 70, 'D', 1, '2010-04-03', ?, 4, '1', 200)"),
                       {kDebtor, kCreditor});
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }

    // A journal of 500.00 numbered 0 before its save, under the party on the side.
    static billwise::DocKey Journal(std::int32_t actId, const QString& side)
    {
        billwise::DocKey k;
        k.newId = 1;
        k.oldId = 1;
        k.actId = actId;
        k.svActEff = side;
        k.qnActEff = side == billwise::kDebit ? billwise::kCredit : billwise::kDebit;
        k.docId = lib::doc::kJournal;
        k.docPref = QStringLiteral("J");
        k.docDate = QDate(2010, 4, 10);
        k.dueDate = k.docDate;
        k.amount = billwise::ToPaise(500);
        return k;
    }

    // The party's side settled in the window with "&Save && Close"; the account it showed.
    std::optional<BillWiseRows> Gather(const BillWiseSide& side, QString& shownAccount)
    {
        testsupport::WhenModalShows([&](QDialog* adj) {
            ASSERT_TRUE(adj);
            shownAccount = adj->findChild<QLabel*>(QStringLiteral("lblAccount"))->text();
            EXPECT_FALSE(year().InTransaction());
            adj->findChild<QPushButton*>(QStringLiteral("CmdSaveClose"))->click();
        });
        return GatherBillWise(side);
    }

    QStringList Rows()
    {
        QStringList out;
        for (auto rs = year().OpenRecordset(
                 QStringLiteral("select 'item', DocPref || DocNo, ActId, ActEffect, DocAmt from AgA1 union all "
                                "select 'adj', DocPref || DocNo, ActId, ActEffect, AdjAmt from AgA2 order by 1 desc, 2, 3"));
             !rs.EOF_(); rs.MoveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(rs[0].toString(), rs[1].toString(), rs[2].toString(), rs[3].toString(), rs[4].toString());
        return out;
    }
};

TEST_F(DocumentBillWise, ADocumentWithTwoPartiesTakesTheStepOncePerSideAndSavesBothUnderItsNumber)
{
    QString debitShown, creditShown;
    const std::optional<BillWiseRows> debit = Gather({Journal(kDebtor, billwise::kDebit)}, debitShown);
    const std::optional<BillWiseRows> credit = Gather({Journal(kCreditor, billwise::kCredit)}, creditShown);
    ASSERT_TRUE(debit && credit);
    EXPECT_EQ(debitShown, QStringLiteral("Kaveri Medicals"));
    EXPECT_EQ(creditShown, QStringLiteral("Lotus Pharma Distributors"));
    EXPECT_EQ(Rows(), (QStringList{"item D1 42 1 200", "item R1 41 2 300"}));   // nothing written yet

    // The save numbers the journal 5 and writes both sides in its transaction.
    billwise::DocKey final = Journal(0, billwise::kDebit);
    final.docNo = 5;
    final.file1Id = 9;
    db::Transaction tr(year());
    EXPECT_FALSE(SaveBillWise(year(), *debit, final));
    EXPECT_FALSE(SaveBillWise(year(), *credit, final));
    tr.Commit();
    EXPECT_EQ(Rows(), (QStringList{"item D1 42 1 200", "item J5 41 1 200", "item J5 42 2 300", "item R1 41 2 300",
                                   "adj J5 41 1 300", "adj J5 42 2 200"}));
}

TEST_F(DocumentBillWise, AnAccountWithoutItemsPassesWithoutTheWindowAndAMovedPartyReleasesTheOldOne)
{
    // A saved journal J4 of the debtor, on account.
    billwise::DocKey saved = Journal(kDebtor, billwise::kDebit);
    saved.docNo = 4;
    billwise::AdjDoc onAccount = billwise::ListOpenItems(year(), master(), saved);
    billwise::SetOnAccount(onAccount, true);
    ASSERT_TRUE(billwise::SaveAdjustments(year(), onAccount));

    // Edited to the cash account: no window, and the debtor's rows of J4 go at the save.
    billwise::DocKey edited = Journal(kCashActId, billwise::kDebit);
    edited.docNo = 4;
    const std::optional<BillWiseRows> rows = GatherBillWise({edited, false, kDebtor});
    ASSERT_TRUE(rows);
    EXPECT_FALSE(rows->doc);
    ASSERT_TRUE(rows->release);
    EXPECT_EQ(rows->release->actId, kDebtor);
    billwise::DocKey final = saved;
    db::Transaction tr(year());
    EXPECT_FALSE(SaveBillWise(year(), *rows, final));
    tr.Commit();
    EXPECT_EQ(Rows(), (QStringList{"item D1 42 1 200", "item R1 41 2 300"}));
}
