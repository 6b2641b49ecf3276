/*
 * Moves the open year's closing state towards the next year's file and keeps a restartable record
 * of that work. FindNextYear or GenerateYear supplies the target, BeginCarry or GenerateYear
 * writes a CarryRun row into it, and RunCarryStep turns each step letter into a carry. OnNextYear
 * is the common way into that file: it picks the connection, brackets the work in a transaction
 * and turns exceptions into refusals. The program state behind S() says which company, year and
 * location is open, so it must not change during a run.
 */
#include "yearend/YearEnd.h"
#include "yearend/CarrySteps.h"

#include "accounts/billwise/BillWise.h"
#include "accounts/billwise/OpeningBalances.h"
#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/BatchQty.h"
#include "lib/BatchRates.h"
#include "lib/PrdDocVal.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/StkVal.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace yearend {

namespace {
// Not owned. While set, OnNextYear works on this connection and ignores the file path it is given,
// so the pointer must be reset before the connection goes away.
db::Connection* handedIn = nullptr;
} // namespace

lib::AppState& S() { return App::state(); }

// The box text is the stage, the error number and the description, separated by spaces. The
// converted error also travels in the refusal, so a caller can examine it without parsing the
// text.
lib::Refusal FailedRefusal(const QString& stage, const std::exception& e)
{
    const lib::LibError err = lib::LibError::From(e);
    lib::Refusal r = lib::Refuse(Refused::Failed, stage + QStringLiteral(" ") + QString::number(err.number) +
                                                      QStringLiteral(" ") + err.description,
                                 QStringLiteral("Information message"), ui::vbInformation);
    r.error = err;
    return r;
}


namespace {

// Opens the next year's file (or takes the connection handed in) for one transaction, or for
// reads alone without one (no write lock taken).
lib::Result<> OnNextYear(const QString& stage, const QString& file, const std::function<void(db::Connection&)>& work,
                         bool writes = true)
{
    // Opening the file and committing both lie inside the try, so a failure in either comes back
    // as a refusal, just like one thrown by the work itself.
    try {
        db::Connection own;
        if (!handedIn) {
            schema::OpenDataFile(own, file, QStringLiteral("QNDATF.MDB"));
            // A carry writes the next year's opening rows and closes: the planner's statistics
            // of that year are taken by its own sessions when they close, from the tables they
            // search, not at each step of a carry.
            own.SkipAnalysisAtClose();
        }
        db::Connection& next = handedIn ? *handedIn : own;
        if (!writes) {
            work(next);
            return {};
        }
        // An exception from the work skips Commit, so the step's rows are kept only when the whole
        // callback has returned.
        db::Transaction tr(next);
        work(next);
        tr.Commit();
        return {};
    } catch (const db::DbError& e) {
        // Another computer holding the next year's file: said in words, with what to do.
        const QString name = QFileInfo(file).fileName();
        // A step may also read the open year, so a lock conflict alone does not say which file is
        // busy. Only an error text containing this file's name gets the friendly message; other
        // conflicts are reported with their number.
        if (e.LockConflict() && e.description().contains(name))
            return lib::Refuse(Refused::Failed,
                               QStringLiteral("The next year's file %1 is in use on another computer. Close the "
                                              "company there and try again.")
                                   .arg(name),
                               QStringLiteral("Information message"), ui::vbExclamation);
        return FailedRefusal(stage, e);
    } catch (const std::exception& e) {
        return FailedRefusal(stage, e);
    }
}

// Works on the caller's connection, so the letter is committed or lost together with whatever else
// that transaction holds. A run id of 0 means that no run is being recorded.
void MarkDone(db::Connection& nx, std::int64_t runId, char letter)
{
    if (runId <= 0)
        return;
    const QString step(QChar::fromLatin1(letter));
    // The instr condition makes the update repeatable: Done 'A' marked with P becomes 'AP', and
    // marking P again matches no row. Without ifnull a null Done would stay null after the
    // concatenation.
    nx.Execute(QStringLiteral("Update CarryRun set Done = ifnull(Done, '') || ? where CarryRunId = ? And "
                              "instr(ifnull(Done, ''), ?) = 0"),
               {step, runId, step});
}

} // namespace

