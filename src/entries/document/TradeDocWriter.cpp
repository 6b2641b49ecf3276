#include "entries/document/TradeDocWriter.h"

#include "entries/document/LaterIssues.h"
#include "entries/document/TradeDocFields.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

namespace entries {

using namespace docfields;

namespace {

// The SQL text of a statement over a table and a list of columns, made once per shape: the
// table and column names are string literals, so their addresses name the shape.
class SqlTexts {
public:
    // where: the condition of a read (a string literal as well), if any.
    template <class Make>
    const QString& Get(char kind, const char* table, const char* keyCol, const Fields& fields, Make&& make,
                       const char* where = nullptr)
    {
        std::uint64_t h = 1469598103934665603ull ^ std::uint64_t(kind);
        const auto mix = [&h](const void* p) { h = (h ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(p))) * 1099511628211ull; };
        mix(table);
        mix(keyCol);
        mix(where);
        for (const auto& f : fields)
            mix(f.first);
        Entry& e = texts_[h];
        if (e.sql.isEmpty() || !e.Same(kind, table, keyCol, where, fields)) {
            e.kind = kind;
            e.table = table;
            e.keyCol = keyCol;
            e.where = where;
            e.cols.clear();
            for (const auto& f : fields)
                e.cols.push_back(f.first);
            e.sql = make();
        }
        return e.sql;
    }

private:
    struct Entry {
        char kind = 0;
        const char* table = nullptr;
        const char* keyCol = nullptr;
        const char* where = nullptr;
        std::vector<const char*> cols;
        QString sql;
        bool Same(char k, const char* t, const char* key, const char* w, const Fields& fields) const
        {
            if (k != kind || t != table || key != keyCol || w != where || cols.size() != fields.size())
                return false;
            for (size_t i = 0; i < cols.size(); ++i)
                if (cols[i] != fields[i].first)
                    return false;
            return true;
        }
    };
    std::unordered_map<std::uint64_t, Entry> texts_;
};

SqlTexts& Texts()
{
    static SqlTexts texts;
    return texts;
}

// A document row holds no value that is not a finite number (an infinite quantity, a value
// of 0 / 0): the save ends rather than store it. The documents' values were checked in the
// window's words before their rows (DocOutOfRange); this stays for any row besides them.
void CheckFinite(const Fields& fields)
{
    for (const auto& f : fields)
        if (f.second.type() == db::Value::Type::Real && !std::isfinite(f.second.toDouble()))
            throw db::DbError(db::ErrNo::Conversion, QStringLiteral("A value of this document is not a number (%1).")
                                                      .arg(f.second.toDouble()));
}

// The window's words for a value of a document row: the column a clerk types it into.
QString ValueWords(const char* field)
{
    static const std::pair<const char*, const char*> words[] = {
        {"Qty", "Qty"}, {"BasQty", "Qty"}, {"PrdQty", "Qty"}, {"Qty1", "Qty"}, {"Qty2", "Qty"}, {"Qty3", "Qty"},
        {"Qty4", "Qty"}, {"Qty5", "Qty"}, {"Rate", "Rate"}, {"BasRate", "Rate"}, {"PrdRate", "Rate"},
        {"ExRate", "Rate"}, {"ExPUnit", "Rate"}, {"ExumRate", "Rate"}, {"SalRate", "Rate"}, {"Rate1", "Rate"},
        {"Rate2", "Rate"}, {"MRPRate", "MRP"}, {"Disc1Rate", "Disc Rate"}, {"Disc2Rate", "Disc Rate"},
        {"Disc3Rate", "Disc Rate"}, {"DiscRate", "Disc Rate"}, {"Disc1Val", "Disc value"},
        {"Disc2Val", "Disc value"}, {"Disc3Val", "Disc value"}, {"DiscVal", "Discount"}, {"STaxRate", "Tax Rate"},
        {"STaxVal", "Tax"}, {"SurRate", "Tax Rate"}, {"SurVal", "Tax"}, {"TOTRate", "Tax Rate"}, {"TOTVal", "Tax"},
        {"AddOnFG", "Add On FG"}, {"AddOth", "Add Other"}, {"AddOthRate", "Add Other"}, {"AddOthVal", "Add Other"},
        {"LessOth", "Less Other"}, {"LessOthRate", "Less Other"}, {"LessOthVal", "Less Other"},
        {"FreightVal", "Freight"}, {"RoundUp", "Round Off"}, {"AmtRct", "Amount Received"}, {"DocAmt", "Total"},
        {"Amt", "Amount"}, {"Note", "Denomination"}, {"Nos", "Nos"}};
    for (const auto& w : words)
        if (qstrcmp(w.first, field) == 0)
            return QLatin1String(w.second);
    return QStringLiteral("Amount");
}

// The refusal of a value a row would hold that is not a finite number within lib::kMaxAmount,
// in the window's words: the line (0: the document's own boxes) and the column.
std::optional<lib::Refusal> OutOfRange(int line, const QString& words, double value)
{
    if (lib::InAmountRange(value))
        return std::nullopt;
    const QString where = line > 0 ? ui::LineColumnText(line, words) : words + QStringLiteral(": ");
    const QString what = std::isfinite(value) ? lib::BeyondRangeText() : QStringLiteral("is not a number.");
    return lib::Refuse(WriteRefused::ValueOutOfRange,
                       where + QString::number(value, 'g', 15) + QLatin1Char(' ') + what +
                           QStringLiteral(" Nothing was saved: correct the value and save the document."),
                       lib::kValidationTitle, ui::vbInformation);
}

// The first value of the row's fields out of range (OutOfRange).
std::optional<lib::Refusal> FieldsOutOfRange(int line, const Fields& fields)
{
    // The words are looked up only for a value refused.
    for (const auto& f : fields)
        if (f.second.type() == db::Value::Type::Real && !lib::InAmountRange(f.second.toDouble()))
            return OutOfRange(line, ValueWords(f.first), f.second.toDouble());
    return std::nullopt;
}

void Insert(db::Connection& cn, const char* table, const char* keyCol, std::int64_t key, const Fields& fields)
{
    CheckFinite(fields);
    const QString& sql = Texts().Get('I', table, keyCol, fields, [&] {
        QString cols = QString::fromLatin1(keyCol);
        QString marks = QStringLiteral("?");
        for (const auto& f : fields) {
            cols += QLatin1Char(',') + QLatin1String(f.first);
            marks += QStringLiteral(",?");
        }
        return QStringLiteral("insert into %1 (%2) values (%3)").arg(QLatin1String(table), cols, marks);
    });
    db::Params params;
    params.reserve(fields.size() + 1);
    params.push_back(key);
    for (const auto& f : fields)
        params.push_back(f.second);
    cn.Execute(sql, params);
}

void Update(db::Connection& cn, const char* table, const char* keyCol, std::int64_t key, const Fields& fields)
{
    CheckFinite(fields);
    const QString& sql = Texts().Get('U', table, keyCol, fields, [&] {
        QStringList sets;
        for (const auto& f : fields)
            sets << QLatin1String(f.first) + QStringLiteral("=?");
        return QStringLiteral("update %1 set %2 where %3 = ?")
            .arg(QLatin1String(table), sets.join(QLatin1Char(',')), QLatin1String(keyCol));
    });
    db::Params params;
    params.reserve(fields.size() + 1);
    for (const auto& f : fields)
        params.push_back(f.second);
    params.push_back(key);
    cn.Execute(sql, params);
}

// A stored row of an edited document as read back to be written over in place: its key and
// either the cells of the columns of the fields it is compared with, in their order, or, when
// it was compared with its fields as it was read, the positions of those whose values differ.
struct StoredRow {
    std::int64_t key = 0;
    std::vector<db::Value> cells;
    bool compared = false;
    std::vector<std::uint16_t> differing;
};

// The rows of the table that `where` (a condition on the parameters; none: the key is the
// parameter) selects, in the order of their keys, with the columns of `fields`. With
// `compareWith`, the nth row is compared with its nth fields (of the columns of `fields`) as it
// is read, straight from the engine's cells, and a row past them is read for its key alone;
// without, each row keeps its cells.
std::vector<StoredRow> ReadStored(db::Connection& cn, const char* table, const char* keyCol, const char* where,
                                  const db::Params& params, const Fields& fields,
                                  std::optional<std::span<const Fields>> compareWith = std::nullopt)
{
    const QString& sql = Texts().Get('S', table, keyCol, fields, [&] {
        QString cols = QString::fromLatin1(keyCol);
        for (const auto& f : fields)
            cols += QLatin1Char(',') + QLatin1String(f.first);
        const QString condition =
            where ? QString::fromLatin1(where) : QString::fromLatin1(keyCol) + QStringLiteral(" = ?");
        return QStringLiteral("Select %1 from %2 where %3 order by %4")
            .arg(cols, QLatin1String(table), condition, QLatin1String(keyCol));
    }, where);
    std::vector<StoredRow> rows;
    for (auto rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        StoredRow r;
        r.key = rs.FieldInt(0);
        if (!compareWith) {
            r.cells.assign(rs.Row().begin() + 1, rs.Row().end());
        } else if (rows.size() < compareWith->size()) {
            const Fields& with = (*compareWith)[rows.size()];
            r.compared = true;
            for (std::size_t i = 0; i < with.size(); ++i)
                if (!rs.FieldHolds(int(i) + 1, with[i].second))
                    r.differing.push_back(std::uint16_t(i));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

// Whether a stored cell holds the value as the writer stores it: numbers by their value (a
// whole number in a real column reads back as a real), texts by their text, Null as Null.
bool Holds(const db::Value& stored, const db::Value& value)
{
    if (stored.isNumber() && value.isNumber() && stored.type() != value.type())
        return stored.toDouble() == value.toDouble();
    return stored == value;
}

bool HoldsField(const StoredRow& stored, const Fields& fields, const char* name)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].first == name || qstrcmp(fields[i].first, name) == 0)
            return Holds(stored.cells[i], fields[i].second);
    return false;
}

// Writes the fields over the stored row: only the columns whose values differ, so a row that
// holds them all is left as it is and the triggers of the columns not written do not run.
// A row compared as it was read is written the fields it was compared with.
void Rewrite(db::Connection& cn, const char* table, const char* keyCol, const StoredRow& stored, const Fields& fields)
{
    Fields changed;
    if (stored.compared) {
        for (const std::uint16_t i : stored.differing)
            changed.push_back(fields[i]);
    } else {
        for (size_t i = 0; i < fields.size(); ++i)
            if (!Holds(stored.cells[i], fields[i].second))
                changed.push_back(fields[i]);
    }
    if (!changed.empty())
        Update(cn, table, keyCol, stored.key, changed);
}

// The keys other rows may still name of a document or voucher of the table, when the one named
// is gone: a new one never takes such a key, so a link never comes to name another document.
const char* NamedKeys(const char* table)
{
    const QLatin1String t(table);
    if (t == QLatin1String("SP"))
        return " union all Select Max(DCGRN) from SP union all Select Max(LinkId) from SP union all Select "
               "Max(LnkTrnId) from SPDet";
    if (t == QLatin1String("SF1"))
        return " union all Select Max(EngnFrTrnId) from MdlsDefM where EngnId = 2";
    if (t == QLatin1String("File1"))
        return " union all Select Max(EngnFrTrnId) from MdlsDefM where EngnId = 1";
    return nullptr;
}

// The key after the highest the table holds or its other rows name (1 for an empty table).
std::int32_t StoredNextKey(db::Connection& cn, const char* table, const char* keyCol)
{
    const Fields none;
    const QString& sql = Texts().Get('K', table, keyCol, none, [&] {
        const char* named = NamedKeys(table);
        if (!named)
            return QStringLiteral("Select Max(%1) from %2").arg(QLatin1String(keyCol), QLatin1String(table));
        return QStringLiteral("Select Max(k) from (Select Max(%1) as k from %2%3)")
            .arg(QLatin1String(keyCol), QLatin1String(table), QLatin1String(named));
    });
    return std::int32_t(lib::GetNextIdOrThrow(cn, sql));
}

std::int32_t NextKey(db::Connection& cn, const char* table, const char* keyCol, KeyRun* run)
{
    return run ? run->Next(cn, table, keyCol) : StoredNextKey(cn, table, keyCol);
}

bool RowExists(db::Connection& cn, const char* table, const char* keyCol, std::int64_t key)
{
    if (key <= 0)
        return false;
    const Fields none;
    const QString& sql = Texts().Get('E', table, keyCol, none, [&] {
        return QStringLiteral("Select %1 from %2 where %1 = ?").arg(QLatin1String(keyCol), QLatin1String(table));
    });
    return lib::RecExistsOrThrow(cn, sql, {key});
}

// Line n of a document's lines written over its stored row, the nth of `stored`, or past them
// added under the next key; returns its key.
std::int32_t WriteLineRow(db::Connection& cn, const char* table, const char* keyCol, const std::vector<StoredRow>& stored,
                          std::size_t n, const Fields& fields, KeyRun* run)
{
    if (n < stored.size()) {
        Rewrite(cn, table, keyCol, stored[n], fields);
        return std::int32_t(stored[n].key);
    }
    const std::int32_t key = NextKey(cn, table, keyCol, run);
    Insert(cn, table, keyCol, key, fields);
    return key;
}

// Writes the fields over the row when it exists (only those that changed), else adds it under
// the next key; returns its key.
std::int32_t Upsert(db::Connection& cn, const char* table, const char* keyCol, std::int32_t key, Fields fields,
                    const Fields& onCreate, KeyRun* run)
{
    if (key > 0) {
        const std::vector<StoredRow> stored =
            ReadStored(cn, table, keyCol, nullptr, {key}, fields, std::span<const Fields>(&fields, 1));
        if (!stored.empty()) {
            Rewrite(cn, table, keyCol, stored.front(), fields);
            return key;
        }
    }
    const std::int32_t newKey = NextKey(cn, table, keyCol, run);
    fields.insert(fields.begin(), onCreate.begin(), onCreate.end());
    Insert(cn, table, keyCol, newKey, fields);
    return newKey;
}


// The accounting voucher's lines: the stored rows rewritten in order, extra ones added, the
// rest removed.
void WriteFile2(db::Connection& cn, std::int32_t file1Id, const std::vector<File2Row>& lines, const DocStamp& t,
                KeyRun* run)
{
    std::vector<Fields> fields;
    fields.reserve(lines.size());
    for (const File2Row& line : lines)
        fields.push_back(File2Fields(line, t));
    const std::vector<StoredRow> stored =
        ReadStored(cn, "File2", "File2Id", "File1Id = ?", {file1Id}, File2Fields(File2Row{}, t), fields);
    for (size_t i = 0; i < lines.size(); ++i) {
        Fields& f = fields[i];
        if (i < stored.size()) {
            Rewrite(cn, "File2", "File2Id", stored[i], f);
        } else {
            f.insert(f.begin(), {"File1Id", file1Id});
            Insert(cn, "File2", "File2Id", NextKey(cn, "File2", "File2Id", run), f);
        }
    }
    for (size_t i = lines.size(); i < stored.size(); ++i)
        cn.Execute(QStringLiteral("Delete from File2 where File2Id = ?"), {stored[i].key});
}

void DeleteVoucher(db::Connection& cn, std::int32_t file1Id)
{
    cn.Execute(QStringLiteral("Delete from File2 where File1Id = ?"), {file1Id});
    cn.Execute(QStringLiteral("Delete from File1 where File1Id = ?"), {file1Id});
}

void DeleteLink(db::Connection& cn, std::int32_t linkId)
{
    if (linkId > 0)
        cn.Execute(QStringLiteral("Delete from MdlsDefM where MdlDefMId = ?"), {linkId});
}

} // namespace

