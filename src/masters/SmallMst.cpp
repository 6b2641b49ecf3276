/*
 * Handles four small masters (godowns, cost centres, areas, terms) with one set of functions
 * driven by a table of definitions. A definition holds the table and column names, the texts of
 * the windows and the places where an id may be used; the functions fetch it by kind and build
 * their SQL from it. An entry is checked by CheckSmallMst, which SaveSmallMst runs again inside
 * its own transaction before writing. A delete searches the listed uses first and removes the row
 * only when there are none.
 */
#include "masters/SmallMst.h"

#include "lib/LibFun01.h"
#include "lib/TextWidth.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace masters {

namespace {

// Builds the godown definition. The listed column names go into SQL text as they stand, so they
// must match the tables exactly.
SmallMstDef godownDef()
{
    SmallMstDef d;
    d.kind = SmallMstKind::Godown;
    d.table = QStringLiteral("GdnMst");
    d.idColumn = QStringLiteral("GdnId");
    d.codeColumn = QStringLiteral("GdnCode");
    d.nameColumn = QStringLiteral("GdnName");
    d.hasLocation = true;
    d.listForm = QStringLiteral("FrmGdnMst");
    d.listCaption = QStringLiteral("Godown Master");
    d.listView = QStringLiteral("lvwGdnMst");
    d.idLabel = QStringLiteral("lblGdnId");
    d.listHeaders = {QStringLiteral("SrNo "), QStringLiteral("Code"), QStringLiteral("Godown Name"), QStringLiteral("GdnId")};
    // Widths pair with the headers by position; the id column gets 0, so it is carried in the list
    // without taking room.
    d.listWidths = {700, 1500, 2500, 0};
    d.emptyListText = QStringLiteral("There is no record in the Godown master");
    d.entryForm = QStringLiteral("FrmGdnEntry");
    d.entryCaption = QStringLiteral("Add/Edit Godown Entry");
    d.entryIdLabel = QStringLiteral("lblGdn1Id");
    d.codeBox = QStringLiteral("txtCode");
    d.codeLabel = QStringLiteral("Code :");
    d.nameBox = QStringLiteral("TxtGdn");
    d.nameLabel = QStringLiteral("Godown :");
    d.codeLength = 20;
    d.nameLength = 50;
    d.codeTakenText = QStringLiteral("Code already exist.");
    d.nameEmptyText = QStringLiteral("Enter Godown Name.");
    d.nameTakenText = QStringLiteral("Godown Name already exist.");
    d.savedText = QStringLiteral("Godown Entry Saved.");
    // Document headers, document and stock lines, batch movements and opening stock of every
    // year; stock levels and godown rates of the products.
    d.yearUse = {{"SP", "GdnId"},    {"SF1", "GdnId"},   {"OpStk", "GdnId"},
                 {"SPDet", "PGdnId"}, {"SF2", "PGdnId"}, {"PrdEntDet", "GdnId"}};
    // These tables are searched apart from the year tables, as FindMasterUse takes them in a
    // separate list. A table that starts to store a godown id has to be added to one of the two,
    // or a godown used there could be deleted.
    d.masterUse = {{"PrdGdnSet", "GdnId"}, {"PrdGdnRate", "GdnId"}};
    return d;
}

// Builds the cost centre definition, with the same shape as the godown one; SaveSmallMst relies on
// this and writes both tables with one statement.
SmallMstDef costDef()
{
    SmallMstDef d;
    d.kind = SmallMstKind::Cost;
    d.table = QStringLiteral("CostMst");
    d.idColumn = QStringLiteral("CostId");
    d.codeColumn = QStringLiteral("CostCode");
    d.nameColumn = QStringLiteral("CostName");
    d.hasLocation = true;
    d.listForm = QStringLiteral("FrmCostMst");
    d.listCaption = QStringLiteral("Cost Master");
    d.listView = QStringLiteral("lvwCostMst");
    d.idLabel = QStringLiteral("lblCostId");
    d.listHeaders = {QStringLiteral("SrNo "), QStringLiteral("Code"), QStringLiteral("Cost Name"), QStringLiteral("CostId")};
    d.listWidths = {700, 1500, 2500, 0};
    d.emptyListText = QStringLiteral("There is no record in the Cost master");
    d.entryForm = QStringLiteral("FrmCostEntry");
    d.entryCaption = QStringLiteral("Add/Edit Cost Entry");
    d.entryIdLabel = QStringLiteral("lblCost1Id");
    d.codeBox = QStringLiteral("txtCode");
    d.codeLabel = QStringLiteral("Code :");
    d.nameBox = QStringLiteral("TxtCost");
    d.nameLabel = QStringLiteral("Cost :");
    d.codeLength = 20;
    d.nameLength = 50;
    d.codeTakenText = QStringLiteral("Code already exist.");
    d.nameEmptyText = QStringLiteral("Enter Cost Name.");
    d.nameTakenText = QStringLiteral("Cost Name already exist.");
    d.savedText = QStringLiteral("Cost Entry Saved.");
    // The column is named per table because it differs: File2 keeps the id in ACostId, the others
    // in CostId.
    d.yearUse = {{"SP", "CostId"},    {"SF1", "CostId"},       {"File1", "CostId"}, {"OpBal", "CostId"},
                 {"OpStk", "CostId"}, {"PrdEntDet", "CostId"}, {"File2", "ACostId"}};
    d.masterUse = {{"ActExt", "CostId"}};
    return d;
}

// Builds the area definition. It does not set hasLocation, in line with the save, which writes no
// LocId for an area.
SmallMstDef areaDef()
{
    SmallMstDef d;
    d.kind = SmallMstKind::Area;
    d.table = QStringLiteral("AreaMst");
    d.idColumn = QStringLiteral("AreaId");
    d.codeColumn = QStringLiteral("AreaCode");
    d.nameColumn = QStringLiteral("AreaName");
    d.listForm = QStringLiteral("FrmAreaMst");
    d.listCaption = QStringLiteral("Area Master");
    d.listView = QStringLiteral("lvwAreaMst");
    d.idLabel = QStringLiteral("lblAreaId");
    d.listHeaders = {QStringLiteral("SrNo "), QStringLiteral("Code"), QStringLiteral("Area Name"), QStringLiteral("AreaId")};
    d.listWidths = {700, 1500, 2500, 0};
    d.emptyListText = QStringLiteral("There is no record in the Area master");
    d.entryForm = QStringLiteral("FrmAreaEntry");
    d.entryCaption = QStringLiteral("Add/Edit Area Entry");
    d.entryIdLabel = QStringLiteral("lblArea1Id");
    d.codeBox = QStringLiteral("txtCode");
    d.codeLabel = QStringLiteral("Area Code :");
    d.nameBox = QStringLiteral("TxtName");
    d.nameLabel = QStringLiteral("Area Name :");
    d.codeLength = 20;
    d.nameLength = 50;
    d.codeTakenText = QStringLiteral("Code already exist.");
    d.nameEmptyText = QStringLiteral("Enter Area Name.");
    d.nameTakenText = QStringLiteral("Area Name already exist.");
    d.savedText = QStringLiteral("Area Entry Saved.");
    // A sale keeps its area's id as text in RemvTime.
    d.yearUse = {{"SP", "VAL(RemvTime)"}};
    return d;
}

// Builds the term definition. It sets no code column, and that empty name is what switches off the
// code checks and makes the reads return a blank code.
SmallMstDef termDef()
{
    SmallMstDef d;
    d.kind = SmallMstKind::Term;
    d.table = QStringLiteral("TermMst");
    d.idColumn = QStringLiteral("TermId");
    d.nameColumn = QStringLiteral("TermName");
    // Terms are shared by the companies: the list is not filtered by NewId, and a name counts as
    // taken whichever company added it.
    d.byCompany = false;
    d.listForm = QStringLiteral("frmTermMaster");
    d.listCaption = QStringLiteral("Term Master");
    d.listView = QStringLiteral("lvwTermMst");
    d.idLabel = QStringLiteral("lblTermId");
    d.listHeaders = {QStringLiteral("Sr. No."), QStringLiteral("Term Name"), QStringLiteral("Term Id")};
    d.listWidths = {1000, 3900, 0};
    d.emptyListText = QStringLiteral("There is no record in the Term master");
    d.entryForm = QStringLiteral("frmTermEntry");
    d.entryCaption = QStringLiteral("Add/Edit Term Entry");
    d.entryIdLabel = QStringLiteral("lblTerm1Id");
    d.nameBox = QStringLiteral("txtTerm");
    d.nameLabel = QStringLiteral("Term Name :");
    d.nameEmptyText = QStringLiteral("Enter Term Name.");
    d.nameTakenText = QStringLiteral("Term Name already exist");
    d.savedText = QStringLiteral("Term Entry Saved.");
    // Passed on by nameTakenIssue, so a refused duplicate also asks for the name box to be
    // cleared.
    d.clearTakenName = true;
    d.yearUse = {{"SPTerm", "TermId"}};
    return d;
}

// The caption of a box without its colon: "Godown :" -> "Godown".
QString captionOf(const QString& label)
{
    return QString(label).remove(QLatin1Char(':')).trimmed();
}

// Whether another row (of the company, for the coded masters) has this value, compared
// trimmed and case-blind.
bool taken(const SmallMstDef& d, db::Connection& cn, std::int16_t newId, std::int32_t id, const QString& column,
           const QString& value)
{
    // The row's own id is left out, so saving an entry unchanged does not clash with itself. A new
    // entry comes with id 0.
    QString sql = QStringLiteral("select %1 from %2 where %1 <> ? and UCASE(TRIM(%3)) = ?")
                      .arg(d.idColumn, d.table, column);
    // Trimmed and upper-cased as the SQL does with the column, so " main " finds "Main". The order
    // matches the placeholders: id, value, then the company added below.
    db::Params params{id, value.trimmed().toUpper()};
    if (d.byCompany) {
        sql += QStringLiteral(" and NewId = ?");
        params.push_back(newId);
    }
    return lib::RecExistsOrThrow(cn, sql, params);
}

// Builds a refusal that also names the box to focus; without a box name the focus text stays
// empty, as for a row that is gone.
lib::Refusal refused(SmallMstRefusal reason, const QString& text, const QString& box = QString(), bool clearBox = false)
{
    return lib::Refuse(reason, text, QStringLiteral("Validation Message")).Focusing(box, clearBox);
}

// Shared by the check of the name alone and the full check, so both give the same text, box and
// clearing.
lib::Refusal nameTakenIssue(const SmallMstDef& d)
{
    return refused(SmallMstRefusal::NameTaken, d.nameTakenText, d.nameBox, d.clearTakenName);
}

} // namespace

