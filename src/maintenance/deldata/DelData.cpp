/*
 * Deletes a year's data either by emptying whole tables or by picking out single cash vouchers and
 * documents. DeleteData opens one transaction, hands its connection to the function of the chosen
 * option and commits; an exception thrown on the way ends in its catch instead. The account and
 * product options empty the year first, then FreeIds sorts the master rows into those free to go
 * and those another year holds. The cash option has two phases: WalkCashTrans lists the items,
 * asks about them and stores answers and link ids in each CashItem, and DelCashTrans later acts on
 * those fields without asking again. Its items must therefore come from the walk.
 */
#include "maintenance/deldata/DelData.h"

#include "accounts/billwise/BillWise.h"
#include "entries/challan/ChallanSave.h"
#include "entries/document/TradeDocWriter.h"
#include "lib/AppState.h"
#include "lib/CompanySave.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "masters/MasterUse.h"
#include "platform/db/DbError.h"
#include "schema/KeptTables.h"
#include "schema/SchemaDef.h"

#include <QSet>
#include <QStringList>
#include <set>

namespace maintenance {

// Emptied by DelTransactions, and so also as the first step of DelAccounts and DelProducts. A name
// a file lacks is skipped by Empty, so the list may hold tables that not every year file has.
const std::vector<const char*> kDelTransTables = {
    "AgA1", "AgA2",   "CommEnt", "File1",  "File2",  "File3",   "File4",   "File1FldDet", "SF1",
    "SF2",  "SP",     "SPDet",   "SPTerm", "MdlsDefM", "OpBal", "OpStk",   "PrdEnt",      "PrdEntDet",
    "TblExt1", "TblExt2", "SPOrd", "SPOrdDet", "PatInfo", "TempTbl", "TempTblLedg"};
// OpBal and OpStk are absent here, which is what keeps the opening balances and opening stock. A
// kept table with a trigger on either of them is not emptied with this list, because KeptOnlyFrom
// asks for all its source tables to be emptied.
const std::vector<const char*> kDelTransNoOpTables = {"AgA1",  "AgA2",   "CommEnt", "File1",    "File2",  "File3",
                                                      "File4", "SF1",    "SF2",     "SP",       "SPDet",  "SPTerm",
                                                      "MdlsDefM", "PrdEnt", "PrdEntDet", "TblExt1", "TblExt2"};
// Used as a whole when no other year holds a product. As soon as one product is held, DelProducts
// works from its own shorter list of tables and deletes by PrdId.
const std::vector<const char*> kDelProductTables = {
    "PrdMst",    "PrdDet",    "PrdDetFld", "PrdDisc", "PrdFld",  "PrdFldValMst", "PrdGrpMn",  "PrdGrpMst", "PrdSetDet",
    "PrdSetMst", "PrdMst1",   "PrdMst2",   "PrdMst3", "PrdMst4", "PrdMst5",      "PrdSource", "PrdTax",    "PrtyWRate"};

namespace {

// The MdlsDefM.MdlId of a link whose MdlFrTrnId is a CommEntId. For a voucher's link with another
// MdlId the code takes that number as an SPId, so this value decides which table is read and
// changed.
constexpr int kMdlCommission = 17;

// Passed to HasTable and Empty for the master file. Other statements write the prefix Mst. out in
// their text, so the two must name the same attached schema.
const QString kMst = QString::fromLatin1(db::schema::Master);

// Whether the file under the schema name ("main", "Mst") has the table: a table a file lacks
// has nothing to delete.
bool HasTable(db::Connection& cn, const QString& schema, const QString& table)
{
    // A schema name cannot be bound as a parameter, so it is put into the text and must be a fixed
    // name; the table name is bound. The comparison ignores case, as SQLite does with table names.
    return lib::RecExistsOrThrow(cn,
                                 QStringLiteral("select 1 from %1.sqlite_master where type = 'table' and name = ? "
                                                "collate nocase")
                                     .arg(schema),
                                 {table});
}

// The year's kept tables (schema/KeptTables.h) whose triggers are all on tables of `emptied`:
// their rows come from those tables alone, so none is left once they are empty.
std::vector<const schema::KeptTableDef*> KeptOnlyFrom(db::Connection& cn, const QSet<QString>& emptied)
{
    // Static because the result holds pointers into this vector: they must stay valid after the
    // function returns.
    static const std::vector<schema::KeptTableDef> kept = schema::yearKeptTables();
    std::vector<const schema::KeptTableDef*> out;
    for (const schema::KeptTableDef& k : kept) {
        // A kept table without triggers is left out: nothing would tell which tables its rows come
        // from.
        bool only = !k.triggers.empty() && HasTable(cn, QStringLiteral("main"), k.name);
        for (const schema::TriggerDef& t : k.triggers) {
            if (!only)
                break;
            // The trigger's table is read from the file itself. A trigger the file lacks also
            // rules the kept table out, so Empty drops only triggers that were found here.
            auto rs = cn.OpenRecordset(QStringLiteral("select tbl_name from main.sqlite_master where type = 'trigger' "
                                                      "and name = ? collate nocase"),
                                       {t.name});
            // For example, a kept table with triggers on SP and OpBal qualifies when
            // DelTransactions empties both, but not under DelTransNoOpening, where OpBal keeps
            // rows that still count in it.
            only = !rs.EOF_() && emptied.contains(rs[0].toString().toLower());
        }
        if (only)
            out.push_back(&k);
    }
    return out;
}

// Empties the tables the file has. In the year file, a kept table whose triggers are all on
// emptied tables is emptied with them, its triggers set aside meanwhile and made again (each
// would take the deleted rows out of it one at a time); all inside the caller's transaction.
void Empty(db::Connection& cn, const QString& schema, const std::vector<const char*>& tables)
{
    // The names to delete from are kept as written, the set in lower case, because KeptOnlyFrom
    // looks up lower-cased names in it.
    QStringList present;
    QSet<QString> emptied;
    for (const char* t : tables) {
        const QString table = QString::fromLatin1(t);
        if (HasTable(cn, schema, table)) {
            present << table;
            emptied.insert(table.toLower());
        }
    }
    // Must run before the triggers are dropped, since it looks for them in sqlite_master. Kept
    // tables belong to the year file, so emptying master tables involves none.
    const std::vector<const schema::KeptTableDef*> kept =
        schema == QLatin1String("main") ? KeptOnlyFrom(cn, emptied) : std::vector<const schema::KeptTableDef*>{};
    // SQLite's schema changes are part of the transaction, so a rollback brings the dropped
    // triggers back along with the rows.
    for (const schema::KeptTableDef* k : kept)
        for (const schema::TriggerDef& t : k->triggers)
            cn.Execute(QStringLiteral("Drop trigger main.\"%1\"").arg(t.name));
    // Without a where clause, and with no trigger left on the table, SQLite can clear it whole
    // instead of visiting every row.
    for (const QString& table : present)
        cn.Execute(QStringLiteral("Delete from %1.%2").arg(schema, table));
    // The triggers are made again only after the source tables are empty, so they do not fire for
    // these deletions. From here on the kept table follows its sources as before.
    for (const schema::KeptTableDef* k : kept) {
        cn.Execute(QStringLiteral("Delete from main.%1").arg(k->name));
        for (const schema::TriggerDef& t : k->triggers)
            cn.Execute(t.sql);
    }
}

// Builds the inside of an SQL "In (...)" list: 15 and 67 give '15','67'. No codes give an empty
// string, which ListCashTrans tests before it builds a query. The codes go in unescaped, so they
// must be fixed ones without a quote character.
QString Quoted(const QStringList& codes)
{
    QStringList out;
    for (const QString& c : codes)
        out << QLatin1Char('\'') + c + QLatin1Char('\'');
    return out.join(QLatin1Char(','));
}

// The masters above the reserved ids that no other year of the company names: the open year
// is emptied first in the same transaction, so only other years keep a row. A year file that
// cannot be read keeps every row (it might name it).
std::vector<std::int64_t> FreeIds(db::Connection& cn, const QString& sql, const std::vector<masters::UseColumn>& yearUse,
                                  std::set<std::int64_t>* kept)
{
    // The open year is looked up through cn, the connection that holds the uncommitted deletions.
    // Another connection would still see the old rows, and they would hold every master the year
    // used.
    masters::UseScope scope = masters::CurrentUseScope();
    scope.openYear = &cn;
    std::vector<std::int64_t> ids;
    // All ids are read before the first check, so this recordset is closed by the time
    // FindMasterUse runs its own lookups.
    for (auto rs = cn.OpenRecordset(sql); !rs.EOF_(); rs.MoveNext())
        ids.push_back(rs[0].toInt());
    std::vector<std::int64_t> free;
    // Each id ends up in exactly one place, the returned list or kept. The caller must pass a set,
    // as kept is written to without a null check.
    for (const std::int64_t id : ids) {
        if (masters::FindMasterUse(scope, id, yearUse).free())
            free.push_back(id);
        else
            kept->insert(id);
    }
    return free;
}

// The bill-wise rows of a document or voucher under an account go, as a removed document's do.
void ReleaseBillWise(db::Connection& cn, std::int32_t locId, int docId, const QString& pref, std::int64_t no,
                     std::int32_t actId)
{
    // The key joins the open year's NewId and OldId with the document's own numbers and one
    // account. A voucher that touches several accounts therefore needs one call for each.
    const lib::AppState& s = App::state();
    billwise::DocKey key;
    key.newId = s.intNewId;
    key.oldId = s.intOldId;
    key.locId = locId;
    key.docId = docId;
    key.docPref = pref;
    key.docNo = no;
    key.actId = actId;
    const lib::Result<> released = billwise::ReleaseDocItems(cn, key);
    // A refusal is turned into an exception so that it leaves DelCashTrans and stops DeleteData
    // before the commit. A refusal that carries no error goes out as number 0 with its text.
    if (!released)
        throw released.refusal().error ? released.refusal().error->ToDbError() : db::DbError(0, released.refusal().text);
}

// An invalid date, such as one read from an empty column, gives an empty string in Qt, so the box
// shows a blank in its place.
QString DateText(const QDate& d, const char* format)
{
    return d.toString(QString::fromLatin1(format));
}

} // namespace

// With both kinds ticked the result is '15','67','16','68'. These are compared directly with
// File1.DocId, unlike the document codes, which first go through DocIdDef.
QString CashKinds::VoucherTypes() const
{
    QStringList t;
    if (rec)
        t << QStringLiteral("15") << QStringLiteral("67");
    if (pay)
        t << QStringLiteral("16") << QStringLiteral("68");
    return Quoted(t);
}

// With dc and sale ticked the result is 'DLCH','SALE'. One code can stand for several document
// ids, which ListCashTrans looks up.
QString CashKinds::DocTypes() const
{
    QStringList t;
    const std::pair<bool, const char*> kinds[] = {{dc, "DLCH"},      {grn, "MRNS"},    {purchase, "PURC"},
                                                  {purRet, "PRRT"}, {salRet, "SLRT"}, {sale, "SALE"}};
    for (const auto& [ticked, code] : kinds)
        if (ticked)
            t << QString::fromLatin1(code);
    return Quoted(t);
}

// Reads three connections of the application state: the document definitions, the master's groups
// and the year's rows. It runs before DeleteData opens its transaction and changes nothing.
std::vector<CashItem> ListCashTrans(const CashKinds& kinds)
{
    lib::AppState& s = App::state();
    std::vector<CashItem> items;
    if (!kinds.Any())
        return items;
    const QString vouchers = kinds.VoucherTypes();
    QStringList docIds;
    // Turns the type codes into numeric DocIds, leaving out the definitions of module 18. If none
    // is found, docIds stays empty and the query on SP is skipped.
    if (!kinds.DocTypes().isEmpty())
        for (auto rs = s.cnDatSet.OpenRecordset(QStringLiteral("Select DocId from DocIdDef where MdlId <> 18 and DocType In (") +
                                                 kinds.DocTypes() + QStringLiteral(") order by DocId"));
             !rs.EOF_(); rs.MoveNext())
            docIds << QString::number(rs[0].toInt());
    // The group's type decides what counts as cash. The list follows this order: group by group,
    // in each the vouchers by File1Id, then the documents by DocId and SPId.
    std::vector<std::int32_t> groups;
    for (auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select ActGrpId from ActGrpMst where ActGrpType = 'CASH' "
                                                           "order by ActGrpId"));
         !rs.EOF_(); rs.MoveNext())
        groups.push_back(std::int32_t(rs[0].toInt()));
    for (const std::int32_t grp : groups) {
        if (!vouchers.isEmpty())
            for (auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select File1Id, DocId, DocPref, DocNo from File1 where GrpId = ? "
                                                                 "And NewId = ? And OldId = ? And DocId In (") +
                                                      vouchers + QStringLiteral(") order by File1Id"),
                                                  {grp, s.intNewId, s.intOldId});
                 !rs.EOF_(); rs.MoveNext()) {
                CashItem it;
                // A voucher gets no actId: DelCashTrans collects its accounts from File1 and File2
                // when it deletes it.
                it.voucher = true;
                it.id = rs[0].toInt();
                it.docId = int(db::Val(rs[1].toString()));
                it.docPref = rs[2].toString();
                it.docNo = rs[3].toInt();
                items.push_back(it);
            }
        if (!docIds.isEmpty())
            for (auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select SPId, DocId, DocPref, DocNo, Act1Id from SP where Grp1Id = ? "
                                                                 "And NewId = ? And OldId = ? And DocId In (") +
                                                      docIds.join(QLatin1Char(',')) +
                                                      QStringLiteral(") order by DocId, SPId"),
                                                  {grp, s.intNewId, s.intOldId});
                 !rs.EOF_(); rs.MoveNext()) {
                CashItem it;
                it.id = rs[0].toInt();
                it.docId = int(rs[1].toInt());
                it.docPref = rs[2].toString();
                it.docNo = rs[3].toInt();
                // The party's account, kept because the bill-wise rows of a document are released
                // under this one account.
                it.actId = std::int32_t(rs[4].toInt());
                items.push_back(it);
            }
    }
    return items;
}

