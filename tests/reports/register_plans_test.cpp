// The registers' queries give their rows in the report's order straight from an index: the
// query each register runs (the template's query under the register's filter and order, as
// report::FetchRows builds it), planned on the year with the statistics of a big year (100,000
// documents of ten types, 1,000,000 lines, 300 days, 200 parties), sorts no more than a day's
// documents or one document's lines before its first row. A temporary B-tree for the ORDER BY
// or GROUP BY of the whole query (or of a subquery it reads through) would read the whole
// period before the first screen.
//
// Not here: the registers in the order of a name (party-, product-, area- and salesman-wise,
// the cash and credit sales by patient) sort by that name, the cash submission of every prefix
// and the receipts by number sort their range by number, and the tax register by rate sorts by
// the rate of the reverse calculation's run.

#include "trade_registers_fixture.h"

#include "platform/db/Connection.h"
#include "reports/books/VoucherRegisters.h"
#include "reports/taxreg/TaxRegisters.h"
#include "reports/trade/ClassRegisters.h"
#include "reports/trade/TradeRegisters.h"
#include "reports/trade/TradeSummaries.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

using namespace trade;

const Period kYear{QDate(2025, 4, 1), QDate(2026, 3, 31)};

// sqlite_stat1 of a big year: table, index, stat.
const char* const kBigYearStats[][3] = {
    {"SP", "IX_SP_NewId_OldId_DocId_DocNo", "100000 100000 100000 10000 1"},
    {"SP", "IX_SP_NewId_OldId_DocId_UPPERTRIMDocPref_DocNo", "100000 100000 100000 10000 10000 1"},
    {"SP", "IX_SP_DocDate", "100000 300"},
    {"SP", "IX_SP_Act1Id", "100000 500"},
    {"SP", "IX_SP_CNTId", "100000 500"},
    {"SP", "IX_SP_LinkId", "100000 100000"},
    {"SP", "IX_SP_DCGRN", "100000 100000"},
    {"SPDet", "IX_SPDet_SPId", "1000000 10"},
    {"SPDet", "IX_SPDet_PrdId", "1000000 500"},
    {"SPDet", "IX_SPDet_LnkTrnId", "1000000 1000000"},
    {"File1", "IX_File1_NewId_OldId_DocId_DocNo", "100000 100000 100000 10000 1"},
    {"File1", "IX_File1_NewId_OldId_DocId_UPPERTRIMDocPref_DocNo", "100000 100000 100000 10000 10000 1"},
    {"File1", "IX_File1_DocDate", "100000 300"},
    {"File1", "IX_File1_ActId_DocDate_ActEffect_DocAmt_NewId_OldId_CostId", "100000 500 5 5 5 5 5 5"},
    {"File1", "IX_File1_ActId_DocDate_UPPERTRIMCOALESCEDocPref_DocNo", "100000 500 5 2 1"},
    {"File1", "IX_File1_GrpId", "100000 50000"},
    {"File1", "IX_File1_LinkId", "100000 100000"},
    {"File2", "IX_File2_File1Id", "200000 2"},
    {"File2", "IX_File2_ActId_File1Id_ActEffect_Amt", "200000 400 1 1 1"},
    {"File2", "IX_File2_GrpId", "200000 100000"},
};