// The letter is written after the step and in the same transaction. A letter in Done therefore
// means that the step's rows were committed, and a step that throws leaves neither behind.
lib::Result<> RunStep(const QString& stage, const NextYear& next, char letter,
                      const std::function<void(db::Connection&)>& step)
{
    return OnNextYear(stage, next.file, [&](db::Connection& nx) {
        step(nx);
        MarkDone(nx, next.runId, letter);
    });
}

QString CarryRun::Missing() const
{
    // Walking steps rather than done keeps the recorded running order: steps "APUB" with done "AU"
    // gives "PB".
    QString missing;
    for (const QChar c : steps)
        if (!done.contains(c))
            missing += c;
    return missing;
}

std::int64_t WriteCarryRecord(db::Connection& nx, const QString& steps, RateBy rate)
{
    const lib::AppState& s = S();
    // Ids are gathered first and deleted after the loop, so the table is not changed while the
    // recordset is still walking it.
    std::vector<std::int64_t> replaced;
    for (db::Recordset rs = nx.OpenRecordset(
             QStringLiteral("Select CarryRunId, Steps from CarryRun where NewId = ? And FromOldId = ?"),
             {s.intNewId, s.intOldId});
         !rs.EOF_(); rs.MoveNext()) {
        const QString earlier = rs[1].toString();
        // One shared letter is enough to replace a record: a new run "PB" removes an earlier "AP"
        // but leaves a separate "U" alone.
        if (std::any_of(steps.begin(), steps.end(), [&](QChar c) { return earlier.contains(c); }))
            replaced.push_back(rs[0].toInt());
    }
    for (const std::int64_t id : replaced)
        nx.Execute(QStringLiteral("Delete from CarryRun where CarryRunId = ?"), {id});
    const std::int64_t id = lib::GetNextIdOrThrow(nx, QStringLiteral("Select Max(CarryRunId) from CarryRun"));
    // Done starts as an empty text. The rate is stored as its enum number, so renumbering RateBy
    // would change the meaning of runs already recorded in year files.
    nx.Execute(QStringLiteral("Insert into CarryRun (CarryRunId, NewId, FromOldId, Steps, Done, RateBy) values "
                              "(?, ?, ?, ?, '', ?)"),
               {id, s.intNewId, s.intOldId, steps, int(rate)});
    return id;
}

// The returned run has nothing done yet. Its id must be copied into NextYear.runId before the
// steps run, or they will not mark themselves in this record.
lib::Result<CarryRun> BeginCarry(const NextYear& next, const QString& steps, RateBy rate)
{
    CarryRun run;
    run.steps = steps;
    run.rate = rate;
    const lib::Result<> written = OnNextYear(QStringLiteral("Updating"), next.file, [&](db::Connection& nx) {
        run.id = WriteCarryRecord(nx, steps, rate);
    });
    if (!written)
        return written.refusal();
    return run;
}

lib::Result<std::optional<CarryRun>> UnfinishedCarry(const NextYear& next, const QString& steps)
{
    const lib::AppState& s = S();
    std::optional<CarryRun> found;
    const lib::Result<> read = OnNextYear(QStringLiteral("Updating"), next.file, [&](db::Connection& nx) {
        // The descending id order makes the first match the latest run, which relies on newer runs
        // having higher ids.
        for (db::Recordset rs = nx.OpenRecordset(QStringLiteral("Select CarryRunId, Steps, Done, RateBy from CarryRun "
                                                                "where NewId = ? And FromOldId = ? order by CarryRunId "
                                                                "desc"),
                                                 {s.intNewId, s.intOldId});
             !rs.EOF_(); rs.MoveNext()) {
            CarryRun run;
            run.id = rs[0].toInt();
            run.steps = rs[1].toString();
            run.done = rs[2].toString();
            const int rate = int(rs[3].toInt());
            // The stored number is checked before the cast, so a value outside 0 to 4, such as 5,
            // is read as LastPurchase instead of becoming an enum value that no case handles.
            run.rate = rate >= 0 && rate <= int(RateBy::LastRevisedPurchase) ? RateBy(rate) : RateBy::LastPurchase;
            const QString missing = run.Missing();
            // The test is on missing letters, not on all recorded ones. A run "AP" with "A" done
            // is found when asked for "P" but not for "A". The run found may also miss letters
            // outside the steps asked for.
            if (std::any_of(missing.begin(), missing.end(), [&](QChar c) { return steps.contains(c); })) {
                found = run;
                return;
            }
        }
    }, false);
    if (!read)
        return read.refusal();
    return found;
}

