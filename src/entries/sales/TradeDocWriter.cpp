/*
 * Writes one trade document as a set of linked rows, adding them for a new document and rewriting
 * them for an edited one. The row structs are turned into column and value pairs, from which
 * Insert and Update build their SQL, and Upsert chooses between the two. WriteTradeDoc goes from
 * the header to the stock voucher, the lines, the accounting voucher and the posting links, since
 * later rows carry the keys of earlier ones. FreeDocNo and NextDocNo find a document's number
 * beforehand.
 */
#include "entries/sales/TradeDocWriter.h"

#include "lib/LibFun01.h"
#include "platform/ui/MsgBox.h"

#include <utility>

namespace entries {

namespace {

using Fields = std::vector<std::pair<const char*, db::Value>>;

// Gives an empty column for a missing value, so that the row can tell no rate from a rate of 0.
db::Value Opt(const std::optional<double>& v)
{
    return v ? db::Value(*v) : db::Value();
}

// Serves both insert and update, so DocPref, DocNo and File1Id are left out: an edit must not
// renumber the document, and File1Id is set once the voucher exists. An update rewrites each
// listed column, so a member the caller leaves unset is stored with its default.
Fields SPFields(const SPRow& r)
{
    Fields f = {
        {"NewId", r.newId}, {"OldId", r.oldId}, {"SttsId", r.sttsId}, {"LocId", r.locId}, {"GdnId", r.gdnId},
        {"SManId", r.sManId}, {"DocId", r.docId}, {"DocDate", r.docDate}, {"Grp1Id", r.grp1Id}, {"Act1Id", r.act1Id},
        {"Grp2Id", r.grp2Id}, {"Act2Id", r.act2Id}, {"CNTId", r.cntId}, {"DueDays", r.dueDays}, {"DcNo", r.dcNo},
        {"DcDate", r.dcDate}, {"PONo", r.poNo}, {"PODate", r.poDate}, {"DispThrough", r.dispThrough},
        {"DispDocNo", r.dispDocNo}, {"DispDocDate", r.dispDocDate}, {"Destination", r.destination},
        {"TermsDelevary", r.termsDelevary}, {"BillNo", r.billNo}, {"BillDate", r.billDate}, {"DiscRate", r.discRate},
        {"DiscVal", r.discVal}, {"STaxRate", r.sTaxRate}, {"STaxVal", r.sTaxVal}, {"SurRate", r.surRate},
        {"SurVal", r.surVal}, {"TOTRate", r.totRate}, {"TOTVal", r.totVal}, {"AddOthRate", r.addOthRate},
        {"AddOthVal", r.addOthVal}, {"LessOthRate", r.lessOthRate}, {"LessOthVal", r.lessOthVal}, {"AmtRct", r.amtRct},
        {"LinkId", r.linkId}, {"RoundUp", r.roundUp}, {"IssDate", r.issDate}, {"IssTime", r.issTime},
        {"RemvDate", r.remvDate}, {"RemvTime", r.remvTime}, {"DocRmk", r.docRmk}, {"VehNo", r.vehNo},
        {"LRNo", r.lrNo}, {"LRDate", r.lrDate}};
    // With the column left out, an update keeps the stored freight type and an insert leaves it to
    // the table.
    if (r.freightType)
        f.push_back({"FreightType", *r.freightType});
    f.insert(f.end(), {{"FreightVal", r.freightVal}, {"TPTName", r.tptName}, {"UpStk", r.upStk}, {"DCGRN", r.dcgrn},
                       {"UserId", r.userId}, {"CostId", r.costId}, {"SpExt", r.spExt}});
    return f;
}

Fields SPDetFields(const SPDetRow& r)
{
    return {{"SrNo", r.srNo}, {"PrdId", r.prdId}, {"Qty", r.qty}, {"UnitId", r.unitId}, {"Rate", r.rate},
            {"BasQty", r.basQty}, {"BasRate", r.basRate}, {"MRPRate", r.mrpRate}, {"RetlCode", r.retlCode},
            {"Disc1Rate", r.disc1Rate}, {"Disc1Val", r.disc1Val}, {"Disc2Rate", r.disc2Rate}, {"Disc2Val", r.disc2Val},
            {"ExRate", Opt(r.exRate)}, {"ExPUnit", Opt(r.exPUnit)}, {"RgEntNo", r.rgEntNo}, {"RgPgNo", r.rgPgNo},
            {"PrdExt3", r.prdExt3}, {"PrdExt4", r.prdExt4}, {"PrdExt5", r.prdExt5}, {"Qty1", r.qty1},
            {"Qty2", r.qty2}, {"Qty3", r.qty3}, {"Qty4", r.qty4}, {"SpDetExt", r.spDetExt}, {"PGdnId", r.pGdnId},
            {"ExumRate", r.exumRate}, {"SalRate", r.salRate}, {"LnkDocNo", r.lnkDocNo}, {"LnkTrnId", r.lnkTrnId},
            {"AddOnFG", r.addOnFG}, {"AddOth", r.addOth}, {"LessOth", r.lessOth}, {"Disc3Rate", r.disc3Rate},
            {"Disc3Val", r.disc3Val}};
}

Fields SF1Fields(const SF1Row& r)
{
    return {{"NewId", r.newId}, {"OldId", r.oldId}, {"SManId", r.sManId}, {"LocId", r.locId}, {"UserId", r.userId},
            {"GdnId", r.gdnId}, {"CostId", r.costId}, {"DocId", r.docId}, {"DocDate", r.docDate},
            {"PartyId", r.partyId}, {"LinkId", r.linkId}, {"SttsId", r.sttsId}, {"SF1Ext", r.sf1Ext}};
}

Fields SF2Fields(const SF2Row& r)
{
    return {{"SrNo", r.srNo}, {"PrdId", r.prdId}, {"Qty", r.qty}, {"UnitId", r.unitId}, {"Rate", r.rate},
            {"SF2Ext", r.sf2Ext}, {"BasQty", r.basQty}, {"BasRate", r.basRate}, {"PGdnId", r.pGdnId},
            {"Qty1", r.qty1}};
}

// The ids that tie the row to its document and lines are added by WriteTradeDoc, which learns them
// only as it writes.
Fields PrdEntDetFields(const PrdEntDetRow& r)
{
    return {{"PrdEntId", r.prdEntId}, {"NewId", r.newId}, {"OldId", r.oldId}, {"GdnId", r.gdnId},
            {"LocId", r.locId}, {"DocId", r.docId}, {"DocDate", r.docDate}, {"DocPref", r.docPref},
            {"DocNo", r.docNo}, {"PrdQty", r.prdQty}, {"UnitId", r.unitId}, {"PrdRate", r.prdRate},
            {"BasQty", r.basQty}, {"BasRate", r.basRate}, {"Qty1", r.qty1}, {"Qty2", r.qty2}, {"Qty3", r.qty3},
            {"Rate1", r.rate1}, {"Rate2", r.rate2}, {"MRPRate", r.mrpRate}, {"CostId", r.costId},
            {"UserId", r.userId}, {"Ext", r.ext}};
}

Fields File1Fields(const File1Row& r)
{
    return {{"NewId", r.newId}, {"OldId", r.oldId}, {"SttsId", r.sttsId}, {"SManId", r.sManId}, {"LocId", r.locId},
            {"DocDate", r.docDate}, {"DocTime", r.docTime}, {"DocId", r.docId}, {"GrpId", r.grpId},
            {"ActId", r.actId}, {"ActEffect", r.actEffect}, {"DocAmt", r.docAmt}, {"DocRmk", r.docRmk},
            {"ChqNo", r.chqNo}, {"ChqDate", r.chqDate}, {"DrawnBank", r.drawnBank}, {"LnId", r.lnId},
            {"LinkId", r.linkId}, {"UserId", r.userId}, {"CostId", r.costId}, {"File1Ext", r.file1Ext}};
}

Fields File2Fields(const File2Row& r)
{
    return {{"GrpId", r.grpId}, {"ActId", r.actId}, {"ActEffect", r.actEffect}, {"Amt", r.amt}, {"ChqNo", r.chqNo},
            {"ChqDate", r.chqDate}, {"DrawnBank", r.drawnBank}, {"DocRmk", r.docRmk}, {"File2Ext", r.file2Ext},
            {"ACostId", r.aCostId}};
}

// The link row's columns after its key.
Fields LinkFields(int mdlId, const QDate& date, std::int32_t spId, int engnId, std::int32_t engnTrnId)
{
    // The from and to columns take the same values, as a link covers one document on one date.
    return {{"MdlId", mdlId}, {"MdlEntType", "1"}, {"MdlFrDate", date}, {"MdlToDate", date},
            {"MdlFrTrnId", spId}, {"MdlToTrnId", spId}, {"EngnId", engnId}, {"EngnDat", "FY042003.MDB"},
            {"EngnEntType", "1"}, {"EngnFrTrnId", engnTrnId}, {"EngnToTrnId", engnTrnId}};
}

// Cached SQL text per table and column list, so each statement is prepared once.
void Insert(db::Connection& cn, const char* table, const char* keyCol, std::int64_t key, const Fields& fields)
{
    // Columns, marks and parameters grow together, so their order matches: key 8 in column Id with
    // field Qty 3 gives (Id,Qty) values (?,?) and the parameters 8, 3. Table and column names go
    // into the text itself and must come from the code, never from input.
    QString cols = QString::fromLatin1(keyCol);
    QString marks = QStringLiteral("?");
    db::Params params;
    params.reserve(fields.size() + 1);
    params.push_back(key);
    for (const auto& [col, value] : fields) {
        cols += QLatin1Char(',') + QLatin1String(col);
        marks += QStringLiteral(",?");
        params.push_back(value);
    }
    cn.Execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(QLatin1String(table), cols, marks), params);
}

// The number of rows touched is not looked at, so the callers make sure beforehand that the row
// exists.
void Update(db::Connection& cn, const char* table, const char* keyCol, std::int64_t key, const Fields& fields)
{
    QStringList sets;
    db::Params params;
    params.reserve(fields.size() + 1);
    for (const auto& [col, value] : fields) {
        sets << QLatin1String(col) + QStringLiteral("=?");
        params.push_back(value);
    }
    params.push_back(key);
    cn.Execute(QStringLiteral("update %1 set %2 where %3 = ?").arg(QLatin1String(table), sets.join(QLatin1Char(',')),
                                                                  QLatin1String(keyCol)),
               params);
}

// The key is not reserved: a second call before the insert would return the same number. Insert
// the row before asking for the next key of that table.
std::int32_t NextKey(db::Connection& cn, const char* table, const char* keyCol)
{
    return std::int32_t(lib::GetNextIdOrThrow(
        cn, QStringLiteral("Select Max(%1) from %2").arg(QLatin1String(keyCol), QLatin1String(table))));
}

bool RowExists(db::Connection& cn, const char* table, const char* keyCol, std::int64_t key)
{
    // A key of 0 stands for no row yet, so Upsert goes straight to the insert without a query.
    if (key <= 0)
        return false;
    return lib::RecExistsOrThrow(
        cn, QStringLiteral("Select %1 from %2 where %1 = ?").arg(QLatin1String(keyCol), QLatin1String(table)), {key});
}

// Updates the row when it exists, else adds it under the next key; returns its key.
std::int32_t Upsert(db::Connection& cn, const char* table, const char* keyCol, std::int32_t key, Fields fields,
                    const Fields& onCreate)
{
    if (RowExists(cn, table, keyCol, key)) {
        Update(cn, table, keyCol, key, fields);
        return key;
    }
    // The returned key can differ from the one passed in: when row 55 is gone and the highest key
    // is 60, the row is made again as 61. The onCreate columns are written only here, so an update
    // leaves them alone.
    const std::int32_t newKey = NextKey(cn, table, keyCol);
    fields.insert(fields.begin(), onCreate.begin(), onCreate.end());
    Insert(cn, table, keyCol, newKey, fields);
    return newKey;
}

} // namespace

