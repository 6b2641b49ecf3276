// The bill-wise checks of "Update Database": the open year's items (AgA1) and adjustments (AgA2)
// held against their documents, parties, vouchers, amounts and opening balances, and the
// posting lines of one voucher type held against the items and adjustments of their parties.
//
// Each check finds its rows with one set query, then repairs each row in a unit of its own
// (db::Transaction), testing the row again inside the unit: a repair earlier in the walk may
// have settled it. Prefixes compare trimmed and in capitals, amounts in whole paise.

#include "maintenance/UpdateDatabase.h"
#include "maintenance/UpdateUnits.h"

#include "accounts/billwise/BillWise.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "printing/text/mdlTextPrint.h"

#include <QStringList>
#include <unordered_map>
#include <vector>

namespace maintenance {

namespace {

using billwise::Paise;

// A prefix as the checks compare it, of the row named by alias.
QString Pref(const char* alias)
{
    return QStringLiteral("upper(trim(coalesce(%1.DocPref, '')))").arg(QLatin1String(alias));
}

// The document classes the walks take (AgA1 and AgA2 DocId).
const char* const kTradeDocs = "2, 5, 7, 14, 87, 93, 108, 110, 112, 114, 116, 118, 120, 122, 124, 135, 141, 146, 148, "
                               "186, 1, 6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, "
                               "170, 11, 80, 90, 96, 142, 12, 81, 91, 97";
const char* const kVoucherDocs = "67, 68, 69, 70, 71";
const char* const kOpeningDocs = "-1";

const QString kInternalTitle = QStringLiteral("Internal error found");
const QString kLinesTitle = QStringLiteral("Informative message");

enum class Fix {
    DeleteAdjustment,   // the adjustment goes; the item it settled is open again by its amount
    RemoveItem,         // the item's adjustments go back to their documents, then the item goes
    ReleaseAnyParty,    // the item's adjustments go back to their documents found whatever their
                        // party; the item stays
};

struct BillCheck {
    const char* docs;   // DocId list, or nullptr for every type
    QString test;       // over the row g
    Fix fix;
};

// The test of a voucher's item or adjustment: its voucher has no line of the party, nor, for
// a journal, debit or credit note, the party as its header account.
QString VoucherLacksParty()
{
    return QStringLiteral("not exists (Select 1 from File1 f join File2 l on l.File1Id = f.File1Id where f.File1Id = "
                          "g.File1Id And (l.ActId = g.ActId Or (g.DocId in (69, 70, 71) And f.ActId = g.ActId)))");
}

// The trade document of the row, by type, prefix and number, among the row's company and year
// (the documents of the year file): the documents' index then finds it, where type and number
// alone leave every document of the year to walk for each row.
QString SameTradeDoc()
{
    return QStringLiteral("s.NewId = g.NewId And s.OldId = g.OldId And s.DocId = g.DocId And ") + Pref("s") +
           QStringLiteral(" = ") + Pref("g") + QStringLiteral(" And s.DocNo = g.DocNo");
}

QString OpeningLacksRow()
{
    return QStringLiteral("not exists (Select 1 from OpBal o where o.ActId = g.ActId And o.OpBalId > 0)");
}

// Runs one check: its rows found with one query, each repaired in a unit of its own after the
// test holds again inside it. Answers the rows repaired.
int RunBillCheck(const BillCheck& c, const Progress& progress)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    const bool items = c.fix != Fix::DeleteAdjustment;
    const QString table = items ? QStringLiteral("AgA1") : QStringLiteral("AgA2");
    const QString key = table + QStringLiteral("Id");
    const QString docs = c.docs ? QStringLiteral(" And g.DocId in (%1)").arg(QLatin1String(c.docs)) : QString();
    const auto failed = [](const std::exception& e) { units::FailedBox(e, kInternalTitle, ui::vbCritical); };
    std::vector<std::int64_t> found;
    try {
        for (db::Recordset rs = cn.OpenRecordset(QStringLiteral("Select g.%1 from %2 g where g.NewId = ? And g.OldId = ? "
                                                                "And g.LocId = ?%3 And (%4) order by g.%1")
                                                     .arg(key, table, docs, c.test),
                                                 {s.intNewId, s.intOldId, s.intLocId});
             !rs.EOF_(); rs.MoveNext())
            found.push_back(rs[0].toInt());
    } catch (const std::exception& e) {
        failed(e);
        return 0;
    }
    const QString still = QStringLiteral("Select g.%1 from %2 g where g.%1 = ? And (%3)").arg(key, table, c.test);
    const int maximum = int(found.size());
    if (progress && maximum > 0)
        progress(0, maximum);
    int repaired = 0;
    for (int i = 0; i < maximum; ++i) {
        const std::int64_t id = found[std::size_t(i)];
        repaired += units::Unit(cn, failed, [&](db::Connection& u) {
            if (!lib::RecExistsOrThrow(u, still, {id}))
                return 0;
            switch (c.fix) {
            case Fix::DeleteAdjustment:
                return u.Execute(QStringLiteral("Delete from AgA2 where AgA2Id = ?"), {id});
            case Fix::RemoveItem:
                return units::RemoveItem(u, id);
            case Fix::ReleaseAnyParty:
                units::ReleaseAdjustments(u, id, true);
                return 1;
            }
            return 0;
        });
        if (progress)
            progress(i + 1, maximum);
    }
    return repaired;
}

// --- posting lines ------------------------------------------------------------------------

// A party's line of a voucher of the type checked.
struct PartyLine {
    std::int64_t file1Id = 0;
    QString pref;
    std::int64_t docNo = 0;
    QDate date;
    std::int32_t actId = 0, grpId = 0;
    QString effect;
    Paise amount = 0;   // the line's own amount
};

// The lines of the open year's vouchers of the type whose account keeps bill-wise items (the
// party lines; a sales, tax or cash line has no items), in the order of the lines. The
// vouchers of the type are found first by their index and their lines after them: ordered by
// the lines' key alone the walk would go through every line of the year.
std::vector<PartyLine> PartyLines(const QString& docType)
{
    lib::AppState& s = App::state();
    std::unordered_map<std::int32_t, std::int32_t> parties;   // account, its group
    for (db::Recordset rs = s.cnMaster.OpenRecordset(
             QStringLiteral("Select a.ActId, a.ActGrpId from ActMst a, ActGrpMst g where a.ActGrpId = g.ActGrpId And "
                            "Trim(g.ActGrpType) <> '' And upper(Trim(g.ActGrpType)) not in (") +
             billwise::kNoBillWiseTypes + QStringLiteral(")"));
         !rs.EOF_(); rs.MoveNext())
        parties.emplace(std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt()));
    std::vector<PartyLine> lines;
    for (db::Recordset rs = s.cnYear.OpenRecordset(
             QStringLiteral("Select f.File1Id, f.DocPref, f.DocNo, f.DocDate, l.ActId, l.GrpId, l.ActEffect, l.Amt from "
                            "File1 f cross join File2 l on l.File1Id = f.File1Id where f.NewId = ? And f.OldId = ? "
                            "And f.DocId = ? order by l.File2Id"),
             {s.intNewId, s.intOldId, docType});
         !rs.EOF_(); rs.MoveNext()) {
        const auto party = parties.find(std::int32_t(rs[4].toInt()));
        if (party == parties.end())
            continue;
        PartyLine l;
        l.file1Id = rs[0].toInt();
        l.pref = rs[1].toString();
        l.docNo = rs[2].toInt();
        l.date = rs[3].toDate();
        l.actId = party->first;
        l.grpId = rs[5].toInt() > 0 ? std::int32_t(rs[5].toInt()) : party->second;
        l.effect = rs[6].toString();
        l.amount = billwise::ToPaise(rs[7].toDouble());
        lines.push_back(l);
    }
    return lines;
}