// Finds the first link that ties the voucher to another entry and words the question after it.
// Besides the answer, the item's link fields matter: DelCashTrans uses them to clean up the other
// side.
std::optional<CashQuestion> ConfirmVoucherDel(db::Connection& cn, CashItem& item)
{
    // Cleared first, so that a voucher without a link carries no ids from an earlier call into the
    // deletion.
    item.linkId = item.linkedId = 0;
    item.linkedMdl = 0;
    {
        // EngnId 1 marks links whose EngnFrTrnId is a File1Id. Without that condition a link of
        // another engine with the same number could match.
        auto rs = cn.OpenRecordset(QStringLiteral("Select MdlDefMId, MdlFrTrnId, MdlId from MdlsDefM where EngnId = 1 And "
                                                  "EngnFrTrnId = ? order by MdlDefMId"),
                                   {item.id});
        if (rs.EOF_() || rs[0].toInt() <= 0)
            return std::nullopt;
        item.linkId = rs[0].toInt();
        item.linkedId = rs[1].toInt();
        item.linkedMdl = int(rs[2].toInt());
    }
    // A link that names no entry needs no question, but linkId stays filled, so the link row is
    // still deleted with the voucher.
    if (item.linkedId <= 0)
        return std::nullopt;
    const QDate date =
        lib::GetScalarOrThrow(cn, QStringLiteral("Select DocDate from File1 where File1Id = ?"), {item.id}).value().toDate();
    const QString number = item.docPref + QString::number(item.docNo);
    QString text;
    // The two texts announce what DelCashTrans does later: it deletes the commission entry, or
    // sets the linked bill's AmtRct to 0. Change one and the other must follow.
    if (item.linkedMdl == kMdlCommission) {
        const QDate comm = lib::GetScalarOrThrow(cn, QStringLiteral("Select CommDate from CommEnt where CommEntId = ?"),
                                                 {item.linkedId})
                               .value()
                               .toDate();
        text = QStringLiteral("Payment Voucher '") + number + QStringLiteral("' Dated ") + DateText(date, "dd-MM-yyyy") +
               QStringLiteral(" is entered from Commission of Date '") + DateText(comm, "dd/MM/yyyy") +
               QStringLiteral("' ; Deleting this will also delete commission entry.");
    } else {
        const QString bill = lib::GetScalarOrThrow(cn, QStringLiteral("Select DocPref || ' ' || DocNo from SP where SPId = ?"),
                                                   {item.linkedId})
                                 .value()
                                 .toString();
        text = QStringLiteral("Receipt Voucher '") + number + QStringLiteral("' Dated ") + DateText(date, "dd-MM-yyyy") +
               QStringLiteral(" is entered from Sales Bill '") + bill +
               QStringLiteral("' ; Deleting this will also change amount in Bill.");
    }
    // The second button, No, is the default, so pressing Enter keeps the voucher.
    return CashQuestion{text + QLatin1Char('\n') +
                            QStringLiteral(" Continue to delete this voucher? Press 'No' button to skip this voucher."),
                        ui::vbYesNo + ui::vbDefaultButton2 + ui::vbInformation, QStringLiteral("Warning")};
}