std::optional<lib::Refusal> WriteTradeDoc(db::Connection& cn, const TradeDoc& doc, TradeDocKeys& keys)
{
    // Upsert may put a new key in keys.sf1Id, while the old stock lines still have to be deleted
    // under the old one.
    const TradeDocKeys in = keys;
    const bool newDoc = keys.spId <= 0;
    const SPRow& sp = doc.sp;

    // Header.
    if (newDoc) {
        // Clears leftover voucher and link keys, which would otherwise make Upsert rewrite rows
        // that belong to another document.
        keys = TradeDocKeys{};
        keys.spId = NextKey(cn, "SP", "SPId");
        Fields f = SPFields(sp);
        f.insert(f.begin(), {{"DocPref", sp.docPref}, {"DocNo", sp.docNo}});
        f.push_back({"File1Id", 0});
        Insert(cn, "SP", "SPId", keys.spId, f);
    } else {
        // A missing header refuses the write, whereas a missing voucher or link row is simply made
        // again by Upsert.
        if (!RowExists(cn, "SP", "SPId", keys.spId))
            return lib::Refuse(WriteRefused::DocumentDeleted, QStringLiteral("Can't save. Somebody else has deleted this record."),
                               QString(), ui::vbExclamation);
        Update(cn, "SP", "SPId", keys.spId, SPFields(sp));
    }

    // Stock voucher header.
    if (!doc.sf1) {
        if (keys.sf1Id > 0)
            cn.Execute(QStringLiteral("Delete from SF1 where SF1Id = ?"), {keys.sf1Id});
    } else {
        keys.sf1Id = Upsert(cn, "SF1", "SF1Id", keys.sf1Id, SF1Fields(*doc.sf1),
                            {{"DocPrefix", doc.sf1->docPrefix}, {"DocNo", doc.sf1->docNo}});
    }

    // An edited document's stored lines go; the documents it took are released.
    if (!newDoc) {
        // Stored lines are not matched with the new ones but deleted and written again under new
        // ids. This must come before the loop that inserts them.
        cn.Execute(QStringLiteral("Delete from SPDet where SPId = ?"), {keys.spId});
        // Opening-stock rows carry their own ids in SPId: only this document's type goes.
        cn.Execute(QStringLiteral("Delete from PrdEntDet where SPId = ? and DocId = ?"), {keys.spId, sp.docId});
        if (in.sf1Id > 0)
            cn.Execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {in.sf1Id});
        // Releasing comes before the lines take their documents: if document 90 held 11 and 12 and
        // its lines now name only 12, both go to 0, then 12 is set to 90 again and 11 stays free.
        if (doc.takesDocId > 0)
            cn.Execute(QStringLiteral("Update SP set LinkId = 0 where DocId = ? and LinkId = ?"),
                       {doc.takesDocId, keys.spId});
    }
    // From here 0 stands for no stock voucher, in the batch rows and in the stock link.
    if (!doc.sf1)
        keys.sf1Id = 0;

    for (const TradeDocLine& line : doc.lines) {
        // The test and the taking are one statement. A second line from the same document passes
        // too, as LinkId then holds this SPId; coalesce lets a null count as free.
        if (doc.takesDocId > 0 && line.det.lnkTrnId > 0) {
            // Free: no other document took it by its lines (LinkId) or holds it by number (DCGRN).
            const int taken = cn.Execute(QStringLiteral("Update SP set LinkId = ? where SPId = ? and DocId = ? and "
                                                        "coalesce(LinkId, 0) in (0, ?) and not exists (Select 1 from "
                                                        "SP b where b.DCGRN = SP.SPId and b.SPId <> ?)"),
                                         {keys.spId, line.det.lnkTrnId, doc.takesDocId, keys.spId, keys.spId});
            // No row is matched either when the linked document is gone or is of another type, and
            // these get the same box.
            if (taken == 0) {
                lib::Refusal refused = doc.takenBox;
                refused.reason = int(WriteRefused::DocumentTaken);
                return refused;
            }
        }
        const std::int32_t spDetId = NextKey(cn, "SPDet", "SPDetId");
        Fields det = SPDetFields(line.det);
        det.insert(det.begin(), {"SPId", keys.spId});
        Insert(cn, "SPDet", "SPDetId", spDetId, det);
        std::int32_t sf2Id = 0;
        if (doc.sf1) {
            sf2Id = NextKey(cn, "SF2", "SF2Id");
            Fields f = SF2Fields(line.sf2);
            f.insert(f.begin(), {"SF1Id", keys.sf1Id});
            Insert(cn, "SF2", "SF2Id", sf2Id, f);
        }
        if (line.batch) {
            Fields f = PrdEntDetFields(*line.batch);
            f.insert(f.end(), {{"SPId", keys.spId}, {"SPDetId", spDetId}, {"SF1Id", keys.sf1Id}, {"SF2Id", sf2Id}});
            Insert(cn, "PrdEntDet", "PrdEntDetId", NextKey(cn, "PrdEntDet", "PrdEntDetId"), f);
        }
    }

    // Accounting voucher.
    keys.file1Id = Upsert(cn, "File1", "File1Id", keys.file1Id, File1Fields(doc.file1),
                          {{"DocPref", doc.file1.docPref}, {"DocNo", doc.file1.docNo}});
    // The header could not name its voucher earlier. This runs on edits too, in case the voucher
    // was made again under a new key.
    cn.Execute(QStringLiteral("Update SP set File1Id = ? where SPId = ?"), {keys.file1Id, keys.spId});
    // TradeDocKeys has no key for this row, so it is found through its voucher; the lowest File2Id
    // is the one rewritten.
    const lib::ScalarValue file2 = lib::GetScalarOrThrow(
        cn, QStringLiteral("Select File2Id from File2 where File1Id = ? order by File2Id"), {keys.file1Id});
    Fields f2 = File2Fields(doc.file2);
    if (!file2.isEmpty()) {
        Update(cn, "File2", "File2Id", file2.toInt(), f2);
    } else {
        f2.insert(f2.begin(), {"File1Id", keys.file1Id});
        Insert(cn, "File2", "File2Id", NextKey(cn, "File2", "File2Id"), f2);
    }

    // Posting links.
    keys.acctLinkId = Upsert(cn, "MdlsDefM", "MdlDefMId", keys.acctLinkId,
                             LinkFields(doc.mdlId, sp.docDate, keys.spId, 1, keys.file1Id), {});
    // Both links live in the same table and differ by EngnId. The stock link is written even with
    // sf1Id 0, so a later save that moves stock can rewrite it in place.
    keys.stkLinkId = Upsert(cn, "MdlsDefM", "MdlDefMId", keys.stkLinkId,
                            LinkFields(doc.mdlId, sp.docDate, keys.spId, 2, keys.sf1Id), {});
    return std::nullopt;
}