// The party's rows of the line's document, of the open company: "Sum(AdjAmt) from AgA2",
// "Sum(DocAmt) from AgA1", ...
Paise PartySum(db::Connection& cn, const QString& what, int docId, const PartyLine& l)
{
    return billwise::ToPaise(lib::GetScalarOrThrow(cn,
                                                   QStringLiteral("Select %1 where DocId = ? And ").arg(what) +
                                                       billwise::PrefixCondition() +
                                                       QStringLiteral(" And DocNo = ? And ActId = ? And NewId = ?"),
                                                   {docId, billwise::PrefixKey(l.pref), l.docNo, l.actId,
                                                    App::state().intNewId})
                                 .value()
                                 .toDouble());
}
bool PartyHas(db::Connection& cn, const QString& table, int docId, const PartyLine& l)
{
    return lib::RecExistsOrThrow(cn,
                                 QStringLiteral("Select %1Id from %1 where DocId = ? And ").arg(table) +
                                     billwise::PrefixCondition() +
                                     QStringLiteral(" And DocNo = ? And ActId = ? And NewId = ? And %1Id > 0").arg(table),
                                 {docId, billwise::PrefixKey(l.pref), l.docNo, l.actId, App::state().intNewId});
}

// The due date of a new item: the date of the document the voucher posts, plus its credit
// days; the voucher's date when it posts none.
QDate DueDateOf(db::Connection& cn, const PartyLine& l)
{
    db::Recordset rs = cn.OpenRecordset(
        QStringLiteral("Select s.DocDate, s.DueDays from MdlsDefM m join SP s on s.SPId = m.MdlFrTrnId where m.EngnId = 1 "
                       "And m.EngnFrTrnId = ? order by m.MdlDefMId"),
        {l.file1Id});
    if (rs.EOF_() || rs[0].isNull() || !rs[0].toDate().isValid())
        return l.date;
    return rs[0].toDate().addDays(rs[1].toString().trimmed().toInt());
}

