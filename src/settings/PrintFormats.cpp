/*
 * Reads and writes print settings across three connections: margins in the format file, the
 * catalogue of variants and formats in cnDatSet, and the company's choices in the settings file.
 * Tables may hold several rows for one document type, so the lookups order by key and take the
 * first, and the saves pick their row the same way; what is saved is therefore what is read back.
 * The saves look for an existing row inside their transaction and add one under the next key when
 * there is none.
 */
#include "settings/PrintFormats.h"

#include "lib/LibFun01.h"
#include "lib/PrnSettings.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace settings {

std::optional<MarginSetting> FindMargins(db::Connection& cnFormat, int docId)
{
    auto rs = cnFormat.OpenRecordset(
        QStringLiteral("Select FrmtName, TopMargin, BotMargin from Frmt1 where DocId = ? order by FrmtId"), {docId});
    if (rs.EOF_())
        return std::nullopt;
    // The values are taken by position, so the order of the select list must match the members of
    // MarginSetting.
    return MarginSetting{rs[0].toString(), int(rs[1].toInt()), int(rs[2].toInt())};
}

void SaveMargins(db::Connection& cnFormat, int docId, const MarginSetting& m)
{
    // The transaction starts before the lookup, so finding the row, taking the next key and
    // writing belong to one unit.
    db::Transaction tx(cnFormat);
    // The same filter and order as in FindMargins, so the row rewritten is the one that function
    // shows. A Null result means there is no row to rewrite.
    const db::Value id = lib::GetScalarOrThrow(
        cnFormat, QStringLiteral("Select FrmtId from Frmt1 where DocId = ? order by FrmtId"), {docId}).value();
    if (id.isNull()) {
        const std::int64_t next = lib::GetNextIdOrThrow(cnFormat, QStringLiteral("Select Max(FrmtId) from Frmt1"));
        cnFormat.Execute(QStringLiteral("insert into Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) "
                                        "values (?, ?, ?, ?, ?)"),
                         {static_cast<long long>(next), docId, m.frmtName, m.topMargin, m.botMargin});
    } else {
        cnFormat.Execute(
            QStringLiteral("update Frmt1 set DocId = ?, FrmtName = ?, TopMargin = ?, BotMargin = ? where FrmtId = ?"),
            {docId, m.frmtName, m.topMargin, m.botMargin, id});
    }
    tx.Commit();
}

const std::vector<MarginDocument>& MarginDocuments()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // A DocId is not unique here: 87 stands under two captions, and both lead to the same Frmt1
    // row.
    static const std::vector<MarginDocument> docs = {
        {"Crovani - Sales Invoice - Cash(Retail)", 135},
        {"Crovani - Sales Invoice - Credit(Retail)", 141},
        {"Crovani - Sales Return (Retail)", 142},
        {"Cash Deposit", 62},
        {"Cash Withdrawal", 63},
        {"Rceipt Voucher", 67},
        {"Payment Voucher", 68},
        {"JV", 69},
        {"Debit Note", 70},
        {"Credit Note", 71},
        {"Sales Invoice (Appliances)", 87},
        {"JV - Mfg Buy Down", 138},
        {"JV - Dealer Buy Down", 139},
        {"Sales Invoice (Manufacturing)", 146},
        {"Sales Invoice (Cash/Card/Credit)", 148},
        {"Sales Invoice - Standard", 7},
        {"Goods Received Note Standard (6x6 Text)", 9},
        {"Delivery Challan Standard ", 10},
        {"Sales Return (6x6 Text)", 11},
        {"Sales Invoice Excise(Obrenn/HARLUNE) ", 165},
        {"Sales Invoice Excise(Istrel) 2", 161},
        {"Quotation 6X6 Text mode", 77},
        {"Delivery Challan Prd Disc ", 171},
        {"Sales Invoice excise(Dealers)", 2},
        {"Sales Invoice Pharma", 93},
        {"Delivery challan Pharma", 95},
        {"Sales Invoice (PrdNos)", 87},
        {"Restaurant Bill (KOT)", 104},
        {"GDN For process", 130},
        {"Sales bill pharma Retail", 210},
    };
    return docs;
}

QStringList FormUserNames(db::Connection& cnDatSet)
{
    QStringList names;
    auto rs = cnDatSet.OpenRecordset(QStringLiteral("select FormUsrName from FormList order by FormUsrName"));
    for (; !rs.EOF_(); rs.MoveNext())
        names << rs[0].toString();
    return names;
}

std::optional<PrintFormVariant> FindFormVariant(db::Connection& cnDatSet, const QString& formUsrName)
{
    // Both sides are trimmed and upper-cased, one in SQL and one in Qt, so " jv " finds "JV". When
    // several names match, the lowest FormListId wins.
    auto rs = cnDatSet.OpenRecordset(QStringLiteral("select FormListId, DocId from FormList where "
                                                    "upper(trim(FormUsrName)) = ? order by FormListId"),
                                     {formUsrName.trimmed().toUpper()});
    if (rs.EOF_())
        return std::nullopt;
    return PrintFormVariant{std::int32_t(rs[0].toInt()), int(rs[1].toInt())};
}

