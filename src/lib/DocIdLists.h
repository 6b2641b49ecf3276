#pragma once
// The fixed document-type classes that queries select by, each defined once: the text goes
// into an SQL list as it stands ("DocId in (" + kSalDocIds + ")"); they are constants of the
// program, never user text.

#include "lib/DocIds.h"

#include <QString>

namespace lib {

// The sales and purchase classes, defined with the document types (DocIds.h).
using doc::kPurDocIds;
using doc::kSalDocIds;
// The sales types whose latest line gives the "Last Sales Rate" of the stock reports (no 186,
// no 210, but 161 and 165).
inline constexpr const char* kValSalDocIds =
    "2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,146,148,161,165";

// The sales invoice types without retail sales (210): what the registers and the voucher
// summary take for "every sales type".
inline constexpr const char* kSalInvDocIds = "2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,146,148,186";

// The classes of the VAT computation: sales (the retail sales return 142 is a return, not a
// sale, and counts only with the returns), purchases, sales returns and purchase returns.
inline constexpr const char* kVatSalDocIds =
    "2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,146,148,162,163,165,186,210,224";
inline constexpr const char* kVatPurDocIds =
    "1,6,8,13,86,92,107,109,111,113,115,117,119,121,123,134,150,151,170,225";
inline constexpr const char* kSalRetDocIds = "11,80,90,96,142";
inline constexpr const char* kPurRetDocIds = "12,81,91,97";

// True when the document type is a member of the list.
bool InDocIdList(const char* list, int docId);

} // namespace lib