// The party's own item of the line's document in the open year: its id, or 0.
std::int64_t OwnItem(db::Connection& cn, int docId, const PartyLine& l)
{
    lib::AppState& s = App::state();
    return lib::GetScalarOrThrow(cn,
                                 QStringLiteral("Select AgA1Id from AgA1 where NewId = ? And OldId = ? And LocId = ? And "
                                                "DocId = ? And ActId = ? And ") +
                                     billwise::PrefixCondition() + QStringLiteral(" And DocNo = ? order by AgA1Id"),
                                 {s.intNewId, s.intOldId, s.intLocId, docId, l.actId, billwise::PrefixKey(l.pref), l.docNo})
        .value()
        .toInt();
}

// A new open item of the line's party for the voucher.
void NewItem(db::Connection& cn, int docId, const PartyLine& l, Paise amount)
{
    lib::AppState& s = App::state();
    const std::int64_t id = lib::GetNextIdOrThrow(cn, QStringLiteral("Select Max(AgA1Id) from AgA1"));
    cn.Execute(QStringLiteral("Insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, File1Id, DocPref, DocNo, DocDate, "
                              "DueDate, DocAmt, GrpId, ActId, ActEffect, DocRmk, AgA1Ext) values (?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, '', '')"),
               {id, s.intNewId, s.intOldId, s.intLocId, docId, l.file1Id, l.pref, l.docNo, l.date, DueDateOf(cn, l),
                billwise::ToRupees(amount), l.grpId, l.actId, l.effect});
}

