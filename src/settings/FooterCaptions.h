#pragma once
// The footer captions of printed bills per company and document type (CapSet of the
// company settings file): four captions a document type, FldCap2 to FldCap5. The wholesale
// text layouts of the standard sales bill read those of DocId 7: FldCap2 labels the footer
// tax, FldCap3 the add-other and FldCap4 the less-other amount. FldCap1 is written empty.
// Reads and the save throw db::DbError.

#include "lib/PrintCaptions.h"

#include <QString>
#include <array>
#include <cstdint>
#include <utility>

namespace db {
class Connection;
}

namespace settings {

// The captions FldCap2 to FldCap5.
using FooterCaptions = lib::FooterCaptions;
inline constexpr int kFooterCaptionLength = 15;

// The documents of the caption window, in its order: name and DocId.
inline constexpr std::array<std::pair<const char*, int>, 6> kCapDocs{{
    {"Sales Invoice", 7}, {"Sales Invoice 141", 141}, {"Purchase Voucher", 8},
    {"Purchase Voucher 150", 150}, {"Purchase Return", 12}, {"Sales Return", 11}}};

// The stored captions of the company and document type; four empty texts without a row.
using lib::ReadFooterCaptions;

// Stores the captions in one transaction: the row of the company and document type is
// updated, or added under the next key; FldCap1 becomes "". Returns the row's key.
std::int32_t SaveFooterCaptions(db::Connection& cnSetting, std::int32_t newId, int docId, const FooterCaptions& captions);

} // namespace settings
