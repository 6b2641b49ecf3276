/*
 * Checks, saves and reads a product together with its field values, supplying accounts and godown
 * levels, and answers the look-ups that go with it. The rules are split: CheckSaveRules looks at
 * the record alone, while FormValidating needs the database and is run again by SaveProduct inside
 * its transaction. SaveProduct writes the PrdMst row first, because the detail rows need its key,
 * and turns database errors into refusals through SaveFailure. ReadProduct is the way back and
 * restores the detail lines in the order of their keys, which is the order they were written in.
 */
#include "masters/ProductRecord.h"

#include "lib/LibFun01.h"
#include "lib/TextWidth.h"
#include "lib/UpperCase.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"

#include <algorithm>

namespace masters {

namespace {

// The three titles differ only in their capitals. The first serves FormValidating, the second the
// unit and field checks of CheckSaveRules, the third its source and godown checks.
const QString kPrdFirstTitle = QStringLiteral("Validation message");
const QString kPrdUnitTitle = QStringLiteral("Validation Message");
const QString kPrdLineTitle = QStringLiteral("validation Message");

// The account group types of the accounts that may supply a product.
const QString kPrdSourceTypes = QStringLiteral("('ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH')");

// The text is read as Latin-1, so messages passed here must keep to those characters. The focus is
// the name of the control the refusal points to.
lib::Refusal prdRefuse(PrdRefused reason, const char* text, const QString& title, const char* focus)
{
    return lib::Refuse(reason, QString::fromLatin1(text), title).Focusing(focus);
}

// The leading number of a text as the grids and boxes hold it ("" is 0).
double levelValue(const QString& text)
{
    return db::Val(text);
}

} // namespace

const QStringList& PrdTypeNames()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // four names match in number the type values 1 to 4 that SaveProduct accepts.
    static const QStringList names = {QStringLiteral("Raw"), QStringLiteral("Semi"), QStringLiteral("Finished"),
                                      QStringLiteral("Service")};
    return names;
}

// Runs the checks in a fixed order and returns the first that fails, so the user sees one message
// at a time. SaveProduct calls it again within its transaction, as another computer may have taken
// the name or code since an earlier call.
lib::Result<> FormValidating(db::Connection& cn, std::int16_t newId, const ProductRecord& p)
{
    const QString name = p.name.trimmed();
    if (name.isEmpty())
        return prdRefuse(PrdRefused::NameEmpty, "Please enter Product name", kPrdFirstTitle, "txtName");
    // Compares trimmed and without regard to case, within the company. The product's own id is
    // left out so that it can be saved under its present name.
    if (lib::RecExistsOrThrow(cn,
                              QStringLiteral("select PrdId from PrdMst where UCASE(TRIM(PrdName)) = ? and NewId = ? "
                                             "and PrdId <> ?"),
                              {name.toUpper(), newId, p.id}))
        return prdRefuse(PrdRefused::NameTaken, "This name already exists.", kPrdFirstTitle, "txtName");
    const QString code = p.code.trimmed();
    // The code is optional: products without one do not clash with each other, and the query is
    // skipped for them.
    if (!code.isEmpty()
        && lib::RecExistsOrThrow(cn,
                                 QStringLiteral("select PrdId from PrdMst where UCASE(TRIM(PrdCode)) = ? and NewId = ? "
                                                "and PrdId <> ?"),
                                 {code.toUpper(), newId, p.id}))
        return prdRefuse(PrdRefused::CodeTaken, "This code already exists.", kPrdFirstTitle, "txtCode");
    if (p.groupId <= 0)
        return prdRefuse(PrdRefused::NoGroup, "Please select group.", kPrdFirstTitle, "CboGroup");
    if (p.unit1 <= 0)
        return prdRefuse(PrdRefused::NoUnit, "Please select Unit.", kPrdFirstTitle, "CboUnit");
    // Holds a reference to the record's text and copies nothing, so the table below must not
    // outlive p.
    struct Width {
        const char* what;
        const QString& text;
        int width;
        const char* focus;
    };
    // The order of the rows decides which text is reported when several are too long. The texts go
    // in untrimmed.
    const Width widths[] = {
        {"The name", p.name, kPrdNameLength, "txtName"},
        {"The code", p.code, kPrdCodeLength, "txtCode"},
        {"Specifications", p.prdSpec, kPrdSpecLength, "cmbSpec"},
        {"The reorder quantity", p.reorder, kPrdReorderLength, "TxtRecord"},
        {"The tariff heading", p.tariff, kPrdHeadingLength, "TxtTrfCls"},
        {"The chapter heading", p.chapter, kPrdHeadingLength, "TxtChptHd"},
    };
    for (const Width& w : widths)
        if (const QString tooLong = lib::TooLongText(QString::fromLatin1(w.what), w.text, w.width); !tooLong.isEmpty())
            return lib::Refuse(PrdRefused::TooLong, tooLong, kPrdFirstTitle).Focusing(w.focus);
    return {};
}