// The rate matters only to the stock and batch steps; the other two ignore it.
lib::Result<> RunCarryStep(char step, const NextYear& next, RateBy rate, const Progress& progress)
{
    switch (step) {
    case kCarryAccounts:
        return CarryActBal(next, progress);
    case kCarryStock:
        return CarryPrdStk(next, rate, progress);
    case kCarryBills:
        return CarryUnadjBills(next, progress);
    case kCarryBatches:
        // The batch carry counts on complete batch rows in the open year, so they are filled first
        // and a refusal there stops the step. The fill commits separately on the open year's file,
        // so its rows remain if the carry then fails; a repeat leaves them alone.
        if (const lib::Result<int> filled = FillBatchRows(progress); !filled)
            return filled.refusal();
        return CarryBatchStk(next, rate, progress);
    default:
        return lib::Refuse(Refused::Failed, QStringLiteral("Unknown carry step ") + QChar::fromLatin1(step),
                           QStringLiteral("Information message"), ui::vbInformation);
    }
}

// Needed because a step skipped without its mark would stay in Missing, and UnfinishedCarry would
// keep offering the run.
lib::Result<> MarkCarryDone(const NextYear& next, char step)
{
    return OnNextYear(QStringLiteral("Updating"), next.file,
                      [&](db::Connection& nx) { MarkDone(nx, next.runId, step); });
}

void Tell(const Progress& progress, int value, int maximum)
{
    // Progress defaults to an empty std::function, and calling an empty one throws, so it is
    // tested here once for the callers.
    if (progress)
        progress(value, maximum);
}

// The id as second sort key gives godowns of equal name a fixed order, so repeated runs walk them
// alike.
std::vector<std::int16_t> GodownsOfLocation()
{
    std::vector<std::int16_t> ids;
    for (db::Recordset rs = S().cnMaster.OpenRecordset(
             QStringLiteral("Select GdnId from GdnMst where NewId = ? And LocId = ? order by GdnName, GdnId"),
             {S().intNewId, S().intLocId});
         !rs.EOF_(); rs.MoveNext())
        ids.push_back(std::int16_t(rs[0].toInt()));
    return ids;
}

// The two values of batches split the products without overlap: a null PrdNoCtrl counts as not
// batch-controlled. ifnull on PrdType keeps products with a null type, which a plain <> comparison
// would drop.
std::vector<Product> ProductsOf(bool batches)
{
    std::vector<Product> list;
    const QString control = batches ? QStringLiteral("PrdNoCtrl = '1'") : QStringLiteral("ifnull(PrdNoCtrl, '') <> '1'");
    for (db::Recordset rs = S().cnMaster.OpenRecordset(
             QStringLiteral("Select PrdId, PrdUnit1Id from PrdMst where NewId = ? And ifnull(PrdType, '') <> '4' And ") +
                 control + QStringLiteral(" order by PrdName, PrdId"),
             {S().intNewId});
         !rs.EOF_(); rs.MoveNext())
        list.push_back({std::int32_t(rs.FieldInt(0)), std::int16_t(rs.FieldInt(1))});
    return list;
}

