/*
 * Carries a source company's masters into the open company by name: a source key is turned into
 * its name, and the name into the open company's key. Both lookups are read once per table and
 * kept in memory, and a new row is registered there at once, so later rows and tables can refer to
 * it. RunMasters fixes the order, because a row can refer only to masters already present. Most
 * tables go through mergeTable, while accounts and products have routines of their own. Writes
 * pass through writeRow or writeRows, which undo a failed row, drop the remembered lookups, log
 * the reason and go on.
 */
#include "datatransfer/TransferRun.h"
#include "datatransfer/TransferTables.h"

#include "lib/AppState.h"
#include "platform/db/Transaction.h"

#include <QDir>

namespace datatransfer {

// Both sets of texts are local statics, so the reference returned stays valid for the rest of the
// program.
const VariantTexts& TextsOf(TransferVariant variant)
{
    static const VariantTexts merge{QStringLiteral("frmMergePhrm"), QStringLiteral("Merge"),
                                    QStringLiteral("KMerge.log"), QStringLiteral("frmSelCmpPhrm"), QStringLiteral("20"),
                                    QStringLiteral("Completed merging of data.")};
    static const VariantTexts import{QStringLiteral("FrmImp10To11"), QStringLiteral("Import Data From Tarvelo 1.0"),
                                     QStringLiteral("KImp.log"), QStringLiteral("frmSelCompFur"), QStringLiteral("2,6"),
                                     QStringLiteral("Completed importing of data.")};
    return variant == TransferVariant::Merge ? merge : import;
}

// The second line depends on refused alone: with 3 it says that 3 rows could not be copied and
// points to the log for the reasons, with 0 it only says where the counts are.
QString TransferDoneText(TransferVariant variant, const TransferOutcome& outcome)
{
    const QString log = QDir::toNativeSeparators(outcome.logPath);
    return TextsOf(variant).done + QLatin1Char('\n') +
           (outcome.refused > 0 ? QStringLiteral("%1 row(s) could not be copied. %2 names each and why.").arg(outcome.refused).arg(log)
                                : QStringLiteral("What was copied is counted in %1.").arg(log));
}

// The form in which names are compared throughout the run. " Steel Rod" and "STEEL ROD  " both
// give "STEEL ROD", while blanks inside the name and tabs still count. A name of blanks alone
// gives an empty key.
QString TransferRun::NameKey(const QString& name)
{
    // As the engine's TRIM: blanks only, so a name compares alike in SQL and here.
    qsizetype b = 0, e = name.size();
    while (b < e && name.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && name.at(e - 1) == QLatin1Char(' '))
        --e;
    return name.mid(b, e - b).toUpper();
}

TransferRun::TransferRun(TransferVariant v, db::Connection& target, db::Connection& srcMaster, std::int16_t srcCompId)
    : variant(v), cnTarget(target), cnSrcMaster(srcMaster), intSrcCompId(srcCompId), d(std::make_unique<Impl>())
{
}

// Defaulted here, where Impl is a complete type, because the unique_ptr must be able to delete it.
TransferRun::~TransferRun() = default;

// Gives the name behind a source key. The first question about a table reads all its keys and
// names, whatever company they belong to, and later ones are answered from memory. A key without a
// row gives an empty name.
QString TransferRun::SourceName(const QString& table, const db::Value& srcKey)
{
    const NamedTable& t = NamedTableOf(table);
    auto& names = d->sourceNames[t.table];
    if (!d->sourceLoaded.contains(t.table)) {
        auto rs = cnSrcMaster.OpenRecordset(QStringLiteral("select %1, %2 from %3").arg(t.key, t.name, t.table));
        for (; !rs.EOF_(); rs.MoveNext())
            names.insert(rs[0].toInt(), rs[1].toString());
        // Marked only after the last row, so a read that throws part way is repeated at the next
        // call.
        d->sourceLoaded.insert(t.table);
    }
    // Tested before toInt, so that a Null or blank reference is taken as no reference and not
    // looked up as a number.
    if (srcKey.isNull() || srcKey.toString().trimmed().isEmpty())
        return QString();
    return names.value(srcKey.toInt());
}

// The open company's names of one table with their keys, read at first use and kept until Forget
// drops them. Names added during the run must be entered through added(), since the table is not
// read again for them.
QHash<QString, std::int64_t>& TransferRun::Impl::targetIndex(TransferRun& run, const NamedTable& t)
{
    auto it = targetKeys.find(t.table);
    if (it != targetKeys.end())
        return it->second;
    QHash<QString, std::int64_t>& keys = targetKeys[t.table];
    QString sql = QStringLiteral("select %1, %2 from Mst.%3").arg(t.key, t.name, t.table);
    db::Params params;
    if (!t.company.isEmpty()) {
        sql += QStringLiteral(" where %1 = ?").arg(t.company);
        params.push_back(App::state().intNewId);
    }
    sql += QStringLiteral(" order by %1").arg(t.key);
    auto rs = run.cnTarget.OpenRecordset(sql, params);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString k = NameKey(rs[1].toString());
        // The rows come in key order and the first one stays, so if keys 5 and 9 are both named
        // "Steel", every lookup gives 5.
        if (!keys.contains(k))
            keys.insert(k, rs[0].toInt());
    }
    return keys;
}