std::vector<FormatItem> Formats(db::Connection& cnDatSet, int docId, const QString& winText)
{
    std::vector<FormatItem> items;
    auto rs = cnDatSet.OpenRecordset(QStringLiteral("select FrmtListId, FrmtUsrName from FrmtList where DocId = ? and "
                                                    "WinText = ? order by FrmtListId"),
                                     {docId, winText});
    for (; !rs.EOF_(); rs.MoveNext())
        items.push_back({std::int32_t(rs[0].toInt()), rs[1].toString()});
    return items;
}

std::optional<FormatRow> FindFormat(db::Connection& cnDatSet, std::int32_t frmtListId)
{
    auto rs = cnDatSet.OpenRecordset(QStringLiteral("select FrmtName, FrmtDesc from FrmtList where FrmtListId = ?"),
                                     {frmtListId});
    if (rs.EOF_())
        return std::nullopt;
    return FormatRow{rs[0].toString(), rs[1].toString()};
}

// The print mode is kept in the OldId column. With no row the scalar is Null, which toInt turns
// into 0, the value FormatChoice uses for none chosen.
std::int32_t StoredFormatId(db::Connection& cnSetting, std::int16_t newId, int mode, int docId)
{
    return std::int32_t(lib::GetScalarOrThrow(cnSetting,
                                              QStringLiteral("select FrmtListId from PrnFrmt where NewId = ? and "
                                                             "OldId = ? and DocId = ? order by PrnFrmtId"),
                                              {newId, mode, docId})
                            .toInt());
}

QString StoredHeading(db::Connection& cnSetting, std::int16_t newId, int docId, std::int32_t frmtListId)
{
    // The query does not filter on the mode, so a row of either mode that carries this format id
    // can supply the heading; the lowest PrnFrmtId decides.
    return lib::GetScalarOrThrow(cnSetting,
                                 QStringLiteral("select RptHdng from PrnFrmt where NewId = ? and DocId = ? and "
                                                "FrmtListId = ? order by PrnFrmtId"),
                                 {newId, docId, frmtListId})
        .toString();
}

namespace {

// The PrnFrmt row of the company, mode and document type, added with its keys when missing.
db::Value PrnFrmtRow(db::Connection& cn, std::int16_t newId, int mode, int docId)
{
    // Called inside the transaction of SaveFormats, so a row added here disappears again if a
    // later update throws.
    const db::Value id = lib::GetScalarOrThrow(
        cn, QStringLiteral("select PrnFrmtId from PrnFrmt where NewId = ? and OldId = ? and DocId = ? order by PrnFrmtId"),
        {newId, mode, docId}).value();
    if (!id.isNull())
        return id;
    const std::int64_t next = lib::GetNextIdOrThrow(cn, QStringLiteral("Select Max(PrnFrmtId) from PrnFrmt"));
    // Only the keys are written; the format columns are left to the caller's update, which finds
    // the row by the returned id.
    cn.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId) values (?, ?, ?, ?)"),
               {static_cast<long long>(next), newId, mode, docId});
    return db::Value(static_cast<long long>(next));
}

} // namespace

void SaveFormats(db::Connection& cnSetting, db::Connection& cnDatSet, std::int16_t newId, const FormatChoice& c)
{
    // The catalogue is read before the settings file is locked for writing.
    const std::optional<FormatRow> win = c.winFrmtListId ? FindFormat(cnDatSet, c.winFrmtListId) : std::nullopt;
    // An id of 0 skips the lookup. An id that is not in the catalogue also gives nullopt, and the
    // updates below then store the id with an empty format name.
    const std::optional<FormatRow> text = c.textFrmtListId ? FindFormat(cnDatSet, c.textFrmtListId) : std::nullopt;
    const int docId = c.variant.docId;
    db::Transaction tx(cnSetting);
    // With no window format chosen, an existing row of this mode keeps its earlier format and
    // heading.
    if (c.winFrmtListId != 0) {
        const db::Value row = PrnFrmtRow(cnSetting, newId, lib::kPrnModeTemplate, docId);
        // The heading is cut to kRptHdngLength, so of 35 characters the first 30 are stored.
        cnSetting.Execute(QStringLiteral("update PrnFrmt set DocId = ?, FrmtName = ?, FrmtListId = ?, FormListId = ?, "
                                         "RptHdng = ? where PrnFrmtId = ?"),
                          {docId, win ? win->frmtName : QString(), c.winFrmtListId, c.variant.formListId,
                           c.heading.left(kRptHdngLength), row});
    }
    // The text row is made sure of even when no text format is chosen. In that case a new row
    // holds just its keys, and an existing one keeps its earlier format.
    const db::Value row = PrnFrmtRow(cnSetting, newId, lib::kPrnModeText, docId);
    if (c.textFrmtListId != 0)
        cnSetting.Execute(
            QStringLiteral("update PrnFrmt set FrmtName = ?, FrmtListId = ?, FormListId = ? where PrnFrmtId = ?"),
            {text ? text->frmtName : QString(), c.textFrmtListId, c.variant.formListId, row});
    tx.Commit();
}

} // namespace settings
