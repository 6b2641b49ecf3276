/*
 * Holds the fixed tables that steer a transfer's master rows, and the helpers that look them up,
 * find columns, build inserts and give out new keys. Both lists are built at the first call of
 * their lookup function and then kept, so the references handed out stay good until the program
 * ends. SourceMasterColumns joins the two lists for seven of the routines and adds hand-written
 * rows for other tables; a column added to one of those seven routines' copied list is therefore
 * also asked of the source. The insert and next-key helpers address the open company's master file
 * as Mst on the connection they are given.
 */
#include "datatransfer/TransferTables.h"

#include <stdexcept>

namespace datatransfer {

namespace {

// Empty parts are dropped, so an empty text gives an empty list, not a list of one empty name.
// Nothing is trimmed: a blank after a comma would become part of the column's name.
QStringList L(const char* columns)
{
    return QString::fromLatin1(columns).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The four texts of a row are taken by position: table, key, name, company column. All are
// strings, so two that change places still compile. The company column is not NewId everywhere:
// SPFldMst has SPFldNewId.
std::vector<NamedTable> MakeNamedTables()
{
    std::vector<NamedTable> t = {
        {QStringLiteral("ActGrpMst"), QStringLiteral("ActGrpId"), QStringLiteral("ActGrpName"), QStringLiteral("NewId")},
        {QStringLiteral("ActMst"), QStringLiteral("ActId"), QStringLiteral("ActName"), QStringLiteral("NewId")},
        {QStringLiteral("TermMst"), QStringLiteral("TermId"), QStringLiteral("TermName"), QString()},
        {QStringLiteral("UnitMst"), QStringLiteral("UnitId"), QStringLiteral("UnitName"), QString()},
        {QStringLiteral("PrdFld"), QStringLiteral("PrdFldId"), QStringLiteral("PrdFldName"), QStringLiteral("NewId")},
        {QStringLiteral("LocMst"), QStringLiteral("LocId"), QStringLiteral("LocName"), QStringLiteral("NewId")},
        {QStringLiteral("GdnMst"), QStringLiteral("GdnId"), QStringLiteral("GdnName"), QStringLiteral("NewId")},
        {QStringLiteral("CostMst"), QStringLiteral("CostId"), QStringLiteral("CostName"), QStringLiteral("NewId")},
        {QStringLiteral("NatRmvMst"), QStringLiteral("NatRmvId"), QStringLiteral("NatOfRmv"), QString()},
        {QStringLiteral("CngeeCat"), QStringLiteral("CatId"), QStringLiteral("Category"), QString()},
        {QStringLiteral("PackMst"), QStringLiteral("TypeId"), QStringLiteral("PackType"), QString()},
        {QStringLiteral("CountryMst"), QStringLiteral("CountryId"), QStringLiteral("CountryName"), QString()},
        {QStringLiteral("StateMst"), QStringLiteral("StateId"), QStringLiteral("StateName"), QString()},
        {QStringLiteral("CityMst"), QStringLiteral("CityId"), QStringLiteral("CityName"), QString()},
        {QStringLiteral("SPFldMst"), QStringLiteral("SPFldId"), QStringLiteral("SPFldName"), QStringLiteral("SPFldNewId")},
        {QStringLiteral("StoreMst"), QStringLiteral("StoreId"), QStringLiteral("StoreName"), QStringLiteral("NewId")},
        {QStringLiteral("PrdMst"), QStringLiteral("PrdId"), QStringLiteral("PrdName"), QStringLiteral("NewId")},
        {QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrpId"), QStringLiteral("PrdGrpName"), QStringLiteral("NewId")},
        {QStringLiteral("PrdGrpMn"), QStringLiteral("PrdGrpMnId"), QStringLiteral("PrdGrpMnName"), QStringLiteral("NewId")},
    };
    // The number goes into the table, key and name alike: part 3 gives PrdMst3 with PrdId3 and
    // PrdName3.
    for (int part = 1; part <= 5; ++part)
        t.push_back({QStringLiteral("PrdMst%1").arg(part), QStringLiteral("PrdId%1").arg(part),
                     QStringLiteral("PrdName%1").arg(part), QStringLiteral("NewId")});
    return t;
}

std::vector<MasterTable> MakeMasterTables()
{
    std::vector<MasterTable> m;
    // The reference returned points into the vector, and the next add may move the elements. Set
    // the extra fields through it before adding another table, as the blocks below do, and do not
    // keep it longer.
    auto add = [&](const char* routine, const char* table, bool byCompany, const char* copied, const char* status,
                   const char* logLabel) -> MasterTable& {
        MasterTable t;
        t.routine = QString::fromLatin1(routine);
        t.table = QString::fromLatin1(table);
        t.sourceByCompany = byCompany;
        t.copied = L(copied);
        t.status = QString::fromLatin1(status);
        t.logLabel = QString::fromLatin1(logLabel);
        m.push_back(t);
        return m.back();
    };
    {
        MasterTable& g = add("ImpAccountGroup", "ActGrpMst", true, "ActGrpName,ActGrpType,ActGrpCode",
                             "Account Group Master", "Account Groups Merged : ");
        g.zero = L("MnGrpId");
        g.emptyText = L("ActGrpExt");
        g.oldId = true;
        g.user = true;
        // With a largest key of 12 an added group gets 31, not 13; with 40 it gets 41.
        g.keyFloor = 31;
    }
    add("ImpTerm", "TermMst", false, "TermName", "Term Master", "Terms Merged : ");
    add("ImpUnit", "UnitMst", false, "UnitName,UnitSName", "Unit Master", "Units Merged : ");
    add("ImpProductField", "PrdFld", true, "PrdFldName,PrdFldValId", "Product Field Master", "Product Fields Merged : ");
    {
        MasterTable& l = add("ImpLocation", "LocMst", true,
                             "LocCode,LocName,LocAdd1,LocAdd2,LocAdd3,LocPin,LocPhone1,LocPhone2,LocFax,LocEmail,"
                             "LocHead1,LocHead2",
                             "Location Master", "Locations Merged : ");
        // These columns hold keys of other masters, which may differ between the two companies, so
        // they stand here and not in the copied list. What is carried is the name behind the key.
        l.refs = {{QStringLiteral("LocCityId"), QStringLiteral("CityMst")},
                  {QStringLiteral("LocStateId"), QStringLiteral("StateMst")},
                  {QStringLiteral("LocCountryId"), QStringLiteral("CountryMst")}};
        l.emptyText = L("LocRmk");
        l.user = true;
    }
    {
        MasterTable& g = add("ImpGodown", "GdnMst", true, "GdnCode,GdnName,GdnRmk", "Godown Master", "Godowns Merged : ");
        g.refs = {{QStringLiteral("LocId"), QStringLiteral("LocMst")}};
        g.emptyText = L("GdnExt");
        g.user = true;
    }
    {
        MasterTable& c = add("ImpCostCenter", "CostMst", true, "CostCode,CostName,CostRmk", "Cost Center Master",
                             "Cost Entry Merged : ");
        c.refs = {{QStringLiteral("LocId"), QStringLiteral("LocMst")}};
        c.emptyText = L("CostExt");
        c.user = true;
    }
    add("ImpNatureOfRemoval", "NatRmvMst", false, "NatOfRmv", "", "No. of Nature of Removal Merged : ");
    add("ImpConsigneeCategory", "CngeeCat", false, "Category", "", "Consignor Catgories Merged : ");
    add("ImpPackType", "PackMst", false, "PackType", "", "Packing Methods Merged : ");
    add("ImpCountry", "CountryMst", false, "CountryCode,CountryName", "", "Countries Merged : ");
    // The references are set on the returned element within the same statement, before the next
    // add can move it.
    add("ImpState", "StateMst", false, "StateCode,StateName", "", "States Merged : ")
        .refs = {{QStringLiteral("CountryId"), QStringLiteral("CountryMst")}};
    add("ImpCity", "CityMst", false, "CityCode,CityName", "", "Cities Merged : ")
        .refs = {{QStringLiteral("StateId"), QStringLiteral("StateMst")}};
    // SPFldDocId is kept out of the copied list because values there go over as text; this one
    // keeps the source's own value.
    add("ImpSpField", "SPFldMst", true, "SPFldDocType,SPFldName,SPFldValid", "", "Sp Fields Merged : ").unchanged =
        L("SPFldDocId");
    add("ImpStore", "StoreMst", true, "StoreCode,StoreName,StoreRmk", "", "Stores Merged : ")
        .refs = {{QStringLiteral("LocId"), QStringLiteral("LocMst")}};
    return m;
}

} // namespace

// One mark is made for each column: UnitMst with UnitId and UnitName gives "insert into
// Mst.UnitMst (UnitId,UnitName) values (?,?)". Table and column names go into the text as they
// are, so they must be plain identifiers; only the values are bound.
QString MasterInsertSql(const QString& table, const QStringList& columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("insert into Mst.%1 (%2) values (%3)")
        .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

// The marks are positional, so values must follow the order of columns, one for each.
void InsertMasterRow(db::Connection& cn, const QString& table, const QStringList& columns, const db::Params& values)
{
    cn.Execute(MasterInsertSql(table, columns), values);
}

std::int64_t NextMasterKey(db::Connection& cn, const QString& table, const QString& key, std::int64_t floor)
{
    auto rs = cn.OpenRecordset(QStringLiteral("select max(%1) from Mst.%2").arg(key, table));
    // max() over an empty table still returns one row, holding Null, so the Null test is what
    // makes the first key 1. The floor is applied afterwards: a largest key of 12 gives 13, and a
    // floor of 31 lifts it to 31.
    const std::int64_t next = rs.EOF_() || rs[0].isNull() ? 1 : rs[0].toInt() + 1;
    return std::max(next, floor);
}

// QString's own upper-casing would also change letters such as é. Codes that the engine compares
// as different would then fall together here, so only a to z are changed.
QString AsciiUpper(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

// When a name occurs twice, the first place is returned.
int ColumnIndex(const QStringList& columns, const QString& name)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const NamedTable& NamedTableOf(const QString& table)
{
    static const std::vector<NamedTable> tables = MakeNamedTables();
    // Callers name a table as it is spelt here, so an exact match is looked for first.
    for (const NamedTable& t : tables)
        if (t.table == table)
            return t;
    // The second pass lets a table spelt in another case, such as "actmst", still be found.
    for (const NamedTable& t : tables)
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    throw std::out_of_range("no such named table");
}

// Routine names are compared exactly, with no second pass that ignores case as in NamedTableOf;
// another spelling throws.
const MasterTable& MasterTableOf(const QString& routine)
{
    static const std::vector<MasterTable> tables = MakeMasterTables();
    for (const MasterTable& t : tables)
        if (t.routine == routine)
            return t;
    throw std::out_of_range("no such master routine");
}

// The list is put together once. A table's entry starts with its key column in each derived row.
const std::vector<std::pair<QString, QStringList>>& SourceMasterColumns()
{
    static const std::vector<std::pair<QString, QStringList>> columns = [] {
        std::vector<std::pair<QString, QStringList>> c;
        // Only these routines have their columns derived from the tables above. CityMst, StateMst
        // and CountryMst follow by hand with key and name alone, enough to carry a location's
        // references by name.
        for (const char* routine : {"ImpAccountGroup", "ImpTerm", "ImpUnit", "ImpProductField", "ImpLocation",
                                    "ImpGodown", "ImpCostCenter"}) {
            const MasterTable& m = MasterTableOf(QString::fromLatin1(routine));
            const NamedTable& t = NamedTableOf(m.table);
            QStringList cols{t.key, t.name};
            // Among these routines the flag is set only where the named table has a company
            // column, so no empty name gets into the list.
            if (m.sourceByCompany)
                cols << t.company;
            // Columns under emptyText and zero are not asked for, since they are not read from the
            // source.
            cols << m.copied << m.unchanged;
            for (const MasterRef& r : m.refs)
                cols << r.column;
            // The name column comes in twice, from the named table and from the copied list. For
            // UnitMst the list UnitId, UnitName, UnitName, UnitSName becomes UnitId, UnitName,
            // UnitSName.
            cols.removeDuplicates();
            c.emplace_back(m.table, cols);
        }
        // From here on the tables have no derived list, so a column newly read from one of them
        // has to be added here by hand.
        c.emplace_back(QStringLiteral("ActMst"), L("ActId,NewId,ActName,ActType,ActGrpId,ActUsrCode1,ActUsrCode2,Mstts"));
        c.emplace_back(QStringLiteral("ActDet"), L("ActId"));
        c.emplace_back(QStringLiteral("CityMst"), L("CityId,CityName"));
        c.emplace_back(QStringLiteral("StateMst"), L("StateId,StateName"));
        c.emplace_back(QStringLiteral("CountryMst"), L("CountryId,CountryName"));
        c.emplace_back(QStringLiteral("PrdMst"),
                       L("PrdId,NewId,PrdName,PrdSpec,PrdCode,PrdType,PrdGrpId,PrdUnit1Id,PrdUnit1Id2,PrdUnit1Id3,"
                         "PrdMinLevel,PrdMaxLevel,PrdReOrd,PrdTerifCls,PrdIdMark,PrdChaptHead,PrdNoCtrl,PrdExt1,"
                         "PrdExt2,PrdId1,PrdId2,PrdId3,PrdId4,PrdId5"));
        c.emplace_back(QStringLiteral("PrdGrpMst"), L("PrdGrpId,PrdGrpName,PrdGrpMnId,PrdGrpCode,PrdGrpRmk"));
        c.emplace_back(QStringLiteral("PrdGrpMn"), L("PrdGrpMnId,PrdGrpMnName,PrdGrpMnCode"));
        for (int part = 1; part <= 5; ++part)
            c.emplace_back(QStringLiteral("PrdMst%1").arg(part), QStringList{QStringLiteral("PrdId%1").arg(part),
                                                                             QStringLiteral("PrdName%1").arg(part)});
        c.emplace_back(QStringLiteral("PrdSource"), L("PrdId,PrdSourceDt,ActId,SupplCode"));
        c.emplace_back(QStringLiteral("PrtyWRate"), L("PrdId,RateType,UnitId,RateDate,ActId,PurRate,SalRate"));
        c.emplace_back(QStringLiteral("PrdDetFld"), L("PrdId,PrdFldId,PrdFldVal"));
        c.emplace_back(QStringLiteral("PrdGdnRate"), L("PrdId,GdnId,UnitId,RateDate,PurRate,SalRate"));
        c.emplace_back(QStringLiteral("UnitCnv"), L("PrdId,FrUnitId,Factor,ToUnitId"));
        return c;
    }();
    return columns;
}

} // namespace datatransfer
