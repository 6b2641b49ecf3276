#pragma once
// The company's extra product fields (PrdFld), each a name and a validation type, without
// any window. Products keep their values in PrdDetFld, the known values of a field are in
// PrdFldValMst.

#include "lib/Result.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

// The validation types 0 to 4 as the entry dialog lists them and as the master list shows them.
const std::array<QString, 5>& FieldTypeEntryCaptions();
const std::array<QString, 5>& FieldTypeListCaptions();

// Characters a field's name takes (the field dialog's box; the store refuses more).
inline constexpr int kFieldNameLength = 50;

struct FieldRow {
    std::int32_t id = 0;       // 0: not saved yet
    QString name;
    int valId = 0;             // PrdFldValId, 0 to 4
};

// The company's fields by name. Throws db::DbError.
std::vector<FieldRow> ReadFields(db::Connection& cn, std::int16_t newId);
std::optional<FieldRow> ReadField(db::Connection& cn, std::int32_t id);

// A name another field of the company has (trimmed, case-blind; the field itself left out):
// "Name already exist.", the box emptied. An empty name passes. Throws db::DbError.
lib::Result<> CheckFieldName(db::Connection& cn, std::int16_t newId, std::int32_t id, const QString& name);

// SaveField: a name is required ("Enter Field Name.") and must be free; the row is written
// in one transaction, a new field taking Max(PrdFldId) + 1. Throws db::DbError.
lib::Result<std::int32_t> SaveField(db::Connection& cn, std::int16_t newId, const FieldRow& field);

// Whether a product holds a value of the field ("Can't Delete. Some Tranactions are using
// this entry."). Throws db::DbError.
lib::Result<> CheckFieldInUse(db::Connection& cn, std::int32_t id);

// The known values of a field (PrdFldValMst), in the order stored. Throws db::DbError.
QStringList ReadFieldValues(db::Connection& cn, std::int32_t fieldId);

// Whether the field knows the value (trimmed, case-blind). Throws db::DbError.
bool FieldValueKnown(db::Connection& cn, std::int32_t fieldId, const QString& value);

// Adds the value as typed to the field's known values (key Max + 1), in a transaction of its
// own that commits at once, whatever becomes of the product being entered. A value the field
// knows already (another computer added it meanwhile) is not added twice. Throws db::DbError.
void AddFieldValue(db::Connection& cn, std::int32_t fieldId, const QString& value);

// Deletes the field and its known values in one transaction, after the check above run again
// under the write lock (a later field under the same key starts without them).
// Throws db::DbError.
lib::Result<> DeleteField(db::Connection& cn, std::int32_t id);

} // namespace masters
