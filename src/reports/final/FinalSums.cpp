/*
 * Computes account balances and period debits and credits from three sources: the opening rows in
 * OpBal, the voucher headers in File1 and the voucher lines in File2. ClosingBalances and
 * PeriodSides do this for many accounts, gathering the three parts in a PartSums, and feed the
 * trial balance, schedule and group rows. ReadAccountDays and RunningBalance do it for one account
 * and feed the month and day rows. Balances are signed, debit positive and credit negative. Date
 * limits in the SQL end before the following day, so a time stored with a date does not lose the
 * row.
 */
#include "reports/final/FinalSums.h"

#include "lib/DocType.h"
#include "lib/LibDates.h"
#include "lib/LibFun01.h"
#include "lib/RunKeys.h"
#include "platform/db/Connection.h"

#include <QLocale>
#include <cmath>
#include <map>

namespace finals {

namespace {

// ISO text sorts in date order, which the SQL date comparisons and the day map in AccountDays both
// depend on.
QString Day(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// Gives the exclusive upper limit for a last day. For 31 March 2024 it is "2024-04-01", and a row
// stored as "2024-03-31 17:30:00" still sorts below that, while a test for <= "2024-03-31" would
// drop it.
QString DayAfter(const QDate& d)
{
    return Day(d.addDays(1));
}

// " And <column> in (?, ?, ...)" for the accounts, bound; nothing for none.
QString AccountFilter(const QString& column, const std::vector<std::int32_t>& accounts, db::Params& params)
{
    // No filter means every account is read, so BuildSchedule and GroupAccounts return early for a
    // group without members instead of passing an empty list on.
    if (accounts.empty())
        return {};
    QStringList marks;
    for (std::int32_t id : accounts) {
        marks << QStringLiteral("?");
        params.emplace_back(id);
    }
    return QStringLiteral(" And ") + column + QStringLiteral(" in (") + marks.join(QLatin1Char(',')) +
           QStringLiteral(")");
}

// A costId of 0 adds no condition, so rows of all cost ids count.
QString CostFilter(const Scope& s, const QString& column, db::Params& params)
{
    if (s.costId == 0)
        return {};
    params.emplace_back(s.costId);
    return QStringLiteral(" And ") + column + QStringLiteral(" = ?");
}

// The three parts of a sum by account: the opening rows, the voucher headers and the lines.
// `amount` sums per part as SQL (on OpAmt for the opening, on the part's amount otherwise).
struct PartSql {
    QString opening, headers, lines;
};

using PartSums = std::unordered_map<std::int32_t, std::vector<double>>;

// The account's sums of the three parts, `values` each.
std::vector<double>& AccountParts(PartSums& into, std::int32_t actId, int values)
{
    std::vector<double>& v = into[actId];
    // The slots run part by part. With two values per part, 0 and 1 are the opening, 2 and 3 the
    // headers, 4 and 5 the lines. They start at zero, so an account found in one part can still be
    // summed over all three.
    if (v.size() < std::size_t(values) * 3)
        v.resize(std::size_t(values) * 3, 0.0);
    return v;
}

// Adds each row (an account, then its `values`) to its account as it is read: a grouped
// statement's sums, or the lines themselves, whose rows are many, in the order the statement
// reads them, as SQLite's sum() would add them, a Null passed over as sum() passes it. Grouped
// in SQL instead, every line goes through a temporary B-tree by account first, which costs as
// much again as the read.
void AddByAccount(db::Connection& year, const QString& sql, const db::Params& params, PartSums& into,
                  std::size_t part, int values)
{
    std::int32_t lastId = 0;
    // The pointer stays good while other accounts are added, because an unordered_map does not
    // move its elements when it grows.
    std::vector<double>* last = nullptr;
    for (db::Recordset rs = year.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        const std::int32_t id = std::int32_t(rs[0].toInt());
        // Consecutive rows of one account reuse the pointer and skip the map look-up. The null
        // test covers a first row whose id is 0, which would otherwise match the initial lastId.
        if (!last || id != lastId) {
            last = &AccountParts(into, id, values);
            lastId = id;
        }
        // Column 0 is the account, so value i comes from column i + 1. In part 2 with two values,
        // the second one goes to slot 2 * 2 + 1 = 5.
        for (int i = 0; i < values; ++i)
            if (const db::Value& x = rs[i + 1]; !x.isNull())
                (*last)[part * std::size_t(values) + std::size_t(i)] += x.toDouble();
    }
}

// The lines' FROM clause, each line with its header. Every account's lines, or many
// accounts' (the profit and loss account's, a big group's): File2 read in its stored order, in
// which a voucher's lines follow each other, so each line's header is on the File1 page read
// for the line before; read by account instead, every line's header is a look-up somewhere in
// the whole of File1, and the cost of those grows faster than the year once File1 is larger
// than the page cache. A few accounts' lines are found through File2's account index.
QString LinesFrom(const std::vector<std::int32_t>& accounts)
{
    constexpr std::size_t kFewAccounts = 20;
    // An empty list stands for all accounts and so takes the full read; 20 accounts still use the
    // plain join and 21 do not. In SQLite, "cross join" keeps File2 as the outer table and "not
    // indexed" bars its indexes, so the planner cannot change the reading order.
    return accounts.empty() || accounts.size() > kFewAccounts
               ? QStringLiteral(" from File2 not indexed cross join File1 on File1.File1Id = File2.File1Id")
               : QStringLiteral(" from File2 join File1 on File1.File1Id = File2.File1Id");
}

// A row's net, debit ('1') less credit ('2'), and its amount on one side: Null otherwise.
QString RowNet(const QString& effect, const QString& amount)
{
    return QStringLiteral("case when %1 = '1' then %2 when %1 = '2' then -%2 end").arg(effect, amount);
}

QString RowSide(const QString& effect, const QString& amount, char side)
{
    return QStringLiteral("case when %1 = '%3' then %2 end").arg(effect, amount, QChar::fromLatin1(side));
}

// For a group holding 100 with effect '1' and 30 with effect '2' this gives 70; a row with another
// effect adds nothing.
QString Net(const QString& effect, const QString& amount)
{
    return QStringLiteral("Sum(") + RowNet(effect, amount) + QLatin1Char(')');
}

QString Side(const QString& effect, const QString& amount, char side)
{
    return QStringLiteral("Sum(") + RowSide(effect, amount, side) + QLatin1Char(')');
}

const QString kMonthNames[] = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                               QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                               QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                               QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};

// One account's movements by day: debits and credits of its headers and of its lines.
struct DayPart {
    double hdrDr = 0, hdrCr = 0, lnDr = 0, lnCr = 0;
};
struct AccountDays {
    // openDr and openCr are both held as positive amounts, while open keeps its sign: opening rows
    // of 500 and -200 give 500, 200 and 300.
    double openDr = 0, openCr = 0, open = 0;
    std::map<QString, DayPart> days;   // "yyyy-MM-dd" in date order
};

// Reads the account's days without any date limit, because the running balance needs the days
// before the ones a caller shows.
AccountDays ReadAccountDays(db::Connection& year, const Scope& s, std::int32_t actId)
{
    AccountDays a;
    {
        db::Params p{actId, s.newId, s.oldId};
        const QString cost = CostFilter(s, QStringLiteral("CostId"), p);
        db::Recordset rs = year.OpenRecordset(
            QStringLiteral("Select Sum(case when OpAmt >= 0 then OpAmt end), Sum(case when OpAmt < 0 then OpAmt end), "
                           "Sum(OpAmt) from OpBal where ActId = ? And NewId = ? And OldId = ?") +
                cost,
            p);
        if (!rs.EOF_()) {
            a.openDr = rs[0].toDouble();
            a.openCr = std::fabs(rs[1].toDouble());
            a.open = rs[2].toDouble();
        }
    }
    // Grouped by the stored date itself, the headers come in the order of File1's (ActId,
    // DocDate) index and are summed as they come; grouped by an expression of it, SQLite sorts
    // all of them first. A date stored with a time of day is added to its day here.
    const auto read = [&](const QString& sql, bool lines) {
        // The cost parameter, when there is one, is the fourth in p, so %1 must stay behind the
        // three fixed question marks in both statements.
        db::Params p{actId, s.newId, s.oldId};
        const QString cost = CostFilter(s, QStringLiteral("File1.CostId"), p);
        for (db::Recordset rs = year.OpenRecordset(sql.arg(cost), p); !rs.EOF_(); rs.MoveNext()) {
            // A header without a date belongs to no day. ClosingBalances leaves it out as well,
            // since a Null date fails its comparison.
            if (rs[0].isNull())
                continue;
            DayPart& d = a.days[rs[0].toString().left(10)];
            (lines ? d.lnDr : d.hdrDr) += rs[1].toDouble();
            (lines ? d.lnCr : d.hdrCr) += rs[2].toDouble();
        }
    };
    read(QStringLiteral("Select File1.DocDate, ") +
             Side(QStringLiteral("File1.ActEffect"), QStringLiteral("File1.DocAmt"), '1') + QStringLiteral(", ") +
             Side(QStringLiteral("File1.ActEffect"), QStringLiteral("File1.DocAmt"), '2') +
             QStringLiteral(" from File1 where File1.ActId = ? And File1.NewId = ? And File1.OldId = ?%1 "
                            "group by File1.DocDate"),
         false);
    // A line's effect and amount come from File2, but its day, scope and cost id are those of its
    // File1 header.
    read(QStringLiteral("Select File1.DocDate, ") +
             Side(QStringLiteral("File2.ActEffect"), QStringLiteral("File2.Amt"), '1') + QStringLiteral(", ") +
             Side(QStringLiteral("File2.ActEffect"), QStringLiteral("File2.Amt"), '2') +
             QStringLiteral(" from File2 cross join File1 on File1.File1Id = File2.File1Id where File2.ActId = ? "
                            "And File1.NewId = ? And File1.OldId = ?%1 group by File1.DocDate"),
         true);
    return a;
}

// The balance at the end of each day asked (in date order), as QAActBal "CL" rounds it: the
// opening, the headers' and the lines' net up to and including the day, added and rounded.
class RunningBalance {
public:
    explicit RunningBalance(const AccountDays& a) : a_(a), at_(a.days.begin()) {}
    // Moves forward only: asked for 5 May and then for 3 May, it would give the 5 May balance
    // twice. With an opening of 1000 and one day holding a header debit of 200 and a line credit
    // of 50, it returns 1150 from that day on.
    double AtEndOf(const QDate& d)
    {
        const QString key = Day(d);
        for (; at_ != a_.days.end() && at_->first <= key; ++at_) {
            headers_ += at_->second.hdrDr - at_->second.hdrCr;
            lines_ += at_->second.lnDr - at_->second.lnCr;
        }
        // The running totals stay unrounded and only the returned value is rounded, so rounding
        // differences do not build up from day to day.
        return lib::RoundAmt(a_.open + headers_ + lines_);
    }

private:
    // Held by reference, with at_ pointing into its map, so the AccountDays must outlive this
    // object.
    const AccountDays& a_;
    std::map<QString, DayPart>::const_iterator at_;
    double headers_ = 0, lines_ = 0;
};

} // namespace

// Adds the opening, the headers' net and the lines' net up to the end of asOn for each account. An
// account with no row in any of the three parts is missing from the result, which Balance reads as
// zero. An empty account list means all accounts.
std::unordered_map<std::int32_t, double> ClosingBalances(db::Connection& year, const Scope& s, const QDate& asOn,
                                                         const std::vector<std::int32_t>& accounts)
{
    PartSums parts;
    {
        db::Params p{s.newId, s.oldId};
        QString sql = QStringLiteral("Select ActId, Sum(OpAmt) from OpBal where NewId = ? And OldId = ?");
        // Each filter appends its text and its parameters together, and parameters bind by
        // position, so the filters must be called in the order their text is joined.
        sql += CostFilter(s, QStringLiteral("CostId"), p);
        sql += AccountFilter(QStringLiteral("ActId"), accounts, p);
        AddByAccount(year, sql + QStringLiteral(" group by ActId"), p, parts, 0, 1);
    }
    {
        db::Params p{s.newId, s.oldId, DayAfter(asOn)};
        QString sql = QStringLiteral("Select File1.ActId, ") + Net(QStringLiteral("File1.ActEffect"), QStringLiteral("File1.DocAmt")) +
                      QStringLiteral(" from File1 where File1.NewId = ? And File1.OldId = ? And File1.DocDate < ?");
        sql += CostFilter(s, QStringLiteral("File1.CostId"), p);
        sql += AccountFilter(QStringLiteral("File1.ActId"), accounts, p);
        AddByAccount(year, sql + QStringLiteral(" group by File1.ActId"), p, parts, 1, 1);
    }
    {
        db::Params p{s.newId, s.oldId, DayAfter(asOn)};
        // RowNet rather than Net, because this statement has no group by: it returns one row per
        // line and AddByAccount does the adding.
        QString sql = QStringLiteral("Select File2.ActId, ") + RowNet(QStringLiteral("File2.ActEffect"), QStringLiteral("File2.Amt")) +
                      LinesFrom(accounts) + QStringLiteral(" where File1.NewId = ? And File1.OldId = ? And File1.DocDate < ?");
        sql += CostFilter(s, QStringLiteral("File1.CostId"), p);
        sql += AccountFilter(QStringLiteral("File2.ActId"), accounts, p);
        AddByAccount(year, sql, p, parts, 2, 1);
    }
    std::unordered_map<std::int32_t, double> out;
    out.reserve(parts.size());
    // With one value per part, slots 0, 1 and 2 are opening, headers and lines: 1000, -300 and 50
    // close at 750.
    for (const auto& [id, v] : parts)
        out.emplace(id, lib::RoundAmt(v[0] + v[1] + v[2]));
    return out;
}

// Gives each account's debits and credits from the first day to the last, both included. The sums
// are left unrounded; GroupAccounts rounds them when it fills its rows.
std::unordered_map<std::int32_t, Sides> PeriodSides(db::Connection& year, const Scope& s, const QDate& from,
                                                    const QDate& to, const QDate& yearStart,
                                                    const std::vector<std::int32_t>& accounts)
{
    PartSums parts;
    // The opening counts as movement of the year's first day, so a period that starts later leaves
    // it out. Two null dates compare equal, hence the validity test.
    if (from.isValid() && from == yearStart) {
        db::Params p{s.newId, s.oldId};
        QString sql = QStringLiteral("Select ActId, Sum(case when OpAmt >= 0 then OpAmt end), Sum(case when OpAmt < 0 "
                                     "then OpAmt end) from OpBal where NewId = ? And OldId = ?");
        sql += CostFilter(s, QStringLiteral("CostId"), p);
        sql += AccountFilter(QStringLiteral("ActId"), accounts, p);
        AddByAccount(year, sql + QStringLiteral(" group by ActId"), p, parts, 0, 2);
    }
    // The headers grouped in SQL (in their account index's order), the lines added here.
    const auto voucherPart = [&](const QString& head, const QString& effect, const QString& amount,
                                 const QString& from_, std::size_t part) {
        const bool lines = part == 2;
        // Part 2 is read line by line, and a Sum without a group by would fold all its lines into
        // one row. The headers are grouped and need the Sum.
        const auto side = lines ? RowSide : Side;
        db::Params p{s.newId, s.oldId, Day(from), DayAfter(to)};
        QString sql = QStringLiteral("Select ") + head + QStringLiteral(", ") + side(effect, amount, '1') +
                      QStringLiteral(", ") + side(effect, amount, '2') + from_ +
                      QStringLiteral(" where File1.NewId = ? And File1.OldId = ? And File1.DocDate >= ? And "
                                     "File1.DocDate < ?");
        sql += CostFilter(s, QStringLiteral("File1.CostId"), p);
        sql += AccountFilter(head, accounts, p);
        AddByAccount(year, lines ? sql : sql + QStringLiteral(" group by ") + head, p, parts, part, 2);
    };
    voucherPart(QStringLiteral("File1.ActId"), QStringLiteral("File1.ActEffect"), QStringLiteral("File1.DocAmt"),
                QStringLiteral(" from File1"), 1);
    voucherPart(QStringLiteral("File2.ActId"), QStringLiteral("File2.ActEffect"), QStringLiteral("File2.Amt"),
                LinesFrom(accounts), 2);
    std::unordered_map<std::int32_t, Sides> out;
    // The opening credit in slot 1 is a sum of negative amounts, so its sign is dropped before the
    // vouchers' credits are added: -200, 300 and 50 give a credit of 550.
    for (const auto& [id, v] : parts)
        out[id] = {std::fabs(v[0]) + v[2] + v[4], std::fabs(v[1]) + v[3] + v[5]};
    return out;
}

// An unknown id gives an empty name rather than an error, so DayVouchers still lists a line whose
// contra account is not in the master.
QString Names::Account(std::int32_t id) const
{
    const auto it = accounts.find(id);
    return it == accounts.end() ? QString() : it->second;
}

QString Names::Group(std::int32_t id) const
{
    const auto it = groups.find(id);
    return it == groups.end() ? QString() : it->second;
}

// Loads all names under newId in one pass, so that callers can look them up in memory instead of
// querying for each row.
Names ReadNames(db::Connection& master, std::int16_t newId)
{
    Names n;
    for (db::Recordset rs = master.OpenRecordset(QStringLiteral("Select ActId, ActName from ActMst where NewId = ?"), {newId});
         !rs.EOF_(); rs.MoveNext())
        n.accounts[std::int32_t(rs[0].toInt())] = rs[1].toString();
    for (db::Recordset rs =
             master.OpenRecordset(QStringLiteral("Select ActGrpId, ActGrpName from ActGrpMst where NewId = ?"), {newId});
         !rs.EOF_(); rs.MoveNext())
        n.groups[std::int32_t(rs[0].toInt())] = rs[1].toString();
    return n;
}

namespace {

struct Account {
    std::int32_t id = 0, group = 0;
    QString name;
};

// Columns are read by position, so the statement must select the id, the group and the name in
// that order.
std::vector<Account> Accounts(db::Connection& master, const QString& sql, const db::Params& params)
{
    std::vector<Account> out;
    for (db::Recordset rs = master.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
        out.push_back({std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt()), rs[2].toString()});
    return out;
}

// Takes the accounts whose own ActGrpId is the group and does not descend into other groups. The
// name order set here carries through to the rows of the schedule and the group list.
std::vector<Account> GroupMembers(db::Connection& master, std::int16_t newId, std::int32_t groupId)
{
    return Accounts(master,
                    QStringLiteral("Select ActId, ActGrpId, ActName from ActMst where ActGrpId = ? And NewId = ? "
                                   "order by ActName"),
                    {groupId, newId});
}

std::vector<std::int32_t> Ids(const std::vector<Account>& accounts)
{
    std::vector<std::int32_t> ids;
    ids.reserve(accounts.size());
    for (const Account& a : accounts)
        ids.push_back(a.id);
    return ids;
}

// A missing entry means ClosingBalances found nothing for the account, so it counts as zero.
double Balance(const std::unordered_map<std::int32_t, double>& balances, std::int32_t id)
{
    const auto it = balances.find(id);
    return it == balances.end() ? 0.0 : it->second;
}

} // namespace

std::vector<TBRow> BuildTBStd(db::Connection& year, db::Connection& master, const Scope& s, const QDate& asOn)
{
    std::vector<Account> accounts =
        Accounts(master,
                 QStringLiteral("Select ActId, ActGrpId, ActName from ActMst where NewId = ? And ActGrpId <> 0 "
                                "order by ActGrpId, ActName"),
                 {s.newId});
    // This comes before the ungrouped accounts are read, so a master with no grouped account gives
    // no rows at all.
    if (accounts.empty())
        return {};
    // Read separately and appended, because ordering by ActGrpId would put group 0 ahead of the
    // positive group ids.
    const std::vector<Account> ungrouped = Accounts(
        master, QStringLiteral("Select ActId, ActGrpId, ActName from ActMst where NewId = ? And ActGrpId = 0 order by ActName"),
        {s.newId});
    accounts.insert(accounts.end(), ungrouped.begin(), ungrouped.end());
    const auto balances = ClosingBalances(year, s, asOn);
    std::vector<TBRow> rows;
    std::int32_t srNo = 0;
    for (const Account& a : accounts) {
        const double amt = Balance(balances, a.id);
        // The balance is already rounded, so an exact test against zero is enough to drop settled
        // accounts.
        if (amt != 0)
            rows.push_back({srNo, a.id, a.group, amt});
        // Counts dropped accounts too, so numbers start at 0 and may have gaps: balances of 10, 0
        // and 25 give rows numbered 0 and 2.
        ++srNo;
    }
    return rows;
}

std::vector<TBRow> BuildSchedule(db::Connection& year, db::Connection& master, const Scope& s, std::int32_t groupId,
                                 const QDate& asOn)
{
    const std::vector<Account> accounts = GroupMembers(master, s.newId, groupId);
    if (accounts.empty())
        return {};
    // A schedule covers all cost ids even when the scope names one; the copy leaves the caller's
    // scope unchanged.
    Scope all = s;
    all.costId = 0;
    const auto balances = ClosingBalances(year, all, asOn, Ids(accounts));
    std::vector<TBRow> rows;
    for (const Account& a : accounts) {
        // Rows are numbered from the count already kept, so they run from 1 without gaps: balances
        // of 10, 0 and 25 give rows 1 and 2, unlike in BuildTBStd.
        const double amt = Balance(balances, a.id);
        if (amt != 0)
            rows.push_back({std::int32_t(rows.size()) + 1, a.id, a.group, amt});
    }
    return rows;
}

// The rows go in under the key that ReplaceWorkRun passes to the callback; nothing here assumes
// that it equals oldKey.
std::int64_t WriteTBRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<TBRow>& rows)
{
    return lib::ReplaceWorkRun(dataWork, QStringLiteral("TBStd"), QStringLiteral("TBStdId"), oldKey,
                               [&](std::int64_t key) {
                                   for (const TBRow& r : rows)
                                       dataWork.Execute(QStringLiteral("Insert into TBStd (TBStdId, SrNo, ActId, "
                                                                       "ActGrpId, Amt) values (?, ?, ?, ?, ?)"),
                                                        {key, r.srNo, r.actId, r.actGrpId, r.amt});
                               });
}

