#pragma once
// The runs of the stock summaries without their windows: the rows of the stock valuation and
// of the non-, slow- and fast-moving items (TempTbl1), and of the stock movement (StkMnt),
// computed from the year file first and then written in one short transaction on the work
// file under a run key of their own (lib::NewRunKey), which replaces the window's previous
// run. The reports read the rows of a run by its key through the shipped templates.
// Database errors throw db::DbError; nothing is written then.

#include "lib/RowBatch.h"
#include "lib/RunKeys.h"
#include "platform/report/ReportRequest.h"
#include "reports/stock/StockFigures.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace stocksum {

// "  For Godown : MAIN" or "  For All Godowns".
QString GodownSuffix(std::int16_t gdnId, const QString& gdnName);
// A run's progress: step(done, of) when there is a step.
void Step(const std::function<void(int done, int of)>& step, int done, int of);
// The request of a shipped template of the stock summaries.
report::Request Shipped(const QString& name);
// How many rows one statement of WriteRows writes: a statement's own cost (its binding, its
// run and its end) spread over them.
inline constexpr std::size_t kRowsPerInsert = lib::RowBatch::kBatch;
// `count` rows written by the insert of one row, kRowsPerInsert rows a statement, in order
// (lib::RowBatch): `add(params, i)` appends row i's values; `step` after each full statement
// and at the end, with the rows written.
template <class Add>
void InsertRows(db::Connection& cn, const QString& insert, std::size_t count, Add add,
                const std::function<void(int done, int of)>& step = {})
{
    lib::RowBatch batch(cn, insert);
    for (std::size_t i = 0; i < count; ++i) {
        batch.AddBy([&](db::Params& params) { add(params, i); });
        if ((i + 1) % kRowsPerInsert == 0)
            Step(step, int(i + 1), int(count));
    }
    batch.Flush();
    if (count % kRowsPerInsert != 0)
        Step(step, int(count), int(count));
}
// The rows of a run written under a new key that replaces oldKey (lib::ReplaceWorkRun) by
// InsertRows: `values(row)` gives a row's values after the key.
template <class Row, class Values>
std::int64_t WriteRows(db::Connection& dataWork, const char* table, const char* keyColumn, std::int64_t oldKey,
                       const QString& insert, const std::vector<Row>& rows, Values values,
                       const std::function<void(int done, int of)>& step)
{
    return lib::ReplaceWorkRun(dataWork, QString::fromLatin1(table), QString::fromLatin1(keyColumn), oldKey,
                               [&](std::int64_t key) {
                                   InsertRows(
                                       dataWork, insert, rows.size(),
                                       [&](db::Params& params, std::size_t i) {
                                           params.emplace_back(key);
                                           for (db::Value& v : values(rows[i]))
                                               params.push_back(std::move(v));
                                       },
                                       step);
                               });
}

// What the stock valuation and the moving-item reports list.
enum class ValKind { Valuation, NonMoving, SlowMoving, FastMoving };

struct ValChoice {
    ValKind kind = ValKind::Valuation;
    QDate from;          // the moving items' period start
    QDate to;            // the valuation's as-on date, the moving items' period end
    std::int16_t gdnId = 0;
    QString gdnName;
    std::int32_t grpId = 0;   // 0: every product
    int unitChoice = 0;
    int rateOption = kLastPurchase;
};

// One TempTbl1 row.
struct ValRow {
    std::int32_t grpId = 0, prdId = 0;
    double balQty = 0, rate = 0, totQty = 0;
};

// The rows of a run, in product-name order. `step` is called once per product examined.
std::vector<ValRow> BuildValRows(db::Connection& year, db::Connection& master, const Scope& scope,
                                 const ValChoice& choice, const std::function<void(int done, int of)>& step = {});
// The rows written under a new key that replaces oldKey; `step` once per row written.
std::int64_t WriteValRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<ValRow>& rows,
                         const std::function<void(int done, int of)>& step = {});
