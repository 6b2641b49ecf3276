/*
 * Turns ledger balances into the two-sided rows of the profit and loss account and the balance
 * sheet, and stores, reads back and expands such rows. The account lists come from the master
 * file, the balances from PeriodSides or ClosingBalances; lists are cut into groups, and groups
 * are laid out as left and right entries. Balances are debit less credit throughout, so a credit
 * is negative until a builder flips it for display. BuildPLStd feeds BuildPLStdDiff and
 * WritePLRun; rows in stored order then feed PNLShownLines. For a balance sheet the year's profit
 * must be known before the rows are built, as it goes into the capital lines.
 */
#include "reports/final/Statements.h"

#include "lib/LibFun01.h"
#include "lib/RunKeys.h"
#include "platform/db/Connection.h"
#include "lib/WorkTransaction.h"
#include "platform/db/Transaction.h"

#include <cmath>
#include <map>
#include <unordered_set>

namespace finals {

namespace {

// The opening balance difference and the closing stock account: neither is read with its group.
constexpr std::int32_t kOpBalDiffAct = 13;
constexpr std::int32_t kClosingStockAct = 14;
// Capital is picked by this group number whatever type its group has, and is kept out of the two
// other account lists of the balance sheet.
constexpr std::int32_t kCapitalGroup = 1;
// Direct expenses are likewise picked by number. The group is taken out of the EXPN list and out
// of the balance sheet types, so its accounts do not also turn up there.
constexpr std::int32_t kDirectExpenses = 8;

struct Member {
    std::int32_t id = 0, group = 0;
    QString name;
};

// The company's accounts of the condition on ActMst / ActGrpMst, in the order given.
std::vector<Member> Members(db::Connection& master, std::int16_t newId, const QString& condition, const QString& order)
{
    // The condition and the order become part of the SQL text and only newId is bound, so callers
    // must pass text built from constants. The join drops an account whose group has no row in
    // ActGrpMst.
    std::vector<Member> out;
    for (db::Recordset rs = master.OpenRecordset(
             QStringLiteral("Select ActMst.ActId, ActMst.ActGrpId, ActMst.ActName from ActMst, ActGrpMst where "
                            "ActMst.ActGrpId = ActGrpMst.ActGrpId And ActMst.NewId = ? And ") +
                 condition + QStringLiteral(" order by ") + order,
             {newId});
         !rs.EOF_(); rs.MoveNext())
        out.push_back({std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt()), rs[2].toString()});
    return out;
}

// Sorting by group first is a requirement of Grouped, which only compares an account with the
// group it opened last.
const QString kByGroupAndName = QStringLiteral("ActMst.ActGrpId, ActMst.ActName");

std::vector<Member> OfType(db::Connection& master, std::int16_t newId, const char* type, const QString& extra = {})
{
    // Trimming and upper-casing make the match independent of case and padding; a group with a
    // NULL type never matches. The extra text must bring its own leading " And ".
    return Members(master, newId,
                   QStringLiteral("UPPER(TRIM(ActGrpMst.ActGrpType)) = '%1'").arg(QString::fromLatin1(type)) + extra,
                   kByGroupAndName);
}

// The accounts of the profit and loss account's five steps, in their order.
struct PLLists {
    std::vector<Member> purchases, direct, sales, expenses, incomes;
};
PLLists ReadPLLists(db::Connection& master, std::int16_t newId)
{
    PLLists l;
    // The order of these reads does not matter, but the lists' order in the struct does: an
    // account found in two lists is counted in the earlier one by ProfitOf.
    l.purchases = OfType(master, newId, "PURC");
    l.direct = Members(master, newId, QStringLiteral("ActMst.ActGrpId = %1").arg(kDirectExpenses),
                       QStringLiteral("ActMst.ActName"));
    l.sales = OfType(master, newId, "SALE");
    l.expenses = OfType(master, newId, "EXPN", QStringLiteral(" And ActGrpMst.ActGrpId <> %1").arg(kDirectExpenses));
    l.incomes = OfType(master, newId, "INCO");
    return l;
}

// The message of a step of the profit and loss account (1 to 5).
QString StepMessage(int step)
{
    return QStringLiteral("Step %1 of 5").arg(step) + (step > 1 ? QStringLiteral("...") : QString());
}

std::vector<std::int32_t> IdsOf(const std::vector<std::vector<Member>*>& lists)
{
    std::vector<std::int32_t> ids;
    for (const auto* l : lists)
        for (const Member& m : *l)
            ids.push_back(m.id);
    return ids;
}

// An account's debit less credit of the period, to the paisa.
double Net(const std::unordered_map<std::int32_t, Sides>& sides, std::int32_t id)
{
    // An account without postings has no entry in the map and counts as 0. A result above 0 is a
    // debit, one below 0 a credit; rounding here lets callers test for exactly 0.
    const auto it = sides.find(id);
    return it == sides.end() ? 0.0 : lib::RoundAmt(it->second.dr - it->second.cr);
}

// One group of a list with its accounts' balances and their total.
struct Group {
    std::int32_t id = 0;
    QString name;
    std::vector<std::pair<const Member*, double>> accounts;
    double total = 0;
};

// Cuts a list into runs of the same group, so the list must already be sorted by group; a group
// that came back later would be opened a second time. The groups keep pointers into the list,
// which must outlive them and must not change meanwhile.
template <class BalanceOf>
std::vector<Group> Grouped(const std::vector<Member>& members, BalanceOf balance)
{
    std::vector<Group> out;
    for (const Member& m : members) {
        if (out.empty() || out.back().id != m.group)
            out.push_back({m.group, {}, {}, 0});
        const double b = balance(m.id);
        out.back().accounts.emplace_back(&m, b);
        out.back().total += b;
    }
    // Adding doubles can leave a tiny remainder, for instance from 0.1 + 0.2 - 0.3. Rounding the
    // sum turns it into 0, which the builders rely on when they leave out groups with a total of
    // 0.
    for (Group& g : out)
        g.total = lib::RoundAmt(g.total);
    return out;
}

// Lays entries into two-sided rows. Left entries always start a new row. Right entries fill
// the right halves from a cursor: a step's first group total goes into the row under it, every
// later entry moves it one row on first; past the last row a new row is made.
class TwoSided {
public:
    std::vector<PLRow> rows;