class RegisterPlans : public TradeRegisterDb {
protected:
    void SetUp() override
    {
        TradeRegisterDb::SetUp();
        year().Execute(QStringLiteral("ANALYZE"));
        year().Execute(QStringLiteral("DELETE FROM sqlite_stat1 WHERE tbl IN ('SP', 'SPDet', 'File1', 'File2')"));
        for (const auto& [tbl, idx, stat] : kBigYearStats)
            year().Execute(QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)"),
                           {QString::fromLatin1(tbl), QString::fromLatin1(idx), QString::fromLatin1(stat)});
    }

    // The plan of the register's query, one line a step, indented under its parent; the
    // template's own (not its subreports': they sum the whole period by nature and follow it).
    static QStringList Plan(const report::Request& rq)
    {
        const report::ReportTemplate tpl = *rq.fallback;
        const report::Connections cns = lib::ReportConnections();
        // A connection of the report's files, read with the statistics written above.
        db::Connection cn;
        cn.Open(cns.Get(tpl.source.connection)->Path());
        for (auto it = tpl.source.attach.begin(); it != tpl.source.attach.end(); ++it)
            cn.Attach(it.key(), cns.Get(it.value())->Path());
        const report::QueryText inner = report::BindNamedParams(tpl.source.sql, rq.params, tpl.name);
        QStringList columns =
            cn.OpenRecordset(QStringLiteral("SELECT * FROM (\n") + inner.sql + QStringLiteral("\n) AS r WHERE 0"),
                             inner.params)
                .FieldNames();
        // The query of each row read, its parameters the row's fields: its plan follows, as a
        // correlated subquery's would.
        QStringList eachRowColumns;
        report::QueryText eachRow;
        if (!tpl.source.eachRow.isEmpty()) {
            QHash<QString, db::Value> fields;
            for (const QString& c : columns)
                fields.insert(c, db::Value());
            eachRow = report::BindNamedParams(tpl.source.eachRow, fields, tpl.name);
            eachRowColumns = cn.OpenRecordset(QStringLiteral("SELECT * FROM (\n") + eachRow.sql +
                                                  QStringLiteral("\n) AS e WHERE 0"),
                                              eachRow.params)
                                 .FieldNames();
        }
        const report::QueryText q = report::BuildRowQuery(tpl, rq, inner, columns, eachRowColumns);
        QStringList out;
        auto plan = [&](const report::QueryText& query, int indent) {
            QMap<std::int64_t, int> depth;
            for (const auto& row :
                 cn.OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + query.sql, query.params).ReadAll()) {
                const int d = depth.value(row[1].toInt(), -1) + 1;
                depth[row[0].toInt()] = d;
                out << QString((d + indent) * 2, QLatin1Char(' ')) + row[3].toString();
            }
        };
        plan(q, 0);
        if (!eachRowColumns.isEmpty()) {
            out << QStringLiteral("CORRELATED QUERY OF EACH ROW");
            plan(eachRow, 1);
        }
        return out;
    }

    // The steps that read all the rows before giving the first: a temporary B-tree for the
    // ORDER BY, GROUP BY or DISTINCT outside a correlated subquery (one there sums one
    // document's lines), a materialized subquery or an automatic index. A B-tree for the right
    // part of the order sorts one day's documents only. Empty when the rows stream.
    static QStringList WholePeriodSorts(const QStringList& plan)
    {
        QStringList found;
        int correlatedAt = -1;
        for (const QString& step : plan) {
            const int d = int(step.size() - step.trimmed().size());
            const QString what = step.trimmed();
            if (correlatedAt >= 0 && d <= correlatedAt)
                correlatedAt = -1;
            if (correlatedAt >= 0)
                continue;
            if (what.startsWith(QLatin1String("CORRELATED"))) {
                correlatedAt = d;
                continue;
            }
            if (what.startsWith(QLatin1String("USE TEMP B-TREE")) && !what.contains(QLatin1String("RIGHT PART")) &&
                !what.contains(QLatin1String("LAST TERM")))
                found << what;
            if (what.startsWith(QLatin1String("MATERIALIZE")) || what.contains(QLatin1String("AUTOMATIC")))
                found << what;
        }
        return found;
    }
};

// A cash or bank register's report as its window hands it over with its first choices (every
// account where it offers "All"), or of the one account.
template <class Window>
report::Request CashBankRequest(std::optional<std::int32_t> account = std::nullopt)
{
    Window w;
    report::Request rq = w.RegisterRequest();
    if (account)
        rq.filter.Where(QStringLiteral("HeadActId"), report::Op::Equal, *account);
    return rq;
}

taxreg::ProductWiseChoice TaxLines(int regType, bool withProducts)
{
    taxreg::ProductWiseChoice c;
    c.regType = regType;
    c.period = kYear;
    c.withProducts = withProducts;
    return c;
}