DocStamp DocStamp::Current(int docId, const QDate& docDate, const QString& docPref, std::int32_t docNo,
                           std::int32_t gdnId, std::int32_t costId)
{
    const lib::AppState& s = App::state();
    DocStamp t;
    t.newId = s.intNewId;
    t.oldId = s.intOldId;
    t.locId = s.intLocId;
    t.userId = s.intUserId;
    t.gdnId = gdnId;
    t.costId = costId;
    t.docId = docId;
    t.docDate = docDate;
    t.docPref = docPref;
    t.docNo = docNo;
    return t;
}

namespace {

// Releases the documents a document took by their lines (their LinkId names it). Few
// documents name any one document, but in most years almost every LinkId is 0, so the
// file's statistics would have the planner read all of SP rather than look the key up in its
// LinkId index: the term is marked unlikely so the index is used.
const QString kReleaseTaken =
    QStringLiteral("Update SP set LinkId = 0 where DocId = ? and likelihood(LinkId = ?, 0.0001)");

lib::Refusal ChangedBox()
{
    return lib::Refuse(WriteRefused::DocumentChanged, QString::fromLatin1(kDocChangedText), QString(), ui::vbExclamation);
}

// The columns of a document's lines as the writer writes them, built once for the checks of
// their values and for the writing: each line's SPDet row after its SPId, its SF2 row after its
// SF1Id, and its movement (none for a line without a batch) before the keys of its document,
// line, stock voucher and stock line. The keys are set as they become known.
struct LineFields {
    std::vector<Fields> det, sf2, moves;
};

// A movement's columns with the keys it names.
Fields MoveFields(const PrdEntDetRow& r, const DocStamp& t, std::int32_t spId, std::int32_t spDetId,
                  std::int32_t sf1Id, std::int32_t sf2Id)
{
    Fields f = PrdEntDetFields(r, t);
    f.insert(f.end(), {{"SPId", spId}, {"SPDetId", spDetId}, {"SF1Id", sf1Id}, {"SF2Id", sf2Id}});
    return f;
}

// The row's columns after the column naming its document or voucher.
Fields After(const char* keyCol, Fields&& fields)
{
    Fields f;
    f.reserve(fields.size() + 1);
    f.emplace_back(keyCol, 0);
    std::move(fields.begin(), fields.end(), std::back_inserter(f));
    return f;
}

LineFields BuildLineFields(const TradeDoc& doc)
{
    const DocStamp& t = doc.stamp;
    LineFields out;
    for (const TradeDocLine& line : doc.lines) {
        if (doc.kind.hasSP)
            out.det.push_back(After("SPId", SPDetFields(line.det, t)));
        if (doc.sf1)
            out.sf2.push_back(After("SF1Id", SF2Fields(line.sf2, t)));
        out.moves.push_back(line.batch ? MoveFields(*line.batch, t, 0, 0, 0, 0) : Fields{});
    }
    return out;
}

// The document's values in range, before a row is written: every number of its header, its
// lines (and each line's quantity times its rate) and its voucher, named by line and column.
std::optional<lib::Refusal> DocOutOfRange(const TradeDoc& doc, const LineFields& lines)
{
    const DocStamp& t = doc.stamp;
    if (doc.kind.hasSP)
        if (auto refused = FieldsOutOfRange(0, SPFields(doc.sp, t)))
            return refused;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const TradeDocLine& line = doc.lines[i];
        const int n = int(i) + 1;
        std::optional<lib::Refusal> refused;
        if (doc.kind.hasSP) {
            refused = FieldsOutOfRange(n, lines.det[i]);
            if (!refused)
                refused = OutOfRange(n, QStringLiteral("Amount"), line.det.qty * line.det.rate);
        }
        if (!refused && doc.sf1) {
            refused = FieldsOutOfRange(n, lines.sf2[i]);
            if (!refused)
                refused = OutOfRange(n, QStringLiteral("Amount"), line.sf2.qty * line.sf2.rate);
        }
        if (!refused && line.batch)
            refused = FieldsOutOfRange(n, lines.moves[i]);
        if (refused)
            return refused;
    }
    if (doc.file1) {
        if (auto refused = FieldsOutOfRange(0, File1Fields(*doc.file1, t)))
            return refused;
        // The voucher's lines follow from the bill's totals, not from its grid lines.
        for (const File2Row& r : doc.file2)
            if (auto refused = OutOfRange(0, QStringLiteral("Total"), r.amt))
                return refused;
    }
    return std::nullopt;
}