// Walks the party lines of the type: `look` reads what the line needs outside any
// transaction (a failed read ends that line with `lead`'s box, never taken as nothing);
// when it answers true, `correct` runs as a unit with `correctLead`'s box.
int WalkLines(const QString& docType, const Progress& progress, const QString& lead, const QString& correctLead,
              const std::function<bool(db::Connection&, const PartyLine&)>& look,
              const std::function<int(db::Connection&, const PartyLine&)>& correct)
{
    db::Connection& cn = App::state().cnYear;
    const auto box = [](const QString& text, const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        ui::MsgBox(text + err.description + QLatin1Char(' ') + QString::number(err.number) + QLatin1Char(' ') + err.source,
                   ui::vbInformation, kLinesTitle);
    };
    std::vector<PartyLine> lines;
    try {
        lines = PartyLines(docType);
    } catch (const std::exception& e) {
        box(lead, e);
        return 0;
    }
    const int maximum = int(lines.size());
    if (progress && maximum > 0)
        progress(0, maximum);
    int corrected = 0;
    for (int i = 0; i < maximum; ++i) {
        const PartyLine& l = lines[std::size_t(i)];
        bool wrong = false;
        try {
            wrong = look(cn, l);
        } catch (const std::exception& e) {
            box(lead, e);
        }
        if (wrong)
            corrected += units::Unit(cn, [&](const std::exception& e) { box(correctLead, e); },
                                     [&](db::Connection& u) { return correct(u, l); });
        if (progress)
            progress(i + 1, maximum);
    }
    return corrected;
}

int DocIdOf(const QString& docType)
{
    return docType.trimmed().toInt();
}

} // namespace

int ChkExcessAdj(const QString& docType, const Progress& progress)
{
    const int docId = DocIdOf(docType);
    return WalkLines(
        docType, progress, QStringLiteral("(Checking excess adj) "), QStringLiteral("(Correcting Adj) "),
        [&](db::Connection& cn, const PartyLine& l) {
            return PartySum(cn, QStringLiteral("Sum(AdjAmt) from AgA2"), docId, l) > l.amount;
        },
        [&](db::Connection& cn, const PartyLine& l) {
            // CorrectExcessAdj: the adjustments kept in their order while they fit into the
            // line's amount; the one that crosses it and every later one go.
            lib::AppState& s = App::state();
            std::vector<std::pair<std::int64_t, Paise>> adjustments;
            for (db::Recordset rs = cn.OpenRecordset(
                     QStringLiteral("Select AgA2Id, AdjAmt from AgA2 where NewId = ? And OldId = ? And LocId = ? And "
                                    "DocId = ? And ActId = ? And ") +
                         billwise::PrefixCondition() + QStringLiteral(" And DocNo = ? order by AgA2Id"),
                     {s.intNewId, s.intOldId, s.intLocId, docId, l.actId, billwise::PrefixKey(l.pref), l.docNo});
                 !rs.EOF_(); rs.MoveNext())
                adjustments.emplace_back(rs[0].toInt(), billwise::ToPaise(rs[1].toDouble()));
            Paise total = 0;
            bool crossed = false;
            int deleted = 0;
            for (const auto& [id, amount] : adjustments) {
                if (!crossed) {
                    total += amount;
                    crossed = total > l.amount;
                }
                if (crossed)
                    deleted += cn.Execute(QStringLiteral("Delete from AgA2 where AgA2Id = ?"), {id});
            }
            return deleted;
        });
}

int ChkShortAdj(int docType, const Progress& progress)
{
    Paise shortfall = 0;
    return WalkLines(
        QString::number(docType), progress, QStringLiteral("(Checking short adj) "),
        QStringLiteral("(Correcting short Adj) "),
        [&](db::Connection& cn, const PartyLine& l) {
            const Paise total = PartySum(cn, QStringLiteral("Sum(DocAmt) from AgA1"), docType, l) +
                                PartySum(cn, QStringLiteral("Sum(AdjAmt) from AgA2"), docType, l);
            shortfall = l.amount - total;
            return total > 0 && shortfall > 0;
        },
        [&](db::Connection& cn, const PartyLine& l) {
            // CorrectShortAdj: the shortfall added to the party's open item, or a new item.
            if (const std::int64_t item = OwnItem(cn, docType, l)) {
                cn.Execute(QStringLiteral("Update AgA1 set DocAmt = ? where AgA1Id = ?"),
                           {billwise::ToRupees(billwise::ToPaise(lib::GetScalarOrThrow(
                                                                     cn, QStringLiteral("Select DocAmt from AgA1 where "
                                                                                        "AgA1Id = ?"),
                                                                     {item})
                                                                     .value()
                                                                     .toDouble()) +
                                               shortfall),
                            item});
                return 1;
            }
            NewItem(cn, docType, l, shortfall);
            return 1;
        });
}