    void Left(int sec, PLSide side)
    {
        PLRow r;
        r.srNo = std::int32_t(rows.size()) + 1;
        r.sec = sec;
        r.left = std::move(side);
        rows.push_back(std::move(r));
        // The cursor follows the new row, so a right entry that comes without a right step of its
        // own goes below the last left entry instead of beside an earlier one.
        cursor_ = rows.size() - 1;
    }
    // A right step starts at the row given (rows.size(): past the end).
    void StartRightStep(std::size_t at)
    {
        cursor_ = at;
        firstOfStep_ = true;
    }
    void Right(int sec, PLSide side)
    {
        // With two rows present and a step started at 0, the first entry goes into row index 0,
        // the second into index 1, and the third finds no row and makes one with SrNo 3. The
        // section given is used only for a row made here; an existing row keeps its own.
        if (!firstOfStep_)
            ++cursor_;
        firstOfStep_ = false;
        if (cursor_ >= rows.size()) {
            PLRow r;
            r.srNo = std::int32_t(rows.size()) + 1;
            r.sec = sec;
            rows.push_back(r);
            cursor_ = rows.size() - 1;
        }
        rows[cursor_].right = std::move(side);
    }
    // A right entry that is never the first of its step (the closing stock).
    void NextRight(int sec, PLSide side)
    {
        // Clearing the flag forces the cursor to move on before writing, so the entry cannot
        // replace the one the cursor stands on. After sales in row indexes 0 and 1, the closing
        // stock goes into index 2.
        firstOfStep_ = false;
        Right(sec, std::move(side));
    }
    // Without a row of that section the answer is the row count, which makes the first right entry
    // of the step append a row.
    std::size_t FirstOfSection(int sec) const
    {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].sec == sec)
                return i;
        return rows.size();
    }

private:
    std::size_t cursor_ = 0;   // before the first row: past the end
    bool firstOfStep_ = true;
};