// The rows written; the document's values were checked before (WriteTradeDoc).
std::optional<lib::Refusal> WriteRows(db::Connection& cn, const TradeDoc& doc, LineFields& lines, TradeDocKeys& keys,
                                     KeyRun* run)
{
    const TradeDocKeys in = keys;
    const TradeDocKind& kind = doc.kind;
    const DocStamp& t = doc.stamp;
    const bool newDoc = kind.hasSP ? keys.spId <= 0 : keys.sf1Id <= 0;
    if (newDoc)
        keys = TradeDocKeys{};
    else if (kind.hasSP ? !RowExists(cn, "SP", "SPId", keys.spId) : !RowExists(cn, "SF1", "SF1Id", keys.sf1Id))
        return lib::Refuse(WriteRefused::DocumentDeleted, QStringLiteral("Can't save. Somebody else has deleted this record."),
                           QString(), ui::vbExclamation);
    else if (!keys.mark.isEmpty() && DocMark(cn, kind, keys) != keys.mark)
        return ChangedBox();

    // Header.
    if (kind.hasSP) {
        Fields f = SPFields(doc.sp, t);
        if (newDoc) {
            keys.spId = NextKey(cn, "SP", "SPId", run);
            f.insert(f.begin(), {{"DocPref", t.docPref}, {"DocNo", t.docNo}});
            f.insert(f.end(), {{"LinkId", 0}, {"DCGRN", doc.sp.dcgrn}, {"File1Id", 0}});
            Insert(cn, "SP", "SPId", keys.spId, f);
        } else {
            if (kind.setsDcgrn)
                f.push_back({"DCGRN", doc.sp.dcgrn});
            const std::vector<StoredRow> stored =
                ReadStored(cn, "SP", "SPId", nullptr, {keys.spId}, f, std::span<const Fields>(&f, 1));
            if (!stored.empty())
                Rewrite(cn, "SP", "SPId", stored.front(), f);
        }
    }

    // Stock voucher header.
    if (!doc.sf1) {
        if (keys.sf1Id > 0)
            cn.Execute(QStringLiteral("Delete from SF1 where SF1Id = ?"), {keys.sf1Id});
    } else {
        keys.sf1Id = Upsert(cn, "SF1", "SF1Id", keys.sf1Id, SF1Fields(*doc.sf1, t),
                            {{"DocPrefix", t.docPref}, {"DocNo", t.docNo}}, run);
    }

    // An edited document's stored lines are written over in place, line by line in their
    // stored order: a row keeps its key and only its changed columns are written, the rows of
    // lines gone are deleted and those of lines added inserted. A line's movement stays while it
    // keeps its batch and place; one that moves is deleted and inserted anew, as a new line's.
    // The documents it took are released (and taken again by its lines).
    std::vector<StoredRow> storedDet, storedSF2, storedMoves;
    // The columns of each table's rows: a line's, or those of an empty row without lines.
    const auto shapeOf = [](const std::vector<Fields>& rows, auto&& empty) {
        for (const Fields& f : rows)
            if (!f.empty())
                return f;
        return empty();
    };
    const Fields detShape = shapeOf(lines.det, [&] { return After("SPId", SPDetFields(SPDetRow{}, t)); });
    const Fields sf2Shape = shapeOf(lines.sf2, [&] { return After("SF1Id", SF2Fields(SF2Row{}, t)); });
    const Fields moveShape = shapeOf(lines.moves, [&] { return MoveFields(PrdEntDetRow{}, t, 0, 0, 0, 0); });
    // A stored movement by the key of its line (SPDetId, or SF2Id for a kind without SP): the
    // first stored of each line; used ones are marked.
    std::unordered_map<std::int64_t, std::size_t> moveOfLine;
    std::vector<bool> moveKept;
    const bool sameSF1 = doc.sf1 && in.sf1Id > 0 && keys.sf1Id == in.sf1Id;
    // Each line's rows as they are written, which the stored rows are compared with as read.
    std::vector<Fields>& detFields = lines.det;
    std::vector<Fields>& sf2Fields = lines.sf2;
    for (Fields& f : detFields)
        f.front().second = keys.spId;
    for (Fields& f : sf2Fields)
        f.front().second = keys.sf1Id;
    if (!newDoc) {
        if (kind.hasSP) {
            storedDet = ReadStored(cn, "SPDet", "SPDetId", "SPId = ?", {keys.spId}, detShape, detFields);
            // Opening-stock rows carry their own ids in SPId: only this document's type is its own.
            storedMoves = ReadStored(cn, "PrdEntDet", "PrdEntDetId", "SPId = ? and DocId = ?", {keys.spId, t.docId},
                                     moveShape);
        } else if (in.sf1Id > 0) {
            storedMoves = ReadStored(cn, "PrdEntDet", "PrdEntDetId", "SF1Id = ? and DocId = ?", {in.sf1Id, t.docId},
                                     moveShape);
        }
        if (in.sf1Id > 0) {
            if (sameSF1)
                storedSF2 = ReadStored(cn, "SF2", "SF2Id", "SF1Id = ?", {in.sf1Id}, sf2Shape, sf2Fields);
            else
                cn.Execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {in.sf1Id});
        }
        const char* lineCol = kind.hasSP ? "SPDetId" : "SF2Id";
        const std::size_t at = std::size_t(std::find_if(moveShape.begin(), moveShape.end(), [&](const auto& f) {
                                               return qstrcmp(f.first, lineCol) == 0;
                                           }) - moveShape.begin());
        for (std::size_t i = 0; i < storedMoves.size(); ++i)
            moveOfLine.try_emplace(storedMoves[i].cells[at].toInt(), i);
        moveKept.assign(storedMoves.size(), false);
        for (std::size_t i = doc.lines.size(); i < storedDet.size(); ++i)
            cn.Execute(QStringLiteral("Delete from SPDet where SPDetId = ?"), {storedDet[i].key});
        for (std::size_t i = doc.lines.size(); i < storedSF2.size(); ++i)
            cn.Execute(QStringLiteral("Delete from SF2 where SF2Id = ?"), {storedSF2[i].key});
        if (kind.takesDocId > 0)
            cn.Execute(kReleaseTaken, {kind.takesDocId, keys.spId});
    }
    if (!doc.sf1)
        keys.sf1Id = 0;

    for (std::size_t n = 0; n < doc.lines.size(); ++n) {
        const TradeDocLine& line = doc.lines[n];
        std::int32_t spDetId = 0;
        if (kind.hasSP) {
            if (kind.takesDocId > 0 && line.det.lnkTrnId > 0) {
                // Free: no other document took it by its lines (LinkId) or holds it by number (DCGRN).
                const int taken = cn.Execute(QStringLiteral("Update SP set LinkId = ? where SPId = ? and DocId = ? and "
                                                            "coalesce(LinkId, 0) in (0, ?) and not exists (Select 1 from "
                                                            "SP b where b.DCGRN = SP.SPId and b.SPId <> ?)"),
                                             {keys.spId, line.det.lnkTrnId, kind.takesDocId, keys.spId, keys.spId});
                if (taken == 0) {
                    lib::Refusal refused = kind.takenBox;
                    refused.reason = int(WriteRefused::DocumentTaken);
                    return refused;
                }
            }
            spDetId = WriteLineRow(cn, "SPDet", "SPDetId", storedDet, n, detFields[n], run);
        }
        std::int32_t sf2Id = 0;
        if (doc.sf1) {
            sf2Id = WriteLineRow(cn, "SF2", "SF2Id", storedSF2, n, sf2Fields[n], run);
        }
        if (line.batch) {
            Fields& f = lines.moves[n];
            const std::size_t keysAt = f.size() - 4;
            f[keysAt].second = keys.spId;
            f[keysAt + 1].second = spDetId;
            f[keysAt + 2].second = keys.sf1Id;
            f[keysAt + 3].second = sf2Id;
            const std::int32_t lineKey = kind.hasSP ? spDetId : sf2Id;
            const auto stored = lineKey > 0 ? moveOfLine.find(lineKey) : moveOfLine.end();
            if (stored != moveOfLine.end() && !moveKept[stored->second]) {
                const StoredRow& m = storedMoves[stored->second];
                moveKept[stored->second] = true;
                // Its batch and place: what its kept balances are counted under.
                bool samePlace = true;
                for (const char* col : {"PrdEntId", "NewId", "OldId", "GdnId", "LocId"})
                    samePlace = samePlace && HoldsField(m, f, col);
                if (samePlace) {
                    Rewrite(cn, "PrdEntDet", "PrdEntDetId", m, f);
                    continue;
                }
                cn.Execute(QStringLiteral("Delete from PrdEntDet where PrdEntDetId = ?"), {m.key});
            }
            Insert(cn, "PrdEntDet", "PrdEntDetId", NextKey(cn, "PrdEntDet", "PrdEntDetId", run), f);
        }
    }
    // The movements no line kept: of lines gone, of lines without a batch now, or a line's second.
    for (std::size_t i = 0; i < storedMoves.size(); ++i)
        if (!moveKept[i])
            cn.Execute(QStringLiteral("Delete from PrdEntDet where PrdEntDetId = ?"), {storedMoves[i].key});

    // Accounting voucher and posting links: only a document that posts has them.
    if (!doc.file1) {
        if (keys.file1Id > 0)
            DeleteVoucher(cn, keys.file1Id);
        DeleteLink(cn, keys.acctLinkId);
        keys.file1Id = keys.acctLinkId = 0;
        if (kind.stockLinkOnly && doc.sf1) {
            keys.stkLinkId = Upsert(cn, "MdlsDefM", "MdlDefMId", keys.stkLinkId,
                                    LinkFields(kind.mdlId, t.docDate, kind.hasSP ? keys.spId : keys.sf1Id, 2, keys.sf1Id),
                                    {}, run);
        } else {
            DeleteLink(cn, keys.stkLinkId);
            keys.stkLinkId = 0;
        }
        if (kind.hasSP && !newDoc)   // a new header was written without one
            cn.Execute(QStringLiteral("Update SP set File1Id = 0 where SPId = ? and File1Id is not 0"), {keys.spId});
        return std::nullopt;
    }
    keys.file1Id = Upsert(cn, "File1", "File1Id", keys.file1Id, File1Fields(*doc.file1, t),
                          {{"DocPref", t.docPref}, {"DocNo", t.docNo}}, run);
    if (kind.hasSP)
        cn.Execute(QStringLiteral("Update SP set File1Id = ?1 where SPId = ?2 and File1Id is not ?1"),
                   {kind.spNamesVoucher ? keys.file1Id : 0, keys.spId});
    WriteFile2(cn, keys.file1Id, doc.file2, t, run);
    const std::int32_t docKey = kind.hasSP ? keys.spId : keys.sf1Id;
    keys.acctLinkId = Upsert(cn, "MdlsDefM", "MdlDefMId", keys.acctLinkId,
                             LinkFields(kind.mdlId, t.docDate, docKey, 1, keys.file1Id), {}, run);
    keys.stkLinkId = Upsert(cn, "MdlsDefM", "MdlDefMId", keys.stkLinkId,
                            LinkFields(kind.mdlId, t.docDate, docKey, 2, keys.sf1Id), {}, run);
    return std::nullopt;
}