// Counts the reasons to warn before the switch of a product is changed: 0 or 1 when it is turned
// off, 0 to 2 when it is turned on. It only reads; whether the change goes ahead is up to the
// caller.
int NoCtrlWarnings(db::Connection& year, std::int16_t newId, std::int16_t oldId, std::int32_t prdId, bool wasOn,
                   bool nowOn)
{
    if (wasOn == nowOn)
        return 0;
    // Looks at the first row's key alone; a result without rows reads as 0 and so counts as no
    // hit.
    auto firstId = [&year](const QString& sql, const db::Params& params) {
        return lib::GetScalarOrThrow(year, sql, params).toInt() > 0;
    };
    if (wasOn) {
        // This query goes by the product alone, while the two for turning on are also bound to
        // newId and oldId.
        return firstId(QStringLiteral("select PrdEntDet.PrdEntId from PrdEntDet, PrdEnt where "
                                      "PrdEntDet.PrdEntId = PrdEnt.PrdEntId and PrdEnt.PrdId = ?"),
                       {prdId})
                   ? 1
                   : 0;
    }
    // Rows in SPDet and in OpStk count separately: a product found in both gives 2, in one of them
    // 1.
    int warnings = 0;
    if (firstId(QStringLiteral("select SPDet.SPId from SPDet, SP where SPDet.SPId = SP.SPId and SP.NewId = ? and "
                               "SP.OldId = ? and SPDet.PrdId = ?"),
                {newId, oldId, prdId}))
        ++warnings;
    if (firstId(QStringLiteral("select OpStkId from OpStk where NewId = ? and OldId = ? and PrdId = ?"),
                {newId, oldId, prdId}))
        ++warnings;
    return warnings;
}

// Checks a single value by its kind: "1" must not be empty, "2" must not be below zero, "3" must
// be above zero; another kind sets no rule. An empty value reads as 0, so it passes kind "2" and
// fails kind "3". Blanks only pass kind "1" here, whereas CheckSaveRules trims the value and
// refuses them.
lib::Result<> CheckFieldValue(const QString& kind, const QString& value)
{
    const QString title = QStringLiteral("Validaiton Message");
    const QString k = kind.trimmed();
    if (k == QLatin1String("1") && value.isEmpty())
        return lib::Refuse(PrdRefused::FieldBlank, QStringLiteral("Blank Value is not allowded."), title);
    if (k == QLatin1String("2") && levelValue(value) < 0)
        return lib::Refuse(PrdRefused::FieldNegative, QStringLiteral("Value less than zero is not allowded."), title);
    if (k == QLatin1String("3") && levelValue(value) <= 0)
        return lib::Refuse(PrdRefused::FieldNotPositive,
                           QStringLiteral("Value less than or equal to zero or blank is not allowded."), title);
    return {};
}

