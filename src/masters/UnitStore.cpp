/*
 * Reads, checks, saves and deletes units and the conversion factors between the units of a
 * product, without any window. A refusal comes back as a lib::Result with its message and often
 * the box to focus; database errors are not caught here and reach the caller. Each write runs in a
 * db::Transaction, and a refusal returns before its Commit. Conversions are written by
 * SetConversion, for a single product through SaveConversion or for a whole subgroup through
 * ApplySubGroupConversion.
 */
#include "masters/UnitStore.h"

#include "lib/LibFun01.h"
#include "lib/TextWidth.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"

namespace masters {

namespace {

const char* const kUnitInUseText = "Can't Delete. Some Tranactions are using this entry.";

// Where a unit may be named: lines, stock lines, opening stock and batch movements of every
// year; products, conversions, rates and godown rates of the master file.
const std::vector<UseColumn>& unitYearUse()
{
    static const std::vector<UseColumn> use = {
        {QStringLiteral("SPDet"), QStringLiteral("UnitId")}, {QStringLiteral("SF2"), QStringLiteral("UnitId")},
        {QStringLiteral("OpStk"), QStringLiteral("UnitId")}, {QStringLiteral("PrdEntDet"), QStringLiteral("UnitId")}};
    return use;
}

const std::vector<UseColumn>& unitMasterUse()
{
    static const std::vector<UseColumn> use = {
        {QStringLiteral("PrdMst"), QStringLiteral("PrdUnit1Id")},  {QStringLiteral("PrdMst"), QStringLiteral("PrdUnit1Id2")},
        {QStringLiteral("PrdMst"), QStringLiteral("PrdUnit1Id3")}, {QStringLiteral("UnitCnv"), QStringLiteral("FrUnitId")},
        {QStringLiteral("UnitCnv"), QStringLiteral("ToUnitId")},   {QStringLiteral("PrtyWRate"), QStringLiteral("UnitId")},
        {QStringLiteral("PrdGdnRate"), QStringLiteral("UnitId")}};
    return use;
}

// Turns the result of a use search into a refusal. A year file that cannot be found refuses too,
// because the unit might be used in it; any other state passes.
lib::Result<> unitUseRefusal(const MasterUse& use)
{
    if (use.state == MasterUse::State::Used)
        return lib::Refuse(QString::fromLatin1(kUnitInUseText), QStringLiteral("Validation Message"), 16);
    if (use.state == MasterUse::State::FileMissing)
        return lib::Refuse(QStringLiteral("File ") + use.file + QStringLiteral(" not found"),
                           QStringLiteral("validation Message"), 16);
    return {};
}

lib::Result<> unitTaken(db::Connection& cn, std::int32_t id, const char* column, const QString& value, const char* text,
                       const char* box)
{
    // An empty value is not a duplicate; SaveUnit refuses it with a message of its own.
    if (value.trimmed().isEmpty())
        return {};
    // A column name cannot be bound as a parameter, so it is put into the text; the callers pass
    // fixed names only. The value is bound, trimmed and in capitals: " kg " becomes "KG" and
    // matches a stored "Kg". The unit's own id is left out, so it can be saved again under its old
    // name.
    if (!lib::RecExistsOrThrow(cn,
                               QStringLiteral("select UnitId from UnitMst where UCASE(TRIM(%1)) = ? and UnitId <> ?")
                                   .arg(QString::fromLatin1(column)),
                               {value.trimmed().toUpper(), id}))
        return {};
    return lib::Refuse(QString::fromLatin1(text), QStringLiteral("Validation Message")).Focusing(box, true);
}

lib::Refusal cnvRefusal(const char* text, const char* title, const char* focus)
{
    return lib::Refuse(QString::fromLatin1(text), QString::fromLatin1(title)).Focusing(focus);
}

const char* const kSameUnitText = "Covnersion Definition can not have same unit on both side.";

// Keeps blank apart from zero: in a subgroup conversion a blank factor means the pair is not
// wanted, while a typed 0 is refused.
bool factorBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

std::vector<UnitRow> ReadUnits(db::Connection& cn)
{
    std::vector<UnitRow> units;
    auto rs = cn.OpenRecordset(QStringLiteral("select UnitId, UnitName, UnitSName from UnitMst order by UnitId"));
    for (; !rs.EOF_(); rs.MoveNext())
        units.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString()});
    return units;
}

std::optional<UnitRow> ReadUnit(db::Connection& cn, std::int32_t id)
{
    auto rs = cn.OpenRecordset(QStringLiteral("select UnitId, UnitName, UnitSName from UnitMst where UnitId = ?"), {id});
    if (rs.EOF_())
        return std::nullopt;
    return UnitRow{std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString()};
}