// The key 0 stands for "no such name". Callers test for it to decide whether a row must be added.
std::int64_t TransferRun::TargetKey(const QString& table, const QString& name)
{
    return d->targetIndex(*this, NamedTableOf(table)).value(NameKey(name), 0);
}

// Goes from source key to name to open key: if source unit 7 is "Kg" and the open company has "KG"
// under key 3, the result is 3.
std::int64_t TransferRun::Translate(const QString& table, const db::Value& srcKey)
{
    // A source key that names no row, an empty name and a name the open company lacks give 0.
    const QString name = SourceName(table, srcKey);
    // An empty name is stopped here, or it would match a nameless row of the open company.
    return NameKey(name).isEmpty() ? 0 : TargetKey(table, name);
}

// To be called after the insert has succeeded: it makes the new row visible to TargetKey and
// Translate and counts it among the master rows added.
void TransferRun::Impl::added(TransferRun& run, const NamedTable& t, const QString& name, std::int64_t key)
{
    targetIndex(run, t).insert(NameKey(name), key);
    ++run.masterRowsAdded;
}

// Runs one write so that a database error costs only that row: the error is logged under what,
// refused goes up and the caller gets false. savepoint may be false only if write makes a single
// statement, as nothing else would undo the first of two. Exceptions other than DbError pass
// through.
bool TransferRun::writeRow(const QString& what, const std::function<void()>& write, bool savepoint)
{
    const long count = lngMrgCount;
    const auto counts = productCounts;
    try {
        if (!savepoint) {
            write();
            return true;
        }
        // Lives inside the try block, so when write throws it is destroyed, and the savepoint
        // rolled back, before the handler below runs.
        db::Transaction sp(cnTarget);
        write();
        sp.Commit();
        return true;
    } catch (const db::DbError& e) {
        // The write may have raised the counters before it failed, so they go back to their values
        // from before the row.
        lngMrgCount = count;
        productCounts = counts;
        // What was added in memory may have been rolled back with the row.
        d->Forget();
        log << QStringLiteral("Not merged: %1: %2").arg(what, e.description());
        ++refused;
        return false;
    }
}

// Writes a batch under one savepoint, which costs less than one for each row. If a row fails, the
// whole batch is undone and its rows are repeated singly: with row 40 of 256 at fault, the other
// 255 still go in and one is refused. So write may run twice for the same index and must not use
// up its input.
void TransferRun::writeRows(std::size_t count, const std::function<void(std::size_t)>& write,
                            const std::function<QString(std::size_t)>& what)
{
    const long mergeCount = lngMrgCount;
    const auto counts = productCounts;
    const qsizetype logged = log.size();
    try {
        db::Transaction sp(cnTarget);
        for (std::size_t i = 0; i < count; ++i)
            write(i);
        sp.Commit();
        return;
    } catch (const db::DbError&) {
        lngMrgCount = mergeCount;
        productCounts = counts;
        // Lines logged by the failed pass are cut off, because the repeat logs them again.
        log.resize(logged);
        d->Forget();
    }
    // Only now is what called, so a batch that succeeds builds no descriptions.
    for (std::size_t i = 0; i < count; ++i)
        writeRow(what(i), [&] { write(i); });
}