// The number in the result is the zero-based line of the failing grid row. It is 0 for unit
// refusals and for success too, so the caller must test the refusal and not the number.
// SaveProduct does not call this function, so it has to run before the save.
lib::Result<int> CheckSaveRules(const ProductRecord& p)
{
    auto unitRefusal = [](PrdRefused reason, const char* text, const char* focus) {
        return lib::Result<int>(0, prdRefuse(reason, text, kPrdUnitTitle, focus));
    };
    // A unit below 1 means none is chosen and is not compared, so two empty units are no clash. A
    // third unit without a second one is accepted.
    if (p.unit2 >= 1 && p.unit2 == p.unit1)
        return unitRefusal(PrdRefused::SecondIsBase, "Second Unit can not be same as Base Unit.", "CboUnit2");
    if (p.unit2 >= 1 && p.unit3 >= 1 && p.unit2 == p.unit3)
        return unitRefusal(PrdRefused::ThirdIsSecond, "Third Unit can not be same as Second Unit.", "CboUnit3");
    if (p.unit3 >= 1 && p.unit3 == p.unit1)
        return unitRefusal(PrdRefused::ThirdIsBase, "Third Unit can not be same as Base Unit.", "CboUnit3");

    // Pairs the refusal with the row, so that the caller can go to the line within the named grid.
    auto lineRefusal = [](int line, PrdRefused reason, const char* text, const QString& title, const char* grid) {
        return lib::Result<int>(line, prdRefuse(reason, text, title, grid));
    };
    // The grids are checked one after the other, fields, then sources, then godowns, and the first
    // bad line ends the search.
    for (size_t i = 0; i < p.fields.size(); ++i) {
        const QString kind = p.fields[i].kind.trimmed();
        const QString& value = p.fields[i].value;
        const int line = int(i);
        if (kind == QLatin1String("1") && value.trimmed().isEmpty())
            return lineRefusal(line, PrdRefused::FieldBlank, "Blank Value is not allowded.", kPrdUnitTitle, "FG");
        if (kind == QLatin1String("2") && levelValue(value) < 0)
            return lineRefusal(line, PrdRefused::FieldNegative, "Value less than zero is not allowded.", kPrdUnitTitle, "FG");
        // Text without a leading number reads as 0 and is refused here along with an empty value.
        if (kind == QLatin1String("3") && levelValue(value) <= 0)
            return lineRefusal(line, PrdRefused::FieldNotPositive,
                               "Value can not be Less than or equal to zero or blank.", kPrdUnitTitle, "FG");
    }
    for (size_t i = 0; i < p.sources.size(); ++i)
        if (p.sources[i].actId == 0)
            return lineRefusal(int(i), PrdRefused::SourceNoAccount, "Enter Account Name.", kPrdLineTitle, "fgSource");
    for (size_t i = 0; i < p.godowns.size(); ++i) {
        const PrdGodownLine& g = p.godowns[i];
        // The levels are held as text in the record, and SaveProduct converts them with the same
        // function, so what is checked is what gets stored.
        const double minLevel = levelValue(g.minLevel), maxLevel = levelValue(g.maxLevel);
        const int line = int(i);
        if (maxLevel < 0)
            return lineRefusal(line, PrdRefused::MaxNegative, "Enter Proper Max Value.", kPrdLineTitle, "FgGdn");
        if (minLevel < 0)
            return lineRefusal(line, PrdRefused::MinNegative, "Enter Proper Min Value.", kPrdLineTitle, "FgGdn");
        // A godown is asked for only when both levels are above zero: a line with minimum 0 and
        // maximum 50 passes without one.
        if (maxLevel > 0 && minLevel > 0 && g.gdnId <= 0)
            return lineRefusal(line, PrdRefused::NoGodown, "Enter Godown Name.", kPrdLineTitle, "FgGdn");
        // Equal levels pass, 10 and 10 for example. A minimum of 10 with the maximum left empty is
        // refused, because the empty one reads as 0.
        if (minLevel > maxLevel)
            return lineRefusal(line, PrdRefused::MinAboveMax, "Enter Proper Max Value and Min Value.", kPrdLineTitle,
                               "FgGdn");
    }
    return 0;
}