void DeleteTBRun(db::Connection& dataWork, std::int64_t key)
{
    lib::DeleteWorkRun(dataWork, QStringLiteral("TBStd"), QStringLiteral("TBStdId"), key);
}

// Within a group, SrNo keeps the name order in which the rows were built, while the other choice
// sorts by account id. Sorting by ActGrpId first brings group 0 ahead of the positive ids,
// although BuildTBStd placed those accounts last.
std::vector<TBRow> ReadTBRun(db::Connection& dataWork, std::int64_t key, TBOrder order)
{
    std::vector<TBRow> rows;
    const QString sql = QStringLiteral("Select SrNo, ActId, ActGrpId, Amt from TBStd where TBStdId = ? order by ActGrpId, ") +
                        (order == TBOrder::GroupSrNo ? QStringLiteral("SrNo") : QStringLiteral("ActId"));
    for (db::Recordset rs = dataWork.OpenRecordset(sql, {key}); !rs.EOF_(); rs.MoveNext())
        rows.push_back({std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt()), std::int32_t(rs[2].toInt()),
                        rs[3].toDouble()});
    return rows;
}

std::vector<DrillLine> GroupAccounts(db::Connection& year, db::Connection& master, const Scope& s,
                                     std::int32_t groupId, const QDate& yrFrom, const QDate& yrTo, int* examined)
{
    const std::vector<Account> accounts = GroupMembers(master, s.newId, groupId);
    // Set before the early return, so an empty group reports 0. The count includes accounts that
    // are later dropped for having no amounts.
    if (examined)
        *examined = int(accounts.size());
    if (accounts.empty())
        return {};
    const std::vector<std::int32_t> ids = Ids(accounts);
    // yrFrom is passed both as the period's start and as the year's start, so the opening amounts
    // are included in the sides.
    const auto sides = PeriodSides(year, s, yrFrom, yrTo, yrFrom, ids);
    const auto balances = ClosingBalances(year, s, yrTo, ids);
    std::vector<DrillLine> out;
    for (const Account& a : accounts) {
        DrillLine l;
        l.actId = a.id;
        l.name = a.name;
        if (const auto it = sides.find(a.id); it != sides.end()) {
            l.dr = lib::RoundAmt(it->second.dr);
            l.cr = lib::RoundAmt(it->second.cr);
        }
        l.balance = Balance(balances, a.id);
        // An account with 500 on each side closes at zero but is still listed, because it had
        // movement.
        if (l.dr != 0 || l.cr != 0 || l.balance != 0)
            out.push_back(l);
    }
    return out;
}