int ChkMissingAdj(const QString& docType, const Progress& progress)
{
    const int docId = DocIdOf(docType);
    return WalkLines(
        docType, progress, QStringLiteral("(Checking missing adj) "), QStringLiteral("(Correcting short Adj) "),
        [&](db::Connection& cn, const PartyLine& l) {
            return !PartyHas(cn, QStringLiteral("AgA1"), docId, l) && !PartyHas(cn, QStringLiteral("AgA2"), docId, l);
        },
        [&](db::Connection& cn, const PartyLine& l) {
            // CorrectMissingAdj: the party's line amount as its open item, unless it has one.
            if (OwnItem(cn, docId, l) > 0)
                return 0;
            NewItem(cn, docId, l, l.amount);
            return 1;
        });
}

int ChkBillWiseAdj(const Progress& progress, const std::function<void(const QString&)>& status)
{
    const QString sameDoc = SameTradeDoc();
    const BillCheck steps[] = {
        // 1: an adjustment whose trade document is gone or belongs to another party now.
        {kTradeDocs,
         QStringLiteral("not exists (Select 1 from SP s where ") + sameDoc +
             QStringLiteral(") Or exists (Select 1 from SP s where ") + sameDoc + QStringLiteral(" And s.Act1Id <> g.ActId)"),
         Fix::DeleteAdjustment},
        // 2: an item whose trade document belongs to another party now.
        {kTradeDocs, QStringLiteral("exists (Select 1 from SP s where ") + sameDoc + QStringLiteral(" And s.Act1Id <> g.ActId)"),
         Fix::RemoveItem},
        // 3, 4: a voucher's adjustment or item whose voucher no longer names the party.
        {kVoucherDocs, VoucherLacksParty(), Fix::DeleteAdjustment},
        {kVoucherDocs, VoucherLacksParty(), Fix::RemoveItem},
        // 5: a voucher's item whose header account is the party, on the other side.
        {kVoucherDocs,
         QStringLiteral("exists (Select 1 from File1 f where f.NewId = g.NewId And f.OldId = g.OldId And f.DocId = "
                        "cast(g.DocId as text) And ") + Pref("f") +
             QStringLiteral(" = ") + Pref("g") +
             QStringLiteral(" And f.DocNo = g.DocNo And f.ActId = g.ActId And f.ActEffect <> g.ActEffect)"),
         Fix::RemoveItem},
        // 6: an item that, with what its document applied elsewhere, passes the document's
        // total as its adjustments record it (in whole paise).
        {nullptr,
         QStringLiteral("(Select round(a.DocAmt * 100) from AgA2 a where ") + Pref("a") + QStringLiteral(" = ") + Pref("g") +
             QStringLiteral(" And a.DocNo = g.DocNo And a.ActId = g.ActId And a.DocId = g.DocId order by a.AgA2Id limit 1) "
                            "> 0 And round(g.DocAmt * 100) + (Select Sum(round(a.AdjAmt * 100)) from AgA2 a where ") +
             Pref("a") + QStringLiteral(" = ") + Pref("g") +
             QStringLiteral(" And a.DocNo = g.DocNo And a.ActId = g.ActId And a.DocId = g.DocId) > (Select round(a.DocAmt "
                            "* 100) from AgA2 a where ") +
             Pref("a") + QStringLiteral(" = ") + Pref("g") +
             QStringLiteral(" And a.DocNo = g.DocNo And a.ActId = g.ActId And a.DocId = g.DocId order by a.AgA2Id limit 1)"),
         Fix::RemoveItem},
        // 7: a trade item settled by another party's document: every adjustment released.
        {kTradeDocs, QStringLiteral("exists (Select 1 from AgA2 a where a.AgA1Id = g.AgA1Id And a.ActId <> g.ActId)"),
         Fix::ReleaseAnyParty},
        // 8, 9: an opening adjustment or item of a party without an opening balance.
        {kOpeningDocs, OpeningLacksRow(), Fix::DeleteAdjustment},
        {kOpeningDocs, OpeningLacksRow(), Fix::RemoveItem},
    };
    constexpr int kSteps = 12;
    const auto step = [&](int n) {
        if (status)
            status(QStringLiteral("Checking step %1 of %2...").arg(n).arg(kSteps));
    };
    int changed = 0;
    int n = 0;
    for (const BillCheck& c : steps) {
        step(++n);
        changed += RunBillCheck(c, progress);
    }
    // The posting lines of sales returns.
    const QString salesReturn = QStringLiteral("90");
    step(++n);
    changed += ChkExcessAdj(salesReturn, progress);
    step(++n);
    changed += ChkShortAdj(salesReturn.toInt(), progress);
    step(++n);
    changed += ChkMissingAdj(salesReturn, progress);
    return changed;
}