// The definitions are built at the first call and live until the program ends, so callers may keep
// the reference.
const SmallMstDef& SmallMstDefOf(SmallMstKind kind)
{
    // The kind's number is used as the index, so the order here must be that of SmallMstKind; a
    // new kind needs its definition at the matching place.
    static const SmallMstDef defs[] = {godownDef(), costDef(), areaDef(), termDef()};
    return defs[int(kind)];
}

std::vector<SmallMstRow> ReadSmallMstList(SmallMstKind kind, db::Connection& cn, std::int16_t newId)
{
    const SmallMstDef& d = SmallMstDefOf(kind);
    // A master without codes selects an empty literal instead, which keeps the name in the third
    // column for the code below.
    const QString code = d.codeColumn.isEmpty() ? QStringLiteral("''") : d.codeColumn;
    db::Recordset rs;
    // Masters kept by company are listed by name, terms by id.
    if (d.byCompany) {
        rs = cn.OpenRecordset(QStringLiteral("select %1, %2, %3 from %4 where NewId = ? order by %3")
                                  .arg(d.idColumn, code, d.nameColumn, d.table),
                              {newId});
    } else {
        rs = cn.OpenRecordset(QStringLiteral("select %1, %2, %3 from %4 order by %1").arg(d.idColumn, code, d.nameColumn, d.table));
    }
    std::vector<SmallMstRow> rows;
    for (; !rs.EOF_(); rs.MoveNext())
        rows.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString()});
    return rows;
}