// Looks up only the checks that belong to the item's docId; a document of any other kind is free
// to go at once.
std::optional<lib::Refusal> ConfirmDocDel(db::Connection& cn, const CashItem& item)
{
    // The returned text closes a quote that the caller has opened: prefix "A" and number 12 give
    // A12' Dated and the date. The date is read only when a box is really built.
    const auto head = [&] {
        const QDate date =
            lib::GetScalarOrThrow(cn, QStringLiteral("Select DocDate from SP where SPId = ?"), {item.id}).value().toDate();
        return item.docPref + QString::number(item.docNo) + QStringLiteral("' Dated ") + DateText(date, "dd-MM-yyyy");
    };
    const auto billText = [&](std::int64_t billId) {
        return lib::GetScalarOrThrow(cn,
                                     QStringLiteral("Select DocPref || DocNo || ' Dated ' || strftime('%d-%m-%Y', DocDate) "
                                                    "from SP where SPId = ?"),
                                     {billId})
            .value()
            .toString();
    };
    // A challan or goods received note a bill or purchase was made from stays: the trading
    // ones by the bill's number, the pharma ones also by the link the bill wrote into them.
    const auto madeFrom = [&](int takerDocId) -> std::int64_t {
        if (takerDocId > 0)
            return lib::GetScalarOrThrow(cn, QStringLiteral("Select SPId from SP where DocId = ? And DCGRN = ? order by SPId"),
                                         {takerDocId, item.id})
                .toDouble();
        return entries::ChallanBillId(cn, std::int32_t(item.id));
    };
    // One row per kind of document that can be held, with the words its box is put together from.
    struct Held {
        int docId;
        int takerDocId;   // 0: any document holding it
        const char* what;
        const char* taker;
        const char* tail;
    };
    // For docId 10 with number A12 the box reads: Can't Delete DC 'A12' Dated ..., then Sales bill
    // '...' is prepared using this challan.
    static const Held kHeld[] = {{10, 7, "DC", "Sales", "challan"},
                                 {95, 0, "DC", "Sales", "challan"},
                                 {9, 8, "GRN", "Purchase", "GRN"},
                                 {94, 0, "GRN", "Purchase", "GRN"}};
    for (const Held& h : kHeld) {
        if (h.docId != item.docId)
            continue;
        // The answer is final for these four ids, whether a bill was found or not: none of them is
        // 148 or 134, so the checks below could not apply.
        const std::int64_t bill = madeFrom(h.takerDocId);
        if (bill <= 0)
            return std::nullopt;
        return lib::Refuse(QStringLiteral("Can't Delete %1 '").arg(QString::fromLatin1(h.what)) + head() +
                               QStringLiteral(". %1 bill '").arg(QString::fromLatin1(h.taker)) + billText(bill) +
                               QStringLiteral("' is prepared using this %1.").arg(QString::fromLatin1(h.tail)),
                           QString(), ui::vbCritical);
    }
    if (item.docId == 148) {
        if (lib::GetScalarOrThrow(cn, QStringLiteral("Select CommEntId from CommEnt where SpId = ?"), {item.id}).toDouble() > 0)
            return lib::Refuse(QStringLiteral("Cant't delete sales bill '") + head() +
                                   QStringLiteral(". Commission is given for this Bill."),
                               QStringLiteral("Deletion Message"), ui::vbCritical);
    }
    // One shared retail code on a document 135 is enough to hold this one. Codes are compared
    // trimmed and in upper case, and blank ones are left out, as otherwise two lines without a
    // code would match each other.
    if (item.docId == 134) {
        if (lib::RecExistsOrThrow(cn,
                                  QStringLiteral("Select Sp.SpId from Sp, SpDet where Sp.SpId = SpDet.SpId And Sp.DocId = 135 "
                                                 "And Trim(Ucase(SpDet.RetlCode)) in (select Trim(Ucase(RetlCode)) from SPDet "
                                                 "where SPId = ? and Trim(Coalesce(RetlCode, '')) <> '')"),
                                  {item.id}))
            return lib::Refuse(QStringLiteral("Cant't delete sales bill '") + head() +
                                   QStringLiteral("Can't Delete. Some Transactions are using this entry."),
                               QStringLiteral("Message"), ui::vbCritical);
    }
    return std::nullopt;
}

