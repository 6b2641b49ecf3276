#include "entries/document/TradeDocWriter.h"

#include "entries/document/LaterIssues.h"
#include "entries/document/TradeDocFields.h"
#include "entries/document/TradeDocRows.h"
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
using namespace docrows;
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