LaterIssuesGuard GuardOf(db::Connection& cn, const TradeDocKind& kind, int docId, const TradeDocKeys& keys)
{
    return kind.hasSP ? LaterIssuesGuard(cn, LaterIssuesGuard::BySP, docId, keys.spId)
                      : LaterIssuesGuard(cn, LaterIssuesGuard::BySF1, docId, keys.sf1Id);
}

} // namespace

std::int32_t KeyRun::Next(db::Connection& cn, const char* table, const char* keyCol)
{
    const auto it = last_.find(table);
    const std::int32_t key = it == last_.end() ? StoredNextKey(cn, table, keyCol) : it->second + 1;
    last_[table] = key;
    return key;
}

namespace {

// Whether two amounts are the same to the paisa.
bool SamePaise(double a, double b)
{
    // Amounts out of any range are left to the checks of their own.
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 1e15 || std::fabs(b) > 1e15)
        return true;
    return std::llround(a * 100.0) == std::llround(b * 100.0);
}

// The refusal of a document whose total differs from its lines, in the window's words: what
// the document is called ("bill", "voucher"), the total it would post and what its lines come
// to, under the window's message title.
lib::Refusal TotalsDifferBox(const QString& document, double posted, double lines, const QString& title)
{
    lib::Refusal r = lib::Refuse(QStringLiteral("The total of this %1, %2, is not what its lines, charges and discounts "
                                                "come to, %3. The %1 is not saved: check the figures of each line, then "
                                                "save it.")
                                     .arg(document, lib::FmtAmt(posted, 2), lib::FmtAmt(lines, 2)),
                                 title, ui::vbExclamation);
    r.reason = int(WriteRefused::TotalsDiffer);
    return r;
}

} // namespace