PLSide GroupSide(const Group& g, double val, const Names& names)
{
    // The account number 0 is what makes this a counted total: SideTotals and BuildPLStdDiff add
    // up only entries without an account.
    return {names.Group(g.id), val, g.id, 0};
}

PLSide AccountSide(const Member& m, double val)
{
    // With its account number set, the entry is a detail and stays out of the totals, which
    // already hold it through its group's total.
    return {m.name, val, m.group, m.id};
}

// An account's closing balance, 0 when it has none.
double BalanceOf(const Balances& balances, std::int32_t id)
{
    const auto it = balances.find(id);
    return it == balances.end() ? 0.0 : it->second;
}

// The year's profit: the closing stock less the opening stock less the balance of every
// account of the five steps, each account counted once, in its first step.
template <class BalanceOfAccount>
double ProfitOf(const PLLists& l, BalanceOfAccount balance, double opStk, double clStk, const StepProgress& progress)
{
    const std::vector<const std::vector<Member>*> steps{&l.purchases, &l.direct, &l.sales, &l.expenses, &l.incomes};
    // An account can stand in two lists, for example when the direct expenses group also carries
    // one of the other types. The set lets only its first occurrence into the sum, while the
    // progress still ticks for it, because the step announced the whole list.
    std::unordered_set<std::int32_t> seen;
    double sum = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        progress.Step(StepMessage(int(k) + 1), steps[k]->size());
        for (const Member& m : *steps[k]) {
            if (seen.insert(m.id).second)
                sum += balance(m.id);
            progress.Tick();
        }
    }
    // Credits are negative, so subtracting the sum adds the income. Closing stock 500, opening
    // stock 300, purchases 1000 and sales -1500 give 500 - 300 - (-500) = 700, a profit.
    return lib::RoundAmt(clStk - opStk - sum);
}

} // namespace

std::vector<PLRow> BuildPLStd(db::Connection& year, db::Connection& master, const Scope& s, const PLCriteria& c,
                              const StepProgress& progress)
{
    PLLists l = ReadPLLists(master, s.newId);
    // The balances of the five lists are read in one call before any row is laid out; the steps
    // below only look them up.
    const auto sides = PeriodSides(year, s, c.from, c.to, c.yearStart, IdsOf({&l.purchases, &l.direct, &l.sales, &l.expenses, &l.incomes}));
    const Names names = ReadNames(master, s.newId);
    const auto balance = [&](std::int32_t id) { return Net(sides, id); };
    auto& [purchases, direct, sales, expenses, incomes] = l;

    TwoSided t;
    // The opening stock goes in before the purchases so that it takes the first row. Both its
    // numbers are 0, so it counts in the section's total.
    if (c.opStk > 0)
        t.Left(1, {QStringLiteral("Opening stock"), c.opStk, 0, 0});
    // The ticks come before the test for 0, so that the progress reaches the number announced even
    // for groups left out. A group whose accounts cancel out, such as 50 and -50, is dropped
    // together with its account lines, even with details asked for.
    const auto leftStep = [&](const std::vector<Member>& list, int sec, int step) {
        progress.Step(StepMessage(step), list.size());
        for (const Group& g : Grouped(list, balance)) {
            progress.Tick(g.accounts.size());
            if (g.total == 0)
                continue;
            t.Left(sec, GroupSide(g, g.total, names));
            if (c.detail)
                for (const auto& [m, b] : g.accounts)
                    if (b != 0)
                        t.Left(sec, AccountSide(*m, b));
        }
    };
    // Sales and incomes are normally credits, thus negative, and are negated to show as positive
    // amounts: a group total of -1500 becomes 1500. A debit total stays on the right as a negative
    // amount.
    const auto rightStep = [&](const std::vector<Member>& list, int sec, int step, std::size_t start) {
        progress.Step(StepMessage(step), list.size());
        // Without accounts the cursor stays on the row written last.
        if (!list.empty())
            t.StartRightStep(start);
        for (const Group& g : Grouped(list, balance)) {
            progress.Tick(g.accounts.size());
            if (g.total == 0)
                continue;
            t.Right(sec, GroupSide(g, -g.total, names));
            if (c.detail)
                for (const auto& [m, b] : g.accounts)
                    if (b != 0)
                        t.NextRight(sec, AccountSide(*m, -b));
        }
    };
    // The order of these calls shapes the layout. Sales must be placed while only rows of section
    // 1 exist, otherwise their cursor could run into the rows of the expenses and fill right
    // halves belonging to section 2.
    leftStep(purchases, 1, 1);
    leftStep(direct, 1, 2);
    rightStep(sales, 1, 3, 0);
    if (c.clStk > 0)
        t.NextRight(1, {QStringLiteral("Closing stock"), c.clStk, 0, 0});
    leftStep(expenses, 2, 4);
    // The start row is looked up only now, after the expenses have made their rows, so the incomes
    // begin beside the first expense. Without expense rows they append rows of their own.
    rightStep(incomes, 2, 5, t.FirstOfSection(2));
    // The move is needed to avoid a copy, since a member of a local object is not moved implicitly
    // on return.
    return std::move(t.rows);
}