std::int32_t NextDocNo(db::Connection& cn, std::int32_t newId, std::int32_t oldId, int docId, const QString& prefix)
{
    // Gaps are not filled: 1, 2 and 5 give 6. The prefix is trimmed and upper-cased on both sides,
    // so "ab " and "AB" are one series.
    return std::int32_t(lib::GetNextIdOrThrow(
        cn,
        QStringLiteral("Select Max(DocNo) from SP where NewId = ? and OldId = ? and DocId = ? "
                       "and UPPER(TRIM(DocPref)) = ?"),
        {newId, oldId, docId, prefix.trimmed().toUpper()}));
}

std::int32_t FreeDocNo(db::Connection& cn, std::int32_t newId, std::int32_t oldId, int docId, const QString& prefix,
                       std::int32_t wanted)
{
    const bool taken = lib::RecExistsOrThrow(
        cn,
        QStringLiteral("Select SPId from SP where NewId = ? and OldId = ? and DocId = ? "
                       "and UPPER(TRIM(DocPref)) = ? and DocNo = ?"),
        {newId, oldId, docId, prefix.trimmed().toUpper(), wanted});
    // With 7 wanted but held and 12 the highest, the result is 13; a free 20 stays 20, even if
    // that leaves a gap. A stored document's own row would count as a holder, so this is for new
    // documents only.
    return taken ? NextDocNo(cn, newId, oldId, docId, prefix) : wanted;
}

} // namespace entries