// Returns twelve rows, starting with the month of yrFrom, and keeps months without movement.
std::vector<DrillLine> AccountMonths(db::Connection& year, const Scope& s, std::int32_t actId, const QDate& yrFrom)
{
    const AccountDays a = ReadAccountDays(year, s, actId);
    // The month mode sums by month number, whatever the year.
    DayPart byMonth[13];
    for (const auto& [day, part] : a.days) {
        // Characters 5 and 6 of "2024-05-07" give month 5. Text that is not a number converts to 0
        // and is skipped, which also keeps the index inside byMonth.
        const int m = day.mid(5, 2).toInt();
        if (m < 1 || m > 12)
            continue;
        byMonth[m].hdrDr += part.hdrDr;
        byMonth[m].hdrCr += part.hdrCr;
        byMonth[m].lnDr += part.lnDr;
        byMonth[m].lnCr += part.lnCr;
    }
    // Unlike the month totals above, the balance follows full dates, and the loop asks for month
    // ends in rising order as RunningBalance requires.
    RunningBalance running(a);
    std::vector<DrillLine> out;
    int m = yrFrom.month(), y = yrFrom.year();
    for (int i = 1; i <= 12; ++i) {
        DrillLine l;
        l.month = m;
        l.year = y;
        l.name = kMonthNames[m - 1];
        // True for the first row when the year starts on the 1st. With a start inside a month no
        // row adds the opening to its sides, but the balance still contains it.
        const bool opening = QDate(yrFrom.year(), m, 1) == yrFrom;
        l.dr = lib::RoundAmt((opening ? a.openDr : 0.0) + byMonth[m].hdrDr + byMonth[m].lnDr);
        l.cr = lib::RoundAmt((opening ? a.openCr : 0.0) + byMonth[m].hdrCr + byMonth[m].lnCr);
        l.balance = running.AtEndOf(QDate(y, m, lib::GetMonthDays(m, y)));
        out.push_back(l);
        // Counting months from yrFrom carries the year over: from 1 April 2024, nine months on is
        // January 2025.
        const QDate next = yrFrom.addMonths(i);
        m = next.month();
        y = next.year();
    }
    return out;
}