std::vector<PLDiff> BuildPLStdDiff(const std::vector<PLRow>& rows)
{
    // The map sorts the sections, which the carry below depends on, so the rows themselves may
    // come in any order.
    std::map<int, std::pair<double, double>> totals;   // section: left, right
    for (const PLRow& r : rows) {
        auto& [left, right] = totals[r.sec];
        if (r.left.Counted())
            left += r.left.val;
        if (r.right.Counted())
            right += r.right.val;
    }
    std::vector<PLDiff> out;
    double carry = 0;
    for (const auto& [sec, lr] : totals) {
        // The carry is stored before it is renewed, so a section receives the difference of the
        // one before it and the first receives 0. With 1300 left and 2000 right in section 1,
        // section 2 gets 700. The value is not accumulated over several sections.
        out.push_back({sec, carry});
        carry = lib::RoundAmt(lr.second - lr.first);
    }
    return out;
}

double YearProfit(db::Connection& year, db::Connection& master, const Scope& s, const QDate& yearStart,
                  const QDate& asOn, double opStk, double clStk, const StepProgress& progress)
{
    const PLLists l = ReadPLLists(master, s.newId);
    const std::vector<const std::vector<Member>*> steps{&l.purchases, &l.direct, &l.sales, &l.expenses, &l.incomes};
    std::vector<std::int32_t> ids;
    std::unordered_set<std::int32_t> seen;   // an account stands once, in its first step
    for (const auto* list : steps)
        for (const Member& m : *list)
            if (seen.insert(m.id).second)
                ids.push_back(m.id);
    // The year's first day is passed both as the start of the period and as the start of the year,
    // which makes the opening balances count.
    const auto sides = PeriodSides(year, s, yearStart, asOn, yearStart, ids);
    return ProfitOf(l, [&](std::int32_t id) { return Net(sides, id); }, opStk, clStk, progress);
}

double YearProfit(db::Connection& master, const Scope& s, const Balances& balances, double opStk, double clStk,
                  const StepProgress& progress)
{
    return ProfitOf(ReadPLLists(master, s.newId), [&](std::int32_t id) { return BalanceOf(balances, id); }, opStk, clStk,
                    progress);
}

double CapitalShare(db::Connection& master, std::int32_t actId, std::int16_t costId)
{
    // For cost centre 0 the stored percentages are added, not averaged: 30 in one cost centre and
    // 20 in another give 50.
    if (costId == 0)
        return lib::GetScalarOrThrow(master, QStringLiteral("Select Sum(CapShare) from ActExt where ActId = ?"), {actId})
            .toDouble();
    return lib::GetScalarOrThrow(master, QStringLiteral("Select CapShare from ActExt where ActId = ? And CostId = ?"),
                                 {actId, costId})
        .toDouble();
}