lib::Result<std::vector<CashItem>> WalkCashTrans(const CashKinds& kinds)
{
    db::Connection& cn = App::state().cnYear;
    std::vector<CashItem> items;
    try {
        items = ListCashTrans(kinds);
    } catch (const std::exception& e) {
        // With no list there is nothing to ask about, so the walk ends here.
        return lib::Refuse(QStringLiteral("(Deleteing transactions)  ") + lib::LibError::From(e).description,
                           QStringLiteral("Information message"));
    }
    for (CashItem& it : items) {
        try {
            if (it.voucher) {
                const std::optional<CashQuestion> ask = ConfirmVoucherDel(cn, it);
                // Only an explicit Yes chooses a voucher that has a question; one without a
                // question is chosen silently.
                it.chosen = !ask || ui::MsgBox(ask->text, ask->style, ask->title) == ui::vbYes;
            } else {
                const std::optional<lib::Refusal> held = ConfirmDocDel(cn, it);
                // A held document does not stop the walk. It stays in the list with chosen false,
                // and DelCashTrans passes over it.
                if (held)
                    lib::ShowRefusal(*held);
                it.chosen = !held;
            }
        } catch (const std::exception& e) {
            // A failure on one item ends the whole walk and drops the answers given so far.
            // Nothing has been deleted at this point.
            const lib::LibError err = lib::LibError::From(e);
            return lib::Refuse(QStringLiteral("(Deleteing transactions)  ") + err.description + QLatin1Char(' ') +
                                   QString::number(err.number) + QLatin1Char(' ') + err.source,
                               QStringLiteral("Information message"));
        }
    }
    return items;
}