void DeleteValRun(db::Connection& dataWork, std::int64_t key);
// "Stock Valuation Report As On Date 31/05/2025  For All Godowns", "Slow Moving Items Report
// From 01/05/2025 To 31/05/2025  For Godown : MAIN" and the like.
QString ValHeading(const ValChoice& choice);
// The report of a run: its rows by key, the company heading and RptHdng; the slow-moving
// items by TotQty up, the fast-moving down.
report::Request ValRequest(std::int64_t key, const ValChoice& choice);

// The stock filter of a run: 0 zero (or negative) stock, 1 non-zero stock, 2 all, 3 by
// quantity, compared (0 equal to, 1 less than, 2 greater than) with filterQty.
struct StockFilter {
    int stockFilter = 2;
    int compare = 0;
    double filterQty = 0;
};

// The stock movement's choices.
struct MovChoice {
    QDate from, to;
    std::int16_t gdnId = 0;
    QString gdnName;
    std::vector<std::int32_t> subGroups;
    std::int32_t sourceActId = 0;
    QString sourceName;
    int unitChoice = 0;
    int stockFilter = 2;       // 0 zero stock, 1 non-zero stock, 2 all, 3 by quantity
    int compare = 0;           // with 3: 0 equal to, 1 less than, 2 greater than
    double filterQty = 0;
    int movement = 2;          // 0 only moved, 1 only non-moving, 2 all
    bool withRate = false;
    int rateOption = kLastPurchase;
    bool salesQty = false;
    bool spec = false;
    QString rctTypes = QStringLiteral("IN");   // P_ReclssType lists; "" counts nothing
    QString isuTypes = QStringLiteral("OUT");
};

// The bank stock statement's choices: the movement's, with every stock-in and stock-out type,
// and the margin % that raises the rate.
struct BnkChoice : MovChoice {
    double margin = 0;
};

// One StkMnt row.
struct MovRow {
    std::int32_t prdId = 0;
    QString prdName, subGroup, mainGroup, unit;
    double opQty = 0, rctQty = 0, isuQty = 0, clStk = 0, rate = 0, salQty = 0, salRate = 0;
};

// Whether a closing stock passes the stock filter of the choice.
bool StockFilterPasses(const MovChoice& choice, double clStk);
bool StockFilterPasses(const StockFilter& filter, double stock);
// Whether a movement (receipts plus issues) passes the movement filter.
bool MovementPasses(const MovChoice& choice, double moved);

std::vector<MovRow> BuildMovRows(db::Connection& year, db::Connection& master, const Scope& scope,
                                 const MovChoice& choice, const std::function<void(int done, int of)>& step = {});
std::int64_t WriteMovRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<MovRow>& rows,
                         const std::function<void(int done, int of)>& step = {});
void DeleteMovRun(db::Connection& dataWork, std::int64_t key);
// The template of the options: rptStkMnt, rptStkMntSpec, rptStkMntValue, rptStkMntSpecVal,
// RptStkMntSalQty or rptStkMntSalQtySpec.
QString MovTemplate(const MovChoice& choice);
// A report narrowed to the products a source supplies (actId above 0).
void NarrowToSource(report::Request& rq, db::Connection& master, std::int32_t actId);

// FillBnkStk's rows: every product of the sub groups whose closing stock passes the filter,
// the opening derived from the closing, receipts and issues; with a rate, raised by the
// margin. A source narrows the report, not the rows.
std::vector<MovRow> BuildBnkRows(db::Connection& year, db::Connection& master, const Scope& scope,
                                 const BnkChoice& choice, const std::function<void(int done, int of)>& step = {});
// rptBnStVal (with a rate) or rptBnkStkSt over the run's rows.
report::Request BnkRequest(db::Connection& master, std::int64_t key, const BnkChoice& choice);
report::Request MovRequest(std::int64_t key, const MovChoice& choice);

} // namespace stocksum
