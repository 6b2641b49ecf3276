#pragma once
// The company year of the bill-wise tests with what the back-office windows read besides:
// a second cost centre, an income account, the parties' groups, and readers of the opening
// balance rows and the work tables.

#include "billwise_fixture.h"

#include <QStringList>

namespace backoffice_test {

using billwise_test::kCreditor;
using billwise_test::kDebtor;

inline constexpr std::int32_t kIncome = 33;    // "COMMISSION RECEIVED", code INC1, an INCO group
inline constexpr std::int32_t kExpense = 34;   // "BYE DOWN EXPENSE", code EXP1, an EXPN group
inline constexpr std::int32_t kOtherDebtor = 35;   // "BETA STORES", code BS01, Sundry Debtors

class BackOfficeTest : public billwise_test::BillWiseTest {
protected:
    void SetUp() override
    {
        BillWiseTest::SetUp();
        lib::AppState& s = App::state();
        if (!s.cnDatSet.IsOpen())
            s.cnDatSet.Open(s.strDatSetPath);   // the catalogue, opened at the program's start
        s.dtYrFrDt = QDate(2010, 4, 1);         // the year's bounds, as the company's opening sets them
        s.dtYrToDt = QDate(2011, 3, 31);
        addAccount(kIncome, QStringLiteral("COMMISSION RECEIVED"), QStringLiteral("INC1"), 11);
        addAccount(kExpense, QStringLiteral("BYE DOWN EXPENSE"), QStringLiteral("EXP1"), 9);
        addAccount(kOtherDebtor, QStringLiteral("BETA STORES"), QStringLiteral("BS01"), 4);
        master().Execute(QStringLiteral("insert into CostMst (CostId, NewId, LocId, CostCode, CostName) "
                                        "values (2, 1, 1, 'BR', 'Branch')"));
    }

    db::Connection& dataWork() { return App::state().cnDataWork; }
    db::Connection& datSet() { return App::state().cnDatSet; }
    db::Connection& setting() { return App::state().cnSetting; }

    // OpBal rows as "ActId CostId amount", by key.
    QStringList opBal()
    {
        QStringList out;
        for (auto rs = year().OpenRecordset(QStringLiteral("select ActId, CostId, OpAmt from OpBal order by OpBalId"));
             !rs.EOF_(); rs.MoveNext())
            out << QStringLiteral("%1 %2 %3").arg(rs[0].toString(), rs[1].toString(),
                                                  billwise::AmtText(billwise::ToPaise(rs[2].toDouble())));
        return out;
    }

    QStringList rowsOf(db::Connection& cn, const QString& sql)
    {
        QStringList out;
        for (auto rs = cn.OpenRecordset(sql); !rs.EOF_(); rs.MoveNext()) {
            QStringList cols;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cols << rs[i].toString();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }

    int count(db::Connection& cn, const QString& sql) { return int(cn.OpenRecordset(sql)[0].toInt()); }
};

} // namespace backoffice_test