void SaveCapitalShares(db::Connection& master, std::int32_t actId, const std::vector<CostShare>& shares)
{
    db::Transaction tr(master);
    // Cost centres missing from the new list lose their rows, and an empty list removes every
    // share of the account. The other columns are written anew as blanks and zeros, so nothing
    // kept in them survives a save.
    master.Execute(QStringLiteral("Delete from ActExt Where ActId = ?"), {actId});
    // The next number is asked for again before each insert, because it is taken from the highest
    // one stored and must take in the row just added.
    for (const CostShare& c : shares)
        master.Execute(QStringLiteral("Insert into ActExt (ActExtId, ActId, CostId, CapShare, Message, ActExtExt1, "
                                      "ActExtExt2, ActExtExt3, ActExtExt4) values (?, ?, ?, ?, '', 0, 0, '', '')"),
                       {lib::GetNextIdOrThrow(master, QStringLiteral("Select Max(ActExtId) From ActExt")), actId, c.costId,
                        c.share});
    tr.Commit();
}

std::vector<PLRow> BuildBSRows(db::Connection& year, db::Connection& master, const Scope& s, const BSCriteria& c,
                               bool* noCapital, const StepProgress& progress)
{
    // The caller must have set c.profit already; it is only used here, not worked out.
    return BuildBSRows(master, s, c, ClosingBalances(year, s, c.asOn), noCapital, progress);
}

std::vector<PLRow> BuildBalanceSheet(db::Connection& year, db::Connection& master, const Scope& s, BSCriteria& c,
                                     double opStk, bool* noCapital, const StepProgress& progress)
{
    const Balances balances = ClosingBalances(year, s, c.asOn);
    // The profit has to be stored in c before the rows are built, because the capital lines read
    // it from there. The same balances serve both, so the profit and the sheet cannot differ
    // through a second read.
    c.profit = CalcYearProfit(master, s, balances, opStk, c.clStk, progress);
    return BuildBSRows(master, s, c, balances, noCapital, progress);
}