// Keeps one insert statement per table, so product and child inserts that take turns do not
// displace each other. A different column list for the same table replaces the statement.
const QString& TransferRun::insertSql(const QString& table, const QStringList& columns)
{
    auto& [built, sql] = d->inserts[table];
    if (sql.isEmpty() || built != columns) {
        built = columns;
        sql = MasterInsertSql(table, columns);
    }
    return sql;
}

// Gives the name of the row that already holds a code, or nothing when the code is free. Outside a
// routine it asks the database each time; within one it reads all the codes once and relies on
// codeAdded to keep the list current.
std::optional<QString> TransferRun::codeHolder(const QString& table, const QString& codeColumn, const QString& code)
{
    const NamedTable& t = NamedTableOf(table);
    if (!d->inRoutine) {
        auto used = cnTarget.OpenRecordset(QStringLiteral("select %1 from Mst.%2 where %3 = ? and %4 = ? limit 1")
                                               .arg(t.name, t.table, t.company, codeColumn),
                                           {App::state().intNewId, code});
        if (used.EOF_())
            return std::nullopt;
        return used[0].toString();
    }
    auto it = d->usedCodes.find(t.table);
    if (it == d->usedCodes.end()) {
        // Read once a routine; of several rows holding a code, the one of least key is named.
        QHash<QString, QString> codes;
        auto rs = cnTarget.OpenRecordset(QStringLiteral("select %1, %2 from Mst.%3 where %4 = ? order by %5")
                                             .arg(codeColumn, t.name, t.table, t.company, t.key),
                                         {App::state().intNewId});
        // Rows whose code is Null or not text hold no code and are left out.
        for (; !rs.EOF_(); rs.MoveNext())
            if (rs[0].type() == db::Value::Type::Text) {
                const QString k = AsciiUpper(rs[0].toString());
                if (!codes.contains(k))
                    codes.insert(k, rs[1].toString());
            }
        it = d->usedCodes.emplace(t.table, std::move(codes)).first;
    }
    const auto found = it->second.constFind(AsciiUpper(code));
    if (found == it->second.cend())
        return std::nullopt;
    return *found;
}

// Must follow the insert of a row with a code, or a second source row with that code would be
// taken as free. If the codes have not been read yet there is nothing to do, because the later
// read finds the row in the table. An existing holder is kept.
void TransferRun::codeAdded(const QString& table, const QString& code, const QString& name)
{
    const auto it = d->usedCodes.find(NamedTableOf(table).table);
    if (it == d->usedCodes.end())
        return;
    const QString k = AsciiUpper(code);
    if (!it->second.contains(k))
        it->second.insert(k, name);
}

// ---------------------------------------------------------------------------------------
// The masters matched by name.

