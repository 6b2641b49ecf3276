/*
 * Reads, checks, saves and deletes the extra product fields and the values known for each of them.
 * What the user can put right comes back as a refusal inside lib::Result, while database failures
 * leave as exceptions. SaveField, DeleteField and AddFieldValue open a transaction first and run
 * their check inside it, so that the check still holds when the rows are written. Leaving one of
 * them before Commit writes nothing.
 */
#include "masters/ProductFieldStore.h"

#include "lib/LibFun01.h"
#include "lib/TextWidth.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace masters {

// The position in the array is the validation type stored in PrdFldValId, so 3 is "Numeric value
// greater than zero."; reordering the captions would change the meaning of saved fields. This list
// and the next differ only in the letter case of entry 1.
const std::array<QString, 5>& FieldTypeEntryCaptions()
{
    static const std::array<QString, 5> captions = {
        QStringLiteral("No Validation"), QStringLiteral("No Blank & AplphaNumeric"),
        QStringLiteral("Non Negative Numeric, can be zero."), QStringLiteral("Numeric value greater than zero."),
        QStringLiteral("Any numeric value")};
    return captions;
}

const std::array<QString, 5>& FieldTypeListCaptions()
{
    static const std::array<QString, 5> captions = {
        QStringLiteral("No Validation"), QStringLiteral("No Blank & Aplphanumeric"),
        QStringLiteral("Non Negative Numeric, can be zero."), QStringLiteral("Numeric value greater than zero."),
        QStringLiteral("Any numeric value")};
    return captions;
}

// The validation type is handed on as stored, without a range check, so a caller that uses it as
// an index into the captions must check it first.
std::vector<FieldRow> ReadFields(db::Connection& cn, std::int16_t newId)
{
    std::vector<FieldRow> fields;
    auto rs = cn.OpenRecordset(
        QStringLiteral("select PrdFldId, PrdFldName, PrdFldValId from PrdFld where NewId = ? order by PrdFldName"), {newId});
    for (; !rs.EOF_(); rs.MoveNext())
        fields.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), int(rs[2].toInt())});
    return fields;
}

// Looks up by key alone, whatever company the field belongs to.
std::optional<FieldRow> ReadField(db::Connection& cn, std::int32_t id)
{
    auto rs = cn.OpenRecordset(QStringLiteral("select PrdFldId, PrdFldName, PrdFldValId from PrdFld where PrdFldId = ?"),
                               {id});
    if (rs.EOF_())
        return std::nullopt;
    return FieldRow{std::int32_t(rs[0].toInt()), rs[1].toString(), int(rs[2].toInt())};
}

lib::Result<> CheckFieldName(db::Connection& cn, std::int16_t newId, std::int32_t id, const QString& name)
{
    if (name.trimmed().isEmpty())
        return {};
    // Both sides are trimmed and put in upper case, so " Size " meets a stored "size". The field's
    // own id is left out, which lets a field be saved under its unchanged name; a new field passes
    // 0, which leaves out no saved row.
    if (!lib::RecExistsOrThrow(cn,
                               QStringLiteral("select PrdFldId from PrdFld where UCASE(TRIM(PrdFldName)) = ? and NewId = ? "
                                              "and PrdFldId <> ?"),
                               {name.trimmed().toUpper(), newId, id}))
        return {};
    return lib::Refuse(QStringLiteral("Name already exist."), QStringLiteral("Validation Message"))
        .Focusing("txtFld", true);
}