// Reads by id alone, without the company. No row gives an empty optional, which a caller has to
// tell apart from a row with blank texts.
std::optional<SmallMstRow> ReadSmallMst(SmallMstKind kind, db::Connection& cn, std::int32_t id)
{
    const SmallMstDef& d = SmallMstDefOf(kind);
    const QString code = d.codeColumn.isEmpty() ? QStringLiteral("''") : d.codeColumn;
    auto rs = cn.OpenRecordset(
        QStringLiteral("select %1, %2, %3 from %4 where %1 = ?").arg(d.idColumn, code, d.nameColumn, d.table), {id});
    if (rs.EOF_())
        return std::nullopt;
    return SmallMstRow{std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString()};
}

lib::Result<> CheckSmallMstName(SmallMstKind kind, db::Connection& cn, std::int16_t newId, std::int32_t id,
                                const QString& name)
{
    const SmallMstDef& d = SmallMstDefOf(kind);
    // An empty name passes here, since there is nothing to compare; CheckSmallMst is the one that
    // refuses it.
    if (!name.trimmed().isEmpty() && taken(d, cn, newId, id, d.nameColumn, name))
        return nameTakenIssue(d);
    return {};
}

// Stops at the first failure, code before name, so one refusal names one box. Within each field
// the length comes before the search for duplicates, which spares a query for a text that cannot
// be stored anyway.
lib::Result<> CheckSmallMst(SmallMstKind kind, db::Connection& cn, std::int16_t newId, std::int32_t id,
                            const QString& code, const QString& name)
{
    const SmallMstDef& d = SmallMstDefOf(kind);
    if (!d.codeColumn.isEmpty()) {
        if (const QString tooLong = lib::TooLongText(captionOf(d.codeLabel), code, d.codeLength); !tooLong.isEmpty())
            return refused(SmallMstRefusal::CodeTooLong, tooLong, d.codeBox);
        // A code may be left blank, and several rows may have none; duplicates are looked for only
        // when something was entered.
        if (!code.trimmed().isEmpty() && taken(d, cn, newId, id, d.codeColumn, code))
            return refused(SmallMstRefusal::CodeTaken, d.codeTakenText, d.codeBox);
    }
    // A name of blanks only is no name (terms included).
    if (name.trimmed().isEmpty())
        return refused(SmallMstRefusal::NameEmpty, d.nameEmptyText, d.nameBox);
    // The label without its colon names the field in the message: "Area Name :" becomes "Area
    // Name".
    if (const QString tooLong = lib::TooLongText(captionOf(d.nameLabel), name, d.nameLength); !tooLong.isEmpty())
        return refused(SmallMstRefusal::NameTooLong, tooLong, d.nameBox);
    if (taken(d, cn, newId, id, d.nameColumn, name))
        return nameTakenIssue(d);
    return {};
}