// Lists the days of one calendar month that have a debit or a credit, each with the balance at its
// end.
std::vector<DrillLine> MonthDays(db::Connection& year, const Scope& s, std::int32_t actId, int month, int calYear,
                                 const QDate& yrFrom)
{
    const AccountDays a = ReadAccountDays(year, s, actId);
    RunningBalance running(a);
    std::vector<DrillLine> out;
    const int n = lib::GetMonthDays(month, calYear);
    for (int dayNo = 1; dayNo <= n; ++dayNo) {
        const QDate d(calYear, month, dayNo);
        // The first call takes in all days up to the 1st, so movements of earlier months are in
        // the balance although they are not listed.
        const double balance = running.AtEndOf(d);
        DayPart part;
        if (const auto it = a.days.find(Day(d)); it != a.days.end())
            part = it->second;
        // The opening is shown as movement of the year's first day, so that day can be listed even
        // without vouchers.
        const bool opening = d == yrFrom;
        DrillLine l;
        l.day = d;
        l.dr = lib::RoundAmt((opening ? a.openDr : 0.0) + part.hdrDr + part.lnDr);
        l.cr = lib::RoundAmt((opening ? a.openCr : 0.0) + part.hdrCr + part.lnCr);
        // Tests the two sides and not the balance, so a day with 100 debit and 100 credit is kept.
        if (l.dr == 0 && l.cr == 0)
            continue;
        l.balance = balance;
        out.push_back(l);
    }
    return out;
}

