#pragma once
// The stock-in and stock-out document-type lists, read once from the document-type
// catalogue at start-up.

namespace lib {

// Fills strInDocIds and strOutDocIds of the program state from DocIdDef on cnDatSet.
void CollectDocIds();

} // namespace lib