// Builds lookups from godown and product ids to their positions in the two lists, with -1 for an
// id that is not listed. size_ is the number of product and godown pairs: 3 products in 2 godowns
// give 6.
CarriedPlaces::CarriedPlaces(const std::vector<Product>& products, const std::vector<std::int16_t>& godowns)
    : godowns_(godowns.size()), size_(products.size() * godowns.size())
{
    for (std::size_t g = 0; g < godowns.size(); ++g) {
        const std::int16_t id = godowns[g];
        // A negative id cannot index the table, so it gets no entry. For a repeated id the first
        // position stays.
        if (id < 0)
            continue;
        if (std::size_t(id) >= godownAt_.size())
            godownAt_.resize(std::size_t(id) + 1, -1);
        if (godownAt_[std::size_t(id)] < 0)
            godownAt_[std::size_t(id)] = std::int32_t(g);
    }
    // Starting at -1 makes the table length high + 1 come out as 0 when there are no products.
    std::int64_t high = -1;
    for (const Product& p : products)
        high = std::max<std::int64_t>(high, p.prdId);
    // Dense: a table no larger than a few times the products.
    const bool dense = high < std::int64_t(products.size()) * 4 + 65536;
    // With 1000 products the limit is 1000 * 4 + 65536 = 69536, so a highest id of 69535 still
    // uses the array, while 69536 sends all of them to the map. One stray large id thus cannot
    // force a huge allocation.
    if (dense)
        productAt_.assign(std::size_t(high + 1), -1);
    for (std::size_t i = 0; i < products.size(); ++i) {
        const std::int32_t id = products[i].prdId;
        if (dense && id >= 0) {
            if (productAt_[std::size_t(id)] < 0)
                productAt_[std::size_t(id)] = std::int32_t(i);
        } else {
            // Takes every product when the ids are sparse, and otherwise just negative ids.
            // try_emplace keeps the first position for a repeated id, as the array branch does.
            far_.try_emplace(id, std::int32_t(i));
        }
    }
}

// Works out one rate by a query per call; CarryRates avoids that cost for the two choices it can
// load at once. Last rates are taken up to the open year's last day.
double RateOf(RateBy by, std::int32_t prdId, std::int16_t gdnId)
{
    lib::AppState& s = S();
    const QDate& to = s.dtYrToDt;
    double rate = 0;
    bool fallBack = true;
    switch (by) {
    case RateBy::LastPurchase:
        rate = lib::PrdCurRateNo(s.cnYear, s.intNewId, s.intOldId, to, prdId, QString::fromLatin1(lib::doc::kPurDocIds),
                                 QStringLiteral("Tns"), QStringLiteral("Pur"), gdnId, s.intLocId, 0);
        break;
    case RateBy::LastSales:
        rate = lib::PrdCurRateNo(s.cnYear, s.intNewId, s.intOldId, to, prdId, QString::fromLatin1(kCarrySalDocIds),
                                 QStringLiteral("Tns"), QStringLiteral("Sal"), gdnId, s.intLocId, 0);
        fallBack = false;
        break;
    case RateBy::MasterPurchase:
        rate = lib::PrdCurRateNo(s.cnMaster, s.intNewId, s.intOldId, to, prdId, QString(), QStringLiteral("Mst"),
                                 QStringLiteral("Pur"), 0, s.intLocId, 0);
        break;
    case RateBy::MasterSales:
        rate = lib::PrdCurRateNo(s.cnMaster, s.intNewId, s.intOldId, to, prdId, QString(), QStringLiteral("Mst"),
                                 QStringLiteral("Sal"), gdnId, s.intLocId, 0);
        fallBack = false;
        break;
    case RateBy::LastRevisedPurchase:
        rate = GetRevPurRateOrThrow(to, prdId, QString::fromLatin1(lib::doc::kPurDocIds), gdnId, s.intLocId, 0);
        break;
    }
    // A rate of 0 counts as not found. The three purchase choices then take the opening-stock
    // rate, while the two sales choices leave the stock at 0.
    if (rate == 0 && fallBack)
        rate = lib::GetOpStkRate(s.intNewId, s.intOldId, prdId, 0);
    return rate;
}