std::optional<lib::Refusal> WriteTradeDoc(db::Connection& cn, const TradeDoc& doc, TradeDocKeys& keys, KeyRun* run)
{
    // A value out of range is named by its line and column before the totals are compared
    // (a value that is not a number would only show as totals that differ).
    LineFields lines = BuildLineFields(doc);
    if (auto refused = DocOutOfRange(doc, lines))
        return refused;
    if (doc.file1 && doc.totals && doc.totals->rule)
        if (const double lines = doc.totals->rule(doc); !SamePaise(lines, doc.file1->docAmt))
            return TotalsDifferBox(doc.totals->document, doc.file1->docAmt, lines, doc.totals->title);
    // What an edited inward document counted of its batches, before it is written anew.
    const LaterIssuesGuard guard = GuardOf(cn, doc.kind, doc.stamp.docId, keys);
    // A single save takes its keys as a run does: each table's Max read at its first row, the
    // keys of its other rows counted on (nothing else writes these tables meanwhile).
    KeyRun saveKeys;
    if (auto refused = WriteRows(cn, doc, lines, keys, run ? run : &saveKeys))
        return refused;
    if (auto refused = guard.Check(cn, LaterIssuesGuard::Edit, doc.kind.hasSP ? keys.spId : keys.sf1Id))
        return refused;
    // The document as this computer now knows it: its next save here compares with it.
    if (!run)
        keys.mark = DocMark(cn, doc.kind, keys);
    return std::nullopt;
}