void TransferRun::mergeTable(const QString& routine)
{
    // The routine's name selects a description of the table, and the rest follows from it: which
    // rows to read, which columns to take over as text, as they stand or by name, and which to
    // fill with fixed values.
    const MasterTable& m = MasterTableOf(routine);
    const NamedTable& t = NamedTableOf(m.table);
    const lib::AppState& s = App::state();
    const Impl::Routine keys(*d);
    if (!m.status.isEmpty() && status)
        status(m.status);
    lngMrgCount = 0;
    if (progress1)
        progress1(0, 0);

    QString sql = QStringLiteral("select * from %1").arg(t.table);
    db::Params params;
    if (m.sourceByCompany) {
        sql += QStringLiteral(" where %1 = ?").arg(t.company);
        params.push_back(intSrcCompId);
    }
    // In the order the rows were made, so that keys added follow the source's order.
    auto rs = cnSrcMaster.OpenRecordset(sql + QStringLiteral(" order by ") + t.key, params);
    const QStringList columns = rs.FieldNames();
    const auto rows = rs.ReadAll();
    rs.Close();
    if (progress1 && !rows.empty())
        progress1(0, int(rows.size()));

    // The columns of an added row, the same for every row, and where the source has them.
    QStringList cols{t.key};
    if (!t.company.isEmpty())
        cols << t.company;
    // The order in which columns are added here (key, company, copied, unchanged, references,
    // empty texts, zeros, OldId, UserId) must be the order in which the values are pushed below,
    // since the statement binds by position.
    std::vector<int> copied, unchanged, refs;
    for (const QString& c : m.copied) {
        cols << c;
        copied.push_back(ColumnIndex(columns, c));
    }
    for (const QString& c : m.unchanged) {
        cols << c;
        unchanged.push_back(ColumnIndex(columns, c));
    }
    for (const MasterRef& r : m.refs) {
        cols << r.column;
        refs.push_back(ColumnIndex(columns, r.column));
    }
    cols << m.emptyText << m.zero;
    if (m.oldId)
        cols << QStringLiteral("OldId");
    if (m.user)
        cols << QStringLiteral("UserId");
    const QString insert = MasterInsertSql(t.table, cols);
    const int nameAt = ColumnIndex(columns, t.name);

    int done = 0;
    for (const auto& row : rows) {
        // A column the source lacks has a negative index and gives a default value, so the row can
        // still be added.
        auto field = [&](int i) -> db::Value { return i < 0 ? db::Value() : row[std::size_t(i)]; };
        const QString name = field(nameAt).toString();
        // A name already present is left as it is, with no column updated. As added() registers
        // new names, a second source row of the same name is passed over too.
        if (TargetKey(t.table, name) == 0) {
            // One statement: the engine undoes it whole when it fails.
            writeRow(QStringLiteral("%1 \"%2\"").arg(m.table, name), [&] {
                const std::int64_t key = d->nextKey(*this, t.table, t.key, m.keyFloor);
                db::Params values{key};
                if (!t.company.isEmpty())
                    values.push_back(s.intNewId);
                // These columns are written as text, whatever type the source holds; the unchanged
                // ones below keep their type and their Null.
                for (const int i : copied)
                    values.push_back(field(i).toString());
                for (const int i : unchanged)
                    values.push_back(field(i));
                // A reference is carried by name and becomes 0 when the open company lacks that
                // name, so the tables referred to must have been merged before this one.
                for (std::size_t r = 0; r < m.refs.size(); ++r)
                    values.push_back(Translate(m.refs[r].table, field(refs[r])));
                for (qsizetype i = 0; i < m.emptyText.size(); ++i)
                    values.push_back(QString());
                for (qsizetype i = 0; i < m.zero.size(); ++i)
                    values.push_back(0);
                if (m.oldId)
                    values.push_back(s.intOldId);
                if (m.user)
                    values.push_back(s.intUserId);
                cnTarget.Execute(insert, values);
                d->added(*this, t, name, key);
                ++lngMrgCount;
            }, false);
        }
        // Advances for rows passed over as well, so the bar ends at the number of source rows.
        if (progress1)
            progress1(++done, int(rows.size()));
    }
    log << m.logLabel + QString::number(lngMrgCount);
}

// This and the routines below differ only in the description that mergeTable looks up by the name
// passed, so that text must match an entry there.
void TransferRun::ImpAccountGroup() { mergeTable(QStringLiteral("ImpAccountGroup")); }
void TransferRun::ImpTerm() { mergeTable(QStringLiteral("ImpTerm")); }
void TransferRun::ImpUnit() { mergeTable(QStringLiteral("ImpUnit")); }
void TransferRun::ImpProductField() { mergeTable(QStringLiteral("ImpProductField")); }
void TransferRun::ImpLocation() { mergeTable(QStringLiteral("ImpLocation")); }
void TransferRun::ImpGodown() { mergeTable(QStringLiteral("ImpGodown")); }
void TransferRun::ImpCostCenter() { mergeTable(QStringLiteral("ImpCostCenter")); }
void TransferRun::ImpNatureOfRemoval() { mergeTable(QStringLiteral("ImpNatureOfRemoval")); }
void TransferRun::ImpConsigneeCategory() { mergeTable(QStringLiteral("ImpConsigneeCategory")); }
void TransferRun::ImpPackType() { mergeTable(QStringLiteral("ImpPackType")); }
void TransferRun::ImpCountry() { mergeTable(QStringLiteral("ImpCountry")); }
void TransferRun::ImpState() { mergeTable(QStringLiteral("ImpState")); }
void TransferRun::ImpCity() { mergeTable(QStringLiteral("ImpCity")); }
void TransferRun::ImpSpField() { mergeTable(QStringLiteral("ImpSpField")); }
void TransferRun::ImpStore() { mergeTable(QStringLiteral("ImpStore")); }