// DelAccounts and DelProducts call this before FreeIds, so that the open year's own transactions
// no longer hold any master row.
void DelTransactions(db::Connection& cn)
{
    Empty(cn, QStringLiteral("main"), kDelTransTables);
}

void DelTransNoOpening(db::Connection& cn)
{
    Empty(cn, QStringLiteral("main"), kDelTransNoOpTables);
}

void DelAccounts(db::Connection& cn)
{
    DelTransactions(cn);
    // The year columns that can name an account. A year table that gains an account column needs
    // an entry here, or an account used only there would count as free.
    static const std::vector<masters::UseColumn> yearUse = {
        {QStringLiteral("File1"), QStringLiteral("ActId")},  {QStringLiteral("File2"), QStringLiteral("ActId")},
        {QStringLiteral("File3"), QStringLiteral("PersId")}, {QStringLiteral("SP"), QStringLiteral("Act1Id")},
        {QStringLiteral("SP"), QStringLiteral("Act2Id")},    {QStringLiteral("OpBal"), QStringLiteral("ActId")},
        {QStringLiteral("AgA1"), QStringLiteral("ActId")},   {QStringLiteral("Patti1"), QStringLiteral("Act1Id")}};
    std::set<std::int64_t> kept;
    const std::vector<std::int64_t> free =
        FreeIds(cn, QStringLiteral("Select ActId from Mst.ActMst where ActId > 30 order by ActId"), yearUse, &kept);
    // Accounts go before groups, because the next statement keeps the groups that remaining
    // accounts name. Its "is not null" is needed: in SQL, "not in" over a list containing a null
    // matches no row, and no group would go.
    for (const std::int64_t id : free)
        cn.Execute(QStringLiteral("Delete from Mst.ActMst where ActId = ?"), {id});
    // The groups of the accounts kept stay with them.
    cn.Execute(QStringLiteral("Delete from Mst.ActGrpMst where ActGrpId > 30 and ActGrpId not in (select ActGrpId from "
                              "Mst.ActMst where ActGrpId is not null)"));
    // Compares with the accounts left after the deletion above. The inner query lists only ids
    // above 30, so rows of the reserved accounts go too: those of account 12 are deleted although
    // account 12 stays.
    for (const char* t : {"ActDet", "ActLimit"})
        if (HasTable(cn, kMst, QString::fromLatin1(t)))
            cn.Execute(QStringLiteral("Delete from Mst.%1 where ActId not in (select ActId from Mst.ActMst where ActId > 30)")
                           .arg(QString::fromLatin1(t)));
    Empty(cn, kMst, {"ActDef1", "ActDef2"});
}

