#pragma once
// Short type codes of document types for the "type" column of ledgers and stock ledgers.
// The codes are fixed here and are not the catalogue's DocIdDef.DocType, though both share
// some (PURC, SALE, DLCH ...).

#include <QString>

namespace lib {

// "OPBL" (-1), "PURC", "SALE", "MRNS", "DLCH", "SLRT", "PRRT", "RCPT", "PMNT", "EXSTK",
// "SHSTK", "CSDP", "CSWT", "JV", "DRNT", "CRNT", "GDM", "BILL", "QTN", "OPSTK", "OPD",
// "MCONV", "TRANS", "PATTI", "TR-6", "TROut", "TRIn"; "" for 17 to 48 and any number not
// listed.
QString GetDocType(int docId);

} // namespace lib
