#pragma once
// The headings of the plain 80-column documents: the company block beside the document's
// references, the consignee beside the dispatch or party-bill fields, and a column heading the
// caller gives (the plain bill's "Particulars" columns, or the 8x6 layouts' condensed medicine
// columns). Each returns its lines; the caller writes them.

#include <QString>
#include <QStringList>

namespace printing::pharma {

class PharmaBill;

// The plain bill's column heading: Sr, Particulars, Qty, Rate, Amount (77 columns, normal pitch).
QString PlainColumns();
// The 8x6 layouts' condensed column heading: Sr, Medicine Name, Unit, Batch No, Exp. Date,
// MRP Rate, Qty, Scm, Rate, Amount.
QString CondensedColumns();

// The invoice heading (standard sales bill, purchase return, pharma invoices): a title for the
// types that have one ("SALES INVOICE", "PURCHASE RETURN"), the delivery note, order and
// dispatch fields, the terms of delivery running on past 18 characters on a line of their own.
QStringList InvoiceHead(const PharmaBill& b, const QString& title);

// The delivery challan's heading: "DELIVERY CHALLAN", the order and dispatch fields beside the
// consignee, the terms of delivery. A party without an address row gets 42 blanks on the left
// of its three address lines.
QStringList ChallanHead(const PharmaBill& b, const QString& columns);

// The headings of the inward documents and the sales return.
enum class ReceiptKind { Purchase, Grn, SalesReturn };
QStringList ReceiptHead(const PharmaBill& b, ReceiptKind kind, const QString& columns);

} // namespace printing::pharma