void DelProducts(db::Connection& cn)
{
    DelTransactions(cn);
    static const std::vector<masters::UseColumn> yearUse = {
        {QStringLiteral("SPDet"), QStringLiteral("PrdId")}, {QStringLiteral("SF2"), QStringLiteral("PrdId")},
        {QStringLiteral("OpStk"), QStringLiteral("PrdId")}, {QStringLiteral("PrdEnt"), QStringLiteral("PrdId")}};
    std::set<std::int64_t> kept;
    const std::vector<std::int64_t> free =
        FreeIds(cn, QStringLiteral("Select PrdId from Mst.PrdMst order by PrdId"), yearUse, &kept);
    // If nothing is held, the tables are emptied whole, groups and name parts included. There is
    // no reserved range here: every PrdId was checked.
    if (kept.empty()) {
        Empty(cn, kMst, kDelProductTables);
        return;
    }
    // Products another year uses stay with their groups, name parts, fields and sets; the
    // others go with their own rows.
    for (const char* t : {"PrdDet", "PrdDetFld", "PrdDisc", "PrdSetDet", "PrdSource", "PrdTax", "PrtyWRate", "PrdMst"}) {
        const QString table = QString::fromLatin1(t);
        if (!HasTable(cn, kMst, table))
            continue;
        // PrdMst comes last in the list, so a product's dependent rows are gone before the product
        // itself.
        for (const std::int64_t id : free)
            cn.Execute(QStringLiteral("Delete from Mst.%1 where PrdId = ?").arg(table), {id});
    }
}