// Turns a database error into a message for the user. A busy database and a conversion error share
// the text about another user; any other error shows its description, number and source.
lib::Refusal SaveFailure(const db::DbError& e)
{
    lib::Refusal r;
    if (e.number() == db::ErrNo::Busy || e.number() == db::ErrNo::Conversion) {
        r = lib::Refuse(PrdRefused::Busy, QStringLiteral("Someone else on network is working on same Master Entery"),
                        QStringLiteral("Help message - Save entry after some time"));
    } else {
        r = lib::Refuse(PrdRefused::NotSaved,
                        QStringLiteral("(Saving): ") + e.description() + QLatin1Char(' ') + QString::number(e.number())
                            + QLatin1Char(' ') + e.source() + QStringLiteral("\r\rPlease save this entry after some time."),
                        QStringLiteral("Informative message"), 48);
    }
    // Both kinds keep the original error, so a caller can still get at it behind the message.
    r.error = lib::LibError::From(e);
    return r;
}

// Returns the product's key, which for a new product is the one given here. A db::DbError comes
// back as a refusal instead of being thrown; other exceptions pass through.
lib::Result<std::int32_t> SaveProduct(db::Connection& cn, std::int16_t newId, std::int16_t locId, std::int16_t userId,
                                      const ProductRecord& p)
{
    try {
        db::Transaction tr(cn);
        if (lib::Result<> first = FormValidating(cn, newId, p); !first)
            return first.refusal();
        // Works on a copy, as the record is const and a new product gets its key only further
        // down.
        std::int32_t id = p.id;
        // These 25 values must stand in the order of the column list in names; adding a column
        // means changing both. The product's own minimum and maximum level are written as 0, since
        // the levels are kept per godown in PrdGdnSet. A type outside 1 to 4 is stored as empty
        // text, and the code goes in as typed while name and specification pass through UpperText.
        const db::Params columns = {
            newId,
            locId,
            lib::UpperText(p.name),
            lib::UpperText(p.prdSpec),
            p.code,
            p.type >= 1 && p.type <= 4 ? QString::number(p.type) : QString(),
            p.groupId,
            p.unit1,
            p.unit2,
            p.unit3,
            0.0,
            0.0,
            levelValue(p.reorder),
            p.tariff,
            QString(),
            p.chapter,
            QString::fromLatin1(p.noCtrl ? "1" : "0"),
            QString(),
            QString(),
            p.parts[0],
            p.parts[1],
            p.parts[2],
            p.parts[3],
            p.parts[4],
            userId,
        };
        // The separator has to stay a comma and one blank, because the update branch splits the
        // list on exactly that.
        const QString names = QStringLiteral(
            "NewId, LocId, PrdName, PrdSpec, PrdCode, PrdType, PrdGrpId, PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3, "
            "PrdMinLevel, PrdMaxLevel, PrdReOrd, PrdTerifCls, PrdIdMark, PrdChaptHead, PrdNoCtrl, PrdExt1, PrdExt2, "
            "PrdId1, PrdId2, PrdId3, PrdId4, PrdId5, UserId");
        if (id == 0) {
            id = std::int32_t(lib::GetNextIdOrThrow(cn, QStringLiteral("select Max(PrdId) from PrdMst")));
            // The key goes in front of the shared values, as PrdId is the first column of the
            // insert.
            db::Params params = {id};
            params.insert(params.end(), columns.begin(), columns.end());
            // With 25 columns "?, " is repeated 24 times and a last "?" closes the list; the key's
            // own placeholder stands before it.
            cn.Execute(QStringLiteral("insert into PrdMst (PrdId, %1) values (?, %2)")
                           .arg(names, QStringLiteral("?, ").repeated(int(columns.size()) - 1) + QLatin1Char('?')),
                       params);
        } else {
            // Builds "NewId = ?, LocId = ?, ..." from the same list, so insert and update cover
            // the same columns. The key is bound last, for the where clause.
            QString sets;
            for (const QString& n : names.split(QStringLiteral(", ")))
                sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + n + QStringLiteral(" = ?");
            db::Params params = columns;
            params.push_back(id);
            // No row changed means the product is gone. In contrast to SavePart, it is not added
            // again: the transaction is rolled back and the caller gets a refusal.
            if (cn.Execute(QStringLiteral("update PrdMst set %1 where PrdId = ?").arg(sets), params) == 0) {
                tr.Rollback();
                return SaveFailure(db::DbError(db::ErrNo::Command,
                                               QStringLiteral("The product was deleted on another computer."), 0,
                                               QString::fromLatin1(lib::kLibErrSource)));
            }
        }
        // Detail rows are replaced as a whole, not compared with the old ones, so they get new
        // keys at each save. The deletes run for a new product too, because Max + 1 can hand out
        // the key of a deleted last product once more.
        cn.Execute(QStringLiteral("delete from PrdDetFld where PrdId = ?"), {id});
        cn.Execute(QStringLiteral("delete from PrdSource where PrdId = ?"), {id});
        // A line is stored for each field, also when its value is empty. The highest key is read
        // anew each time and so includes the row inserted just before.
        for (const PrdFieldLine& f : p.fields) {
            const auto key = lib::GetNextIdOrThrow(cn, QStringLiteral("select max(PrdDetFldId) from PrdDetFld"));
            cn.Execute(QStringLiteral("insert into PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) values (?, ?, ?, ?)"),
                       {key, id, f.fieldId, f.value});
        }
        // Rising keys keep the order of the lines, which ReadProduct relies on when it sorts by
        // PrdSourceId.
        for (const PrdSourceLine& s : p.sources) {
            const auto key = lib::GetNextIdOrThrow(cn, QStringLiteral("select max(PrdSourceId) from PrdSource"));
            cn.Execute(QStringLiteral("insert into PrdSource (PrdSourceId, PrdId, ActId, PrdSourceDt, SupplCode, "
                                      "PrdSourceExt) values (?, ?, ?, ?, ?, '')"),
                       {key, id, s.actId, s.date, s.supplCode});
        }
        cn.Execute(QStringLiteral("delete from PrdGdnSet where PrdId = ?"), {id});
        // The level texts become numbers here; an empty level is stored as 0.
        for (const PrdGodownLine& g : p.godowns) {
            const auto key = lib::GetNextIdOrThrow(cn, QStringLiteral("select max(PrdGdnSetId) from PrdGdnSet"));
            cn.Execute(QStringLiteral("insert into PrdGdnSet (PrdGdnSetId, PrdId, GdnId, MinLevel, MaxLevel, NewId) "
                                      "values (?, ?, ?, ?, ?, ?)"),
                       {key, id, g.gdnId, levelValue(g.minLevel), levelValue(g.maxLevel), newId});
        }
        // Has no where clause and so sets the mark in all rows of PrdUpd. As part of the
        // transaction, it becomes visible only together with the saved product.
        cn.Execute(QStringLiteral("update PrdUpd set PrdUpd1 = 1"));
        tr.Commit();
        return id;
    } catch (const db::DbError& e) {
        return SaveFailure(e);
    }
}

