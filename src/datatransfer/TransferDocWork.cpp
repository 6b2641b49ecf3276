/*
 * Carries documents from a source year into the open one: a routine reads source rows by column
 * name, skips documents the open year already holds, and writes the rest one savepoint at a time.
 * PresentDocs is filled from the open year first, MapPresent then splits the source's keys into
 * already mapped and still absent, and DocWork translates masters, units and batches for the
 * absent ones. DocWork keeps what it looks up for the whole routine, so masters must not change
 * meanwhile. After a rollback it drops the batch book and the taken keys, since these may describe
 * rows that no longer exist.
 */
#include "datatransfer/TransferDocWork.h"
#include "datatransfer/TransferDocs.h"
#include "datatransfer/TransferTables.h"

#include "lib/LibFun01.h"
#include "lib/UnitCnv.h"
#include "platform/db/Transaction.h"

#include <cstdint>
#include <cstring>

namespace datatransfer {

// The query runs here, so a bad statement or wrong parameters show at construction and not at the
// first Next.
SourceRows::SourceRows(db::Connection& cn, const QString& sql, const db::Params& params)
    : cn_(cn), sql_(sql), rs_(cn.OpenRecordset(sql, params))
{
}

// The places in found_ stay valid because the statement text is the same and so gives the same
// columns in the same order.
void SourceRows::Rerun(const db::Params& params)
{
    rs_.Close();
    rs_ = cn_.OpenRecordset(sql_, params);
    // Without this the first Next after a rerun would step past the first row.
    started_ = false;
}

// The statement counts only on the first call; later calls use the new values alone. One optional
// must therefore serve one statement, with its parameters in the same order each time.
SourceRows& RowsOf(std::optional<SourceRows>& rows, db::Connection& cn, const QString& sql, const db::Params& params)
{
    if (rows)
        rows->Rerun(params);
    else
        rows.emplace(cn, sql, params);
    return *rows;
}

// A recordset opens on its first row, so the first call only tests for the end and later ones
// move. At the end it no longer moves, so further calls keep returning false.
bool SourceRows::Next()
{
    if (started_ && !rs_.EOF_())
        rs_.MoveNext();
    started_ = true;
    return !rs_.EOF_();
}

// When two columns have the same name, the first one in the select list wins.
int SourceRows::searchNames(const char* column) const
{
    const QStringList& names = rs_.FieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The shift keeps the top 7 bits of the 64-bit product, giving a starting slot from 0 to 127,
// which fits kFoundSlots = 128. A smaller table needs a larger shift, or the first access would
// fall outside the array.
int SourceRows::indexOf(const char* column) const
{
    // The same text asked again (the caller's own, so compared by its place, then its letters).
    std::size_t slot = std::size_t((reinterpret_cast<std::uintptr_t>(column) * 0x9E3779B97F4A7C15ULL) >> 57);
    for (std::size_t n = 0; n < kFoundSlots; ++n, slot = (slot + 1) % kFoundSlots) {
        Found& f = found_[slot];
        // Slots are never emptied, so a free one proves that this text has not been stored further
        // along. A column the query lacks is stored too, as -1, and is not searched for again.
        if (!f.asked) {
            // The slot's name holds 19 letters and the closing zero; a text of 20 letters or more
            // would overrun it.
            if (std::strlen(column) >= sizeof(f.name))
                return searchNames(column);   // a longer text is looked for each time
            f.asked = column;
            f.index = searchNames(column);
            std::strcpy(f.name, column);
            return f.index;
        }
        // The address alone is not enough, since a caller's buffer can be reused for another name.
        // The same name at another address simply takes a slot of its own.
        if (f.asked == column && std::strcmp(f.name, column) == 0)
            return f.index;
    }
    return searchNames(column);   // every slot taken: found each time
}

// A missing column gives the shared null_ rather than an error, so a misspelt name reads as Null
// without notice. Text, Num and Int likewise give an empty text or 0.
const db::Value& SourceRows::operator[](const char* column) const
{
    const int i = indexOf(column);
    return i < 0 ? null_ : rs_.Field(i);
}

QString SourceRows::Text(const char* column) const
{
    const int i = indexOf(column);
    return i < 0 ? QString() : rs_.FieldText(i);
}

double SourceRows::Num(const char* column) const
{
    const int i = indexOf(column);
    return i < 0 ? 0.0 : rs_.FieldDouble(i);
}

std::int64_t SourceRows::Int(const char* column) const
{
    const int i = indexOf(column);
    return i < 0 ? 0 : rs_.FieldInt(i);
}

PresentDocs::PresentDocs(DocWork& w, const char* table, const char* key, const char* prefix, bool textIds,
                         const QString& docIdMarks, const db::Params& docIds)
    : textIds_(textIds)
{
    // As "DocId = ? And DocNo = ? And UPPER(TRIM(prefix)) = UPPER(TRIM(?))" with an integer
    // number (and an integer type, or a text one for File1) finds them: a row whose values
    // could never equal those is left out. Read in the order the engine finds them (no sort):
    // Keep keeps the lowest key of an identity.
    db::Params params{w.s.intNewId, w.s.intOldId};
    // The values are bound by position: NewId, OldId, then the types, as the marks stand in the
    // statement below.
    params.insert(params.end(), docIds.begin(), docIds.end());
    const QString types = docIdMarks.isEmpty() ? QString() : QStringLiteral(" And DocId in (%1)").arg(docIdMarks);
    auto rs = w.cn.OpenRecordset(QStringLiteral("Select %1, DocId, DocNo, UPPER(TRIM(%2)) from %3 where NewId = ? And "
                                                "OldId = ?%4")
                                     .arg(QLatin1String(key), QLatin1String(prefix), QLatin1String(table), types),
                                 params);
    const auto wantedId = textIds ? db::Value::Type::Text : db::Value::Type::Integer;
    Identity k;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // A prefix that is Null stays Null through UPPER(TRIM()) and equals nothing in SQL, so
        // such a row is left out like one of the wrong type.
        if (rs.FieldType(1) != wantedId || rs.FieldType(2) != db::Value::Type::Integer || rs.FieldIsNull(3))
            continue;
        // The stored type is not trimmed here while FindRow trims the source's, so a stored type
        // with stray spaces does not match.
        KeyOfRow(rs, 1, 2, 3, false, k);
        Keep(k, rs.FieldInt(0));
    }
}

// Mixes the same four fields that operator== compares; a field added to Identity belongs here as
// well, or lookups of documents differing only in it will crowd into one bucket.
std::size_t PresentDocs::IdentityHash::operator()(const Identity& k) const noexcept
{
    std::size_t h = std::hash<std::int64_t>()(k.id);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::int64_t>()(k.docNo));
    mix(std::hash<std::string>()(k.textId));
    mix(std::hash<std::string>()(k.prefixKey));
    return h;
}

