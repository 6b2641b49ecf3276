/*
 * Reads rows of an import database and adds the ones the open company lacks to its master tables.
 * ImportFromFolder checks the file, opens it read-only, starts the transaction and hands over to
 * ImportProducts or ImportParties. These look a name up with Find and, when it returns 0, take a
 * key from NextKey and write with Insert, all on the shared year connection, so a row added
 * earlier in the run is found by later ones. Names are cut to their stored length before the
 * lookup, which keeps a repeated import from adding them again.
 */
#include "datatransfer/PartyImport.h"

#include "datatransfer/TransferFiles.h"
#include "datatransfer/TransferRun.h"
#include "datatransfer/TransferTables.h"
#include "lib/AppState.h"
#include "lib/CompanySave.h"
#include "lib/MasterCopies.h"
#include "lib/QAUtil01.h"
#include "platform/db/Damage.h"
#include "platform/ui/MsgBox.h"
#include "shell/CompanyOpening.h"

#include <QDir>
#include <QFile>

namespace datatransfer {

namespace {

// ImportProducts reads each of these by name, and CheckFile gets the list beforehand; a column
// newly read there belongs here too.
const QStringList kProductColumns = {QStringLiteral("Name"),        QStringLiteral("Type"),
                                     QStringLiteral("Capacity"),    QStringLiteral("Company"),
                                     QStringLiteral("Part5"),       QStringLiteral("BaseUnit"),
                                     QStringLiteral("PrdSpec"),     QStringLiteral("ProductCode"),
                                     QStringLiteral("SubGroup"),    QStringLiteral("MainGroup")};
// Name and Code must stay the first two: ImportParties skips them with mid(2) when it looks for
// address details.
const QStringList kPartyColumns = {QStringLiteral("Name"),   QStringLiteral("Code"),   QStringLiteral("Address1"),
                                   QStringLiteral("Address2"), QStringLiteral("City"), QStringLiteral("PIN"),
                                   QStringLiteral("phone1"), QStringLiteral("Phone2"), QStringLiteral("Phone3"),
                                   QStringLiteral("Phone4"), QStringLiteral("CST"),    QStringLiteral("LST")};

// The key of the open company's row of that name in a master table, 0 when none; names are
// compared trimmed and upper-cased, as stored.
std::int64_t Find(const QString& table, const QString& key, const QString& name, const QString& text, bool company)
{
    // Table and column names are pasted into the SQL and must be fixed names from the code; the
    // searched text goes in as a parameter. With company false the NewId condition is left out, as
    // for UnitMst, whose rows carry no NewId here. When several rows match, the lowest key is
    // returned.
    lib::AppState& s = App::state();
    QString sql = QStringLiteral("select %1 from Mst.%2 where UCASE(TRIM(%3)) = ?").arg(key, table, name);
    db::Params params{TransferRun::NameKey(text)};
    if (company) {
        sql += QStringLiteral(" and NewId = ?");
        params.push_back(s.intNewId);
    }
    auto rs = s.cnYear.OpenRecordset(sql + QStringLiteral(" order by ") + key + QStringLiteral(" limit 1"), params);
    return rs.EOF_() ? 0 : rs[0].toInt();
}

std::int64_t NextKey(const QString& table, const QString& key)
{
    return NextMasterKey(App::state().cnYear, table, key);
}

// Values pair with columns by position, so both lists must keep the same order and length.
void Insert(const QString& table, const QStringList& columns, const db::Params& values)
{
    InsertMasterRow(App::state().cnYear, table, columns, values);
}

// A name part: found by its stored (first 40 characters) text, added when missing.
std::int64_t Part(int part, const QString& text)
{
    // Looked up in its cut form: a 45-character text is stored as 40 characters, and a search for
    // all 45 would miss that row and add it again on each import.
    const QString stored = text.left(40);
    const QString table = QStringLiteral("PrdMst%1").arg(part);
    const QString key = QStringLiteral("PrdId%1").arg(part);
    if (const std::int64_t found = Find(table, key, QStringLiteral("PrdName%1").arg(part), stored, true))
        return found;
    const std::int64_t id = NextKey(table, key);
    Insert(table, {key, QStringLiteral("NewId"), QStringLiteral("PrdName%1").arg(part)},
           {id, App::state().intNewId, stored});
    return id;
}

} // namespace

std::int64_t GetPrdMainGroupId(const QString& mainGroup)
{
    // The apostrophe handling and the cut to 100 come before the lookup, so the text compared is
    // the text stored.
    const QString name = lib::StripApos(mainGroup).left(100);
    if (const std::int64_t found = Find(QStringLiteral("PrdGrpMn"), QStringLiteral("PrdGrpMnId"),
                                        QStringLiteral("PrdGrpMnName"), name, true))
        return found;
    const lib::AppState& s = App::state();
    const std::int64_t id = NextKey(QStringLiteral("PrdGrpMn"), QStringLiteral("PrdGrpMnId"));
    Insert(QStringLiteral("PrdGrpMn"),
           QString::fromLatin1("PrdGrpMnId,NewId,LocId,PrdGrpMnName,PrdGrpMnCode,PrdGrpMnRmk").split(QLatin1Char(',')),
           {id, s.intNewId, s.intLocId, name, QString(), QString()});
    return id;
}

std::int64_t GetPrdSubGroupId(const QString& subGroup, const QString& mainGroup)
{
    // Emptiness is judged on the stripped text, but the raw name is passed on, since
    // GetPrdMainGroupId strips it itself.
    const QString main = lib::StripApos(mainGroup).isEmpty() ? QStringLiteral("MAIN GROUP") : mainGroup;
    // Resolved before the sub group is looked up, so a new main group is added even when an
    // existing sub group is then reused under another one.
    const std::int64_t mainId = GetPrdMainGroupId(main);
    const QString name = lib::StripApos(subGroup).left(100);
    if (const std::int64_t found = Find(QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrpId"),
                                        QStringLiteral("PrdGrpName"), name, true))
        return found;   // reused whatever main group it has
    const lib::AppState& s = App::state();
    const std::int64_t id = NextKey(QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrpId"));
    Insert(QStringLiteral("PrdGrpMst"),
           QString::fromLatin1("PrdGrpId,NewId,LocId,PrdGrpName,PrdGrpMnId,PrdGrpCode,PrdGrpRmk").split(QLatin1Char(',')),
           {id, s.intNewId, s.intLocId, name, mainId, QString(), QString()});
    return id;
}

// Builds each product's name from its parts, makes sure the parts and the base unit exist, and
// adds the product only if the full name is new. Name parts and units are therefore in place
// before the duplicate check, while groups are touched only for a product that is added.
int ImportProducts(db::Connection& importCn)
{
    const lib::AppState& s = App::state();
    auto rs = importCn.OpenRecordset(QStringLiteral("select * from Products"));
    int added = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        auto text = [&](const char* c) { return rs[QLatin1String(c)].toString(); };
        std::array<std::int64_t, 5> parts{};
        const QString name1 = lib::StripApos(text("Name"));
        parts[0] = Part(1, name1);
        QString product = name1;
        const char* partColumns[] = {"Type", "Capacity", "Company", "Part5"};
        // Part n reads partColumns[n - 2] and stores its key in parts[n - 1]; an empty part keeps
        // key 0 and adds no dash. Name Soap, no Type and Capacity 100g give the product Soap-100g,
        // with parts[1] = 0 and the Capacity key in parts[2].
        for (int part = 2; part <= 5; ++part) {
            const QString value = lib::StripApos(text(partColumns[part - 2]));
            if (value.isEmpty())
                continue;
            parts[std::size_t(part - 1)] = Part(part, value);
            product += QLatin1Char('-') + value;
        }
        const QString unitName = lib::StripApos(text("BaseUnit"));
        // Units are shared by all companies here, hence the lookup without the company condition.
        std::int64_t unit = Find(QStringLiteral("UnitMst"), QStringLiteral("UnitId"), QStringLiteral("UnitName"), unitName, false);
        if (unit == 0) {
            unit = NextKey(QStringLiteral("UnitMst"), QStringLiteral("UnitId"));
            Insert(QStringLiteral("UnitMst"), QString::fromLatin1("UnitId,UnitName,UnitSName,UnitExt,UserId").split(QLatin1Char(',')),
                   {unit, unitName, unitName, QString(), s.intUserId});
        }
        // Cut to 200 before the lookup for the same reason as the name parts; a product repeated
        // within the import file is also caught, as its first row is already on this connection.
        product = lib::StripApos(product).left(200);
        if (Find(QStringLiteral("PrdMst"), QStringLiteral("PrdId"), QStringLiteral("PrdName"), product, true))
            continue;
        const std::int64_t group = GetPrdSubGroupId(text("SubGroup"), text("MainGroup"));
        Insert(QStringLiteral("PrdMst"),
               QString::fromLatin1("PrdId,NewId,LocId,PrdName,PrdSpec,PrdCode,PrdType,PrdGrpId,PrdUnit1Id,PrdUnit1Id2,"
                                   "PrdUnit1Id3,PrdMinLevel,PrdMaxLevel,PrdReOrd,PrdTerifCls,PrdIdMark,PrdChaptHead,"
                                   "PrdNoCtrl,PrdExt1,PrdExt2,PrdId1,PrdId2,PrdId3,PrdId4,PrdId5,UserId")
                   .split(QLatin1Char(',')),
               {NextKey(QStringLiteral("PrdMst"), QStringLiteral("PrdId")), s.intNewId, s.intLocId, product,
                text("PrdSpec"), text("ProductCode"), QStringLiteral("3"), group, unit, 0, 0, 0, 0, 0, QString(),
                QString(), QString(), QStringLiteral("0"), QString(), QString(), parts[0], parts[1], parts[2], parts[3],
                parts[4], s.intUserId});
        ++added;
    }
    return added;
}

// Adds an account for each new name, and an address row only when there is something to put in it.
// The kind selects both the source table and the account group: 1 reads Customers into group 4,
// any other value reads Suppliers into group 5.
int ImportParties(db::Connection& importCn, int kind)
{
    const lib::AppState& s = App::state();
    auto rs = importCn.OpenRecordset(kind == 1 ? QStringLiteral("select * from Customers")
                                               : QStringLiteral("select * from Suppliers"));
    int added = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        auto text = [&](const QString& c) { return rs[c].toString(); };
        // Found by the stored (first 50 characters) name, so a second import adds nothing.
        const QString name = text(QStringLiteral("Name")).left(50);
        if (Find(QStringLiteral("ActMst"), QStringLiteral("ActId"), QStringLiteral("ActName"), name, true))
            continue;
        const std::int64_t actId = NextKey(QStringLiteral("ActMst"), QStringLiteral("ActId"));
        Insert(QStringLiteral("ActMst"),
               QString::fromLatin1("ActId,NewId,OldId,ActName,ActType,ActGrpId,ActUsrCode1,ActUsrCode2,Mstts")
                   .split(QLatin1Char(',')),
               {actId, s.intNewId, s.intOldId, name, QString(), kind == 1 ? 4 : 5,
                text(QStringLiteral("Code")).left(15), 0, 1});
        ++added;
        // Looks at Address1 to LST only, so a row with just Name and Code gets its ActMst row and
        // no ActDet row.
        bool detail = false;
        for (const QString& c : kPartyColumns.mid(2))
            detail = detail || !text(c).isEmpty();
        if (!detail)
            continue;
        // Shares actId with the account just added. The name is cut to 30 here against 50 in
        // ActMst; phone1 to Phone4 fill MPhoneO to MPhoneO3, and LST goes to BSTNo.
        Insert(QStringLiteral("ActDet"),
               QString::fromLatin1("ActId,MName,MSirName,MState,MPhoneO4,MWLL,MFax,MPhoneR,MMobile,MURL,MAdd1,MAdd2,"
                                   "MAdd3,MCity,MPin,MCityId,MStateId,MCountryId,MCountry,MPhoneO,MPhoneO1,MPhoneO2,"
                                   "MPhoneO3,MEmail,CSTNo,BSTNo,ExRegNo,EccNo,ExRng,ExCom,ExDiv,MType")
                   .split(QLatin1Char(',')),
               {actId, text(QStringLiteral("Name")).left(30), QString(), QString(), QString(), QString(), QString(),
                QString(), QString(), QString(), text(QStringLiteral("Address1")).left(50),
                text(QStringLiteral("Address2")).left(50), QString(), text(QStringLiteral("City")).left(30),
                text(QStringLiteral("PIN")).left(10), 0, 0, 0, QStringLiteral("0"),
                text(QStringLiteral("phone1")).left(30), text(QStringLiteral("Phone2")).left(20),
                text(QStringLiteral("Phone3")).left(20), text(QStringLiteral("Phone4")).left(20), QString(),
                text(QStringLiteral("CST")).left(20), text(QStringLiteral("LST")).left(20), QString(), QString(),
                QString(), QString(), QString(), QString()});
    }
    return added;
}