// Accounts: the group by name, a code the open company uses left empty, and (in a merge) the
// detail row an account lacks.
void TransferRun::ImpAccount()
{
    const lib::AppState& s = App::state();
    const bool merge = variant == TransferVariant::Merge;
    const Impl::Routine keys(*d);
    if (status)
        status(QStringLiteral("Account Master"));
    lngMrgCount = 0;
    if (progress1)
        progress1(0, 0);
    auto rs = cnSrcMaster.OpenRecordset(QStringLiteral("select * from ActMst where NewId = ? order by ActId"), {intSrcCompId});
    const QStringList columns = rs.FieldNames();
    const auto rows = rs.ReadAll();
    rs.Close();
    if (progress1 && !rows.empty())
        progress1(0, int(rows.size()));
    const NamedTable& accounts = NamedTableOf(QStringLiteral("ActMst"));

    // The accounts with a detail row, in the source and in the open company, read once: an
    // account gets the source's row when it has none.
    QSet<std::int64_t> sourceDetails, targetDetails;
    // An import carries no detail rows; both sets stay empty and the detail part below is not
    // reached.
    if (merge) {
        for (auto det = cnSrcMaster.OpenRecordset(QStringLiteral("select ActId from ActDet")); !det.EOF_(); det.MoveNext())
            if (det[0].type() == db::Value::Type::Integer)
                sourceDetails.insert(det[0].toInt());
        for (auto det = cnTarget.OpenRecordset(QStringLiteral("select ActId from Mst.ActDet")); !det.EOF_(); det.MoveNext())
            if (det[0].type() == db::Value::Type::Integer)
                targetDetails.insert(det[0].toInt());
    }
    // Written as text, with an empty text where the source's ActDet lacks the column. The columns
    // in kept go over with their type instead.
    static const QStringList texts{
        QStringLiteral("MName"), QStringLiteral("MSirName"), QStringLiteral("MAdd1"), QStringLiteral("MAdd2"),
        QStringLiteral("MAdd3"), QStringLiteral("MCity"), QStringLiteral("MPin"), QStringLiteral("MState"),
        QStringLiteral("MCountry"), QStringLiteral("MPhoneO"), QStringLiteral("MPhoneO1"),
        QStringLiteral("MPhoneO2"), QStringLiteral("MPhoneO3"), QStringLiteral("MPhoneO4"),
        QStringLiteral("MWLL"), QStringLiteral("MFax"), QStringLiteral("MPhoneR"), QStringLiteral("MMobile"),
        QStringLiteral("MEmail"), QStringLiteral("MURL"), QStringLiteral("CSTNo"), QStringLiteral("BSTNo"),
        QStringLiteral("ExRegNo"), QStringLiteral("EccNo"), QStringLiteral("ExRng"), QStringLiteral("ExCom"),
        QStringLiteral("ExDiv"), QStringLiteral("MType")};
    static const QStringList kept{QStringLiteral("MCityId"), QStringLiteral("MStateId"), QStringLiteral("MCountryId")};
    const int idAt = ColumnIndex(columns, QStringLiteral("ActId"));

    int done = 0;
    for (const auto& row : rows) {
        auto field = [&](const char* c) -> db::Value {
            const int i = ColumnIndex(columns, QString::fromLatin1(c));
            return i < 0 ? db::Value() : row[std::size_t(i)];
        };
        const QString name = field("ActName").toString();
        const db::Value srcId = idAt < 0 ? db::Value() : row[std::size_t(idAt)];
        const bool add = TargetKey(accounts.table, name) == 0;
        // Together with add this gives the cases: a new account with or without a detail row, or
        // an existing account that may only need its detail row.
        const bool sourceDetail = merge && srcId.type() == db::Value::Type::Integer && sourceDetails.contains(srcId.toInt());
        // An account that is there and needs no detail row is left alone; one statement or two
        // (the account and its detail row) are undone whole when one fails.
        if (!add && (!sourceDetail || targetDetails.contains(TargetKey(accounts.table, name)))) {
            if (progress1)
                progress1(++done, int(rows.size()));
            continue;
        }
        // Carries the result out of the write, so that targetDetails is changed only once the row
        // is known to stand.
        std::int64_t detailAdded = 0;
        // The last argument asks for a savepoint only when both an account and a detail row are to
        // be written; a single statement is undone by the engine itself.
        const bool written = writeRow(QStringLiteral("Account \"%1\"").arg(name), [&] {
            // For an existing account this is its own key, and the insert below is skipped,
            // leaving only the detail row to add.
            std::int64_t actId = TargetKey(accounts.table, name);
            if (actId == 0) {
                actId = d->nextKey(*this, QStringLiteral("ActMst"), QStringLiteral("ActId"), 31);
                QString code = field("ActUsrCode1").toString();
                // A code in use elsewhere is dropped and logged, and the account is added without
                // it; a blank code is not checked.
                if (!code.trimmed().isEmpty()) {
                    if (const auto holder = codeHolder(accounts.table, QStringLiteral("ActUsrCode1"), code)) {
                        log << QStringLiteral("Account \"%1\" added without its code \"%2\": \"%3\" has it")
                                   .arg(name, code, *holder);
                        code.clear();
                    }
                }
                // The account is tied to the open company and year. Location and user are filled
                // in by a merge and left to a default value by an import.
                cnTarget.Execute(QStringLiteral("insert into Mst.ActMst (ActId, NewId, OldId, LocId, ActName, ActType, "
                                                "ActGrpId, ActUsrCode1, ActUsrCode2, Mstts, UserId) "
                                                "values (?,?,?,?,?,?,?,?,?,?,?)"),
                                 {actId, s.intNewId, s.intOldId, merge ? db::Value(s.intLocId) : db::Value(),
                                  name, field("ActType").toString(), Translate(QStringLiteral("ActGrpMst"), field("ActGrpId")),
                                  code, field("ActUsrCode2"), field("Mstts"),
                                  merge ? db::Value(s.intUserId) : db::Value()});
                d->added(*this, accounts, name, actId);
                codeAdded(accounts.table, code, name);
                ++lngMrgCount;
            }
            // Asked again with the final key, as a new account's key is known only now and a
            // detail row may already exist under it.
            if (!sourceDetail || targetDetails.contains(actId))
                return;
            auto det = cnSrcMaster.OpenRecordset(QStringLiteral("select * from ActDet where ActId = ?"), {srcId});
            if (det.EOF_())
                return;
            QStringList cols{QStringLiteral("ActId")};
            db::Params values{actId};
            for (const QString& c : texts) {
                cols << c;
                values.push_back(det.HasField(c) ? det[c].toString() : QString());
            }
            for (const QString& c : kept) {
                cols << c;
                values.push_back(det.HasField(c) ? det[c] : db::Value());
            }
            det.Close();
            cnTarget.Execute(insertSql(QStringLiteral("ActDet"), cols), values);
            // The detail table is not matched by name and so does not pass through added(); its
            // row is counted here by hand.
            ++masterRowsAdded;
            detailAdded = actId;
        }, add && sourceDetail);
        // Remembered only after success. A detail row that failed is not noted, so a later source
        // account of the same name may still supply one.
        if (written && detailAdded)
            targetDetails.insert(detailAdded);
        if (progress1)
            progress1(++done, int(rows.size()));
    }
    log << QStringLiteral("Accounts Merged : ") + QString::number(lngMrgCount);
}

// The order carries the references: account groups before accounts, and accounts, units and
// product fields before products, whose child rows name them. A reference to a master not yet
// present would be stored as 0.
void TransferRun::RunMasters()
{
    ImpAccountGroup();
    ImpAccount();
    ImpTerm();
    ImpUnit();
    ImpProductField();
    if (variant == TransferVariant::Import) {
        ImpProduct();
        return;
    }
    // Locations, godowns and cost centres are added before the products, so that a godown
    // rate of a product finds its godown; their log lines keep their place after the products.
    const QStringList before = log;
    // The log is emptied so that it collects only the lines of the three place routines; these are
    // set aside, the earlier lines put back, and the places appended once the products have logged
    // theirs.
    log.clear();
    ImpLocation();
    ImpGodown();
    ImpCostCenter();
    const QStringList places = log;
    log = before;
    ImpProduct();
    log << places;
}

} // namespace datatransfer