// Gives one line for each field the company defines in PrdFld, whether or not the product has a
// value for it. With prdId 0 the values stay empty, which suits a new product. A stored value
// whose field is not defined for the company does not appear.
std::vector<PrdFieldLine> ReadFieldLines(db::Connection& cn, std::int16_t newId, std::int32_t prdId)
{
    std::vector<PrdFieldLine> lines;
    {
        auto rs = cn.OpenRecordset(
            QStringLiteral("select PrdFldId, PrdFldName, PrdFldValId from PrdFld where NewId = ? order by PrdFldId"),
            {newId});
        // The kind is trimmed and put in upper case here; the value is filled in below, once this
        // recordset is out of scope.
        for (; !rs.EOF_(); rs.MoveNext())
            lines.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), QString(),
                             rs[2].toString().trimmed().toUpper()});
    }
    // One query per field; if a product has several rows for a field, the one with the lowest key
    // counts.
    if (prdId != 0)
        for (PrdFieldLine& line : lines)
            line.value = lib::GetScalarOrThrow(cn,
                                               QStringLiteral("select PrdFldVal from PrdDetFld where PrdId = ? and "
                                                              "PrdFldId = ? order by PrdDetFldId"),
                                               {prdId, line.fieldId})
                             .toString();
    return lines;
}

