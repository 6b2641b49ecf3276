#pragma once
// A company's factory settings restored: its preference string, the entry-form rows of the
// sales bill, the delivery challan and the purchase, and the header-field and print-format
// rows of their documents. No window offers it; it is kept for the maintenance of a company
// whose settings were spoiled.

#include <cstdint>

namespace db {
class Connection;
}

namespace settings {

// The preference string a company gets back.
inline constexpr const char* kDefaultNewRes1 = "0016261221110121051012011111122";
// The option string of the entry forms written back.
inline constexpr const char* kDefaultFormOptions = "112221222221000020020";

// Writes NewMst.NewRes1 of the company on the system connection, then in one transaction on
// the settings connection: the FormDef rows of mnuSales1 (frmSalBilNew), mnuDC1 (frmDC) and
// mnuPurch1 (FrmPurNew) of the company and year with the default options and empty column
// captions (a missing row added under the next key); an EntFrmDef row of the document types
// 10, 7 and 8 and a PrnFrmt row (OldId 1) of the document types 7, 10, 11, 77, 8, 12, 67,
// 68, 62, 63, 70, 71, 69 and 5 added for the company where missing (a row already there is
// kept as it is: it holds the company's own choices, which have no other default). Ends with
// the box "Default setting has been performed.". Throws db::DbError; the settings
// transaction is rolled back whole.
void SetCompDefaults(std::int32_t newId, std::int32_t oldId, db::Connection& cnSystem, db::Connection& cnSettings);

} // namespace settings