std::optional<lib::Refusal> DeleteTradeDoc(db::Connection& cn, const TradeDocKind& kind, int docId,
                                           const TradeDocKeys& keys)
{
    // A document another computer saved since it was shown here is not deleted unseen; one
    // deleted meanwhile has nothing left to delete.
    if (!keys.mark.isEmpty()) {
        const QByteArray stored = DocMark(cn, kind, keys);
        if (!stored.isEmpty() && stored != keys.mark)
            return ChangedBox();
    }
    const LaterIssuesGuard guard = GuardOf(cn, kind, docId, keys);
    if (kind.hasSP) {
        // The documents it took are free to be taken again (only those it holds).
        if (kind.takesDocId > 0)
            cn.Execute(kReleaseTaken, {kind.takesDocId, keys.spId});
        cn.Execute(QStringLiteral("Delete from SPDet where SPId = ?"), {keys.spId});
        cn.Execute(QStringLiteral("Delete from SP where SPId = ?"), {keys.spId});
        // Opening stock rows keep their own ids in SPId: only the document's type goes.
        cn.Execute(QStringLiteral("Delete from PrdEntDet where SPId = ? and DocId = ?"), {keys.spId, docId});
    } else if (keys.sf1Id > 0) {
        cn.Execute(QStringLiteral("Delete from PrdEntDet where SF1Id = ? and DocId = ?"), {keys.sf1Id, docId});
    }
    if (keys.sf1Id > 0) {
        cn.Execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {keys.sf1Id});
        cn.Execute(QStringLiteral("Delete from SF1 where SF1Id = ?"), {keys.sf1Id});
    }
    if (keys.file1Id > 0)
        DeleteVoucher(cn, keys.file1Id);
    DeleteLink(cn, keys.acctLinkId);
    DeleteLink(cn, keys.stkLinkId);
    // Left behind, the patient row would pass to the next document that takes this SPId.
    if (kind.patientRow && kind.hasSP)
        cn.Execute(QStringLiteral("Delete from PatInfo where SPId = ?"), {keys.spId});
    return guard.Check(cn, LaterIssuesGuard::Delete);
}