std::vector<PLRow> BuildBSRows(db::Connection& master, const Scope& s, const BSCriteria& c, const Balances& balances,
                               bool* noCapital, const StepProgress& progress)
{
    const QString notSpecial =
        QStringLiteral(" And ActMst.ActId not in (%1, %2)").arg(kOpBalDiffAct).arg(kClosingStockAct);
    // In SQL a NULL type compared by "not in" yields NULL and would drop the account. IFNULL turns
    // it into an empty text, so accounts of untyped groups still reach the balance sheet among the
    // others.
    const QString balanceSheetType =
        QStringLiteral("UPPER(TRIM(IFNULL(ActGrpMst.ActGrpType, ''))) not in ('PURC', 'SALE', 'EXPN', 'INCO') And "
                       "ActMst.ActGrpId <> %1")
            .arg(kDirectExpenses);
    const std::vector<Member> capital = Members(
        master, s.newId, QStringLiteral("ActMst.ActGrpId = %1").arg(kCapitalGroup) + notSpecial, kByGroupAndName);
    const std::vector<Member> liabilities =
        Members(master, s.newId,
                balanceSheetType + QStringLiteral(" And UPPER(TRIM(ActGrpMst.ActGrpType)) = 'LIAB' And ActMst.ActGrpId <> %1")
                                       .arg(kCapitalGroup) + notSpecial,
                kByGroupAndName);
    const std::vector<Member> others =
        Members(master, s.newId,
                balanceSheetType + QStringLiteral(" And UPPER(TRIM(IFNULL(ActGrpMst.ActGrpType, ''))) <> 'LIAB' And "
                                                  "ActMst.ActGrpId <> %1")
                                       .arg(kCapitalGroup) + notSpecial,
                QStringLiteral("ActGrpMst.ActGrpId, ActMst.ActName"));
    // This tells whether capital accounts exist, not whether they have balances. Callers without
    // interest in it pass a null pointer.
    if (noCapital)
        *noCapital = capital.empty();
    const auto balance = [&](std::int32_t id) { return BalanceOf(balances, id); };
    const Names names = ReadNames(master, s.newId);

    // Each side filled from the top: the k-th entry of a side goes into the k-th row.
    std::vector<PLRow> rows;
    // Each side has its own next free row in the shared list. After two left entries, the first
    // right entry goes into the first row, and a new row is made only when a side runs past the
    // end. The rows keep the default section 1.
    std::size_t leftAt = 0, rightAt = 0;
    const auto place = [&](bool left, PLSide side) {
        std::size_t& at = left ? leftAt : rightAt;
        if (at >= rows.size()) {
            PLRow r;
            r.srNo = std::int32_t(rows.size()) + 1;
            rows.push_back(r);
        }
        (left ? rows[at].left : rows[at].right) = std::move(side);
        ++at;
    };

    const double n = c.profit;
    progress.Step(QStringLiteral("Step 1 of 2 ..."), capital.size() + liabilities.size());
    // Capital totals are credits, so a total of -1000 with a profit of 200 shows as 1200, and with
    // a loss of 200 as 800. Unlike the other groups, this one is placed even when the result is 0.
    for (const Group& g : Grouped(capital, balance)) {
        progress.Tick(g.accounts.size());
        // The capital stands with the liabilities whatever its sign, the year's profit added.
        place(true, GroupSide(g, lib::RoundAmt(-(g.total - n)), names));
        // The partner lines appear whether or not details are asked for. They carry an account
        // number and so stay out of the totals; the second and third line put their figures into
        // the caption and have the amount 0.
        for (const auto& [m, b] : g.accounts) {
            if (b == 0)
                continue;
            const double share = CapitalShare(master, m->id, s.costId);
            // With a profit of 200 and a share of 50 the part is 100, and a balance of -400 then
            // shows as 500. A loss times a share of 0 gives -0 in floating point, which could be
            // printed with a minus sign; adding 0.0 makes it a plain 0.
            const double part = lib::RoundAmt(n * share / 100) + 0.0;   // never -0
            place(true, {m->name + QStringLiteral(" 's Capital"), lib::RoundAmt(-(b - part)), g.id, m->id});
            place(true, {QStringLiteral("Balance = ") + lib::FmtAmt(std::fabs(b), 2) + (b < 0 ? QStringLiteral(" Cr") : QStringLiteral(" Dr")),
                         0, g.id, m->id});
            place(true, {(n >= 0 ? QStringLiteral("Add profit ") + lib::NumText(share) + QStringLiteral("% = ")
                                 : QStringLiteral("Deduct loss ") + lib::NumText(share) + QStringLiteral("% =")) +
                             lib::NumText(part),
                         0, g.id, m->id});
        }
    }
    const auto otherGroups = [&](const std::vector<Member>& list) {
        for (const Group& g : Grouped(list, balance)) {
            progress.Tick(g.accounts.size());
            if (g.total == 0)
                continue;
            // The sign of the total decides the side, not the group's type, so a LIAB group with a
            // debit total goes to the right. Accounts follow their group: -1000 and 200 make a
            // left total of 800 with lines of 1000 and -200.
            const bool liab = g.total < 0;
            const double sign = liab ? -1 : 1;
            place(liab, GroupSide(g, sign * g.total, names));
            if (c.detail)
                for (const auto& [m, b] : g.accounts)
                    if (b != 0)
                        place(liab, AccountSide(*m, sign * b));
        }
    };
    // The liabilities go first so that they stand above any other group whose total happens to be
    // a credit. They belong to step 1, whose announced count includes them, so step 2 is announced
    // only afterwards.
    otherGroups(liabilities);
    progress.Step(QStringLiteral("Step 2 of 2 ..."), others.size());
    otherGroups(others);

    // Appends a row below both sides instead of filling a gap, and leaves the two side positions
    // alone. For that reason nothing may be placed through place afterwards: it could write over
    // these entries.
    const auto fixedRow = [&](bool left, const QString& caption, double val) {
        PLRow r;
        r.srNo = std::int32_t(rows.size()) + 1;
        (left ? r.left : r.right) = {caption, val, 0, 0};
        rows.push_back(r);
    };
    // Unlike the profit and loss account, the sheet shows the closing stock line even for a value
    // of 0.
    fixedRow(false, QStringLiteral("Closing stock value."), c.clStk);
    // A credit difference goes to the left and a debit one to the right, both as positive amounts:
    // -50 shows as 50 among the liabilities.
    const double diff = balance(kOpBalDiffAct);
    if (diff != 0)
        fixedRow(diff < 0, QStringLiteral("Opening Balance Difference "), std::fabs(diff));
    return rows;
}