// Gives one row for each line of the day's vouchers in which the account is the header's or the
// line's own.
std::vector<DayLine> DayVouchers(db::Connection& year, db::Connection& master, const Scope& s, const QString& sttsId,
                                 std::int32_t actId, const QDate& day)
{
    db::Params p{s.newId, s.oldId, sttsId, actId, actId};
    const QString cost = CostFilter(s, QStringLiteral("File1.CostId"), p);
    // The dates are added after CostFilter because their question marks follow the cost condition
    // in the statement.
    p.emplace_back(Day(day));
    p.emplace_back(DayAfter(day));
    // Names come through the master connection and the vouchers through the year's, so they are
    // matched in memory instead of joined.
    const Names names = ReadNames(master, s.newId);
    std::vector<DayLine> out;
    for (db::Recordset rs = year.OpenRecordset(
             QStringLiteral("Select File1.File1Id, File2.File2Id, File1.DocPref, File1.DocNo, File1.DocId, "
                            "File1.ActId, File1.ActEffect, File2.ActId, File2.ActEffect, File2.Amt from File1 join "
                            "File2 on File1.File1Id = File2.File1Id where File1.NewId = ? And File1.OldId = ? And "
                            "File1.SttsId = ? And (File1.ActId = ? Or File2.ActId = ?)") +
                 cost +
                 QStringLiteral(" And File1.DocDate >= ? And File1.DocDate < ? order by File1.DocDate, File1.File1Id"),
             p);
         !rs.EOF_(); rs.MoveNext()) {
        DayLine l;
        l.date = day;
        l.file1Id = rs[0].toInt();
        l.file2Id = rs[1].toInt();
        l.docNo = rs[2].toString() + rs[3].toString();
        l.docType = lib::GetDocType(int(rs[4].toInt()));
        const std::int32_t act1 = std::int32_t(rs[5].toInt()), act2 = std::int32_t(rs[7].toInt());
        // When the account is the header's, each line's account is the contra and the header's
        // effect picks the side; otherwise the header is the contra and the line's effect decides.
        // The amount is the line's in both cases, so a header with lines of 300 and 200 gives two
        // rows.
        const bool header = act1 == actId;
        l.contra = names.Account(header ? act2 : act1);
        const QString side = (header ? rs[6] : rs[8]).toString();
        const double amt = rs[9].toDouble();
        (side == QLatin1String("1") ? l.dr : l.cr) = amt;
        out.push_back(l);
    }
    return out;
}

} // namespace finals