lib::Result<std::int32_t> SaveField(db::Connection& cn, std::int16_t newId, const FieldRow& field)
{
    // This test has to stand here because CheckFieldName lets an empty name pass.
    if (field.name.trimmed().isEmpty())
        return lib::Refuse(QStringLiteral("Enter Field Name."), QStringLiteral("Validation Message")).Focusing("txtFld");
    if (const QString tooLong = lib::TooLongText(QStringLiteral("The field name"), field.name, kFieldNameLength);
        !tooLong.isEmpty())
        return lib::Refuse(tooLong, QStringLiteral("Validation Message")).Focusing("txtFld");
    // A type outside 0 to 4 is stored as 0: -1 and 7 both become 0, while 4 stays 4.
    const int valId = field.valId < 0 || field.valId > 4 ? 0 : field.valId;
    // Opened before the name check and the reading of the highest key, so that both belong to the
    // same transaction as the write.
    db::Transaction tr(cn);
    if (lib::Result<> check = CheckFieldName(cn, newId, field.id, field.name); !check)
        return check.refusal();
    std::int32_t id = field.id;
    int changed = 0;
    if (id == 0) {
        // The highest key is taken over all companies, since PrdFldId alone identifies a row in
        // the update and the delete.
        id = std::int32_t(lib::GetNextIdOrThrow(cn, QStringLiteral("select max(PrdFldId) from PrdFld")));
        changed = cn.Execute(QStringLiteral("insert into PrdFld (PrdFldId, NewId, PrdFldName, PrdFldValId) values (?, ?, ?, ?)"),
                             {id, newId, field.name, valId});
    } else {
        changed = cn.Execute(QStringLiteral("update PrdFld set NewId = ?, PrdFldName = ?, PrdFldValId = ? where PrdFldId = ?"),
                             {newId, field.name, valId, id});
    }
    // An update that touches no row means the field was deleted after it was read; the return
    // skips the commit.
    if (changed == 0)
        return lib::Refuse(QStringLiteral("Some body else has deleted this record."),
                           QStringLiteral("Validation Message"));
    tr.Commit();
    return id;
}

lib::Result<> CheckFieldInUse(db::Connection& cn, std::int32_t id)
{
    if (lib::RecExistsOrThrow(cn, QStringLiteral("select PrdDetFldId from PrdDetFld where PrdFldId = ?"), {id}))
        return lib::Refuse(QStringLiteral("Can't Delete. Some Tranactions are using this entry."),
                           QStringLiteral("Validation Message"), 16);
    return {};
}

lib::Result<> DeleteField(db::Connection& cn, std::int32_t id)
{
    db::Transaction tr(cn);
    if (auto result = CheckFieldInUse(cn, id); !result)
        return result;
    // Keys are Max + 1, so when field 9 is the highest and is deleted, the next new field is 9
    // again and would inherit any values left here.
    cn.Execute(QStringLiteral("delete from PrdFldValMst where PrdFldId = ?"), {id});
    cn.Execute(QStringLiteral("delete from PrdFld where PrdFldId = ?"), {id});
    tr.Commit();
    return {};
}

// Value keys also grow by Max + 1, so ordering by key gives the order in which the values were
// added.
QStringList ReadFieldValues(db::Connection& cn, std::int32_t fieldId)
{
    QStringList values;
    auto rs = cn.OpenRecordset(
        QStringLiteral("select PrdFldVal from PrdFldValMst where PrdFldId = ? order by PrdFldValId"), {fieldId});
    for (; !rs.EOF_(); rs.MoveNext())
        values << rs[0].toString();
    return values;
}

bool FieldValueKnown(db::Connection& cn, std::int32_t fieldId, const QString& value)
{
    return lib::RecExistsOrThrow(
        cn, QStringLiteral("select PrdFldValId from PrdFldValMst where PrdFldId = ? and UCASE(TRIM(PrdFldVal)) = ?"),
        {fieldId, value.trimmed().toUpper()});
}

void AddFieldValue(db::Connection& cn, std::int32_t fieldId, const QString& value)
{
    db::Transaction tr(cn);
    // A known value is no error: the function returns quietly and the transaction ends without a
    // commit.
    if (FieldValueKnown(cn, fieldId, value))
        return;
    // The key runs over the values of all fields, not over those of this field alone.
    const std::int64_t id = lib::GetNextIdOrThrow(cn, QStringLiteral("select max(PrdFldValId) from PrdFldValMst"));
    cn.Execute(QStringLiteral("insert into PrdFldValMst (PrdFldValId, PrdFldId, PrdFldVal) values (?, ?, ?)"),
               {id, fieldId, value});
    tr.Commit();
}

} // namespace masters