std::int64_t WritePLRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<PLRow>& rows,
                        const std::vector<PLDiff>& diffs)
{
    return lib::ReplaceWorkRun(
        dataWork, QStringLiteral("PLStd"), QStringLiteral("PLStdId"), oldKey, [&](std::int64_t key) {
            // The call names only PLStd, so the differences are cleared here: those of the
            // replaced run and any standing under the new key.
            dataWork.Execute(QStringLiteral("Delete from PLStdDiff where PLStdId in (?, ?)"), {oldKey, key});
            for (const PLRow& r : rows)
                dataWork.Execute(QStringLiteral("Insert into PLStd (PLStdId, SrNo, Sec, Part1, val1, GrpId1, ActId1, "
                                                "Part2, val2, GrpId2, ActId2, Ext) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                "?, ?, ?)"),
                                 {key, r.srNo, r.sec, r.left.part, r.left.val, r.left.grpId, r.left.actId, r.right.part,
                                  r.right.val, r.right.grpId, r.right.actId, r.ext});
            for (const PLDiff& d : diffs)
                dataWork.Execute(QStringLiteral("Insert into PLStdDiff (PLStdId, Sec, PreDiff) values (?, ?, ?)"),
                                 {key, d.sec, d.preDiff});
        });
}

std::vector<PLShownLine> PNLShownLines(const std::vector<PLRow>& rows)
{
    std::vector<PLShownLine> out;
    SideTotals totals;
    const auto line = [&out](PLShownLine::Kind kind, const QString& left, double leftVal, const QString& right,
                             double rightVal, int sec) {
        PLShownLine l;
        l.kind = kind;
        l.row.sec = sec;
        l.row.left.part = left;
        l.row.left.val = leftVal;
        l.row.right.part = right;
        l.row.right.val = rightVal;
        out.push_back(l);
        // The pointer is good only until the next line is added, since the vector may then move
        // its elements.
        return &out.back();
    };
    const QString blank = QStringLiteral(" ");
    // A result's line on the side where it closes the totals, or on the other one.
    const auto result = [&](const QString& caption, double d, bool closing, int sec) {
        // A profit closes on the left and is brought down on the right; a loss does the opposite.
        // With 1300 left and 2000 right, a gross profit of 700 goes left, both totals show 2000,
        // and the 700 reappears on the right of the next section.
        const bool left = (d >= 0) == closing;
        PLShownLine* l = left ? line(PLShownLine::Kind::Result, caption, std::fabs(d), blank, 0, sec)
                              : line(PLShownLine::Kind::Result, blank, 0, caption, std::fabs(d), sec);
        l->profit = d >= 0;
    };
    // Without rows the loop is skipped and the list still gets two lines, a net profit of 0 and
    // totals of 0.
    int section = rows.empty() ? 0 : rows.front().sec;
    for (const PLRow& r : rows) {
        // A change of section is noticed only between neighbouring rows, so the rows must come
        // with their sections together. The closing lines are made before the new row is added and
        // before the carry resets the totals they are taken from.
        if (r.sec != section) {
            const double d = totals.Result();
            const QString caption = d >= 0 ? QStringLiteral("Gross Profit") : QStringLiteral("Gross Loss");
            result(caption, d, true, section);
            line(PLShownLine::Kind::Totals, blank, totals.Closing(), blank, totals.Closing(), section);
            line(PLShownLine::Kind::Blank, blank, 0, blank, 0, section);
            result(caption, d, false, r.sec);
            totals.CarryResult();
            section = r.sec;
        }
        totals.Add(r);
        PLShownLine l;
        l.row = r;
        out.push_back(l);
    }
    // The totals now hold the last section plus the result carried into it. With 700 brought down,
    // incomes of 50 and expenses of 250, this is 750 - 250 = 500, a net profit.
    const double n = totals.Result();
    result(n >= 0 ? QStringLiteral("Net Profit") : QStringLiteral("Net Loss"), n, true, section);
    line(PLShownLine::Kind::Totals, blank, n >= 0 ? totals.left + n : totals.left, blank,
         n >= 0 ? totals.right : totals.right - n, section);
    return out;
}