TEST_F(RegisterPlans, RegistersOfAPeriodGiveTheirFirstRowsWithoutSortingThePeriod)
{
    struct Case {
        const char* what;
        report::Request rq;
    };
    auto classRegister = [](ClassLayout layout, int docId, int taxPosition) {
        return *ClassRegisterRequest({layout, docId, kYear, taxPosition, std::nullopt});
    };
    const std::vector<Case> cases{
        {"sales general register", GeneralRegister(93, kYear)},
        {"purchase general register", GeneralRegister(92, kYear)},
        {"challan general register", GeneralRegister(95, kYear)},
        {"daily cash credit", DailyCashCredit(kYear)},
        {"sales summary register", SummaryRegister({93, kYear, SummaryMode::Register, {}, 0, 0})},
        {"cash invoice summary", SummaryRegister({210, kYear, SummaryMode::CashInvoice, {}, 0, 0})},
        {"cash submission of a prefix", SummaryRegister({210, kYear, SummaryMode::CashSubmission, QStringLiteral("R"), 1, 500})},
        {"general sales register by tax position 1", classRegister(ClassLayout::General, 7, 1)},
        {"general sales register by tax position 2", classRegister(ClassLayout::General, 7, 2)},
        {"general purchase register of the classes", classRegister(ClassLayout::General, 8, 0)},
        {"general challan register of the classes", classRegister(ClassLayout::General, 95, 0)},
        {"general quotation register", classRegister(ClassLayout::General, 77, 0)},
        {"date-wise sales register", classRegister(ClassLayout::DateWise, 7, 0)},
        {"date-wise challan register", classRegister(ClassLayout::DateWise, 95, 0)},
        {"date-wise quotation register", classRegister(ClassLayout::DateWise, 77, 0)},
        {"type-150 general register", Type150Request({ClassLayout::General, 150, kYear, 0, std::nullopt})},
        {"type-150 date-wise register", Type150Request({ClassLayout::DateWise, 150, kYear, 0, std::nullopt})},
        {"voucher summary of the sales", VoucherSummary({7, kYear, false})},
        {"bill-wise sales tax register", taxreg::BillWiseRegister({taxreg::kSalesBills, kYear, 0})},
        {"bill-wise purchase tax register", taxreg::BillWiseRegister({taxreg::kPurchaseBills, kYear, 0})},
        {"product-wise sales tax register", taxreg::ProductWiseRegister(TaxLines(taxreg::kSalesLines, true))},
        {"line-wise purchase tax register", taxreg::ProductWiseRegister(TaxLines(taxreg::kPurchaseLines, false))},
        {"receipt register, every cash and bank account", CashBankRequest<books::frmRcptRegRpt>()},
        {"receipt register, the cash account", CashBankRequest<books::frmRcptRegRpt>(kCash)},
        {"payment register, the cash account", CashBankRequest<books::frmPayRegRpt>(kCash)},
        {"cash deposit register", CashBankRequest<books::frmCshDepRegRpt>()},
        {"cash withdrawal register", CashBankRequest<books::frmCshWthRegRpt>()},
        {"expense register", CashBankRequest<books::frmExpeRpt>()},
        {"income register", CashBankRequest<books::frmIncoRpt>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList plan = Plan(c.rq);
        EXPECT_EQ(WholePeriodSorts(plan), QStringList()) << c.rq.report.toStdString() << "\n"
                                                         << plan.join(QLatin1Char('\n')).toStdString();
    }
}

// One account's cash and bank vouchers come in the registers' order of days, prefixes and
// numbers from an index, so that only each voucher's own lines are sorted (by their key)
// before its first row, however many vouchers a day holds.
TEST_F(RegisterPlans, OneAccountsVouchersComeInTheRegistersOrder)
{
    struct Case {
        const char* what;
        report::Request rq;
    };
    const std::vector<Case> cases{
        {"receipt register, the cash account", CashBankRequest<books::frmRcptRegRpt>(kCash)},
        {"payment register, the cash account", CashBankRequest<books::frmPayRegRpt>(kCash)},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.rq.fallback->source.orderBy.value(3), QStringLiteral("File2Id"));
        // The order without the lines' key: nothing left to sort.
        c.rq.orderBy = c.rq.fallback->source.orderBy.mid(0, 3);
        const QStringList plan = Plan(c.rq);
        EXPECT_FALSE(plan.join(QLatin1Char('\n')).contains(QLatin1String("TEMP B-TREE")))
            << plan.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