namespace units {

void ReleaseAdjustments(db::Connection& cn, std::int64_t agA1Id, bool anyParty)
{
    const QString ext = lib::GetScalarOrThrow(cn, QStringLiteral("Select AgA1Ext from AgA1 where AgA1Id = ?"), {agA1Id})
                            .value()
                            .toString();
    const QString lead = printing::QnSpcmnge(8, ext.left(8).trimmed(), 0);
    for (const billwise::StoredAdj& adj :
         billwise::ReadAdjustments(cn, QStringLiteral("Select * from AgA2 where AgA1Id = ? order by AgA2Id"), {agA1Id})) {
        billwise::ReturnTo to{adj.newId, adj.oldId, adj.locId, true, lead + adj.agA2Ext};
        to.anyParty = anyParty;
        billwise::ReturnAmount(cn, adj, adj.adjAmt, to);
        cn.Execute(QStringLiteral("Delete from AgA2 where AgA2Id = ?"), {adj.agA2Id});
    }
}

int RemoveItem(db::Connection& cn, std::int64_t agA1Id)
{
    ReleaseAdjustments(cn, agA1Id);
    return cn.Execute(QStringLiteral("Delete from AgA1 where AgA1Id = ?"), {agA1Id});
}

} // namespace units

int RemLastYrAdj(const Progress& progress)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    const QString lead = QStringLiteral("(Updating bill wise adjustement last year)\n");
    std::vector<std::int64_t> items;
    try {
        // Only the open year's own items: those the year-end carried from the year before
        // carry its OldId and stay.
        for (db::Recordset rs = cn.OpenRecordset(QStringLiteral("Select AgA1Id from AgA1 where NewId = ? And OldId = ? And "
                                                                "LocId = ? And DocId in (%1) And (DocDate < ? Or DocDate > "
                                                                "?) order by AgA1Id")
                                                     .arg(QLatin1String(kTradeDocs)),
                                                 {s.intNewId, s.intOldId, s.intLocId, s.dtYrFrDt, s.dtYrToDt});
             !rs.EOF_(); rs.MoveNext())
            items.push_back(rs[0].toInt());
    } catch (const std::exception& e) {
        units::FailedBox(lead, e);
        items.clear();
    }
    int removed = 0;
    const int maximum = int(items.size());
    if (progress && maximum > 0)
        progress(0, maximum);
    for (int i = 0; i < maximum; ++i) {
        const std::int64_t item = items[std::size_t(i)];
        removed += units::Unit(cn, lead, [&](db::Connection& c) { return units::RemoveItem(c, item); });
        if (progress)
            progress(i + 1, maximum);
    }
    ui::MsgBox(kRemLastYrAdjText, ui::vbInformation, kUpdateTitle);
    return removed;
}

} // namespace maintenance