std::vector<PLRow> PNLPrintedRows(const std::vector<PLRow>& rows)
{
    std::vector<PLRow> out;
    for (const PLShownLine& l : PNLShownLines(rows)) {
        PLRow r = l.row;
        // The stored numbers are replaced, because the inserted lines need places of their own;
        // reading by SrNo then gives back this order.
        r.srNo = std::int32_t(out.size() + 1);
        if (l.kind == PLShownLine::Kind::Result || l.kind == PLShownLine::Kind::Totals)
            r.ext = QStringLiteral("T");
        out.push_back(r);
    }
    return out;
}

void DeletePLRun(db::Connection& dataWork, std::int64_t key)
{
    // Key 0 stands for no run, so a window that never built one can call this without touching the
    // tables.
    if (key == 0)
        return;
    lib::WorkTransaction tr(dataWork);
    dataWork.Execute(QStringLiteral("Delete from PLStd where PLStdId = ?"), {key});
    dataWork.Execute(QStringLiteral("Delete from PLStdDiff where PLStdId = ?"), {key});
    tr.Commit();
}

std::vector<PLRow> ReadPLRun(db::Connection& dataWork, std::int64_t key)
{
    std::vector<PLRow> rows;
    // Sorting by SrNo restores the order in which the rows were built, which keeps the sections
    // together for PNLShownLines. The Ext column is not read, so ext stays empty in the returned
    // rows.
    for (db::Recordset rs = dataWork.OpenRecordset(
             QStringLiteral("Select SrNo, Sec, Part1, val1, GrpId1, ActId1, Part2, val2, GrpId2, ActId2 from PLStd "
                            "where PLStdId = ? order by SrNo, Sec"),
             {key});
         !rs.EOF_(); rs.MoveNext()) {
        PLRow r;
        r.srNo = std::int32_t(rs[0].toInt());
        r.sec = int(rs[1].toInt());
        r.left = {rs[2].toString(), rs[3].toDouble(), std::int32_t(rs[4].toInt()), std::int32_t(rs[5].toInt())};
        r.right = {rs[6].toString(), rs[7].toDouble(), std::int32_t(rs[8].toInt()), std::int32_t(rs[9].toInt())};
        rows.push_back(std::move(r));
    }
    return rows;
}

StkSetRow ReadStkSet(db::Connection& setting, std::int16_t newId, std::int16_t oldId)
{
    StkSetRow row;
    db::Recordset rs = setting.OpenRecordset(
        QStringLiteral("Select OpStkVal, ClStkVal, Prof from StkSet where NewId = ? And OldId = ? order by StkSetId"),
        {newId, oldId});
    // Should several rows exist, the one with the lowest StkSetId is used, the same one SaveStkSet
    // updates. Without a row the values stay 0 and found stays false, which tells a missing row
    // from stored zeros.
    if (!rs.EOF_())
        row = {rs[0].toDouble(), rs[1].toDouble(), rs[2].toDouble(), true};
    return row;
}

void SaveStkSet(db::Connection& setting, std::int16_t newId, std::int16_t oldId, double opStk, double clStk,
                std::optional<double> prof)
{
    db::Transaction tr(setting);
    std::int64_t id = lib::GetScalarOrThrow(setting, QStringLiteral("Select Min(StkSetId) from StkSet where NewId = ? "
                                                                    "And OldId = ?"),
                                            {newId, oldId})
                          .toInt();
    // A missing row is first inserted with its keys only, so that the updates below serve new and
    // existing rows alike.
    if (id == 0) {
        id = lib::GetNextIdOrThrow(setting, QStringLiteral("Select Max(StkSetId) from StkSet"));
        setting.Execute(QStringLiteral("Insert into StkSet (StkSetId, NewId, OldId) values (?, ?, ?)"), {id, newId, oldId});
    }
    setting.Execute(QStringLiteral("Update StkSet set OpStkVal = ?, ClStkVal = ? where StkSetId = ?"), {opStk, clStk, id});
    // Without a profit the stored one is left as it is, so saving only the stock values does not
    // wipe an earlier result.
    if (prof)
        setting.Execute(QStringLiteral("Update StkSet set Prof = ? where StkSetId = ?"), {*prof, id});
    tr.Commit();
}

} // namespace finals