lib::Result<> CheckUnitName(db::Connection& cn, std::int32_t id, const QString& name)
{
    return unitTaken(cn, id, "UnitName", name, "Unit Name already exist", "txtUnit(0)");
}

lib::Result<> CheckUnitShortName(db::Connection& cn, std::int32_t id, const QString& shortName)
{
    return unitTaken(cn, id, "UnitSName", shortName, "Unit's Short Name already exist", "txtUnit(1)");
}

lib::Result<std::int32_t> SaveUnit(db::Connection& cn, const UnitRow& unit)
{
    // Opened before the checks, so that they and the write belong to the same transaction.
    db::Transaction tr(cn);
    const QString title = QStringLiteral("Validation Message");
    if (unit.name.trimmed().isEmpty())
        return lib::Refuse(QStringLiteral("Enter Unit Name."), title).Focusing("txtUnit(0)");
    if (const QString tooLong = lib::TooLongText(QStringLiteral("The unit name"), unit.name, kUnitNameLength);
        !tooLong.isEmpty())
        return lib::Refuse(tooLong, title).Focusing("txtUnit(0)");
    // Checked here even if the caller has already called CheckUnitName, since another user may
    // have taken the name in the meantime.
    if (lib::Result<> taken = CheckUnitName(cn, unit.id, unit.name); !taken)
        return taken.refusal();
    if (unit.shortName.trimmed().isEmpty())
        return lib::Refuse(QStringLiteral("Enter Unit's Short Name."), title).Focusing("txtUnit(1)");
    if (const QString tooLong =
            lib::TooLongText(QStringLiteral("The unit's short name"), unit.shortName, kUnitShortNameLength);
        !tooLong.isEmpty())
        return lib::Refuse(tooLong, title).Focusing("txtUnit(1)");
    if (lib::Result<> taken = CheckUnitShortName(cn, unit.id, unit.shortName); !taken)
        return taken.refusal();
    std::int32_t id = unit.id;
    int changed = 0;
    // Id 0 marks a new unit, whose key is derived from the highest UnitId in the table.
    if (id == 0) {
        id = std::int32_t(lib::GetNextIdOrThrow(cn, QStringLiteral("select max(UnitId) from UnitMst")));
        changed = cn.Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (?, ?, ?)"),
                             {id, unit.name, unit.shortName});
    } else {
        changed = cn.Execute(QStringLiteral("update UnitMst set UnitName = ?, UnitSName = ? where UnitId = ?"),
                             {unit.name, unit.shortName, id});
    }
    // An update that touches no row means the unit was deleted while it was being edited. Nothing
    // is committed, and the caller gets a refusal, not an id.
    if (changed == 0)
        return lib::Refuse(QStringLiteral("Some body else has deleted this record."), title);
    tr.Commit();
    return id;
}

// Searches the year files and the master file. It holds no lock, so the answer can be out of date
// by the time the unit is deleted.
lib::Result<> CheckUnitInUse(const UseScope& scope, std::int32_t id)
{
    return unitUseRefusal(FindMasterUse(scope, id, unitYearUse(), unitMasterUse()));
}

lib::Result<> DeleteUnit(const UseScope& scope, std::int32_t id)
{
    db::Connection& cn = *scope.master;
    db::Transaction tr(cn);
    // Only the master file is searched again inside the transaction. The year files are not looked
    // at here, so callers need CheckUnitInUse first.
    UseScope masterOnly;
    masterOnly.master = scope.master;
    if (auto result = unitUseRefusal(FindMasterUse(masterOnly, id, {}, unitMasterUse())); !result)
        return result;
    // The number of deleted rows is not examined, so a unit that is already gone also counts as
    // deleted.
    cn.Execute(QStringLiteral("delete from UnitMst where UnitId = ?"), {id});
    tr.Commit();
    return {};
}

// Lists the units set on the product itself, without their short names. An unknown product gives
// an empty list. With unit ids 3, 0 and 7 the result holds 3 and 7.
std::vector<UnitRow> ProductUnits(db::Connection& cn, std::int32_t prdId)
{
    std::vector<UnitRow> units;
    auto rs = cn.OpenRecordset(
        QStringLiteral("select PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 from PrdMst where PrdId = ?"), {prdId});
    if (rs.EOF_())
        return units;
    for (int i = 0; i < 3; ++i) {
        const auto unitId = std::int32_t(rs[i].toInt());
        // The base unit is always listed; the second and third when set.
        if (i > 0 && unitId <= 0)
            continue;
        const auto name = lib::GetScalarOrThrow(cn, QStringLiteral("select UnitName from UnitMst where UnitId = ?"), {unitId});
        units.push_back({unitId, name.toString(), QString()});
    }
    return units;
}