// Each item is removed together with what hangs on it: bill-wise rows first, then linked entries,
// its own rows last. Vouchers and documents follow separate paths, as a link is read from opposite
// ends.
void DelCashTrans(db::Connection& cn, const std::vector<CashItem>& items)
{
    for (const CashItem& it : items) {
        if (!it.chosen)
            continue;
        if (it.voucher) {
            // Stays 1 when File1 has no LocId. The File2 half of the query returns null in that
            // column, so only the File1 row can set it.
            std::int32_t locId = 1;
            // A set, so that an account on several lines of the voucher is released once. It is
            // filled before the deletion because File1 and File2 are where the accounts are read
            // from.
            std::set<std::int32_t> accounts;
            for (auto rs = cn.OpenRecordset(QStringLiteral("Select LocId, ActId from File1 where File1Id = ? union all "
                                                           "select null, ActId from File2 where File1Id = ?"),
                                            {it.id, it.id});
                 !rs.EOF_(); rs.MoveNext()) {
                if (!rs[0].isNull())
                    locId = std::int32_t(rs[0].toInt());
                accounts.insert(std::int32_t(rs[1].toInt()));
            }
            for (const std::int32_t act : accounts)
                ReleaseBillWise(cn, locId, it.docId, it.docPref, it.docNo, act);
            cn.Execute(QStringLiteral("Delete from File1FldDet where File1Id = ?"), {it.id});
            entries::DeleteVoucherRows(cn, std::int32_t(it.id));
            if (it.linkId > 0)
                cn.Execute(QStringLiteral("Delete from MdlsDefM where MdlDefMId = ?"), {it.linkId});
            // Here linkedId is a CommEntId, in the other branch an SPId. The bill itself stays:
            // its AmtRct is set to 0, not lowered by the voucher's amount.
            if (it.linkedMdl == kMdlCommission)
                cn.Execute(QStringLiteral("Delete from CommEnt where CommEntId = ?"), {it.linkedId});
            else if (it.linkedId > 0)
                cn.Execute(QStringLiteral("Update SP set AmtRct = 0 where SPId = ?"), {it.linkedId});
            continue;
        }
        // The document's own links only: another module's link may carry the same number.
        const auto linked = [&](int engnId) {
            return std::int32_t(lib::GetScalarOrThrow(cn,
                                                      QStringLiteral("Select EngnFrTrnId from MdlsDefM where EngnId = ? And "
                                                                     "MdlFrTrnId = ? And MdlId in (20, 2, 3) order by "
                                                                     "MdlDefMId"),
                                                      {engnId, it.id})
                                    .toDouble());
        };
        // Engine 1 leads to a voucher in File1, engine 2 to a row in SF1. Both ids must be read
        // before the links are deleted further down.
        const std::int32_t file1Id = linked(1);
        const std::int32_t sf1Id = linked(2);
        // Read while the SP row still exists, since the release needs the document's location.
        const std::int32_t locId = std::int32_t(
            lib::GetScalarOrThrow(cn, QStringLiteral("Select LocId from SP where SPId = ?"), {it.id}).toDouble());
        ReleaseBillWise(cn, locId, it.docId, it.docPref, it.docNo, it.actId);
        if (file1Id > 0)
            entries::DeleteVoucherRows(cn, file1Id);
        // The SF2 rows go first, as they refer to the SF1 row by its id.
        if (sf1Id > 0) {
            cn.Execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {sf1Id});
            cn.Execute(QStringLiteral("Delete from SF1 where SF1Id = ?"), {sf1Id});
        }
        // Its own movements: an opening row's movement carries its own number in SPId.
        cn.Execute(QStringLiteral("Delete from PrdEntDet where SPId = ? and DocId = ?"), {it.id, it.docId});
        cn.Execute(QStringLiteral("Delete from MdlsDefM where MdlFrTrnId = ? and MdlId in (20, 2, 3)"), {it.id});
        // The documents it took are free again.
        cn.Execute(QStringLiteral("Update SP set LinkId = 0 where LinkId = ? and SPId <> ?"), {it.id, it.id});
        // The detail rows go before their SP row, which is the last thing deleted for the
        // document.
        for (const char* t : {"SPDet", "SPTerm", "PatInfo"})
            cn.Execute(QStringLiteral("Delete from %1 where SPId = ?").arg(QString::fromLatin1(t)), {it.id});
        cn.Execute(QStringLiteral("Delete from SP where SPId = ?"), {it.id});
    }
}

