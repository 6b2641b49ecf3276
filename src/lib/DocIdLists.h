#pragma once
// The fixed document-type classes that queries select by, each defined once: the text goes
// into an SQL list as it stands ("DocId in (" + kSalDocIds + ")"); they are constants of the
// program, never user text.

#include <QString>

namespace lib {

// Every sales invoice type.
inline constexpr const char* kSalDocIds = "2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,146,148,186";
// Every purchase type.
inline constexpr const char* kPurDocIds = "1,6,8,13,86,92,107,109,111,113,115,117,119,121,123,134,150,151,170";
// The sales types whose latest line gives the "Last Sales Rate" of the stock reports (no 186,
// no 210, but 161 and 165).
inline constexpr const char* kValSalDocIds =
    "2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,146,148,161,165";

// True when the document type is a member of the list.
bool InDocIdList(const char* list, int docId);

} // namespace lib