lib::Result<int> ImportFromFolder(const QString& folder, ImportKind kind)
{
    const QString path = FileInFolder(folder, QStringLiteral("Import.mdb"));
    if (!QFile::exists(path))
        return lib::Refuse(QStringLiteral("Database 'Import.mdb' not found in the Selected path."),
                           QStringLiteral("Validation Message"), ui::vbCritical);
    const QString table = kind == ImportKind::Products    ? QStringLiteral("Products")
                          : kind == ImportKind::Customers ? QStringLiteral("Customers")
                                                          : QStringLiteral("Suppliers");
    // A result from CheckFile is a refusal and is returned as it stands, before any transaction is
    // begun.
    if (auto r = CheckFile(path, {{table, kind == ImportKind::Products ? kProductColumns : kPartyColumns}},
                           QStringLiteral("imported")))
        return *r;
    lib::AppState& s = App::state();
    int added = 0;
    try {
        db::Connection importCn;
        importCn.OpenReadOnly(path);
        // Declared after importCn, so it is destroyed first; a DbError from the import or the
        // update leaves this block before Commit is reached.
        auto tr = lib::BeginCompanySave();
        // ImportParties takes the enum's number, so Customers = 1 and Suppliers = 2 must keep
        // their values.
        added = kind == ImportKind::Products ? ImportProducts(importCn) : ImportParties(importCn, int(kind));
        // Runs inside the same transaction, so the mark is set only together with the imported
        // rows, and also when no row was added.
        s.cnYear.Execute(QStringLiteral("update Mst.PrdUpd set PrdUpd1 = 1"));
        tr.Commit();
    } catch (const db::DbError& e) {
        return lib::Refuse(QStringLiteral("(Importing) %1 %2 %3").arg(e.description()).arg(e.number()).arg(e.source()),
                           QStringLiteral("Information message"), ui::vbInformation);
    }
    // Reached only after the commit, because the catch returns; the lists and copies thus never
    // follow an import that failed.
    FollowMasterChanges();
    return added;
}

} // namespace datatransfer
