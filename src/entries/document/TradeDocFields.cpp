/*
 * Turns each row struct of a trade document into a list of column names and values, without
 * touching the database. The row gives its own columns, and the DocStamp passed beside it gives
 * shared ones such as godown, date, cost centre and user, so the tables agree as long as one stamp
 * serves them all. A row's own key is not in its list and has to come from the caller.
 */
#include "entries/document/TradeDocFields.h"

namespace entries::docfields {

// An unset figure becomes a default-constructed Value, so the column stays in the list and remains
// distinct from a figure of 0.
db::Value Opt(const std::optional<double>& v)
{
    return v ? db::Value(*v) : db::Value();
}

// The stamp's DocPref and DocNo and the row's dcgrn are not in this list; a caller that wants them
// stored has to bind them itself.
Fields SPFields(const SPRow& r, const DocStamp& t)
{
    Fields f = {
        {"NewId", t.newId}, {"OldId", t.oldId}, {"SttsId", r.sttsId}, {"LocId", t.locId}, {"GdnId", t.gdnId},
        {"SManId", r.sManId}, {"DocId", t.docId}, {"DocDate", t.docDate}, {"Grp1Id", r.grp1Id}, {"Act1Id", r.act1Id},
        {"Grp2Id", r.grp2Id}, {"Act2Id", r.act2Id}, {"CNTId", r.cntId}, {"DueDays", r.dueDays}, {"DcNo", r.dcNo},
        {"DcDate", r.dcDate}, {"PONo", r.poNo}, {"PODate", r.poDate}, {"DispThrough", r.dispThrough},
        {"DispDocNo", r.dispDocNo}, {"DispDocDate", r.dispDocDate}, {"Destination", r.destination},
        {"TermsDelevary", r.termsDelevary}, {"BillNo", r.billNo}, {"BillDate", r.billDate}, {"DiscRate", r.discRate},
        {"DiscVal", r.discVal}, {"STaxRate", r.sTaxRate}, {"STaxVal", r.sTaxVal}, {"SurRate", r.surRate},
        {"SurVal", r.surVal}, {"TOTRate", r.totRate}, {"TOTVal", r.totVal}, {"AddOthRate", r.addOthRate},
        {"AddOthVal", r.addOthVal}, {"LessOthRate", r.lessOthRate}, {"LessOthVal", r.lessOthVal}, {"AmtRct", r.amtRct},
        {"RoundUp", r.roundUp}, {"IssDate", r.issDate}, {"IssTime", r.issTime},
        {"RemvDate", r.remvDate}, {"RemvTime", r.remvTime}, {"DocRmk", r.docRmk}, {"VehNo", r.vehNo},
        {"LRNo", r.lrNo}, {"LRDate", r.lrDate}};
    // An unset freightType or sTaxType drops its column from the list altogether, where Opt would
    // keep it. ReadStoredSP leaves freightType unset for a null column, so a document read back
    // and written again does not gain a 0 there.
    if (r.freightType)
        f.push_back({"FreightType", *r.freightType});
    if (r.sTaxType)
        f.push_back({"STaxType", *r.sTaxType});
    // These follow the optional columns, so their positions shift by up to two; go by the column
    // name, not by a fixed index.
    f.insert(f.end(), {{"FreightVal", r.freightVal}, {"TPTName", r.tptName}, {"UpStk", r.upStk},
                       {"UserId", t.userId}, {"CostId", t.costId}, {"SpExt", r.spExt}});
    return f;
}

// Column names do not always tell the content: for a sales bill, BillRows puts the purchase rate
// in Disc2Rate, the retail rate in Disc2Val, the free quantity in Qty1, the batch in RgEntNo and
// its expiry in RgPgNo. A line without a godown of its own takes the document's, and ExVal is
// written as 0 whatever the row holds.
Fields SPDetFields(const SPDetRow& r, const DocStamp& t)
{
    return {{"SrNo", r.srNo}, {"PrdId", r.prdId}, {"Qty", r.qty}, {"UnitId", r.unitId}, {"Rate", r.rate},
            {"BasQty", r.basQty}, {"BasRate", r.basRate}, {"MRPRate", r.mrpRate}, {"RetlCode", r.retlCode},
            {"Disc1Rate", r.disc1Rate}, {"Disc1Val", r.disc1Val}, {"Disc2Rate", r.disc2Rate}, {"Disc2Val", r.disc2Val},
            {"ExRate", Opt(r.exRate)}, {"ExPUnit", Opt(r.exPUnit)}, {"RgEntNo", r.rgEntNo}, {"RgPgNo", r.rgPgNo},
            {"PrdExt3", r.prdExt3}, {"PrdExt4", r.prdExt4}, {"PrdExt5", r.prdExt5}, {"Qty1", r.qty1},
            {"Qty2", r.qty2}, {"Qty3", r.qty3}, {"Qty4", r.qty4}, {"SpDetExt", r.spDetExt}, {"PGdnId", r.pGdnId.value_or(t.gdnId)},
            {"ExumRate", r.exumRate}, {"SalRate", r.salRate}, {"LnkDocNo", r.lnkDocNo}, {"LnkTrnId", r.lnkTrnId},
            {"AddOnFG", r.addOnFG}, {"AddOth", r.addOth}, {"LessOth", r.lessOth}, {"Disc3Rate", r.disc3Rate},
            {"Disc3Val", r.disc3Val}, {"ExVal", 0.0}};
}

Fields SF1Fields(const SF1Row& r, const DocStamp& t)
{
    return {{"NewId", t.newId}, {"OldId", t.oldId}, {"SManId", r.sManId}, {"LocId", t.locId}, {"UserId", t.userId},
            {"GdnId", t.gdnId}, {"CostId", t.costId}, {"DocId", t.docId}, {"DocDate", t.docDate},
            {"PartyId", r.partyId}, {"LinkId", r.linkId}, {"SttsId", r.sttsId}, {"SF1Ext", r.sf1Ext}};
}

// Only Qty1 comes from the row; Qty2 to Qty5 are fixed at 0.
Fields SF2Fields(const SF2Row& r, const DocStamp& t)
{
    return {{"SrNo", r.srNo}, {"PrdId", r.prdId}, {"Qty", r.qty}, {"UnitId", r.unitId}, {"Rate", r.rate},
            {"SF2Ext", r.sf2Ext}, {"BasQty", r.basQty}, {"BasRate", r.basRate}, {"PGdnId", r.pGdnId.value_or(t.gdnId)},
            {"Qty1", r.qty1}, {"Qty2", 0.0}, {"Qty3", 0.0}, {"Qty4", 0.0}, {"Qty5", 0.0}};
}

// Unlike the SP and SF1 lists, this one carries DocPref and DocNo, so the stamp must already hold
// the final number; SaveRun settles it with FreeDocNo before BillRows takes the stamp. In a bill
// of godown 2, a movement with gdnId 5 is written under 5 and one with none under 2.
Fields PrdEntDetFields(const PrdEntDetRow& r, const DocStamp& t)
{
    return {{"PrdEntId", r.prdEntId}, {"NewId", t.newId}, {"OldId", t.oldId}, {"GdnId", r.gdnId.value_or(t.gdnId)},
            {"LocId", t.locId}, {"DocId", t.docId}, {"DocDate", t.docDate}, {"DocPref", t.docPref},
            {"DocNo", t.docNo}, {"PrdQty", r.prdQty}, {"UnitId", r.unitId}, {"PrdRate", r.prdRate},
            {"BasQty", r.basQty}, {"BasRate", r.basRate}, {"Qty1", r.qty1}, {"Qty2", r.qty2}, {"Qty3", r.qty3},
            {"Rate1", r.rate1}, {"Rate2", r.rate2}, {"MRPRate", r.mrpRate}, {"CostId", t.costId},
            {"UserId", t.userId}, {"Ext", r.ext}, {"ExumRate", 0.0}, {"SalRate", 0.0}};
}

// DocId is bound as text here, so 93 goes in as "93", while the SP, SF1 and PrdEntDet lists bind
// the number itself.
Fields File1Fields(const File1Row& r, const DocStamp& t)
{
    return {{"NewId", t.newId}, {"OldId", t.oldId}, {"SttsId", r.sttsId}, {"SManId", r.sManId}, {"LocId", t.locId},
            {"DocDate", t.docDate}, {"DocTime", r.docTime}, {"DocId", QString::number(t.docId)}, {"GrpId", r.grpId},
            {"ActId", r.actId}, {"ActEffect", r.actEffect}, {"DocAmt", r.docAmt}, {"DocRmk", r.docRmk},
            {"ChqNo", r.chqNo}, {"ChqDate", r.chqDate}, {"DrawnBank", r.drawnBank}, {"LnId", r.lnId},
            {"LinkId", r.linkId}, {"UserId", t.userId}, {"CostId", t.costId}, {"File1Ext", r.file1Ext}};
}

// lineCost: the line's cost centre (ACostId) is written; without it the column is left empty.
Fields File2Fields(const File2Row& r, const DocStamp& t, bool lineCost)
{
    Fields f = {{"GrpId", r.grpId}, {"ActId", r.actId}, {"ActEffect", r.actEffect}, {"Amt", r.amt}, {"ChqNo", r.chqNo},
                {"ChqDate", r.chqDate}, {"DrawnBank", r.drawnBank}, {"DocRmk", r.docRmk}, {"File2Ext", r.file2Ext}};
    // A line without its own cost centre takes the document's. When lineCost is false, even an
    // aCostId set on the row is ignored.
    if (lineCost)
        f.emplace_back("ACostId", r.aCostId.value_or(t.costId));
    return f;
}

// The link row's columns after its key.
Fields LinkFields(int mdlId, const QDate& date, std::int32_t spId, int engnId, std::int32_t engnTrnId)
{
    // Both ranges cover a single transaction, so each from and to pair is equal: spId 40 linked to
    // engnTrnId 75 gives 40 to 40 and 75 to 75. ReadTradeDocKeys finds the link by MdlFrTrnId and
    // takes EngnFrTrnId as the File1 key when EngnId is 1 and as the SF1 key when it is 2.
    return {{"MdlId", mdlId}, {"MdlEntType", "1"}, {"MdlFrDate", date}, {"MdlToDate", date},
            {"MdlFrTrnId", spId}, {"MdlToTrnId", spId}, {"EngnId", engnId}, {"EngnDat", "FY042003.MDB"},
            {"EngnEntType", "1"}, {"EngnFrTrnId", engnTrnId}, {"EngnToTrnId", engnTrnId}};
}

} // namespace entries::docfields
