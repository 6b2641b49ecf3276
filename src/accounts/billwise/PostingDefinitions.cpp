/*
 * Reads and writes posting definitions, translating between the stored lines and arrays indexed by
 * position in kPostKinds. ReadPostDef and PostDefFor each pick one header by a different rule and
 * hand it to ReadLines, which fills the arrays through KindOf. SavePostDef goes the other way: it
 * walks kPostKinds and brings the stored line of each kind in step with the account at the same
 * index.
 */
#include "accounts/billwise/PostingDefinitions.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

namespace billwise {

// A row's position is its index in PostDef::accounts, PostDef::stored and the accounts given to
// SavePostDef, so moving a row means moving whatever callers index by number. valType and sTaxType
// are the stored identity of a kind: after a change to either, lines saved earlier are no longer
// matched to it.
const std::array<PostKind, kPostKindCount> kPostKinds = {{
    {2, "1", "cboVAT", "VAT"},
    {2, "2", "cboCST", "CST"},
    {2, "3", "cboLST", "LST"},
    {2, "4", "cboRST", "RST"},
    {1, "", "cboDisc", "Discount"},
    {3, "", "cboTOT", "TOT"},
    {4, "", "cboSur", "Surcharge"},
    {5, "", "cboAddOth", "Add Other"},
    {6, "", "cboLessOth", "Less Other"},
    {2, "10", "cboST", "Service Tax"},
    {2, "12", "cboEx", "Excise Duty"},
    {2, "13", "cboEC", "Education Cess"},
    {2, "14", "cboHse", "Higher Education Cess"},
    {8, "", "cmbComm", "Commision"},
    {9, "", "cmbHamali", " Hamali"},
    {10, "", "cmbKiraya", "Kiraya"},
    {11, "", "cmbTolai", "Tolai"},
    {12, "", "cmbChatai", "Chatai "},
    {13, "", "cmbWarai", "Warai "},
    {14, "", "cmbOthExp", "Oth Expences"},
    {15, "", "cmbAdv", "Advance"},
}};

// The array size is fixed at 21 here and in the header; with fewer rows the remaining entries
// would silently hold a null name and DocId 0.
const std::array<PostDocType, 21> kPostDocTypes = {{
    {"Sales invoice - Standard", 7},
    {"Cash memo", 5},
    {"Sales invoice - Excise Trading", 2},
    {"Sales invoice - Excise Mfg", 224},
    {"Sales invoice - Appliances", 87},
    {"Sales invoice - Pharma(Wholesale)", 93},
    {"Sales invoice - Pharma(Retail)", 210},
    {"Sales return - Standard", 11},
    {"Sales return - Appliances", 90},
    {"Sales return - Pharma", 96},
    {"Purchase - Standard", 8},
    {"Purchase - Excise Trading", 1},
    {"Purchase - Excise Mfg", 225},
    {"Purchase - Standard 150", 150},
    {"Purchase - Appliances", 86},
    {"Purchase - Appliances 151", 151},
    {"Purchase - Pharma", 92},
    {"Purchase Return - Standard", 12},
    {"Purchase Return - Appliances", 91},
    {"Purchase Return - Pharma", 97},
    {"Patti - Entry", 220},
}};

namespace {

// The kind a stored line stands for (-1 for a line no window writes).
int KindOf(int valType, const QString& sTaxType)
{
    for (int i = 0; i < kPostKindCount; ++i) {
        const PostKind& k = kPostKinds[size_t(i)];
        if (k.valType != valType)
            continue;
        // Only ValType 2 is shared by several kinds, so only there does the tax type decide: (2, "
        // 10 ") is trimmed and gives index 9, while ValType 3 gives index 5 whatever its tax type.
        if (valType != 2 || sTaxType.trimmed() == QLatin1String(k.sTaxType))
            return i;
    }
    return -1;
}

// Takes the header's values from the caller and reads only the lines. Kinds without a line keep
// account 0 and stored false.
PostDef ReadLines(db::Connection& setting, std::int64_t taxSet1Id, int docId, const QDate& taxDt)
{
    PostDef def;
    def.taxSet1Id = taxSet1Id;
    def.docId = docId;
    def.taxDt = taxDt;
    for (db::Recordset rs = setting.OpenRecordset(
             QStringLiteral("Select ValType, STaxType, ValActId from TaxSet2 where TaxSet1Id = ? order by TaxSet2Id"),
             {taxSet1Id});
         !rs.EOF_(); rs.MoveNext()) {
        const int kind = KindOf(int(rs[0].toInt()), rs[1].toString());
        // A line of an unknown kind is passed over, as -1 must not reach the array index below.
        if (kind < 0)
            continue;
        def.accounts[size_t(kind)] = std::int32_t(rs[2].toInt());
        def.stored[size_t(kind)] = true;
    }
    return def;
}

} // namespace

// A heldId above 0 takes precedence and docId and date are then ignored; the result carries the
// type and date of the header found. Company and year are still checked, so an id belonging to
// another year gives nullopt. Without a held id only the first ten characters of TaxDt are
// compared, so a time part after the date does not matter.
std::optional<PostDef> ReadPostDef(db::Connection& setting, std::int32_t newId, std::int32_t oldId,
                                   std::int64_t heldId, int docId, const QDate& date)
{
    db::Recordset rs =
        heldId > 0
            ? setting.OpenRecordset(QStringLiteral("Select TaxSet1Id, DocId, TaxDt from TaxSet1 where TaxSet1Id = ? "
                                                   "And NewId = ? And OldId = ?"),
                                    {heldId, newId, oldId})
            : setting.OpenRecordset(QStringLiteral("Select TaxSet1Id, DocId, TaxDt from TaxSet1 where NewId = ? And "
                                                   "OldId = ? And DocId = ? And substr(TaxDt, 1, 10) = ? "
                                                   "order by TaxSet1Id"),
                                    {newId, oldId, docId, date.toString(Qt::ISODate)});
    if (rs.EOF_())
        return std::nullopt;
    return ReadLines(setting, rs[0].toInt(), int(rs[1].toInt()), rs[2].toDate());
}

// ISO dates sort as text in date order, so the first row of the descending order is the latest
// definition. With definitions from 2023-04-01 and 2023-10-01, a document of 2023-08-15 gets the
// April one, a document of 2023-10-01 the October one, and one of 2023-03-31 gets nullopt. On
// equal TaxDt the higher TaxSet1Id wins.
std::optional<PostDef> PostDefFor(db::Connection& setting, std::int32_t newId, std::int32_t oldId, int docId,
                                  const QDate& date)
{
    db::Recordset rs = setting.OpenRecordset(
        QStringLiteral("Select TaxSet1Id, DocId, TaxDt from TaxSet1 where NewId = ? And OldId = ? And DocId = ? And "
                       "substr(TaxDt, 1, 10) <= ? order by TaxDt desc, TaxSet1Id desc"),
        {newId, oldId, docId, date.toString(Qt::ISODate)});
    if (rs.EOF_())
        return std::nullopt;
    return ReadLines(setting, rs[0].toInt(), int(rs[1].toInt()), rs[2].toDate());
}

lib::Result<> SavePostDef(db::Connection& setting, std::int32_t newId, std::int32_t oldId, int docId,
                          const QDate& date, const std::array<std::int32_t, kPostKindCount>& accounts)
{
    // Refused before the transaction is opened, so nothing has been read or written at this point.
    if (docId == 0)
        return lib::Refuse(kNoDocumentText, QStringLiteral("Validation message"), ui::vbInformation).Focusing("cboDocId");
    db::Transaction tr(setting);
    std::int64_t header =
        lib::GetScalarOrThrow(setting,
                              QStringLiteral("Select TaxSet1Id from TaxSet1 where NewId = ? And OldId = ? And "
                                             "substr(TaxDt, 1, 10) = ? And DocId = ? order by TaxSet1Id"),
                              {newId, oldId, date.toString(Qt::ISODate), docId})
            .value()
            .toInt();
    // The header is written even when every account is 0. Such a definition has no lines, yet
    // PostDefFor still picks it when it is the latest, instead of falling back to an older one.
    if (header <= 0) {
        header = lib::GetNextIdOrThrow(setting, QStringLiteral("Select Max(TaxSet1Id) from TaxSet1"));
        setting.Execute(QStringLiteral("Insert into TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId, TaxRmk, TaxExt) "
                                       "values (?, ?, ?, ?, ?, '', '')"),
                        {header, newId, oldId, date, docId});
    }
    for (int i = 0; i < kPostKindCount; ++i) {
        const PostKind& k = kPostKinds[size_t(i)];
        const QString sTax = QString::fromLatin1(k.sTaxType);
        // A null or padded STaxType is compared as trimmed text, so kinds with an empty sTaxType
        // also find lines stored with null.
        const db::Value line =
            lib::GetScalarOrThrow(setting,
                                  QStringLiteral("Select TaxSet2Id from TaxSet2 where TaxSet1Id = ? And ValType = ? And "
                                                 "TRIM(IFNULL(STaxType, '')) = ? order by TaxSet2Id"),
                                  {header, k.valType, sTax})
                .value();
        const std::int32_t account = accounts[size_t(i)];
        // An account above 0 adds the missing line or changes the existing one in place, keeping
        // its TaxSet2Id. An account of 0 deletes the line if there is one and otherwise does
        // nothing.
        if (account > 0) {
            if (line.isNull()) {
                // Read anew for every insert, since the line added for the previous kind has
                // already raised the maximum.
                const std::int64_t id = lib::GetNextIdOrThrow(setting, QStringLiteral("Select Max(TaxSet2Id) from TaxSet2"));
                setting.Execute(QStringLiteral("Insert into TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId, "
                                               "TaxSet2Ext1, TaxSet2Ext2) values (?, ?, ?, ?, ?, 0, '')"),
                                {id, header, k.valType, sTax, account});
            } else {
                setting.Execute(QStringLiteral("Update TaxSet2 set ValActId = ? where TaxSet2Id = ?"), {account, line});
            }
        } else if (!line.isNull()) {
            setting.Execute(QStringLiteral("Delete from TaxSet2 where TaxSet2Id = ?"), {line});
        }
    }
    tr.Commit();
    return {};
}

// Reads headers only, so a definition without lines is listed too.
std::vector<PostDefListRow> ListPostDefs(db::Connection& setting, std::int32_t newId, std::int32_t oldId)
{
    std::vector<PostDefListRow> out;
    for (db::Recordset rs = setting.OpenRecordset(QStringLiteral("Select TaxSet1Id, TaxDt, DocId from TaxSet1 where "
                                                                 "NewId = ? and OldId = ? order by TaxDt, TaxSet1Id"),
                                                  {newId, oldId});
         !rs.EOF_(); rs.MoveNext())
        out.push_back({rs[0].toInt(), rs[1].toDate(), int(rs[2].toInt())});
    return out;
}

} // namespace billwise
