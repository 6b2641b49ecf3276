#pragma once
// A sales-type document's header and footer with a distinct value in every box its save keeps
// in SP, and the SP columns those boxes land in, for the saves' tests to compare.

#include "entries/document/SalesBill.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Fills the header's reference, dispatch and remark boxes, every footer charge box (free goods
// included) and the freight ("Paid", 7.50).
inline void TypeHeaderAndFooter(entries::SalesHeader& h, entries::SalesFooter& f)
{
    h.dueDays = 15;
    h.dcNo = QStringLiteral("DC9");
    h.dcDate = QDate(2010, 3, 2);
    h.orderNo = QStringLiteral("PO4");
    h.orderDate = QDate(2010, 3, 3);
    h.dispThrough = QStringLiteral("ROAD");
    h.dispDocNo = QStringLiteral("LR7");
    h.dispDocDate = QDate(2010, 3, 4);
    h.destination = QStringLiteral("PUNE");
    h.termsDelivery = QStringLiteral("DOOR");
    h.remark = QStringLiteral("NOTE");
    const double boxes[entries::kChgBoxCount] = {5, 6, 4, 3.8, 1, 0.9, 2, 1.7, 9, 8};
    for (int i = 0; i < entries::kChgBoxCount; ++i)
        f.box[i] = boxes[i];
    f.freightType = 2;
    f.freightVal = 7.5;
}

// The columns of the header's boxes and of the discount, add-other and less-other boxes, and
// what they hold after a save of TypeHeaderAndFooter.
inline const QString kTypedColumns = QStringLiteral(
    "DueDays, DcNo, date(DcDate), PONo, date(PODate), DispThrough, DispDocNo, date(DispDocDate), Destination, "
    "TermsDelevary, DocRmk, DiscRate, DiscVal, AddOthRate, AddOthVal, LessOthRate, LessOthVal");
inline QStringList TypedValues()
{
    return {"15",   "DC9",  "2010-03-02", "PO4",  "2010-03-03", "ROAD", "LR7",  "2010-03-04", "PUNE",
            "DOOR", "NOTE", "5.00",       "6.00", "1.00",       "0.90", "2.00", "1.70"};
}