lib::Result<> DeleteData(DelOption option, const std::vector<CashItem>& items)
{
    try {
        // Ends without a commit if anything below throws, which undoes the changes in both files.
        db::CrossFileTransaction tr = lib::BeginCompanySave();
        db::Connection& cn = tr.connection();
        switch (option) {
        case DelOption::AccountsAndTransactions:
            DelAccounts(cn);
            break;
        case DelOption::ProductsAndTransactions:
            DelProducts(cn);
            break;
        case DelOption::Transactions:
            DelTransactions(cn);
            break;
        case DelOption::CashTransactions:
            DelCashTrans(cn, items);
            break;
        case DelOption::TransNoOpening:
            DelTransNoOpening(cn);
            break;
        }
        // Inside the try block, so a commit that fails is reported through the same box as a
        // failed deletion.
        tr.Commit();
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        const bool products = option == DelOption::ProductsAndTransactions;
        lib::Refusal r = lib::Refuse((products ? QStringLiteral("(Delete products) ") : QStringLiteral("(Deleteing transactions)  ")) +
                                         err.description + QLatin1Char(' ') + QString::number(err.number) +
                                         QLatin1Char(' ') + err.source,
                                     products ? QStringLiteral("Information mesage") : QStringLiteral("Information message"),
                                     ui::vbInformation);
        // Besides the text for the box, the error itself is handed back, so a caller can still
        // read its number and source.
        r.error = err;
        return r;
    }
    return {};
}

} // namespace maintenance
