#pragma once
// Texts that many rows of a read repeat (days, expiries): each distinct text cell made into a
// QString once and shared by every row that holds it, so a long read makes a string per
// distinct text, not per row.

#include "platform/db/Recordset.h"

#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lib {

class RepeatedTexts {
public:
    // The cell's text as Recordset::FieldText gives it.
    QString Of(const db::Recordset& rs, int index)
    {
        std::string_view bytes;
        if (!rs.FieldUtf8(index, bytes))
            return rs.FieldText(index);   // not a text cell: made as the recordset makes it
        probe_.assign(bytes.data(), bytes.size());
        auto at = texts_.find(probe_);
        if (at == texts_.end())
            at = texts_.emplace(probe_, rs.FieldText(index)).first;
        return at->second;
    }

private:
    std::unordered_map<std::string, QString> texts_;   // by the cell's stored bytes
    std::string probe_;
};

} // namespace lib