// Adds the entry when its id is 0 and updates the row of that id otherwise, and returns the id in
// both cases. Code and name are written as entered; trimming is used for the comparison alone.
lib::Result<std::int32_t> SaveSmallMst(SmallMstKind kind, db::Connection& cn, const SmallMstEntry& entry,
                                       std::int16_t newId, std::int16_t locId, std::int16_t userId)
{
    const SmallMstDef& d = SmallMstDefOf(kind);
    // A code passed for a master without codes is dropped.
    const QString code = d.codeColumn.isEmpty() ? QString() : entry.code;
    const QString& name = entry.name;
    db::Transaction tr(cn);
    // Repeated here although a dialog may have checked already, because another user can have
    // taken the code or name in between. A refusal leaves before anything is written.
    if (const lib::Result<> check = CheckSmallMst(kind, cn, newId, entry.id, code, name); !check)
        return check.refusal();
    std::int32_t id = entry.id;
    const bool isNew = id == 0;
    // The next id comes from the largest one in the table, so it is fetched inside the transaction
    // that inserts it.
    if (isNew)
        id = std::int32_t(lib::GetNextIdOrThrow(cn, QStringLiteral("select max(%1) from %2").arg(d.idColumn, d.table)));
    // Starts at 0, so a kind without a case below would end in the refusal and not in a commit.
    int changed = 0;
    switch (kind) {
    case SmallMstKind::Godown:
    case SmallMstKind::Cost: {
        // The two tables differ only in this prefix: "Gdn" turns %1Mst into GdnMst and %1Code into
        // GdnCode, at every place in the text.
        const QString p = kind == SmallMstKind::Godown ? QStringLiteral("Gdn") : QStringLiteral("Cost");
        // The id is the first value of the insert but the last of the update, where it belongs to
        // the condition. The update also blanks the remark and extra columns, as the insert does.
        if (isNew)
            changed = cn.Execute(QStringLiteral("insert into %1Mst (%1Id, NewId, LocId, %1Code, %1Name, %1Rmk, %1Ext, UserId) "
                                                "values (?, ?, ?, ?, ?, '', '', ?)").arg(p),
                                 {id, newId, locId, code, name, userId});
        else
            changed = cn.Execute(QStringLiteral("update %1Mst set NewId = ?, LocId = ?, %1Code = ?, %1Name = ?, "
                                                "%1Rmk = '', %1Ext = '', UserId = ? where %1Id = ?").arg(p),
                                 {newId, locId, code, name, userId, id});
        break;
    }
    // The area table takes no location or user, so locId and userId go unused here.
    case SmallMstKind::Area:
        if (isNew)
            changed = cn.Execute(QStringLiteral("insert into AreaMst (AreaId, NewId, AreaCode, AreaName, AreaExt1, "
                                                "AreaExt2, AreaExt3, AreaExt4) values (?, ?, ?, ?, '', '', 0, 0)"),
                                 {id, newId, code, name});
        else
            changed = cn.Execute(QStringLiteral("update AreaMst set NewId = ?, AreaCode = ?, AreaName = ?, AreaExt1 = '', "
                                                "AreaExt2 = '', AreaExt3 = 0, AreaExt4 = 0 where AreaId = ?"),
                                 {newId, code, name, id});
        break;
    // The insert notes the company that added the term; the update leaves that column as it is.
    case SmallMstKind::Term:
        if (isNew)
            changed = cn.Execute(QStringLiteral("insert into TermMst (TermId, NewId, TermName) values (?, ?, ?)"),
                                 {id, newId, name});
        else
            changed = cn.Execute(QStringLiteral("update TermMst set TermName = ? where TermId = ?"), {name, id});
        break;
    }
    // An update whose id no longer exists matches no row and gives 0.
    if (changed == 0) {
        // Deleted on another computer since the dialog read it: nothing is brought back.
        return refused(SmallMstRefusal::RowGone, QString::fromLatin1(kRowGoneText));
    }
    tr.Commit();
    return id;
}

// Searches the year tables and the master tables of the definition; for areas and terms, which
// list no master tables, the year tables are what counts.
MasterUse FindSmallMstUse(SmallMstKind kind, const UseScope& scope, std::int32_t id)
{
    const SmallMstDef& d = SmallMstDefOf(kind);
    return FindMasterUse(scope, id, d.yearUse, d.masterUse);
}

// Returns what the search found, and that is also the answer: a free result means the delete was
// carried out, anything else that the row was kept.
MasterUse DeleteSmallMst(SmallMstKind kind, const UseScope& scope, std::int32_t id)
{
    const SmallMstDef& d = SmallMstDefOf(kind);
    // Dereferenced without a test, so the scope must carry a master connection.
    db::Connection& cn = *scope.master;
    db::Transaction tr(cn);
    // Searched inside the transaction and before the delete, so a use found here ends the call
    // with nothing written.
    const MasterUse use = FindSmallMstUse(kind, scope, id);
    if (!use.free())
        return use;
    // The number of deleted rows is not looked at: a row that is already gone gives the same
    // result as one deleted now.
    cn.Execute(QStringLiteral("delete from %1 where %2 = ?").arg(d.table, d.idColumn), {id});
    tr.Commit();
    return use;
}

} // namespace masters