std::optional<lib::Refusal> WriteVoucher(db::Connection& cn, const DocStamp& t, const File1Row& head,
                                         const std::vector<VoucherLineRows>& lines, std::int32_t& file1Id,
                                         const lib::Refusal& deletedBox, const std::optional<std::vector<File4Row>>& notes,
                                         KeyRun* run)
{
    // Its values in range before a row is written: its total, each line's amount, each note.
    if (auto refused = FieldsOutOfRange(0, File1Fields(head, t)))
        return refused;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto refused = OutOfRange(int(i) + 1, QStringLiteral("Amount"), lines[i].file2.amt))
            return refused;
        if (lines[i].split)
            if (auto refused = OutOfRange(int(i) + 1, QStringLiteral("Amount"), lines[i].split->amt))
                return refused;
    }
    if (notes)
        for (size_t i = 0; i < notes->size(); ++i)
            if (auto refused = FieldsOutOfRange(int(i) + 1, {{"Note", (*notes)[i].note}, {"Nos", (*notes)[i].nos}}))
                return refused;
    // The voucher's amount is what its lines come to: those on the other side, less those on
    // its own side.
    double linesTotal = 0;
    for (const VoucherLineRows& l : lines)
        linesTotal += l.file2.actEffect == head.actEffect ? -l.file2.amt : l.file2.amt;
    if (!SamePaise(linesTotal, head.docAmt))
        return TotalsDifferBox(QStringLiteral("voucher"), head.docAmt, linesTotal, QStringLiteral("Validation Message"));
    if (file1Id > 0) {
        if (!RowExists(cn, "File1", "File1Id", file1Id))
            return deletedBox;
        Update(cn, "File1", "File1Id", file1Id, File1Fields(head, t));
        cn.Execute(QStringLiteral("Delete from File2 where File1Id = ?"), {file1Id});
        cn.Execute(QStringLiteral("Delete from File3 where File1Id = ?"), {file1Id});
        if (notes)
            cn.Execute(QStringLiteral("Delete from File4 where File1Id = ?"), {file1Id});
    } else {
        file1Id = NextKey(cn, "File1", "File1Id", run);
        Fields f = File1Fields(head, t);
        f.insert(f.begin(), {{"DocPref", t.docPref}, {"DocNo", t.docNo}});
        Insert(cn, "File1", "File1Id", file1Id, f);
    }
    for (const VoucherLineRows& line : lines) {
        const std::int32_t file2Id = NextKey(cn, "File2", "File2Id", run);
        // A voucher's lines carry no cost centre of their own, unless one is given.
        Fields f = File2Fields(line.file2, t, line.file2.aCostId.has_value());
        f.insert(f.begin(), {"File1Id", file1Id});
        Insert(cn, "File2", "File2Id", file2Id, f);
        if (!line.split)
            continue;
        const File3Row& r = *line.split;
        Insert(cn, "File3", "File3Id", NextKey(cn, "File3", "File3Id", run),
               {{"File2Id", file2Id}, {"File1Id", file1Id}, {"PersId", r.persId}, {"ActEffect", r.actEffect},
                {"Amt", r.amt}, {"ChqNo", r.chqNo}, {"ChqDate", r.chqDate}, {"DrawnBank", r.drawnBank},
                {"File3Ext", r.file3Ext}});
    }
    if (notes)
        for (const File4Row& n : *notes)
            Insert(cn, "File4", "File4Id", NextKey(cn, "File4", "File4Id", run),
                   {{"File1Id", file1Id}, {"Note", n.note}, {"Nos", n.nos}});
    return std::nullopt;
}

void DeleteVoucherRows(db::Connection& cn, std::int32_t file1Id)
{
    cn.Execute(QStringLiteral("Delete from File4 where File1Id = ?"), {file1Id});
    cn.Execute(QStringLiteral("Delete from File3 where File1Id = ?"), {file1Id});
    DeleteVoucher(cn, file1Id);
}

} // namespace entries