std::vector<ConversionLine> LoadConversionList(db::Connection& cn, std::int16_t newId, std::int32_t prdId)
{
    std::vector<ConversionLine> lines;
    // The left joins keep a conversion in the list even when one of its units no longer exists, so
    // it can still be seen and removed.
    auto rs = cn.OpenRecordset(QStringLiteral("select c.UnitCnvId, c.FrUnitId, c.ToUnitId, c.Factor, f.UnitName, t.UnitName "
                                              "from UnitCnv c left join UnitMst f on f.UnitId = c.FrUnitId "
                                              "left join UnitMst t on t.UnitId = c.ToUnitId "
                                              "where c.NewId = ? and c.PrdId = ? order by c.UnitCnvId"),
                               {newId, prdId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        ConversionLine l;
        l.id = std::int32_t(rs[0].toInt());
        l.from = std::int32_t(rs[1].toInt());
        l.to = std::int32_t(rs[2].toInt());
        l.factor = rs[3].toDouble();
        // One Box of 12 Pcs, stored from Box to Pcs with factor 12, reads "Box = 12 X Pcs".
        l.text = rs[4].toString() + QStringLiteral(" = ") + lib::NumText(l.factor) + QStringLiteral(" X ") + rs[5].toString();
        lines.push_back(l);
    }
    return lines;
}

double FactorValue(const QString& text)
{
    return db::Val(text);
}

// Checks in the order the boxes are filled in, and the first failure decides the message and the
// focus. Ids of 0 or less mean that no unit is chosen.
lib::Result<> CheckConversion(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int32_t from,
                             std::int32_t to, const QString& factorText)
{
    if (from <= 0)
        return cnvRefusal("Select Unit.", "Validation Messgae", "CboUnit1");
    if (to <= 0)
        return cnvRefusal("Select Unit.", "Validation Messgae", "CboUnit2");
    if (FactorValue(factorText) == 0)
        return cnvRefusal("Enter factor value.", "Validation Message", "TxtFactor");
    if (from == to)
        return cnvRefusal(kSameUnitText, "Validation Message", "CboUnit1");
    // The ids are bound in reverse, to before from, so this finds the opposite pair. With Box to
    // Pcs stored, Pcs to Box is refused, since two rows could contradict each other. Entering Box
    // to Pcs again passes, and SetConversion then changes its factor.
    if (lib::RecExistsOrThrow(cn,
                              QStringLiteral("select UnitCnvId from UnitCnv where NewId = ? and PrdId = ? and FrUnitId = ? "
                                             "and ToUnitId = ?"),
                              {newId, prdId, to, from}))
        return cnvRefusal("Unt conversion already defined.", "Message", "CboUnit1");
    return {};
}

// Keeps one row per company, product and direction by updating the factor when the pair is already
// there. It checks neither the units nor the factor, so callers must have done that.
void SetConversion(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int32_t from, std::int32_t to,
                   double factor)
{
    db::Transaction tr(cn);
    const auto id = lib::GetScalarOrThrow(
        cn, QStringLiteral("select UnitCnvId from UnitCnv where NewId = ? and PrdId = ? and FrUnitId = ? and ToUnitId = ?"),
        {newId, prdId, from, to});
    // No id found means the pair is new and needs its own key.
    if (id.isEmpty()) {
        const auto key = lib::GetNextIdOrThrow(cn, QStringLiteral("select max(UnitCnvId) from UnitCnv"));
        cn.Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                                  "values (?, ?, ?, ?, ?, ?)"),
                   {key, newId, prdId, from, to, factor});
    } else {
        cn.Execute(QStringLiteral("update UnitCnv set Factor = ? where UnitCnvId = ?"), {factor, id.value()});
    }
    tr.Commit();
}

lib::Result<> SaveConversion(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int32_t from,
                            std::int32_t to, const QString& factorText)
{
    // The check and the write share this transaction, so the opposite pair is looked for right
    // before the row is written.
    db::Transaction tr(cn);
    if (auto result = CheckConversion(cn, newId, prdId, from, to, factorText); !result)
        return result;
    // SetConversion begins and commits a transaction of its own inside this one, so
    // db::Transaction has to allow nesting.
    SetConversion(cn, newId, prdId, from, to, FactorValue(factorText));
    tr.Commit();
    return {};
}

