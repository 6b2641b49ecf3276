#pragma once
// What printed documents take from the company settings file besides their format: the five
// fixed heading lines of a document type (RptHead) and its four footer captions (CapSet,
// FldCap2 to FldCap5). The settings windows edit them; the print routines read them here.
// Reads throw db::DbError.

#include <QString>
#include <array>
#include <cstdint>

namespace db {
class Connection;
}

namespace lib {

// The five heading lines of a document type.
using Headings = std::array<QString, 5>;

// The heading lines of the company and document type; five empty lines without a row.
Headings ReadRptHead(db::Connection& cnSetting, std::int32_t newId, int docId);

// The captions FldCap2 to FldCap5.
using FooterCaptions = std::array<QString, 4>;

// The stored captions of the company and document type; four empty texts without a row
// (a Null caption reads as "").
FooterCaptions ReadFooterCaptions(db::Connection& cnSetting, std::int32_t newId, int docId);

} // namespace lib
