#include "masters/ProductFieldStore.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace masters {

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

std::vector<FieldRow> ReadFields(db::Connection& cn, std::int16_t newId)
{
    std::vector<FieldRow> fields;
    auto rs = cn.OpenRecordset(
        QStringLiteral("select PrdFldId, PrdFldName, PrdFldValId from PrdFld where NewId = ? order by PrdFldName"), {newId});
    for (; !rs.EOF_(); rs.MoveNext())
        fields.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), int(rs[2].toInt())});
    return fields;
}

std::optional<FieldRow> ReadField(db::Connection& cn, std::int32_t id)
{
    auto rs = cn.OpenRecordset(QStringLiteral("select PrdFldId, PrdFldName, PrdFldValId from PrdFld where PrdFldId = ?"),
                               {id});
    if (rs.EOF_())
        return std::nullopt;
    return FieldRow{std::int32_t(rs[0].toInt()), rs[1].toString(), int(rs[2].toInt())};
}

MaybeRefusal CheckFieldName(db::Connection& cn, std::int16_t newId, std::int32_t id, const QString& name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    if (!lib::RecExistsOrThrow(cn,
                               QStringLiteral("select PrdFldId from PrdFld where UCASE(TRIM(PrdFldName)) = ? and NewId = ? "
                                              "and PrdFldId <> ?"),
                               {name.trimmed().toUpper(), newId, id}))
        return std::nullopt;
    return Refusal{QStringLiteral("Name already exist."), QStringLiteral("Validation Message"), 64, QStringLiteral("txtFld"),
                   true};
}

FieldSaved SaveField(db::Connection& cn, std::int16_t newId, const FieldRow& field)
{
    FieldSaved saved;
    if (field.name.trimmed().isEmpty()) {
        saved.refusal = Refusal{QStringLiteral("Enter Field Name."), QStringLiteral("Validation Message"), 64,
                                QStringLiteral("txtFld"), false};
        return saved;
    }
    const int valId = field.valId < 0 || field.valId > 4 ? 0 : field.valId;
    db::Transaction tr(cn);
    saved.refusal = CheckFieldName(cn, newId, field.id, field.name);
    if (saved.refusal)
        return saved;
    std::int32_t id = field.id;
    int changed = 0;
    if (id == 0) {
        id = std::int32_t(lib::GetNextIdOrThrow(cn, QStringLiteral("select max(PrdFldId) from PrdFld")));
        changed = cn.Execute(QStringLiteral("insert into PrdFld (PrdFldId, NewId, PrdFldName, PrdFldValId) values (?, ?, ?, ?)"),
                             {id, newId, field.name, valId});
    } else {
        changed = cn.Execute(QStringLiteral("update PrdFld set NewId = ?, PrdFldName = ?, PrdFldValId = ? where PrdFldId = ?"),
                             {newId, field.name, valId, id});
    }
    if (changed == 0) {
        saved.refusal = Refusal{QStringLiteral("Some body else has deleted this record."),
                                QStringLiteral("Validation Message"), 64, {}, false};
        return saved;
    }
    tr.Commit();
    saved.id = id;
    return saved;
}

MaybeRefusal CheckFieldInUse(db::Connection& cn, std::int32_t id)
{
    if (lib::RecExistsOrThrow(cn, QStringLiteral("select PrdDetFldId from PrdDetFld where PrdFldId = ?"), {id}))
        return Refusal{QStringLiteral("Can't Delete. Some Tranactions are using this entry."),
                       QStringLiteral("Validation Message"), 16, {}, false};
    return std::nullopt;
}

MaybeRefusal DeleteField(db::Connection& cn, std::int32_t id)
{
    db::Transaction tr(cn);
    if (auto refusal = CheckFieldInUse(cn, id))
        return refusal;
    cn.Execute(QStringLiteral("delete from PrdFldValMst where PrdFldId = ?"), {id});
    cn.Execute(QStringLiteral("delete from PrdFld where PrdFldId = ?"), {id});
    tr.Commit();
    return std::nullopt;
}

} // namespace masters