// The product is found by its key alone; newId only decides which field definitions are read. Each
// recordset has its own block, so it is out of scope before the next query starts.
std::optional<ProductRecord> ReadProduct(db::Connection& cn, std::int16_t newId, std::int32_t prdId)
{
    ProductRecord p;
    {
        auto rs = cn.OpenRecordset(
            QStringLiteral("select PrdName, PrdSpec, PrdCode, PrdType, PrdGrpId, PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3, "
                           "PrdReOrd, PrdTerifCls, PrdChaptHead, PrdNoCtrl, PrdId1, PrdId2, PrdId3, PrdId4, PrdId5 "
                           "from PrdMst where PrdId = ?"),
            {prdId});
        if (rs.EOF_())
            return std::nullopt;
        p.id = prdId;
        p.name = rs[0].toString();
        p.prdSpec = rs[1].toString();
        p.code = rs[2].toString();
        const int type = int(rs[3].toInt());
        // The counterpart of the save: empty text or a number outside 1 to 4 reads as 0, no type.
        p.type = type >= 1 && type <= 4 ? type : 0;
        p.groupId = std::int32_t(rs[4].toInt());
        p.unit1 = std::int32_t(rs[5].toInt());
        p.unit2 = std::int32_t(rs[6].toInt());
        p.unit3 = std::int32_t(rs[7].toInt());
        // Keeps Null apart from zero: a missing reorder quantity shows as an empty box, not as a
        // number.
        p.reorder = rs[8].isNull() ? QString() : lib::NumText(rs[8].toDouble());
        p.tariff = rs[9].toString();
        p.chapter = rs[10].toString();
        p.noCtrl = rs[11].toString() == QLatin1String("1");
        // Columns 12 to 16 of the query are PrdId1 to PrdId5, so inserting a column before them
        // shifts this offset.
        for (int i = 0; i < kPartCount; ++i)
            p.parts[size_t(i)] = std::int32_t(rs[12 + i].toInt());
    }
    p.fields = ReadFieldLines(cn, newId, prdId);
    {
        // The left join keeps a source line whose account is missing from ActMst; its key is taken
        // from PrdSource and so survives the next save.
        auto rs = cn.OpenRecordset(
            QStringLiteral("select PrdSource.PrdSourceDt, ActMst.ActUsrCode1, ActMst.ActName, PrdSource.SupplCode, "
                           "PrdSource.ActId from PrdSource left join ActMst on ActMst.ActId = PrdSource.ActId "
                           "where PrdSource.PrdId = ? order by PrdSource.PrdSourceId"),
            {prdId});
        for (; !rs.EOF_(); rs.MoveNext())
            p.sources.push_back(
                {rs[0].toDate(), rs[1].toString(), rs[2].toString(), rs[3].toString(), std::int32_t(rs[4].toInt())});
    }
    {
        auto rs = cn.OpenRecordset(
            QStringLiteral("select GdnMst.GdnName, PrdGdnSet.MinLevel, PrdGdnSet.MaxLevel, PrdGdnSet.GdnId from "
                           "PrdGdnSet left join GdnMst on GdnMst.GdnId = PrdGdnSet.GdnId where PrdGdnSet.PrdId = ? "
                           "order by PrdGdnSet.PrdGdnSetId"),
            {prdId});
        // The levels become formatted text for the grid, and levelValue turns them back into
        // numbers when the product is checked and saved.
        for (; !rs.EOF_(); rs.MoveNext())
            p.godowns.push_back({rs[0].toString(), lib::FmtAmt(rs[1].toDouble()), lib::FmtAmt(rs[2].toDouble()),
                                 std::int32_t(rs[3].toInt())});
    }
    return p;
}

