#pragma once
// A stored header SP and line SPDet read back into the writer's rows, column by column, from any
// row that gives a column's value by its name (a year's recordset, a transfer's source rows):
// a Value, or a cell answering as a Value does (toInt, toDouble, toString, toDate, isNull).
// Only the columns a document carries as they stand: its keys, accounts, godowns, product and
// unit, which a reader may map or keep, are left to the caller.

#include "entries/document/TradeDocWriter.h"
#include "platform/db/Value.h"

namespace entries {

template <class Row>
void ReadStoredSP(const Row& h, SPRow& sp)
{
    const auto v = [&h](const char* column) -> decltype(auto) { return h[column]; };
    sp.dueDays = int(v("DueDays").toInt());
    sp.dcNo = v("DcNo").toString();
    sp.dcDate = v("DcDate").toDate();
    sp.poNo = v("PONo").toString();
    sp.poDate = v("PODate").toDate();
    sp.dispThrough = v("DispThrough").toString();
    sp.dispDocNo = v("DispDocNo").toString();
    sp.dispDocDate = v("DispDocDate").toDate();
    sp.destination = v("Destination").toString();
    sp.termsDelevary = v("TermsDelevary").toString();
    sp.billNo = v("BillNo").toString();
    sp.billDate = v("BillDate").toDate();
    sp.discRate = v("DiscRate").toDouble();
    sp.discVal = v("DiscVal").toDouble();
    sp.sTaxType = v("STaxType").toString();
    sp.sTaxRate = v("STaxRate").toDouble();
    sp.sTaxVal = v("STaxVal").toDouble();
    sp.surRate = v("SurRate").toDouble();
    sp.surVal = v("SurVal").toDouble();
    sp.totRate = v("TOTRate").toDouble();
    sp.totVal = v("TOTVal").toDouble();
    sp.addOthRate = v("AddOthRate").toDouble();
    sp.addOthVal = v("AddOthVal").toDouble();
    sp.lessOthRate = v("LessOthRate").toDouble();
    sp.lessOthVal = v("LessOthVal").toDouble();
    sp.roundUp = v("RoundUp").toDouble();
    sp.amtRct = v("AmtRct").toDouble();
    sp.issDate = v("IssDate").toDate();
    sp.issTime = v("IssTime").toString();
    sp.remvDate = v("RemvDate").toDate();
    sp.remvTime = v("RemvTime").toString();
    sp.docRmk = v("DocRmk").toString();
    sp.vehNo = v("VehNo").toString();
    sp.lrNo = v("LRNo").toString();
    sp.lrDate = v("LRDate").toDate();
    if (!v("FreightType").isNull())
        sp.freightType = int(v("FreightType").toInt());
    sp.freightVal = v("FreightVal").toDouble();
    sp.tptName = v("TPTName").toString();
    sp.upStk = v("UpStk").toString();
}

template <class Row>
void ReadStoredSPDet(const Row& l, SPDetRow& d)
{
    const auto v = [&l](const char* column) -> decltype(auto) { return l[column]; };
    d.qty = v("Qty").toDouble();
    d.rate = v("Rate").toDouble();
    d.basQty = v("BasQty").toDouble();
    d.basRate = v("BasRate").toDouble();
    d.mrpRate = v("MRPRate").toDouble();
    d.retlCode = v("RetlCode").toString();
    d.disc1Rate = v("Disc1Rate").toDouble();
    d.disc1Val = v("Disc1Val").toDouble();
    d.disc2Rate = v("Disc2Rate").toDouble();
    d.disc2Val = v("Disc2Val").toDouble();
    if (!v("ExRate").isNull())
        d.exRate = v("ExRate").toDouble();
    if (!v("ExPUnit").isNull())
        d.exPUnit = v("ExPUnit").toDouble();
    d.rgEntNo = v("RgEntNo").toString();
    d.rgPgNo = v("RgPgNo").toString();
    d.prdExt3 = v("PrdExt3").toString();
    d.prdExt4 = v("PrdExt4").toString();
    d.prdExt5 = v("PrdExt5").toString();
    d.qty1 = v("Qty1").toDouble();
    d.qty2 = v("Qty2").toDouble();
    d.qty3 = v("Qty3").toDouble();
    d.qty4 = v("Qty4").toDouble();
}

} // namespace entries
