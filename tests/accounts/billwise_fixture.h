#pragma once
// A company year with parties and bill-wise items: the year file's AgA1 and AgA2 rows as the
// tests lay them down and read them back.

#include "accounts/billwise/BillWise.h"
#include "lib/AppState.h"
#include "support/CompanyYearTest.h"

#include <QStringList>

namespace billwise_test {

// Parties of the company: a debtor and a creditor, and a cash-like account.
inline constexpr std::int32_t kDebtor = 31;     // "D'SOUZA TRADERS", code DS01, Sundry Debtors
inline constexpr std::int32_t kCreditor = 32;   // "ALPHA AGENCIES", code AA01, Sundry Creditors

class BillWiseTest : public CompanyYearTest {
protected:
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        addAccount(kDebtor, QStringLiteral("D'SOUZA TRADERS"), QStringLiteral("DS01"), 4);
        addAccount(kCreditor, QStringLiteral("ALPHA AGENCIES"), QStringLiteral("AA01"), 5);
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }

    void addAccount(std::int32_t id, const QString& name, const QString& code, std::int32_t group)
    {
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActGrpId, ActUsrCode1) "
                                        "values (?, 1, 1, 1, ?, ?, ?)"),
                         {id, name, group, code});
    }

    // An open item as another document left it.
    std::int64_t addItem(std::int32_t docId, const QString& pref, std::int64_t docNo, const QDate& date,
                         const QString& side, double amount, std::int32_t actId = kDebtor)
    {
        const std::int64_t id =
            year().OpenRecordset(QStringLiteral("select ifnull(max(AgA1Id), 0) + 1 from AgA1"))[0].toInt();
        year().Execute(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                                      "DueDate, File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) "
                                      "values (?, 1, 1, 1, ?, ?, ?, ?, ?, 0, ?, 4, ?, ?, '', '')"),
                       {id, docId, pref, docNo, date, date, actId, side, amount});
        return id;
    }

    // A document's key: company 1, year 1, the debtor, own side and the side it settles.
    static billwise::DocKey key(std::int32_t docId, const QString& pref, std::int64_t docNo, double amount,
                                const QString& side = billwise::kDebit, const QDate& date = QDate(2010, 7, 1))
    {
        billwise::DocKey k;
        k.newId = 1;
        k.oldId = 1;
        k.actId = kDebtor;
        k.svActEff = side;
        k.qnActEff = side == billwise::kDebit ? billwise::kCredit : billwise::kDebit;
        k.locId = 1;
        k.docId = docId;
        k.docPref = pref;
        k.docNo = docNo;
        k.docDate = date;
        k.dueDate = date.addDays(30);
        k.file1Id = docNo + 100;
        k.amount = billwise::ToPaise(amount);
        return k;
    }

    // A document saved as a new one with its amount allocated oldest first.
    void saveNew(const billwise::DocKey& k)
    {
        const billwise::AdjDoc doc = billwise::ListOpenItems(year(), master(), k);
        const lib::Result<> r = billwise::SaveAdjustments(year(), doc);
        ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    }

    // The items as "DocId Pref No side amount", by key.
    QStringList items()
    {
        QStringList out;
        for (auto rs = year().OpenRecordset(QStringLiteral(
                 "select DocId, DocPref, DocNo, ActEffect, DocAmt, ActId, GrpId from AgA1 order by AgA1Id"));
             !rs.EOF_(); rs.MoveNext())
            out << QStringLiteral("%1 %2%3 %4 %5").arg(rs[0].toString(), rs[1].toString(), rs[2].toString(),
                                                      rs[3].toString(), billwise::AmtText(billwise::ToPaise(rs[4].toDouble())));
        return out;
    }

    // The adjustments as "adjusting DocId Pref No side -> item's DocId Pref No: DocAmt AdjAmt".
    QStringList adjustments()
    {
        QStringList out;
        for (auto rs = year().OpenRecordset(QStringLiteral(
                 "select g.DocId, g.DocPref, g.DocNo, g.ActEffect, a.DocId, a.DocPref, a.DocNo, g.DocAmt, g.AdjAmt "
                 "from AgA2 g left join AgA1 a on a.AgA1Id = g.AgA1Id order by g.AgA2Id"));
             !rs.EOF_(); rs.MoveNext())
            out << QStringLiteral("%1 %2%3 %4 -> %5 %6%7: %8 %9")
                       .arg(rs[0].toString(), rs[1].toString(), rs[2].toString(), rs[3].toString(), rs[4].toString(),
                            rs[5].toString(), rs[6].toString(),
                            billwise::AmtText(billwise::ToPaise(rs[7].toDouble())),
                            billwise::AmtText(billwise::ToPaise(rs[8].toDouble())));
        return out;
    }
};

} // namespace billwise_test