// Distinct works on the stored text as it is, so an empty specification can be one of the entries.
QStringList ReadPrdSpecs(db::Connection& cn, std::int16_t newId)
{
    QStringList specs;
    auto rs = cn.OpenRecordset(QStringLiteral("select distinct PrdSpec from PrdMst where NewId = ? order by PrdSpec"), {newId});
    for (; !rs.EOF_(); rs.MoveNext())
        specs << rs[0].toString();
    return specs;
}

// Rows are read in key order and a later one overwrites an earlier one, so the conversion with the
// highest UnitCnvId is shown. A factor without a matching row keeps its initial value.
ShownFactors ReadShownFactors(db::Connection& cn, std::int32_t prdId, std::int32_t unit1, std::int32_t unit2)
{
    ShownFactors shown;
    auto rs = cn.OpenRecordset(
        QStringLiteral("select FrUnitId, Factor from UnitCnv where PrdId = ? order by UnitCnvId"), {prdId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        const std::int32_t from = std::int32_t(rs[0].toInt());
        // The tests for above zero stop an unset unit from matching rows whose FrUnitId is 0. When
        // both units are the same, only factor1 is filled.
        if (from == unit1 && unit1 > 0)
            shown.factor1 = lib::FmtAmt(rs[1].toDouble());
        else if (from == unit2 && unit2 > 0)
            shown.factor2 = lib::FmtAmt(rs[1].toDouble());
    }
    return shown;
}

// Proposes a free code made of the group code and a serial number. It first looks for the lowest
// gap among the group's serials, then tests the full code against all products of the company. The
// code is not reserved: it can be taken by someone else before the product is saved.
std::optional<QString> GenPrdCode(db::Connection& cn, std::int16_t newId, const QString& grpCode,
                                  const QString& compPref)
{
    // The twelfth character of compPref chooses the scheme: "1" gives three digits, "3" gives
    // four. Another character, or a text too short to have one, gives no proposal.
    const QString scheme = compPref.mid(11, 1);
    const int width = scheme == QLatin1String("1") ? 3 : scheme == QLatin1String("3") ? 4 : 0;
    if (width == 0)
        return std::nullopt;
    std::vector<double> tails;
    {
        // Compares the first four characters of the code without regard to case, so a group code
        // longer than four characters finds no rows here.
        auto rs = cn.OpenRecordset(QStringLiteral("select PrdCode from PrdMst where MID(PrdCode, 1, 4) = ? COLLATE NOCASE "
                                                  "and NewId = ?"),
                                   {grpCode, newId});
        // The serial starts at the fifth character: "0101007" gives 7. A rest that does not start
        // with a number gives 0.
        for (; !rs.EOF_(); rs.MoveNext())
            tails.push_back(db::Val(rs[0].toString().mid(4)));
    }
    // Sorted as numbers, because as text "10" would come before "9" and the walk below would stop
    // too early.
    std::stable_sort(tails.begin(), tails.end());
    long long serial = 1;
    // Stops at the first tail that is not the expected serial: 1, 2, 4 ends with 3, and 1, 2, 2, 5
    // also ends with 3. A tail of 0 ends the walk at once with 1, and the loop below then passes
    // over the codes in use.
    for (double tail : tails) {
        if (tail != double(serial))
            break;
        serial = static_cast<long long>(tail) + 1;
    }
    // The walk sees the sub group's codes only by their numbers: the code it ends on may still
    // be a product's (a tail met twice, "0101001" beside "0101XYZ"), and a sub group without a
    // code of its own proposes codes that other groups' products may hold.
    const long long serials = width == 3 ? 1000 : 10000;
    // Tries as many serials as the width has endings, so each ending comes up once before the
    // search gives up.
    for (long long tries = 0; tries < serials; ++tries, ++serial) {
        // With width 3, serial 7 becomes "007" and 12 becomes "012". Serial 1000 is cut to "000",
        // so the search wraps round and also reaches the numbers below its starting point.
        const QString padded = QString(width - 1, QLatin1Char('0')) + QString::number(serial);
        const QString code = grpCode + padded.right(width);
        if (!lib::RecExistsOrThrow(cn,
                                   QStringLiteral("select PrdId from PrdMst where NewId = ? and UCASE(TRIM(PrdCode)) = ?"),
                                   {newId, code.trimmed().toUpper()}))
            return code;
    }
    // Reached when each ending of the group code is already in use.
    return std::nullopt;
}

// --- look-ups ----------------------------------------------------------------------------

std::vector<SourceAccount> ReadSourceAccounts(db::Connection& cn, std::int16_t newId)
{
    std::vector<SourceAccount> accounts;
    // The join drops accounts without a group row. The list of types is a constant of this code
    // and is put into the SQL as text, while the company is bound as a parameter.
    auto rs = cn.OpenRecordset(QStringLiteral("select ActMst.ActId, ActMst.ActUsrCode1, ActMst.ActName from ActMst, "
                                              "ActGrpMst where ActMst.ActGrpId = ActGrpMst.ActGrpId and "
                                              "ActGrpMst.ActGrpType in %1 and ActMst.NewId = ? order by ActMst.ActName")
                                   .arg(kPrdSourceTypes),
                               {newId});
    for (; !rs.EOF_(); rs.MoveNext())
        accounts.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString()});
    return accounts;
}

