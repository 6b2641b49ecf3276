#pragma once
// A bill printed through the print dialog "RptPhrmBill" without showing it: the caller hands
// the document over (printing::PrintHandOver: lngPrnTrnId, intDocId, strAmtInWords); the
// dialog is loaded with the caption, party, date and net, the destination and mode options
// are chosen ("optPrinter" / "optScreen", "optTextMode" / "optWinMode"), Ok runs and the
// dialog is unloaded. A program without the dialog shows the not-available box.

#include "entries/document/TradeDocWriter.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace entries {

struct PrintedDoc {
    QString caption;
    std::int32_t partyId = 0;
    QDate date;
    double net = 0;
};

inline const QString kBillPrintForm = QStringLiteral("RptPhrmBill");

void PrintBillDirect(const PrintedDoc& doc, const char* destination, const char* mode);

// A saved document handed to the print dialog "RptPhrmBill", opened over the window with the
// caption: its id, its type and its posted net (File1.DocAmt of its voucher) in words through
// printing::PrintHandOver, the type given back afterwards. Throws db::DbError.
void PrintPostedDoc(const TradeDocKind& kind, int docId, std::int32_t spId, const QString& caption);

} // namespace entries