// Loads the last purchase or sales rates for all godowns and products up front, so Of needs no
// query for them. They are a snapshot: lines changed afterwards are not seen. The other choices
// load nothing and go through RateOf.
CarryRates::CarryRates(RateBy by) : by_(by)
{
    lib::AppState& s = S();
    atOnce_ = by == RateBy::LastPurchase || by == RateBy::LastSales;
    if (!atOnce_)
        return;
    lines_ = lib::TnsBaseRatesByGodownOrThrow(
        s.cnYear, s.intNewId, s.intOldId, s.dtYrToDt,
        QString::fromLatin1(by == RateBy::LastPurchase ? lib::doc::kPurDocIds : kCarrySalDocIds), s.intLocId);
    // Only the purchase choice falls back on opening rates, so the sales choice does not read
    // them.
    if (by == RateBy::LastPurchase)
        openings_ = lib::OpeningBaseRatesOrThrow(s.cnYear, s.intNewId, s.intOldId);
}

double CarryRates::Of(std::int32_t prdId, std::int16_t gdnId) const
{
    if (!atOnce_)
        return RateOf(by_, prdId, gdnId);
    // Lines are keyed by godown and product, but the opening rates below by product alone. Godowns
    // without a purchase line for a product therefore share the same opening rate.
    const auto line = lines_.find(lib::GodownProductKey(gdnId, prdId));
    double rate = line == lines_.end() ? 0.0 : line->second;
    // "Last Purchase Rate" falls back on the opening rate, as RateOf does.
    if (rate == 0 && by_ == RateBy::LastPurchase) {
        const auto opening = openings_.find(prdId);
        rate = opening == openings_.end() ? 0.0 : opening->second;
    }
    return rate;
}

void SetNextYearConnection(db::Connection* cn) { handedIn = cn; }

// ---------------------------------------------------------------------------------------
lib::Result<NextYear> FindNextYear()
{
    lib::AppState& s = S();
    try {
        // A year ending on 31 March is followed by the one starting on 1 April. If several rows
        // start that day, the lowest OldId is taken.
        db::Recordset rs = s.cnSystem2.OpenRecordset(
            QStringLiteral("Select OldId, DbName, OldFrDt from OldMst where NewId = ? And OldFrDt = ? order by OldId"),
            {s.intNewId, s.dtYrToDt.addDays(1)});
        if (rs.EOF_())
            return lib::Refuse(Refused::NotGenerated,
                               QStringLiteral("You had not yet generated next year.\nGo to menu 'Main\\Generate Year' "
                                              "and generate next year & proceed"),
                               QStringLiteral("Validation Message"), ui::vbExclamation);
        const QString name = rs[1].toString();
        const QString file = QDir(s.strAppPath).filePath(name);
        // A blank name would resolve to the program folder itself, so it is refused before the
        // disk is asked. isFile also rejects a directory of that name.
        if (name.trimmed().isEmpty() || !QFileInfo(file).isFile())
            return lib::Refuse(Refused::FileMissing,
                               QStringLiteral("File Name ") + name +
                                   QStringLiteral(" not found.\nFile has been deleted or renamed or removed by somebody."
                                                  "\nIf you have taken Backup then restore data from it. Or \nGoto Menu "
                                                  "'Main\\Generate Year' and generate next year once again"),
                               QStringLiteral("File search message"), ui::vbExclamation);
        // runId stays 0 here, so steps run with this value record nothing until the caller sets a
        // run id.
        NextYear next;
        next.file = file;
        next.oldId = std::int16_t(rs[0].toInt());
        next.from = rs[2].toDate();
        return next;
    } catch (const std::exception& e) {
        return FailedRefusal(QStringLiteral("FindNextYear"), e);
    }
}

} // namespace yearend

// ---------------------------------------------------------------------------------------
#include "shell/CompanyCreation.h"