// Has three outcomes: no account with this text, an account of a group type that may not supply
// products, or a usable one. In the second case the account is filled in as well, so the caller
// has its code and name.
SourceLookup FindSourceAccount(db::Connection& cn, std::int16_t newId, SourceKey key, const QString& text)
{
    SourceLookup found;
    // The column name comes from the enum and never from the typed text, which is only bound as a
    // parameter.
    const QString column = key == SourceKey::Code ? QStringLiteral("ActUsrCode1") : QStringLiteral("ActName");
    {
        // Code or name may occur more than once; the account with the lowest key is taken, and
        // only that one is tested for its group type.
        auto rs = cn.OpenRecordset(
            QStringLiteral("select ActId, ActUsrCode1, ActName from ActMst where UCASE(TRIM(%1)) = ? and NewId = ? "
                           "order by ActId")
                .arg(column),
            {text.trimmed().toUpper(), newId});
        if (rs.EOF_())
            return found;
        found.account = {std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString()};
    }
    // Uses the same list of types as ReadSourceAccounts, so an account offered there is also
    // accepted when it is typed in.
    const bool party = lib::RecExistsOrThrow(
        cn,
        QStringLiteral("select ActGrpMst.ActGrpId from ActMst, ActGrpMst where ActMst.ActGrpId = ActGrpMst.ActGrpId "
                       "and ActMst.ActId = ? and ActGrpMst.ActGrpType in %1")
            .arg(kPrdSourceTypes),
        {found.account.id});
    found.found = party ? SourceFound::Found : SourceFound::NotParty;
    return found;
}

// Returns 0 when no godown of the company has the name, the value CheckSaveRules treats as no
// godown. The location plays no part, unlike in FindGodownByName.
std::int32_t FindGodownId(db::Connection& cn, std::int16_t newId, const QString& name)
{
    return std::int32_t(
        lib::GetScalarOrThrow(cn, QStringLiteral("select GdnId from GdnMst where NewId = ? and UCASE(TRIM(GdnName)) = ?"),
                              {newId, name.trimmed().toUpper()})
            .toInt());
}

} // namespace masters