// An id that no longer exists deletes nothing and raises no refusal.
void DeleteConversion(db::Connection& cn, std::int32_t unitCnvId)
{
    db::Transaction tr(cn);
    cn.Execute(QStringLiteral("delete from UnitCnv where UnitCnvId = ?"), {unitCnvId});
    tr.Commit();
}

lib::Result<> CheckSubGroupConversion(const SubGroupConversion& in)
{
    // The factors are tested before the units, so a typed 0 is refused even when its pair is
    // incomplete.
    if (!factorBlank(in.factor1) && FactorValue(in.factor1) == 0)
        return cnvRefusal("Enter factor value.", "Validation Message", "txtFactor1");
    if (!factorBlank(in.factor2) && FactorValue(in.factor2) == 0)
        return cnvRefusal("Enter factor value.", "Validation Message", "txtFactor2");
    // A pair counts only when both units and the factor are given. With base 1, second 2, factor1
    // "10" and no third unit, the first pair counts, the second does not, and the entry passes.
    const bool first = in.base > 0 && in.second > 0 && !factorBlank(in.factor1);
    const bool second = in.second > 0 && in.third > 0 && !factorBlank(in.factor2);
    if (!first && !second)
        return cnvRefusal("Select Unit.", "Validation Messgae", "CboUnit");
    if (first && in.base == in.second)
        return cnvRefusal(kSameUnitText, "Validation Message", "CboUnit");
    // The third unit must differ from the base as well, even when the first pair is not given. An
    // unset base cannot match here, because third is above 0.
    if (second && (in.second == in.third || in.third == in.base))
        return cnvRefusal(kSameUnitText, "Validation Message", "CboUnit3");
    return {};
}

int ApplySubGroupConversion(db::Connection& cn, std::int16_t newId, std::int32_t subGroupId,
                            const SubGroupConversion& in, const std::function<void(int, int)>& progress)
{
    // The same two tests as in CheckSubGroupConversion, to be changed together. Equal units and
    // zero factors are not refused here, so that check has to come first.
    const bool first = in.base > 0 && in.second > 0 && !factorBlank(in.factor1);
    const bool second = in.second > 0 && in.third > 0 && !factorBlank(in.factor2);
    std::vector<std::int32_t> products;
    {
        // The product ids are collected in full and the recordset goes out of scope before the
        // first write, so no open read runs alongside the updates.
        auto rs = cn.OpenRecordset(
            QStringLiteral("select PrdId from PrdMst where PrdGrpId = ? and NewId = ? order by PrdId"), {subGroupId, newId});
        for (; !rs.EOF_(); rs.MoveNext())
            products.push_back(std::int32_t(rs[0].toInt()));
    }
    const int total = int(products.size());
    int done = 0;
    for (std::int32_t prdId : products) {
        // Each product has its own transaction. If one fails, the error ends the run, and the
        // products before it keep their new conversions.
        db::Transaction tr(cn);
        bool writePairs = in.all;
        // With all set, every conversion of the product is removed before the new pairs are
        // written, including pairs between other units.
        if (in.all) {
            cn.Execute(QStringLiteral("delete from UnitCnv where PrdId = ?"), {prdId});
        } else {
            // Only a product without any conversion row takes the pairs.
            writePairs = first && !lib::RecExistsOrThrow(cn, QStringLiteral("select UnitCnvId from UnitCnv where PrdId = ?"),
                                                         {prdId});
        }
        // The pair is stored twice: as a conversion row, and as the product's own units, which
        // ProductUnits reads.
        if (writePairs && first) {
            SetConversion(cn, newId, prdId, in.base, in.second, FactorValue(in.factor1));
            cn.Execute(QStringLiteral("update PrdMst set PrdUnit1Id = ?, PrdUnit1Id2 = ? where PrdId = ?"),
                       {in.base, in.second, prdId});
        }
        // Without all, writePairs already requires the first pair, so a second pair given alone
        // changes no product; with all it is written on its own.
        if (writePairs && second) {
            SetConversion(cn, newId, prdId, in.second, in.third, FactorValue(in.factor2));
            cn.Execute(QStringLiteral("update PrdMst set PrdUnit1Id3 = ? where PrdId = ?"), {in.third, prdId});
        }
        tr.Commit();
        // Counts the products gone through, not those changed: with five products of which two
        // already have conversions, the result is 5 even without all.
        ++done;
        if (progress)
            progress(done, total);
    }
    return done;
}

} // namespace masters
