#pragma once
// The columns of each row a trade document writes, after its key, as the writer binds them.

#include "entries/document/TradeDocWriter.h"

#include <optional>
#include <utility>
#include <vector>

namespace entries::docfields {

using Fields = std::vector<std::pair<const char*, db::Value>>;

db::Value Opt(const std::optional<double>& v);
Fields SPFields(const SPRow& r, const DocStamp& t);
Fields SPDetFields(const SPDetRow& r, const DocStamp& t);
Fields SF1Fields(const SF1Row& r, const DocStamp& t);
Fields SF2Fields(const SF2Row& r, const DocStamp& t);
Fields PrdEntDetFields(const PrdEntDetRow& r, const DocStamp& t);
Fields File1Fields(const File1Row& r, const DocStamp& t);
// lineCost: the line's cost centre (ACostId) is written; without it the column is left empty.
Fields File2Fields(const File2Row& r, const DocStamp& t, bool lineCost = true);
// The link row's columns after its key.
Fields LinkFields(int mdlId, const QDate& date, std::int32_t spId, int engnId, std::int32_t engnTrnId);

} // namespace entries::docfields