namespace {

// A text as UTF-8 in `out`, its room kept.
void SetUtf8(std::string& out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    out.assign(bytes.constData(), std::size_t(bytes.size()));
}

// Bytes of 0x80 and above belong to multi-byte UTF-8 characters, which the byte-wise path in
// SetAsciiKey cannot trim or compare as QString does.
bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// As AsciiUpper(text) of a QString (and QString::trimmed first when `trim`), of a text of
// ASCII letters only.
void SetAsciiKey(std::string& out, std::string_view text, bool trim)
{
    // Only the view is narrowed, so trimming copies nothing; a text of spaces alone ends up empty.
    if (trim) {
        while (!text.empty() && IsAsciiSpace(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && IsAsciiSpace(text.back()))
            text.remove_suffix(1);
    }
    out.assign(text.data(), text.size());
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
}

} // namespace

// The id field not in use is reset each time because probe_ is reused: a value left from the
// previous lookup would make equal documents compare as different.
void PresentDocs::Key(const db::Value& docId, std::int64_t docNo, const QString& prefixKey, Identity& k) const
{
    if (textIds_) {
        SetUtf8(k.textId, AsciiUpper(docId.toString()));
        k.id = 0;
    } else {
        k.textId.clear();
        k.id = docId.toInt();
    }
    k.docNo = docNo;
    SetUtf8(k.prefixKey, prefixKey);
}

// Must build exactly the identity Key builds from values, or documents stored by Add would not be
// found by FindRow. The prefix cell is taken as it is, so the query has to deliver it already
// trimmed and in capitals.
void PresentDocs::KeyOfRow(const db::Recordset& rs, int docId, int docNo, int prefixKey, bool trim, Identity& k) const
{
    std::string_view text;
    if (textIds_) {
        // Plain ASCII text is handled in the engine's own bytes, without making a QString. Other
        // text, or a cell that gives no UTF-8 view, takes the slower path with the same result.
        if (rs.FieldUtf8(docId, text) && IsAscii(text))
            SetAsciiKey(k.textId, text, trim);
        else
            SetUtf8(k.textId, AsciiUpper(trim ? rs.FieldText(docId).trimmed() : rs.FieldText(docId)));
        k.id = 0;
    } else {
        k.textId.clear();
        k.id = rs.FieldInt(docId);
    }
    k.docNo = rs.FieldInt(docNo);
    if (rs.FieldUtf8(prefixKey, text))
        k.prefixKey.assign(text.data(), text.size());
    else
        SetUtf8(k.prefixKey, rs.FieldText(prefixKey));
}

// Writes to probe_ although const, so one PresentDocs must not be searched from two threads at
// once.
std::int64_t PresentDocs::Find(const db::Value& docId, std::int64_t docNo, const QString& prefixKey) const
{
    Key(docId, docNo, prefixKey, probe_);
    const auto it = keys_.find(probe_);
    return it == keys_.end() ? 0 : it->second;
}

std::int64_t PresentDocs::FindRow(const db::Recordset& rs, int docId, int docNo, int prefixKey) const
{
    KeyOfRow(rs, docId, docNo, prefixKey, true, probe_);
    const auto it = keys_.find(probe_);
    return it == keys_.end() ? 0 : it->second;
}

// Call it after a document is written, so that a second source document of the same identity finds
// it and is not taken for absent.
void PresentDocs::Add(const db::Value& docId, std::int64_t docNo, const QString& prefixKey, std::int64_t key)
{
    Identity k;
    Key(docId, docNo, prefixKey, k);
    Keep(k, key);
}

// Makes the result independent of the reading order: keys 12, 7 and 9 for one identity leave 7.
void PresentDocs::Keep(Identity& k, std::int64_t key)
{
    const auto [it, added] = keys_.try_emplace(k, key);
    if (!added && key < it->second)
        it->second = key;
}

// The values in params must follow the marks of DocKeysSql: NewId, OldId, those of the condition,
// then the two year days. Progress for the returned keys is left to the caller, so step is not
// called for them here.
std::unordered_set<std::int64_t> MapPresent(DocWork& w, const PresentDocs& present,
                                            std::map<std::int64_t, std::int64_t>& keys, const char* table,
                                            const char* key, const char* prefix, const QString& where,
                                            const db::Params& params, const std::function<void()>& step,
                                            const std::function<bool(std::int64_t)>& skip)
{
    std::unordered_set<std::int64_t> absent;
    // Each is mapped or returned whatever the order: read as the engine finds them.
    SourceRows k(w.src, DocKeysSql(table, key, prefix, where, QString(), false), params);
    // The places are looked up once before the loop; FindRow then reads the cells by number for
    // each row.
    const int docId = k.Place("DocId"), docNo = k.Place("DocNo"), prefKey = k.Place("PrefKey");
    while (k.Next()) {
        const std::int64_t srcKey = k.Int(key);
        // Tested before the lookup, so a skipped document is neither mapped nor returned, even
        // when the open year holds it.
        if (skip && skip(srcKey)) {
            step();
            continue;
        }
        if (const std::int64_t found = present.FindRow(k.Row(), docId, docNo, prefKey); found > 0) {
            keys[srcKey] = found;
            step();
        } else {
            absent.insert(srcKey);
        }
    }
    return absent;
}

// A Null prefix in the source becomes an empty text and so matches a blank stored prefix, though
// not a stored Null.
QString PrefixKeySql(const char* prefix)
{
    return QStringLiteral("UPPER(TRIM(IFNULL(%1, '')))").arg(QLatin1String(prefix));
}

QString DocKeysSql(const char* table, const char* key, const char* prefix, const QString& where, const QString& more,
                   bool inKeyOrder)
{
    // The five texts are put in by one arg call, so a percent sign inside the condition is not
    // taken for a place mark. The year's two marks come after the condition, and their values go
    // last.
    return QStringLiteral("Select %1, DocId, DocNo, %2 as PrefKey%5 from %3 where NewId = ? And OldId = ? And %4")
               .arg(QLatin1String(key), PrefixKeySql(prefix), QLatin1String(table), where,
                    more.isEmpty() ? QString() : QStringLiteral(", ") + more) +
           DocWork::InYear() + (inKeyOrder ? QStringLiteral(" order by %1").arg(QLatin1String(key)) : QString());
}

// The table name must match in case as well. An unlisted table is read with all its columns.
QString SourceColumnList(const QString& table)
{
    for (const auto& [name, columns] : SourceYearColumns())
        if (name == table)
            return columns.join(QStringLiteral(", "));
    return QStringLiteral("*");
}

QString DocName(const QString& pref, std::int64_t docNo, const QDate& date)
{
    return QStringLiteral("%1/%2 of %3").arg(pref).arg(docNo).arg(date.toString(QStringLiteral("dd/MM/yyyy")));
}

// An unqualified name is looked up in the temp schema before the main one, which is how this view
// hides the year file's own ActMst. It lasts as long as this object, so code that wants the year's
// copy in that time must qualify the name.
DocWork::DocWork(TransferRun& r)
    : run(r), cn(r.cnTarget), src(r.cnSrcYear), s(App::state()), merge(r.variant == TransferVariant::Merge)
{
    // The bill-wise service reads accounts by their plain name: within the run that is the
    // master file's table as the run has it (with the accounts the masters step added), not
    // the year file's own copy, which follows only after the commit.
    cn.Execute(QStringLiteral("Create Temp View If Not Exists ActMst as Select * from Mst.ActMst"));
}

DocWork::~DocWork()
{
    // An exception leaving a destructor ends the program, so a failed drop is swallowed.
    try {
        cn.Execute(QStringLiteral("Drop View If Exists temp.ActMst"));
    } catch (const db::DbError&) {
        // Left behind it names the same accounts; the connection's end takes it.
    }
}

QString DocWork::InYear(const char* column)
{
    return QStringLiteral(" And %1 >= ? And %1 < ?").arg(QLatin1String(column));
}

// The upper bound is the day after the year's end: for a year ending 31/03/2026 it is 01/04/2026,
// so a document stored at 18:30 on the 31st still counts.
db::Params DocWork::YearDays() const
{
    return {s.dtYrFrDt, s.dtYrToDt.addDays(1)};
}

namespace {

// Accepts both forms of the list: "5, 7" and "'5','7'" each give 5 and 7. Empty entries are
// dropped.
QStringList DocIdList(const QString& ids)
{
    QStringList out;
    for (QString id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        id.remove(QLatin1Char('\'')).remove(QLatin1Char(' '));
        if (!id.isEmpty())
            out << id;
    }
    return out;
}

} // namespace

// Gives one mark even for an empty list, since the value beside it is then Null and "in (Null)"
// matches no row. The count must stay equal to that of DocIdValues; both take it from DocIdList.
QString DocWork::DocIdMarks() const
{
    const qsizetype n = std::max<qsizetype>(DocIdList(run.strDocIds).size(), 1);
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Pass asText for a column that stores its types as text, as File1 does; a number bound against
// text may not compare equal.
db::Params DocWork::DocIdValues(bool asText) const
{
    db::Params p;
    for (const QString& id : DocIdList(run.strDocIds))
        p.push_back(asText ? db::Value(id) : db::Value(id.toInt()));
    if (p.empty())
        p.push_back(db::Value());
    return p;
}

namespace {

QString MasterWord(const QString& table)
{
    if (table == QLatin1String("ActMst"))
        return QStringLiteral("account");
    if (table == QLatin1String("PrdMst"))
        return QStringLiteral("product");
    if (table == QLatin1String("UnitMst"))
        return QStringLiteral("unit");
    return table;
}

} // namespace

// The result for a non-integer key lives in the one uncached_ and is overwritten by the next such
// call, so use the reference before looking up another master.
const DocWork::Carried& DocWork::carried(const QString& table, const db::Value& srcKey)
{
    const auto look = [&](Carried& c) {
        c.name = run.SourceName(table, srcKey);
        // A name whose comparison key is empty counts as no name at all and is not searched for in
        // the open company.
        c.named = !TransferRun::NameKey(c.name).isEmpty();
        c.key = c.named ? std::int32_t(run.TargetKey(table, c.name)) : 0;
    };
    // Keys are whole numbers; anything else is looked up each time.
    if (srcKey.type() != db::Value::Type::Integer) {
        look(uncached_);
        return uncached_;
    }
    auto& keys = carried_[table];
    const auto [it, added] = keys.try_emplace(srcKey.toInt());
    // A name the open company lacks is remembered too, as key 0, so a document line repeating it
    // costs no new query.
    if (added)
        look(it->second);
    return it->second;
}

// Returns 0 in two cases that the caller tells apart by the list: no master was given, which adds
// nothing, or the name is lacking here. A name is listed once, however many lines of the document
// use it.
std::int32_t DocWork::Need(const QString& table, const db::Value& srcKey, QStringList& missing)
{
    const Carried& c = carried(table, srcKey);
    if (!c.named)
        return 0;
    if (c.key == 0) {
        const QString what = QStringLiteral("%1 \"%2\"").arg(MasterWord(table), c.name);
        if (!missing.contains(what))
            missing << what;
    }
    return c.key;
}

std::int32_t DocWork::Find(const QString& table, const db::Value& srcKey)
{
    return carried(table, srcKey).key;
}

void DocWork::readAccounts()
{
    // Set before reading, so the table is read at most once; accounts added later in the routine
    // are not seen.
    accountsRead_ = true;
    for (auto rs = cn.OpenRecordset(QStringLiteral("Select ActId, ActGrpId from Mst.ActMst")); !rs.EOF_(); rs.MoveNext())
        if (rs[0].type() == db::Value::Type::Integer)
            groups_.emplace(std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt()));
}

// One pass fills both product facts: batch control, where PrdNoCtrl reads "1" once trimmed, and
// the first unit. Rows without an integer key are passed over, as no lookup could reach them.
void DocWork::readProducts()
{
    productsRead_ = true;
    for (auto rs = cn.OpenRecordset(QStringLiteral("Select PrdId, PrdNoCtrl, PrdUnit1Id from Mst.PrdMst")); !rs.EOF_();
         rs.MoveNext()) {
        if (rs[0].type() != db::Value::Type::Integer)
            continue;
        const auto prdId = std::int32_t(rs[0].toInt());
        if (rs[1].toString().trimmed() == QLatin1String("1"))
            batchCtl_.insert(prdId);
        firstUnits_.emplace(prdId, std::int32_t(rs[2].toInt()));
    }
}

// A key of 0 or less returns without loading the table; 0 also stands for an account that is not
// found.
std::int32_t DocWork::GroupOf(std::int32_t actId)
{
    if (actId <= 0)
        return 0;
    if (!accountsRead_)
        readAccounts();
    const auto it = groups_.find(actId);
    return it == groups_.end() ? 0 : it->second;
}

bool DocWork::BatchControlled(std::int32_t prdId)
{
    if (prdId <= 0)
        return false;
    if (!productsRead_)
        readProducts();
    return batchCtl_.contains(prdId);
}

std::int32_t DocWork::FirstUnit(std::int32_t prdId)
{
    if (!productsRead_)
        readProducts();
    const auto it = firstUnits_.find(prdId);
    return it == firstUnits_.end() ? 0 : it->second;
}

bool DocWork::KeepsBillWise(std::int32_t actId)
{
    if (actId <= 0)
        return false;
    if (!billWiseRead_) {
        billWiseRead_ = true;
        billWise_ = billwise::BillWiseAccounts(cn);
    }
    return billWise_.contains(actId);
}

// The pair comes back untouched, without rounding, when the line is already in the first unit or
// when product, unit or first unit is unknown. Otherwise both figures are converted and then
// rounded by lib::R2.
std::pair<double, double> DocWork::InFirstUnit(std::int32_t prdId, std::int32_t unitId, double qty, double rate)
{
    const std::int32_t first = prdId > 0 ? FirstUnit(prdId) : 0;
    if (first <= 0 || unitId <= 0 || unitId == first)
        return {qty, rate};
    const auto newId = std::int16_t(s.intNewId);
    return {lib::R2(lib::GetCnvQtyInSave(cn, newId, prdId, unitId, first, qty)),
            lib::R2(lib::GetCnvRateInSave(cn, newId, prdId, unitId, first, 1, rate))};
}

// Made at first use, and again after Document has dropped it, so do not hold the reference from
// one document to the next.
lib::BatchBook& DocWork::Book()
{
    if (!book_)
        book_ = std::make_unique<lib::BatchBook>(cn, std::int16_t(s.intNewId));
    return *book_;
}

// Number and expiry are passed twice: in the line and at the head of the batch's five texts, whose
// order is number, expiry, then the three extras.
std::int32_t DocWork::BatchOf(std::int32_t prdId, const QString& number, const QString& expiry, const QString& ext3,
                              const QString& ext4, const QString& ext5)
{
    lib::ReceiptBatch line{prdId, number, expiry, true};
    return Book().Make(line, {number, expiry, ext3, ext4, ext5}).prdEntId;
}

void DocWork::Refuse(const QString& what, const QString& why)
{
    run.log << QStringLiteral("Not merged: %1: %2").arg(what, why);
    ++run.refused;
}

// A missing account "A" and unit "Box" read as: no account "A", no unit "Box" in this company.
// Call it after all masters of the document have been asked for, so that one log line names them
// all.
bool DocWork::RefuseMissing(const QString& what, const QStringList& missing)
{
    if (missing.isEmpty())
        return false;
    Refuse(what, QStringLiteral("no ") + missing.join(QStringLiteral(", no ")) + QStringLiteral(" in this company"));
    return true;
}

bool DocWork::Document(const QString& what, const std::function<void()>& write)
{
    return Document([&what] { return what; }, write);
}

// The savepoint object goes out of scope before a handler runs, so the log and the resets come
// after the rollback. Exceptions other than DocRefused and DbError pass through and end the run,
// as does a lock conflict.
bool DocWork::Document(const std::function<QString()>& what, const std::function<void()>& write)
{
    QString why;
    try {
        db::Transaction sp(cn);
        write();
        sp.Commit();
        return true;
    } catch (const DocRefused& r) {
        why = r.why;
    } catch (const db::DbError& e) {
        // Another computer holding the files ends the run; anything else is this document's.
        if (e.LockConflict())
            throw;
        why = e.description();
    }
    // Batches made and keys taken within the savepoint went with it.
    book_.reset();
    keys_.Forget();
    // The name is made only here, so the many documents that succeed cost no formatting.
    Refuse(what(), why);
    return false;
}

billwise::DocKey DocWork::ItemKey(std::int32_t actId, const QString& ownSide, int docId, const QString& pref,
                                  std::int64_t docNo, const QDate& date, const QDate& due, std::int64_t file1Id,
                                  double amount) const
{
    billwise::DocKey k;
    k.newId = s.intNewId;
    k.oldId = s.intOldId;
    k.actId = actId;
    // The two sides are always opposite; an ownSide other than kDebit is taken as credit.
    k.svActEff = ownSide == billwise::kDebit ? billwise::kDebit : billwise::kCredit;
    k.qnActEff = k.svActEff == billwise::kDebit ? billwise::kCredit : billwise::kDebit;
    k.locId = s.intLocId;
    k.docId = docId;
    k.docPref = pref;
    k.docNo = docNo;
    k.docDate = date;
    k.dueDate = due;
    k.file1Id = file1Id;
    k.amount = billwise::ToPaise(amount);
    return k;
}

// Call it from within the write passed to Document: the DocRefused thrown here then undoes the
// whole document, not just its open item.
void DocWork::OpenItem(const billwise::DocKey& key)
{
    if (key.amount <= 0 || !KeepsBillWise(key.actId))
        return;
    // One fully open item, nothing adjusted against the party's other items.
    billwise::AdjDoc doc = billwise::OnAccountItems(cn, key);
    doc.grpId = GroupOf(key.actId);
    if (const lib::Result<> saved = billwise::SaveAdjustments(cn, doc); !saved)
        throw DocRefused{saved.refusal().text};
}

void DocWork::Progress(int done, int total)
{
    if (run.progress1)
        run.progress1(done, total);
}

// The first step that matches by type code or by voucher list gives the caption; with no match the
// raw type text is shown.
QString DocWork::KindName() const
{
    for (const DocStep& step : DocSteps()) {
        if (step.typeCode && run.strDocType == QLatin1String(step.typeCode))
            return QString::fromLatin1(step.caption);
        if (step.voucherIds && run.strDocIds == QLatin1String(step.voucherIds))
            return QString::fromLatin1(step.caption);
    }
    return run.strDocType;
}

// The name must match exactly, case included. An unknown one gives an empty routine, which the
// caller must test before calling.
DocumentRoutine BuiltInRoutine(const QString& name)
{
    static const QHash<QString, void (*)(TransferRun&)> routines = {
        {QStringLiteral("MergeDcGrn"), &MergeDcGrn},
        {QStringLiteral("MergeTradeDocs"), &MergeTradeDocs},
        {QStringLiteral("MergeQuotations"), &MergeQuotations},
        {QStringLiteral("MergeStkAdj"), &MergeStkAdj},
        {QStringLiteral("MergeOpBal"), &MergeOpBal},
        {QStringLiteral("MergeOpStk"), &MergeOpStk},
        {QStringLiteral("MergeVouchers"), &MergeVouchers},
        {QStringLiteral("MergeCashDeposit"), &MergeCashDeposit},
        {QStringLiteral("MergeCashWithdrawal"), &MergeCashWithdrawal},
    };
    const auto routine = routines.value(name);
    return routine ? DocumentRoutine(routine) : DocumentRoutine();
}

// SourceColumnList selects just these columns, so one that a routine starts to read must be added
// here; otherwise SourceRows gives Null for it without an error.
const std::vector<std::pair<QString, QStringList>>& SourceYearColumns()
{
    // Splits at commas without trimming, so the lists hold no spaces. Where a list runs over
    // several literals, each but the last must end with a comma, or two column names would join
    // into one.
    auto L = [](const char* columns) { return QString::fromLatin1(columns).split(QLatin1Char(',')); };
    static const std::vector<std::pair<QString, QStringList>> tables = {
        {QStringLiteral("SP"),
         L("SPId,DocId,NewId,OldId,DocPref,DocNo,DocDate,SManId,GdnId,CostId,Act1Id,Act2Id,CNTId,DueDays,DcNo,DcDate,"
           "PONo,PODate,DispThrough,DispDocNo,DispDocDate,Destination,TermsDelevary,BillNo,BillDate,DiscRate,DiscVal,"
           "STaxType,STaxRate,STaxVal,SurRate,SurVal,TOTRate,TOTVal,AddOthRate,AddOthVal,LessOthRate,LessOthVal,"
           "RoundUp,AmtRct,IssDate,IssTime,RemvDate,RemvTime,DocRmk,VehNo,LRNo,LRDate,FreightType,FreightVal,TPTName,"
           "LinkId,DCGRN,UpStk")},
        {QStringLiteral("SPDet"),
         L("SPDetId,SPId,SrNo,PrdId,Qty,UnitId,RetlCode,BasQty,BasRate,Rate,MRPRate,Disc1Rate,Disc1Val,Disc2Rate,"
           "Disc2Val,ExRate,ExPUnit,RgEntNo,RgPgNo,PrdExt3,PrdExt4,PrdExt5,Qty1,Qty2,Qty3,Qty4,PGdnId")},
        {QStringLiteral("SPTerm"), L("SPId,TermId,TermVal")},
        {QStringLiteral("SF1"), L("SF1Id,DocId,NewId,OldId,SManId,DocPrefix,DocNo,DocDate,PartyId,GdnId,CostId,LinkId")},
        {QStringLiteral("SF2"), L("SF2Id,SF1Id,PrdId,Qty,UnitId,Rate,BasQty,BasRate,PGdnId")},
        {QStringLiteral("PrdEnt"), L("PrdEntId,RgEntNo,RgPgNo,PrdExt3,PrdExt4,PrdExt5")},
        {QStringLiteral("PrdEntDet"),
         L("PrdEntId,NewId,OldId,DocId,SPId,SF1Id,SF2Id,PrdQty,PrdRate,BasQty,BasRate,Qty1,Qty2,Qty3,Rate1,Rate2,"
           "MRPRate")},
        {QStringLiteral("MdlsDefM"), L("MdlId,MdlFrTrnId,EngnId,EngnFrTrnId")},
        {QStringLiteral("File1"),
         L("File1Id,DocId,NewId,OldId,DocPref,DocNo,DocDate,DocTime,SManId,ActId,ActEffect,DocAmt,DocRmk,ChqNo,"
           "ChqDate,DrawnBank,CostId,LnId,LinkId")},
        {QStringLiteral("File2"), L("File2Id,File1Id,ActId,ActEffect,Amt,DocRmk,ChqNo,ChqDate,DrawnBank,ACostId")},
        {QStringLiteral("File3"), L("File1Id,File2Id,PersId,ActEffect,Amt,ChqNo,ChqDate,DrawnBank")},
        {QStringLiteral("File4"), L("File1Id,Note,Nos")},
        {QStringLiteral("OpBal"), L("NewId,OldId,ActId,CostId,DocPref,DocNo,DocDate,OpAmt,OpRmk")},
        {QStringLiteral("OpStk"),
         L("OpStkId,NewId,OldId,GdnId,CostId,DocId,PrdId,Qty,Qty1,UnitId,Rate,BasQty,BasRate,RefId,Rmk,PrdExt1,"
           "PrdExt2,PrdExt3,PrdExt4,PrdExt5,Rate1,Rate2,Rate3,Rate4,Rate5,TaxType,TaxRate,TaxVal")},
    };
    return tables;
}

} // namespace datatransfer