namespace yearend {

// Counts from the last day, not the first: 31 March 2024 gives 1 April 2024 to 31 March 2025.
// closeOn is not checked against the start; ChkGenYear refuses a period that ends too early.
void NextPeriod(const QDate& yrToDt, const QDate& closeOn, QDate* from, QDate* to)
{
    *from = yrToDt.addDays(1);
    *to = closeOn.isValid() ? closeOn : yrToDt.addYears(1);
}

// A year starting on 1 April 2024 gives 1 April 2023 to 31 March 2024.
void PreviousPeriod(const QDate& yrFrDt, QDate* from, QDate* to)
{
    *from = yrFrDt.addYears(-1);
    *to = yrFrDt.addDays(-1);
}

lib::Result<std::int16_t> ChkGenYear(const QDate& from, const QDate& to, bool overwrite)
{
    // Equal dates pass, so a period of a single day is allowed.
    if (to < from)
        return lib::Refuse(QStringLiteral("Next year Period becomes less than zero."),
                           QStringLiteral("Validation message"), ui::vbInformation);
    lib::AppState& s = S();
    try {
        std::int16_t same = 0;
        bool overlap = false;
        // Two periods share a day exactly when each starts no later than the other ends, so the
        // query returns just the years in conflict, including one with the same dates.
        for (db::Recordset rs = s.cnSystem2.OpenRecordset(
                 QStringLiteral("Select OldId, OldFrDt, OldToDt from OldMst where NewId = ? And OldFrDt <= ? And "
                                "OldToDt >= ? order by OldId"),
                 {s.intNewId, to, from});
             !rs.EOF_(); rs.MoveNext()) {
            // Only the first exact match can be overwritten; a second row with the same dates
            // falls into the overlap branch.
            if (rs[1].toDate() == from && rs[2].toDate() == to && same == 0)
                same = std::int16_t(rs[0].toInt());
            else
                overlap = true;
        }
        // Overwriting needs the exact match to be the sole conflict. A further year overlapping
        // the period refuses the request even when overwrite is set.
        if (overlap || (same != 0 && !overwrite))
            return lib::Refuse(QStringLiteral("Can't generate. Year already generated."),
                               QStringLiteral("Validation Message"), ui::vbCritical);
        return same;
    } catch (const std::exception& e) {
        return FailedRefusal(QStringLiteral("ChkGenYear"), e);
    }
}

// Foresees the file name from the next free OldId without reserving it, so the answer holds only
// until another year is added. Any error counts as no file left over.
QString LeftOverYearFile()
{
    lib::AppState& s = S();
    try {
        const std::int16_t next =
            std::int16_t(lib::GetNextIdOrThrow(s.cnSystem2, QStringLiteral("Select Max(OldId) from OldMst")));
        const QString name = shell::YearFileName(s.intNewId, next);
        if (!QFileInfo::exists(QDir(s.strAppPath).filePath(name)))
            return QString();
        // A file that some year row names is in use, not left over, even though its name matches
        // the one foreseen.
        if (lib::RecExistsOrThrow(s.cnSystem2, QStringLiteral("select DbName from OldMst where DbName = ?"), {name}))
            return QString();
        return name;
    } catch (const std::exception&) {
        return QString();
    }
}

// overwriteOldId is meant to be the answer of ChkGenYear, where 0 stands for a new year.
lib::Result<std::int16_t> GenerateYear(const QDate& from, const QDate& to, std::int16_t overwriteOldId,
                                       std::optional<bool> keepFile, const QString& steps, RateBy rate)
{
    lib::AppState& s = S();
    shell::YearOptions options;
    options.oldRes1 = QStringLiteral("00");
    options.keepFile = keepFile;
    options.overwriteOldId = overwriteOldId;
    // The callback writes the run into the staged file, so a year never appears without its record
    // of pending steps. The record names the open year as its source, which is how UnfinishedCarry
    // finds it later. Steps and rate are captured by reference, so the callback must not outlive
    // this call.
    if (!steps.isEmpty())
        options.fill = [&](db::Connection& staged) {
            // WriteCarryRecord expects a transaction around its deletes and insert, so one is
            // opened here on the staged file.
            db::Transaction tr(staged);
            WriteCarryRecord(staged, steps, rate);
            tr.Commit();
        };
    shell::CompanyCreation creation(s.cnSystem2, s.strAppPath);
    const lib::Result<shell::CreatedCompany> made = creation.AddYear(s.intNewId, from, to, options);
    if (!made)
        return made.refusal();
    return made->oldId;
}

} // namespace yearend
