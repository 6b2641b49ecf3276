// The tables of every data file of the program. This is the one place where a table, a
// column or an index is added: the builder, the templates and the tests all read it.
//
// A table is written as
//     T("Name", "Column kind, Column kind, ...", "index columns | index columns | ...")
// with the kinds
//     key   INTEGER PRIMARY KEY (supplied by the program as Max(key) + 1)
//     int   whole number        real  money, quantity, rate
//     text  text, compared case-blind
//     date  ISO "yyyy-MM-dd" text (a date the program keeps in another text form, such as
//           the batch expiry "dd/MMM/yyyy", is a text column)
// Columns are in table order: some statements of the program insert by position. An index
// written "unique A,B" refuses a second row with the same values; an index part may be an
// expression of one column ("UPPER(TRIM(DocPref))").
// Seed rows live in seed/<file name without extension>/<Table>.tsv.

#include "schema/SchemaDef.h"

#include "lib/DocIds.h"

#include <stdexcept>

namespace schema {

namespace {

ColumnKind kindOf(const QString& word, const QString& where)
{
    if (word == QLatin1String("key")) return ColumnKind::Key;
    if (word == QLatin1String("int")) return ColumnKind::Integer;
    if (word == QLatin1String("real")) return ColumnKind::Real;
    if (word == QLatin1String("text")) return ColumnKind::Text;
    if (word == QLatin1String("date")) return ColumnKind::Date;
    throw std::logic_error(("Unknown column kind '" + word + "' in " + where).toStdString());
}

TableDef T(const char* name, const char* columns, const char* indexes = "")
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    for (const QString& part : QString::fromLatin1(columns).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.size() != 2)
            throw std::logic_error(("Bad column '" + part + "' in table " + t.name).toStdString());
        t.columns.push_back({words[0], kindOf(words[1], t.name)});
    }
    for (QString ix : QString::fromLatin1(indexes).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        IndexDef index;
        ix = ix.trimmed();
        if (ix.startsWith(QLatin1String("unique "))) {
            index.unique = true;
            ix = ix.mid(7);
        }
        for (const QString& c : ix.split(QLatin1Char(','), Qt::SkipEmptyParts))
            index.columns << c.trimmed();
        if (!index.columns.isEmpty())
            t.indexes.push_back(index);
    }
    return t;
}

// ---------------------------------------------------------------------------------------
// Settings.mdb: the lists of files to copy at start-up (MdlId 16) and at company creation
// (MdlId 12).
std::vector<TableDef> settingsTables()
{
    return {
        T("Files", "FilesId key, MdlId int, FileType text, Ext1 text, FrFile text, ToFile text",
          "MdlId,FileType"),
    };
}

// ---------------------------------------------------------------------------------------
// QNSYSDB.MDB: companies, their financial years, the built-in user.
std::vector<TableDef> systemTables()
{
    return {
        T("NewMst",
          "NewId key, NewName text, NewSName text, NewAdd1 text, NewAdd2 text, NewCity text, NewZip text,"
          "NewState text, NewPhone text, NewFax text, NewEmail text, NewURL text, NewROAdd1 text,"
          "NewROAdd2 text, NewROCity text, NewROZip text, EccNo text, ExRegNo text, ExRange text,"
          "ExDiv text, ExComm text, CSTNo text, SSTNo text, NewCoType text, NewBType text,"
          "NewRes1 text, NewRes2 text, EdtDelPass text",
          "NewName"),
        T("OldMst", "OldId key, NewId int, OldFrDt date, OldToDt date, DbName text, OldRes1 text",
          "NewId,OldFrDt"),
        T("QNCompSettings", "usPass text"),
        T("CompPref1", "hidemenu int"),
    };
}

// ---------------------------------------------------------------------------------------
// QNDATSet1.mdb: program-wide catalogues.
std::vector<TableDef> catalogueTables()
{
    return {
        T("DocIdDef", "DocId key, DocType text, DocStkType text, DocName text, MdlId int", "DocType"),
        T("TaxMst", "TaxId key, TaxName text"),
        T("MenuList", "MenuListId key, MenuName text, MenuUsrName text, DocType text, ProdId int",
          "MenuName"),
        T("FormList", "FormListId key, FormName text, FormUsrName text, FormDesc text, DocType text, DocId int",
          "DocType | DocId"),
        T("FrmtList",
          "FrmtListId key, DocId int, FormName text, FrmtName text, FrmtUsrName text, FrmtDesc text,"
          "WinText text",
          "DocId,WinText"),
    };
}

// ---------------------------------------------------------------------------------------
// QNiDatDet.MDB: server information (only its presence matters to this build).
std::vector<TableDef> serverInfoTables()
{
    return {
        T("DataDet", "ServerName text, UserName text, UserPass text"),
    };
}

// ---------------------------------------------------------------------------------------
// DataWork.mdb: report work tables shared by every company; a run writes its rows under a
// run key and removes them when its window closes.
std::vector<TableDef> workTables()
{
    return {
        // the last run key handed out (one row): every run of every work table takes the next
        T("WorkRunKey", "LastKey int"),
        // account books
        T("ActLedg",
          "ActLedgId int, RowNo int, PageNo int, DocDate date, DocNo text, DocPref text, DocNoRpt int,"
          "DocType text, DocIND text, Particulars text, Narration text, ChNo text, ChBank text,"
          "InnerCol real, DrAmt real, CrAmt real, BalAmt real, TrnId int, DocId int, MdlId int",
          "ActLedgId,RowNo"),
        T("DayBook",
          "DBId int, DocNo text, DocType text, ActId int, DbtAmt real, CdtAmt real, OpBal real, ClBal real",
          "DBId"),
        T("JVTempReg",
          "TempId int, SrNo int, File1Id int, DocDate date, DocNo text, DocId int, Particuler text,"
          "DocRmk text, DrAmt real, CrAmt real, OpAmt real",
          "TempId,SrNo"),
        // final accounts
        T("TBStd", "TBStdId int, SrNo int, ActId int, ActGrpId int, Amt real", "TBStdId,ActGrpId,SrNo"),
        T("PLStd",
          "PLStdId int, SrNo int, Sec int, Part1 text, val1 real, GrpId1 int, ActId1 int, Part2 text,"
          "val2 real, GrpId2 int, ActId2 int, Ext text",
          "PLStdId,Sec,SrNo"),
        T("PLStdDiff", "PLStdId int, Sec int, PreDiff real", "PLStdId"),
        // bill-wise reports and reminder letters
        T("TmpBW",
          "TmpBWId int, AgId int, Account text, DocType text, DocPref text, DocNo int, DocDate date,"
          "DueDate date, DocAmt real, DocTypeA text, DocPrefA text, DocNoA int, DocDateA date,"
          "AdjAmt real, BalAmt real, CurDate date, Interest real, Ext text",
          "TmpBWId"),
        T("RemLet", "RemLetId int, ActId int, DrBal real", "RemLetId"),
        // trade registers
        T("PrdAdv", "Id int, PrdId int, PrdCode text, PrdName text", "Id,PrdId"),
        T("TmpPurRate",
          "TmpPurRateId key, DocDate date, DocNo text, PrdId int, Product text, PurRate real, FinalRate real,"
          "RunKey int",
          "PrdId | RunKey"),
        T("TmpArea", "TAreaId int, SpId int, TmpAreaID real", "TAreaId"),
        T("SPTmp", "TmpId int, SpTmpId int, SourceId int", "TmpId"),
        // the parties of a party-wise list run
        T("TempAct", "TempId int, TempActId int", "TempId"),
        // stock ledgers, batch and expiry reports
        T("StkLdgr",
          "SLId int, TempId int, PrdId int, PrdName text, PrdSubGrp text, PrdMnGrp text, DocDate date,"
          "DocNo text, DocType text, PartyName text, OpQty real, RctQty real, IsuQty real, ClStk real,"
          "Rate real, TrnId int, DocId int, MdlId int, DocUnitId int, Unit text",
          "SLId,TempId | TempId"),
        T("TempStkRate", "SLId int, TempId int, BalQty real, Rate real, SeqNo int", "SLId,TempId,SeqNo"),
        T("StkMntDtPrd",
          "StdId int, PrdId int, PrdName text, DocDate date, OpQty real, RctQty real, IsuQty real, ClStk real",
          "StdId,PrdId"),
        // the batch-wise stock summary and ledger, one run per key (TempTblId, TempTblLedgId);
        // the year file keeps its older tables of the same names, no longer written
        T("TempTbl",
          "TempTblId int, TempId int, PrdEntId int, Opening real, Received real, Issued real, BalQty real,"
          "GdnName text, PurRate real, SalRate real",
          "TempTblId,TempId"),
        T("TempTblLedg",
          "TempTblLedgId int, TempLedgId int, PrdEntId int, DocDate date, DocNo text, DocId int, DocType text,"
          "Particular text, ReIs real, BalQty real",
          "TempTblLedgId,TempLedgId"),
        T("TmpMedExp",
          "MedExpId int, PrdEntId int, GdnId int, Stock real, PurRate real, SalRate real, Mnth1Stk real,"
          "Mnth2Stk real, Mnth3Stk real, Mnth4Stk real, PurActId int",
          "MedExpId"),
        // stock summaries and valuation
        T("StkMnt",
          "StkId int, PrdId int, PrdName text, PrdSubGrp text, PrdMnGrp text, Unit text, OpQty real,"
          "RctQty real, IsuQty real, ClStk real, Rate real, SalQty real, SalRate real",
          "StkId,PrdId"),
        T("TempTbl1", "TempTbl1Id int, PrdGrpId int, PrdId int, BalQty real, Rate real, TotQty real",
          "TempTbl1Id"),
        T("StkPos",
          "StkPosId int, PrdId int, BalStk real, MinLevel real, MaxLevel real, Dificit real, OverStk real",
          "StkPosId"),
        T("StkMntGdn",
          "StkGdnId int, PrdId int, GdnId int, OpQty real, RctQty real, IsuQty real, ClStk real, Rate real",
          "StkGdnId"),
        T("PrdPrft",
          "PrdPrftId int, TempId key, PrdId int, PrdName text, PrdSubGrp text, PrdMnGrp text, DocDate date,"
          "DocNo text, DocType text, PartyName text, OpQty real, ClStk real, RctQty real, IsuQty real,"
          "Rate real, Profit real, TrnId int, DocId int, MdlId int, DocUnitId int, Unit text",
          "PrdPrftId"),
        // VAT reports
        T("TempTax", "TempId int, PrdId int, TaxType text, TaxRate real, PrdGrpId int", "TempId,PrdId"),
        // counter sales queue, one per company (NewId) and year (OldId)
        T("SalCnt",
          "SalCntId key, DocDate date, DayNo int, SrNo int, CustName text, PatName text, DrName text,"
          "DrActId int, PatAge real, PatInfoId int, Billed text, BillAmt real, NewId int, OldId int",
          "NewId,OldId,DocDate,SrNo"),
        T("SalCntDet",
          "SalCntDetId key, SalCntId int, SrNo int, PrdId int, BatchNo text, ExpDate text, BarCode text,"
          "Qty real, UnitId int, Rate real, MRPRate real, Qty1 real, Qty2 real, Disc1Rate real,"
          "Disc1Val real, TaxType int, TaxRate real, TaxVal real, TotQty real, PrdEntId int, NoCtrl text,"
          "BasMRP real, BasQty real, BasRate real",
          "SalCntId"),
    };
}

// ---------------------------------------------------------------------------------------
// StockLog.mdb: over-issues accepted by the user, for every company.
std::vector<TableDef> stockLogTables()
{
    return {
        T("StkLog",
          "StkLogId key, NewId int, CompName text, DocType text, DocPref text, DocNo int, DocDate text,"
          "Party text, BalQty real, IssQty real, EntryDate text, EntryTime text, UserName text",
          "NewId"),
    };
}

// ---------------------------------------------------------------------------------------
// QNDATM1.MDB -> M<NewId>.sdb: the company's masters. Ids 1 to 30 of accounts and account
// groups are the reserved rows of this template.
std::vector<TableDef> masterTables()
{
    return {
        // accounts
        T("ActGrpMst",
          "ActGrpId key, NewId int, OldId int, MnGrpId int, ActGrpName text, ActGrpType text,"
          "ActGrpCode text, LocId int, ActGrpExt text, UserId int",
          "NewId,ActGrpName | ActGrpType"),
        T("ActGrpMn", "ActGrpMnId key, NewId int, ActGrpMnName text"),
        T("ActMst",
          "ActId key, NewId int, OldId int, LocId int, ActName text, ActType text, ActGrpId int,"
          "ActUsrCode1 text, ActUsrCode2 int, Mstts int, UserId int",
          "NewId,ActName | ActGrpId | ActUsrCode1"),
        T("ActDet",
          "ActId key, MName text, MSirName text, MAdd1 text, MAdd2 text, MAdd3 text, MCity text,"
          "MCityId int, MPin text, MStateId int, MState text, MCountryId int, MCountry text,"
          "MPhoneR text, MPhoneO text, MPhoneO1 text, MPhoneO2 text, MPhoneO3 text, MPhoneO4 text,"
          "MWLL text, MFax text, MMobile text, MEmail text, MURL text, CSTNo text, ExRegNo text,"
          "BSTNo text, EccNo text, ExRng text, ExCom text, ExDiv text, MType int, DLNo text"),
        T("ActExt",
          "ActExtId key, ActId int, LocId int, CostId int, CapShare real, Message text,"
          "ActExtExt1 real, ActExtExt2 real, ActExtExt3 text, ActExtExt4 text",
          "ActId"),
        T("ActLimit", "ActLimitId key, NewId int, ActId int, LimitAmt real, LimitDays int", "ActId"),
        T("ActDef1", "ActDef1Id key, NewId int, ByDnType text, SupActId int, ByDnActId int", "NewId"),
        T("ActDef2", "ActDef2Id key, NewId int, CrdActId1 int, CrdActId2 int", "NewId"),
        // products
        T("PrdMst",
          "PrdId key, NewId int, LocId int, PrdName text, PrdSpec text, PrdCode text, PrdType text,"
          "PrdGrpId int, PrdUnit1Id int, PrdUnit1Id2 int, PrdUnit1Id3 int, PrdMinLevel real,"
          "PrdMaxLevel real, PrdReOrd real, PrdTerifCls text, PrdIdMark text, PrdChaptHead text,"
          "PrdNoCtrl text, PrdExt1 text, PrdExt2 text, PrdId1 int, PrdId2 int, PrdId3 int, PrdId4 int,"
          "PrdId5 int, UserId int",
          "NewId,PrdName | PrdCode | PrdGrpId"),
        T("PrdMst1", "PrdId1 key, NewId int, PrdName1 text", "NewId,PrdName1"),
        T("PrdMst2", "PrdId2 key, NewId int, PrdName2 text", "NewId,PrdName2"),
        T("PrdMst3", "PrdId3 key, NewId int, PrdName3 text", "NewId,PrdName3"),
        T("PrdMst4", "PrdId4 key, NewId int, PrdName4 text", "NewId,PrdName4"),
        T("PrdMst5", "PrdId5 key, NewId int, PrdName5 text", "NewId,PrdName5"),
        T("PrdCaption", "PrdCapId key, NewId int, OldId int, Cap1 text, Cap2 text, Cap3 text, Cap4 text, Cap5 text",
          "NewId"),
        T("PrdGrpMn",
          "PrdGrpMnId key, NewId int, PrdGrpMnCode text, PrdGrpMnName text, PrdGrpMnRmk text, LocId int,"
          "PrdGrpMnExt text, UserId int",
          "NewId,PrdGrpMnName"),
        T("PrdGrpMst",
          "PrdGrpId key, NewId int, PrdGrpMnId int, PrdGrpCode text, PrdGrpName text, PrdGrpRmk text,"
          "LocId int, PrdGrpExt text, UserId int",
          "NewId,PrdGrpName | PrdGrpMnId"),
        T("PrdFld", "PrdFldId key, NewId int, PrdFldName text, PrdFldValId int", "NewId"),
        T("PrdDetFld", "PrdDetFldId key, PrdId int, PrdFldId int, PrdFldVal text", "PrdId | PrdFldId"),
        T("PrdFldValMst", "PrdFldValId key, PrdFldId int, PrdFldVal text", "PrdFldId"),
        T("PrdSource",
          "PrdSourceId key, PrdId int, ActId int, PrdSourceDt date, SupplCode text, PrdSourceExt text",
          "PrdId | ActId"),
        T("PrdGdnSet", "PrdGdnSetId key, NewId int, PrdId int, GdnId int, MinLevel real, MaxLevel real",
          "PrdId | GdnId"),
        T("PrdUpd", "PrdUpdId key, PrdUpd1 int"),
        T("PrdDet", "PrdDetId key, NewId int, PrdId int, PrdDetExt text", "PrdId"),
        T("PrdDisc", "PrdDiscId key, NewId int, PrdId int, ActId int, DiscDate date, DiscRate real", "PrdId"),
        T("PrdSetMst", "PrdSetMstId key, NewId int, PrdSetName text"),
        T("PrdSetDet", "PrdSetDetId key, PrdSetMstId int, PrdId int, Qty real", "PrdSetMstId"),
        // rates and taxes by date
        T("PrtyWRate",
          "PrtyWRateId key, NewId int, PrdId int, UnitId int, RateType text, ActId int, RateDate date,"
          "PurRate real, SalRate real, MRP real, DiscRate real, TaxType text, TaxRate real, WSMethod text,"
          "WSQty real, WSRate real, MarkRate real, DefType text, PrtyWRateExt text, UserId int",
          "PrdId,RateType,RateDate | ActId"),
        T("PrdGdnRate",
          "PGRId key, NewId int, PrdId int, GdnId int, UnitId int, RateDate date, PurRate real,"
          "SalRate real, LocId int, PrdGdnExt text, UserId int",
          "PrdId,GdnId,RateDate"),
        T("PrdTax",
          "PrdTaxId key, NewId int, LocId int, PrdId int, PrdTaxDate date, TaxId int, PrdTaxRate real,"
          "PrdTaxVal real, PrdTaxExt text",
          "PrdId,PrdTaxDate"),
        // units
        T("UnitMst", "UnitId key, UnitName text, UnitSName text, UnitExt text, UserId int", "UnitSName"),
        T("UnitCnv", "UnitCnvId key, NewId int, PrdId int, FrUnitId int, ToUnitId int, Factor real, DocDate date",
          "PrdId,FrUnitId,ToUnitId"),
        // places, areas, terms
        T("LocMst",
          "LocId key, NewId int, LocCode text, LocName text, LocAdd1 text, LocAdd2 text, LocAdd3 text,"
          "LocPin text, LocPhone1 text, LocPhone2 text, LocFax text, LocEmail text, LocHead1 text,"
          "LocHead2 text, LocCityId int, LocStateId int, LocCountryId int, LocRmk text, UserId int",
          "NewId"),
        T("GdnMst",
          "GdnId key, NewId int, GdnCode text, GdnName text, GdnRmk text, GdnExt text, LocId int, UserId int",
          "NewId,GdnName"),
        T("CostMst",
          "CostId key, NewId int, LocId int, CostCode text, CostName text, CostRmk text, CostExt text, UserId int",
          "NewId,CostName"),
        T("StoreMst", "StoreId key, NewId int, StoreCode text, StoreName text, StoreRmk text, LocId int", "NewId"),
        T("AreaMst",
          "AreaId key, NewId int, AreaCode text, AreaName text, AreaExt1 text, AreaExt2 text,"
          "AreaExt3 int, AreaExt4 real",
          "NewId | AreaCode"),
        T("TermMst", "TermId key, NewId int, TermName text", "TermName"),
        T("CountryMst", "CountryId key, CountryCode text, CountryName text"),
        T("StateMst", "StateId key, StateCode text, StateName text, CountryId int"),
        T("CityMst", "CityId key, CityCode text, CityName text, StateId int"),
        // natures of removal, consignee categories and packing types of the excise papers
        T("NatRmvMst", "NatRmvId key, NatOfRmv text"),
        T("CngeeCat", "CatId key, Category text"),
        T("PackMst", "TypeId key, PackType text"),
        // customers of retail bills, bill messages, cash notes, document fields, targets
        T("CNTMst", "CNTId key, NewId int, CNTCode text, FName text, MName text, LName text", "NewId"),
        T("MsgMst", "NewId int, DocId int, Msg text", "DocId,NewId"),
        T("NoteMst", "Note int"),
        T("SPFldMst",
          "SPFldId key, SPFldNewId int, SPFldDocType text, SPFldDocId int, SPFldName text, SPFldValid text",
          "SPFldNewId | SPFldDocId"),
        T("Target",
          "TargetId key, NewId int, FrDt date, ToDt date, ActId int, ActGrpId int, PrdId int, PrdGrpId int,"
          "PrdGrpMnId int, TrgtVal real",
          "ActId | ActGrpId"),
    };
}

// ---------------------------------------------------------------------------------------
// QNDATF.MDB -> T<NewId><OldId>.sdb: one financial year's documents.
std::vector<TableDef> yearTables()
{
    return {
        // trade documents
        T("SP",
          "SPId key, DocPref text, DocNo int, NewId int, OldId int, SttsId text, LocId int, GdnId int,"
          "SManId int, DocId int, DocDate date, Grp1Id int, Act1Id int, Grp2Id int, Act2Id int, CNTId int,"
          "DueDays int, DcNo text, DcDate date, PONo text, PODate date, DispThrough text, DispDocNo text,"
          "DispDocDate date, Destination text, TermsDelevary text, BillNo text, BillDate date,"
          "DiscRate real, DiscVal real, STaxRate real, STaxVal real, SurRate real, SurVal real,"
          "TOTRate real, TOTVal real, AddOthRate real, AddOthVal real, LessOthRate real, LessOthVal real,"
          "AmtRct real, LinkId int, RoundUp real, IssDate date, IssTime text, RemvDate date,"
          "RemvTime text, DocRmk text, File1Id int, VehNo text, LRNo text, LRDate date, FreightType int,"
          "FreightVal real, TPTName text, UpStk text, DCGRN int, UserId int, CostId int, SpExt text,"
          "STaxType text",
          // A number is taken once in its series (company, year, type, prefix trimmed and in
          // any case).
          // DCGRN and LinkId name other documents; the next key is taken above them.
          "NewId,OldId,DocId,DocNo | DocDate | Act1Id | CNTId | LinkId | DCGRN"
          " | unique NewId,OldId,DocId,UPPER(TRIM(DocPref)),DocNo"),
        T("SPDet",
          "SPDetId key, SPId int, SrNo int, PrdId int, Qty real, UnitId int, Rate real, BasQty real,"
          "BasRate real, MRPRate real, RetlCode text, Disc1Rate real, Disc1Val real, Disc2Rate real,"
          "Disc2Val real, ExRate real, ExPUnit real, RgEntNo text, RgPgNo text, PrdExt3 text,"
          "PrdExt4 text, PrdExt5 text, Qty1 real, Qty2 real, Qty3 real, Qty4 real, SpDetExt text,"
          "PGdnId int, ExumRate real, SalRate real, LnkDocNo text, LnkTrnId int, AddOnFG real,"
          "AddOth real, LessOth real, Disc3Rate real, Disc3Val real, ExVal real,"
          "Add1Rate real, Add1Val real, EDRate real, EDVal real, ECessRate real, EcessVal real,"
          "HECessRate real, HECessVal real, EduRate real, EduVal real, InsRate real, InsVal real,"
          "PackChrgVal real, STax1Rate real, STax1Val real, SubRate real",
          "SPId | PrdId | LnkTrnId"),
        T("SPTerm", "SPTermId key, SPId int, TermId int, TermVal text", "SPId | TermId"),
        T("SPOrd", "SpOrdId key, NewId int, OldId int, DocId int, DocDate date", "DocId,DocDate"),
        T("SPOrdDet", "SpOrdDetId key, SpOrdId int, PrdId int, Rate real", "SpOrdId | PrdId"),
        T("PatInfo",
          "PatInfoId key, SPId int, CustNo int, CustName text, MedDate date, PatName text, PatAdd1 text,"
          "PatAdd2 text, PatAdd3 text, PatCity text, PatAge real, DrName text, HsplName text,"
          "HsplAdd1 text, HsplAdd2 text, HsplAdd3 text, HsplCity text, BillAmt real",
          "SPId | BillAmt"),
        // stock vouchers
        T("SF1",
          "SF1Id key, DocPrefix text, DocNo int, NewId int, OldId int, SManId int, LocId int, UserId int,"
          "GdnId int, CostId int, DocId int, DocDate date, PartyId int, LinkId int, SttsId text, SF1Ext text",
          "NewId,OldId,DocId,DocNo | DocDate | PartyId"),
        T("SF2",
          "SF2Id key, SF1Id int, SrNo int, PrdId int, Qty real, UnitId int, Rate real, SF2Ext text,"
          "BasQty real, BasRate real, PGdnId int, Qty1 real, Qty2 real, Qty3 real, Qty4 real, Qty5 real",
          "SF1Id | PrdId,SF1Id,PGdnId,BasQty"),
        // batches
        T("PrdEnt",
          "PrdEntId key, NewId int, PrdId int, RgEntNo text, RgPgNo text, PrdExt3 text, PrdExt4 text,"
          "PrdExt5 text",
          // A product's batches with their numbers and expiries read from the first index alone.
          "PrdId,RgEntNo,RgPgNo | RgEntNo"),
        T("PrdEntDet",
          "PrdEntDetId key, PrdEntId int, NewId int, OldId int, GdnId int, LocId int, DocId int, SPId int,"
          "SPDetId int, SF1Id int, SF2Id int, DocDate date, DocPref text, DocNo int, PrdQty real,"
          "UnitId int, PrdRate real, BasQty real, BasRate real, Qty1 real, Qty2 real, Qty3 real,"
          "Rate1 real, Rate2 real, MRPRate real, CostId int, UserId int, Ext text, ExumRate real,"
          "SalRate real",
          // A batch's sums read its rows of a document type and date range from the first
          // index alone.
          "PrdEntId,DocId,DocDate,BasQty,SPId,GdnId,LocId,NewId,OldId | SPId,SPDetId | SF1Id | DocId,DocDate"),
        // accounting vouchers (File1.DocId is text)
        T("File1",
          "File1Id key, DocId text, DocPref text, DocNo int, NewId int, OldId int, SttsId text, SManId int,"
          "LocId int, DocDate date, DocTime text, GrpId int, ActId int, ActEffect text, DocAmt real,"
          "DocRmk text, ChqNo text, ChqDate date, DrawnBank int, LnId int, LinkId int, UserId int,"
          "CostId int, File1Ext text",
          "NewId,OldId,DocId,DocNo | DocDate | ActId,DocDate,ActEffect,DocAmt,NewId,OldId,CostId | GrpId | LinkId"
          " | NewId,OldId,DocId,UPPER(TRIM(DocPref)),DocNo"),
        T("File2",
          "File2Id key, File1Id int, GrpId int, ActId int, ActEffect text, Amt real, ChqNo text,"
          "ChqDate date, DrawnBank int, DocRmk text, File2Ext text, ACostId int",
          "File1Id | ActId,File1Id,ActEffect,Amt | GrpId"),
        T("File3",
          "File3Id key, File2Id int, File1Id int, PersId int, ActEffect text, Amt real, ChqNo text,"
          "ChqDate date, DrawnBank int, File3Ext text",
          "File1Id | File2Id | PersId"),
        T("File4", "File4Id key, File1Id int, Note real, Nos real", "File1Id"),
        T("File1FldDet",
          "File1FldDetId key, File1Id int, File1FldDocType text, File1FldId int, File1FldVal text",
          "File1Id | File1FldId"),
        T("CommEnt", "CommEntId key, NewId int, OldId int, SpId int, CommDate date, ActId int, Commission real",
          "SpId"),
        T("Patti1",
          "Patti1Id key, NewId int, OldId int, DocId int, DocPref text, DocNo int, DocDate date,"
          "DueDays int, Grp1Id int, Act1Id int, NetAmt real, DocRmk text, ComAmt real, HamAmt real,"
          "KirAmt real, TolAmt real, ChatAmt real, WarAmt real, OthExp real, Ext1 real",
          "NewId,OldId,DocId"),
        // posting links between a document and its vouchers
        T("MdlsDefM",
          "MdlDefMId key, MdlId int, MdlEntType text, MdlFrDate date, MdlToDate date, MdlFrTrnId int,"
          "MdlToTrnId int, EngnId int, EngnDat text, EngnEntType text, EngnFrTrnId int, EngnToTrnId int",
          "MdlFrTrnId,EngnId | EngnFrTrnId,EngnId"),
        // opening rows and bill-wise items. Stock positions and balances read the opening rows
        // of one product or account of a company and year: the product or account leads the
        // index, so a read never passes over the opening rows of the whole year.
        T("OpStk",
          "OpStkId key, NewId int, OldId int, GdnId int, LocId int, DocId int, SrNo int, PrdId int,"
          "PrdExt1 text, PrdExt2 text, Qty real, UnitId int, Rate real, BasQty real, BasRate real,"
          "RefId int, PrdExt3 text, PrdExt4 text, PrdExt5 text, Rmk text, CostId int, UserId int,"
          "Rate1 real, Rate2 real, Rate3 real, Rate4 real, Rate5 real, TaxType text, TaxRate real,"
          "TaxVal real, Qty1 real",
          "PrdId,NewId,OldId,GdnId,CostId | NewId,OldId,GdnId,CostId"),
        T("OpBal",
          "OpBalId key, NewId int, OldId int, LocId int, CostId int, UserId int, SttsId text, DocPref text,"
          "DocNo int, DocDate date, ActId int, OpAmt real, OpRmk text, OpExt text",
          "ActId,NewId,OldId,CostId | NewId,OldId"),
        T("AgA1",
          "AgA1Id key, NewId int, OldId int, LocId int, DocId int, DocPref text, DocNo int, DocDate date,"
          "DueDate date, File1Id int, ActId int, GrpId int, ActEffect text, DocAmt real, DocRmk text,"
          "AgA1Ext text",
          "ActId,DocDate | File1Id | DocId,DocNo"),
        T("AgA2",
          "AgA2Id key, AgA1Id int, NewId int, OldId int, LocId int, DocId int, DocPref text, DocNo int,"
          "DocDate date, DueDate date, File1Id int, ActId int, GrpId int, ActEffect text, DocAmt real,"
          "AdjAmt real, AgA2Ext text",
          "AgA1Id | File1Id | ActId | DocId,DocNo"),
        // column choices of the VAT report: one row of flags, no key
        T("TaxDetails",
          "DocDate int, BillNo int, Party int, ExciseDBas int, ExciseDPer int, ExciseDVal int,"
          "ServiceBas int, ServicePer int, ServiceVal int, EcessVal int, HseVal int, Vat0Bas int,"
          "Vat4Bas int, Vat4Val int, Vat12Bas int, Vat12Val int, VatOthBas int, VatOthVal int,"
          "CSTBas int, CSTVal int, AddAmt int, LessAmt int, RoundAmt int, NetAmt int, BillNoNew int,"
          "Vat5Bas int, Vat5Val int, LSTNo int, CSTNo int, BillDate int"),
        // copies of the company's accounts and products for the report templates
        T("ActMst",
          "ActId key, NewId int, OldId int, LocId int, ActName text, ActType text, ActGrpId int,"
          "ActUsrCode1 text, ActUsrCode2 int, Mstts int, UserId int",
          "ActGrpId"),
        T("PrdMst",
          "PrdId key, NewId int, LocId int, PrdName text, PrdSpec text, PrdCode text, PrdType text,"
          "PrdGrpId int, PrdUnit1Id int, PrdUnit1Id2 int, PrdUnit1Id3 int, PrdMinLevel real,"
          "PrdMaxLevel real, PrdReOrd real, PrdTerifCls text, PrdIdMark text, PrdChaptHead text,"
          "PrdNoCtrl text, PrdExt1 text, PrdExt2 text, PrdId1 int, PrdId2 int, PrdId3 int, PrdId4 int,"
          "PrdId5 int, UserId int",
          "PrdGrpId"),
        T("Book1", "Book1Id key, NewId int, OldId int, ActId int", "ActId"),
        T("Book2", "Book2Id key, Book1Id int, PrdId int", "Book1Id | PrdId"),
        // former work tables of the batch-wise stock reports (their runs are in DataWork.mdb)
        T("TempTbl",
          "TempId int, PrdEntId int, Opening real, Received real, Issued real, BalQty real, GdnName text,"
          "PurRate real, SalRate real",
          "TempId"),
        T("TempTblLedg",
          "TempLedgId int, PrdEntId int, DocDate date, DocNo text, DocId int, DocType text, Particular text,"
          "ReIs real, BalQty real",
          "TempLedgId"),
        T("TblExt1", "TblExt1Id key, NewId int, OldId int, TblExt1Val text"),
        T("TblExt2", "TblExt2Id key, NewId int, OldId int, TblExt2Val text"),
        // A year-end carry into this year: the year it carries from, its steps in order (one
        // letter each), those done, and the rate option of its stock.
        T("CarryRun", "CarryRunId key, NewId int, FromOldId int, Steps text, Done text, RateBy int", "NewId,FromOldId"),
    };
}


// A trigger of a kept table, named as the table's own are ("TR_<table>_<name>").
TriggerDef KeptTrigger(const char* table, const char* name, const QString& head, const QString& body)
{
    const QString n = QStringLiteral("TR_") + QLatin1String(table) + QLatin1Char('_') + QLatin1String(name);
    return {n, QStringLiteral("CREATE TRIGGER ") + n + QLatin1Char(' ') + head + QStringLiteral(" BEGIN ") + body +
                   QStringLiteral(" END")};
}

// ---------------------------------------------------------------------------------------
// The year file's running batch balance: for each batch (PrdEnt), company, year, godown and
// location, the quantities of its movements (PrdEntDet, base units) over the whole year by
// the counting rules of the stock sums (lib/BatchQty.h): the opening rows (99) always; the
// inward and outward types of lib/DocIds.h when dated and their document moves stock
// (SP.UpStk '1'; the shortage 100 and excess 101 have no header and always count). A Null
// godown or location is kept as -1, which no godown or location filter names; a movement
// without batch, company or year is in no batch's balance. Qty = OpQty + InQty - OutQty.
// A batch's balance at a date is its row less its movements dated from the day after.

namespace batchbal {

using namespace lib::doc;

const QString kKeys = QStringLiteral("PrdEntId, NewId, OldId, GdnId, LocId");
const QString kColumns = kKeys + QStringLiteral(", OpQty, InQty, OutQty, Qty");

// Whether the movement r (new, old or a row alias) counts as its document moves stock, when
// `moves` tells (an SQL truth) whether the document's header says so.
QString Counts(const QString& r, const QString& moves)
{
    return QStringLiteral("(%1.DocId In (%2,%3) Or %4)").arg(r).arg(kShortage).arg(kExcess).arg(moves);
}

// The header of r as it stands now.
QString MovesNow(const QString& r)
{
    return QStringLiteral("Exists (Select 1 from SP where SP.SPId = %1.SPId And SP.UpStk = '1')").arg(r);
}

QString Part(const QString& r, const char* docIds, const QString& moves)
{
    return QStringLiteral("case when %1.DocId In (%2) And %1.DocDate Is Not Null And %3 then ifnull(%1.BasQty, 0) "
                          "else 0 end")
        .arg(r, QLatin1String(docIds), Counts(r, moves));
}

QString Opening(const QString& r)
{
    return QStringLiteral("case when %1.DocId = %2 then ifnull(%1.BasQty, 0) else 0 end").arg(r).arg(kOpeningStock);
}

// The key columns of r's balance row, named k1 to k5, and the condition that r is in a batch's
// balance.
QString KeyOf(const QString& r)
{
    return QStringLiteral("%1.PrdEntId as k1, %1.NewId as k2, %1.OldId as k3, ifnull(%1.GdnId, -1) as k4, "
                          "ifnull(%1.LocId, -1) as k5")
        .arg(r);
}
QString InABatch(const QString& r)
{
    return QStringLiteral("%1.PrdEntId Is Not Null And %1.NewId Is Not Null And %1.OldId Is Not Null").arg(r);
}

// Adds the quantities of `rows` (a select of k1 to k5, then o, i and u) to the balance.
QString AddRows(const QString& rows)
{
    return QStringLiteral("Insert into BatchBal (") + kColumns +
           QStringLiteral(") Select k1, k2, k3, k4, k5, o, i, u, o + i - u from (") + rows +
           QStringLiteral(") where o <> 0 Or i <> 0 Or u <> 0 on conflict (") + kKeys +
           QStringLiteral(") do update set OpQty = OpQty + excluded.OpQty, InQty = InQty + excluded.InQty, "
                          "OutQty = OutQty + excluded.OutQty, Qty = Qty + excluded.Qty;");
}

// Adds (sign 1) or takes away (-1) the movement r (new or old) of a trigger on PrdEntDet.
QString Movement(const QString& r, int sign)
{
    const QString s = sign < 0 ? QStringLiteral("-(") : QStringLiteral("(");
    return AddRows(QStringLiteral("Select ") + KeyOf(r) + QStringLiteral(", ") + s + Opening(r) +
                   QStringLiteral(") as o, ") + s + Part(r, kBatchInDocIds, MovesNow(r)) + QStringLiteral(") as i, ") +
                   s + Part(r, kBatchOutDocIds, MovesNow(r)) + QStringLiteral(") as u where ") + InABatch(r));
}

// The movements of the header `spId` (an SQL value) from what they counted when the header
// said `before` (an SQL truth) to what they count now.
QString HeaderMoves(const QString& spId, const QString& before)
{
    const QString d = QStringLiteral("d");
    const auto change = [&](const char* docIds) {
        return QStringLiteral("Sum((") + Part(d, docIds, MovesNow(d)) + QStringLiteral(") - (") +
               Part(d, docIds, before) + QStringLiteral("))");
    };
    return AddRows(QStringLiteral("Select ") + KeyOf(d) + QStringLiteral(", 0 as o, ") + change(kBatchInDocIds) +
                   QStringLiteral(" as i, ") + change(kBatchOutDocIds) +
                   QStringLiteral(" as u from PrdEntDet d where d.SPId = ") + spId + QStringLiteral(" And ") +
                   InABatch(d) + QStringLiteral(" group by 1, 2, 3, 4, 5"));
}

KeptTableDef Definition()
{
    KeptTableDef t;
    t.name = QStringLiteral("BatchBal");
    t.createSql = QStringLiteral(
        "CREATE TABLE BatchBal (PrdEntId INTEGER NOT NULL, NewId INTEGER NOT NULL, OldId INTEGER NOT NULL, "
        "GdnId INTEGER NOT NULL, LocId INTEGER NOT NULL, OpQty REAL NOT NULL, InQty REAL NOT NULL, "
        "OutQty REAL NOT NULL, Qty REAL NOT NULL, PRIMARY KEY (PrdEntId, NewId, OldId, GdnId, LocId)) WITHOUT ROWID");
    t.keyColumns = kKeys.split(QStringLiteral(", "));
    t.valueColumns = QStringList{QStringLiteral("OpQty"), QStringLiteral("InQty"), QStringLiteral("OutQty"),
                                 QStringLiteral("Qty")};
    const QString movementColumns =
        QStringLiteral("PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, DocDate, BasQty");
    t.triggers = {
        KeptTrigger("BatchBal", "PrdEntDet_Insert", QStringLiteral("AFTER INSERT ON PrdEntDet"),
                    Movement(QStringLiteral("new"), 1)),
        KeptTrigger("BatchBal", "PrdEntDet_Update",
                    QStringLiteral("AFTER UPDATE OF ") + movementColumns + QStringLiteral(" ON PrdEntDet"),
                    Movement(QStringLiteral("old"), -1) + QLatin1Char(' ') + Movement(QStringLiteral("new"), 1)),
        KeptTrigger("BatchBal", "PrdEntDet_Delete", QStringLiteral("AFTER DELETE ON PrdEntDet"),
                    Movement(QStringLiteral("old"), -1)),
        // A header that comes, goes, changes its key or whether it moves stock changes what
        // its movements count; the rows of a new key had no header before.
        KeptTrigger("BatchBal", "SP_Insert", QStringLiteral("AFTER INSERT ON SP"),
                    HeaderMoves(QStringLiteral("new.SPId"), QStringLiteral("0"))),
        KeptTrigger("BatchBal", "SP_Update",
                    QStringLiteral("AFTER UPDATE OF SPId, UpStk ON SP WHEN old.SPId Is Not new.SPId Or "
                                   "(old.UpStk = '1') Is Not (new.UpStk = '1')"),
                    HeaderMoves(QStringLiteral("old.SPId"), QStringLiteral("(old.UpStk = '1')")) + QLatin1Char(' ') +
                        HeaderMoves(QStringLiteral("(case when new.SPId Is Not old.SPId then new.SPId end)"),
                                    QStringLiteral("0"))),
        KeptTrigger("BatchBal", "SP_Delete", QStringLiteral("AFTER DELETE ON SP WHEN old.UpStk = '1'"),
                    HeaderMoves(QStringLiteral("old.SPId"), QStringLiteral("1"))),
    };
    const QString d = QStringLiteral("d");
    // The header of each movement is joined once (SPId is its key) rather than looked up for
    // each of the two sums: the rebuild and the comparison with it walk every movement.
    const QString headerMoves = QStringLiteral("h.UpStk = '1'");
    t.sumSql = QStringLiteral("Select k1, k2, k3, k4, k5, Sum(o), Sum(i), Sum(u), Sum(o + i - u) from (Select ") +
               KeyOf(d) + QStringLiteral(", ") + Opening(d) + QStringLiteral(" as o, ") +
               Part(d, kBatchInDocIds, headerMoves) + QStringLiteral(" as i, ") + Part(d, kBatchOutDocIds, headerMoves) +
               QStringLiteral(" as u from PrdEntDet d left join SP h on h.SPId = d.SPId where d.PrdEntId >= ? And ") +
               QStringLiteral("d.PrdEntId < ? And ") + InABatch(d) +
               QStringLiteral(") where o <> 0 Or i <> 0 Or u <> 0 group by 1, 2, 3, 4, 5");
    t.rangeSql = QStringLiteral("Select Min(PrdEntId), Max(PrdEntId) from PrdEntDet");
    // The comparison walks every movement once: the headers that move stock are read once into
    // a list rather than looked up for each movement, whose SPIds come in no order.
    const QString listedMoves = QStringLiteral("d.SPId In (Select SPId from SP where UpStk = '1')");
    t.compareSql = QStringLiteral("Select k1, k2, k3, k4, k5, o, i, u, o + i - u from (Select ") + KeyOf(d) +
                   QStringLiteral(", Sum(") + Opening(d) + QStringLiteral(") as o, Sum(") +
                   Part(d, kBatchInDocIds, listedMoves) + QStringLiteral(") as i, Sum(") +
                   Part(d, kBatchOutDocIds, listedMoves) + QStringLiteral(") as u from PrdEntDet d where ") +
                   InABatch(d) + QStringLiteral(" group by 1, 2, 3, 4, 5)");
    return t;
}

} // namespace batchbal

// ---------------------------------------------------------------------------------------
// The year file's first and latest inward line of each batch (PrdEnt), company, year, godown
// and location: of its movements of the inward types, the opening included (lib/DocIds.h),
// that are dated, whatever their document's header says. The first is of the earliest day,
// the first stored of it; the latest of the last day, the highest Rate1, then Rate2, then the
// last stored (the line whose rates the batch lists show). A Null godown or location is kept
// as -1. A list up to a day takes the first when it is dated before the day after, the latest
// when it is (else it reads the movements).

namespace batchinward {

using namespace lib::doc;

using batchbal::kKeys;

// Whether the movement r (new, old or a row alias) is an inward line of a batch. `type` goes
// before the type column: "+" keeps a read of a range of batches on the batches' index (on the
// index of types and dates it would walk the whole year for each range).
QString IsInward(const QString& r, const QString& type = QString())
{
    return QStringLiteral("%3%1.DocId In (%2) And %1.DocDate Is Not Null And %1.PrdEntId Is Not Null And "
                          "%1.NewId Is Not Null And %1.OldId Is Not Null")
        .arg(r, QLatin1String(kBatchInWithOpeningDocIds), type);
}

// The inward lines d of the batch and place of the movement r.
QString OfPlace(const QString& d, const QString& r)
{
    return QStringLiteral("%1.PrdEntId = %2.PrdEntId And %1.DocId In (%3) And %1.NewId = %2.NewId And "
                          "%1.OldId = %2.OldId And ifnull(%1.GdnId, -1) = ifnull(%2.GdnId, -1) And "
                          "ifnull(%1.LocId, -1) = ifnull(%2.LocId, -1)")
        .arg(d, r, QLatin1String(kBatchInWithOpeningDocIds));
}

// The first (or the latest) inward line of the batch and place of r, read afresh: its day on
// the index alone, then the rows of that day.
QString LineOfPlace(const QString& r, bool latest)
{
    return QStringLiteral("(Select d.PrdEntDetId from PrdEntDet d where ") + OfPlace(QStringLiteral("d"), r) +
           QStringLiteral(" And d.DocDate = (Select ") + QLatin1String(latest ? "Max" : "Min") +
           QStringLiteral("(x.DocDate) from PrdEntDet x where ") + OfPlace(QStringLiteral("x"), r) +
           QStringLiteral(") order by ") +
           QLatin1String(latest ? "d.Rate1 Desc, d.Rate2 Desc, d.PrdEntDetId Desc" : "d.PrdEntDetId") +
           QStringLiteral(" limit 1)");
}

// The key of r's row.
QString KeyIs(const QString& r)
{
    return QStringLiteral("PrdEntId = %1.PrdEntId And NewId = %1.NewId And OldId = %1.OldId And "
                          "GdnId = ifnull(%1.GdnId, -1) And LocId = ifnull(%1.LocId, -1)")
        .arg(r);
}

// Whether a is above b in a descending ORDER BY: Null below every value.
QString Above(const QString& a, const QString& b)
{
    return QStringLiteral("(%1 Is Not Null And (%2 Is Null Or %1 > %2))").arg(a, b);
}

// The inward line new taken in: the first or the latest of its place when it comes before or
// after the one kept, compared in the lists' own order (the first: by day, then as stored; the
// latest: by day, Rate1, Rate2, then as stored, highest first), each against the kept line's
// row read by its key. A kept line not found gives way.
QString Arrived()
{
    const QString later = QStringLiteral("new.DocDate > s.DocDate Or (new.DocDate = s.DocDate And (") +
                          Above(QStringLiteral("new.Rate1"), QStringLiteral("s.Rate1")) +
                          QStringLiteral(" Or (new.Rate1 Is s.Rate1 And (") +
                          Above(QStringLiteral("new.Rate2"), QStringLiteral("s.Rate2")) +
                          QStringLiteral(" Or (new.Rate2 Is s.Rate2 And new.PrdEntDetId > s.PrdEntDetId)))))");
    return QStringLiteral("Insert into BatchInward (") + kKeys +
           QStringLiteral(", FirstId, LastId) Select new.PrdEntId, new.NewId, new.OldId, ifnull(new.GdnId, -1), "
                          "ifnull(new.LocId, -1), new.PrdEntDetId, new.PrdEntDetId where ") +
           IsInward(QStringLiteral("new")) + QStringLiteral(" on conflict (") + kKeys +
           QStringLiteral(") do update set FirstId = case when (Select new.DocDate < s.DocDate Or (new.DocDate = "
                          "s.DocDate And new.PrdEntDetId < s.PrdEntDetId) from PrdEntDet s where s.PrdEntDetId = "
                          "BatchInward.FirstId) Is Not 0 then new.PrdEntDetId else FirstId end, LastId = case when "
                          "(Select ") +
           later +
           QStringLiteral(" from PrdEntDet s where s.PrdEntDetId = BatchInward.LastId) Is Not 0 then new.PrdEntDetId "
                          "else LastId end;");
}

// The inward line old gone (or changed): when it was its place's first or latest, those are
// read afresh from what the place holds now, and a place left without inward lines loses its
// row.
QString Left()
{
    const QString old = QStringLiteral("old");
    return QStringLiteral("Update BatchInward set FirstId = ") + LineOfPlace(old, false) +
           QStringLiteral(", LastId = ") + LineOfPlace(old, true) + QStringLiteral(" where ") + KeyIs(old) +
           QStringLiteral(" And (FirstId = old.PrdEntDetId Or LastId = old.PrdEntDetId); Delete from BatchInward "
                          "where ") +
           KeyIs(old) + QStringLiteral(" And FirstId Is Null;");
}

KeptTableDef Definition()
{
    KeptTableDef t;
    t.name = QStringLiteral("BatchInward");
    t.createSql = QStringLiteral(
        "CREATE TABLE BatchInward (PrdEntId INTEGER NOT NULL, NewId INTEGER NOT NULL, OldId INTEGER NOT NULL, "
        "GdnId INTEGER NOT NULL, LocId INTEGER NOT NULL, FirstId INTEGER, LastId INTEGER, "
        "PRIMARY KEY (PrdEntId, NewId, OldId, GdnId, LocId)) WITHOUT ROWID");
    t.keyColumns = kKeys.split(QStringLiteral(", "));
    t.valueColumns = QStringList{QStringLiteral("FirstId"), QStringLiteral("LastId")};
    const QString inwardNew = IsInward(QStringLiteral("new")), inwardOld = IsInward(QStringLiteral("old"));
    t.triggers = {
        KeptTrigger("BatchInward", "PrdEntDet_Insert", QStringLiteral("AFTER INSERT ON PrdEntDet WHEN ") + inwardNew,
                    Arrived()),
        KeptTrigger("BatchInward", "PrdEntDet_Update",
                    QStringLiteral("AFTER UPDATE OF PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, DocDate, "
                                   "Rate1, Rate2 ON PrdEntDet WHEN (") +
                        inwardOld + QStringLiteral(") Or (") + inwardNew + QLatin1Char(')'),
                    Left() + QLatin1Char(' ') + Arrived()),
        KeptTrigger("BatchInward", "PrdEntDet_Delete", QStringLiteral("AFTER DELETE ON PrdEntDet WHEN ") + inwardOld,
                    Left()),
    };
    const QString place = QStringLiteral("d.PrdEntId, d.NewId, d.OldId, ifnull(d.GdnId, -1), ifnull(d.LocId, -1)");
    t.sumSql = QStringLiteral("Select k1, k2, k3, k4, k5, f, l from (Select d.PrdEntId as k1, d.NewId as k2, "
                              "d.OldId as k3, ifnull(d.GdnId, -1) as k4, ifnull(d.LocId, -1) as k5, "
                              "first_value(d.PrdEntDetId) over (p order by d.DocDate, d.PrdEntDetId) as f, "
                              "first_value(d.PrdEntDetId) over (p order by d.DocDate Desc, d.Rate1 Desc, d.Rate2 "
                              "Desc, d.PrdEntDetId Desc) as l, row_number() over p as n from PrdEntDet d where "
                              "d.PrdEntId >= ? And d.PrdEntId < ? And ") +
               IsInward(QStringLiteral("d"), QStringLiteral("+")) + QStringLiteral(" window p as (partition by ") +
               place + QStringLiteral(")) where n = 1");
    t.rangeSql = QStringLiteral("Select Min(PrdEntId), Max(PrdEntId) from PrdEntDet");
    return t;
}

} // namespace batchinward

std::vector<KeptTableDef> yearKeptTables()
{
    return {batchbal::Definition(), batchinward::Definition()};
}

// ---------------------------------------------------------------------------------------
// QNDATFR.MDB -> F<NewId>.sdb: text-page margins per document type.
std::vector<TableDef> formatTables()
{
    return {
        T("Frmt1", "FrmtId key, DocId int, FrmtName text, TopMargin int, BotMargin int", "DocId"),
    };
}

// ---------------------------------------------------------------------------------------
// QNDATS.MDB -> X<NewId>.sdb: the company's settings. Also read by the customisation reset.
std::vector<TableDef> settingTables()
{
    return {
        T("FormDef",
          "FormDefId key, NewId int, OldId int, MenuListId int, MenuName text, FormListId int,"
          "FormName text, Ext1 text, Ext2 int, CapQty1 text, CapQty2 text, CapQty3 text, CapQty4 text,"
          "CapQty5 text, CapUnit text, CapRate text, CapAmt text, CapDisc1 text, CapDisc2 text,"
          "CapExcise text, CapCess text, CapTax text, CapCol1 text, CapCol2 text, CapCol3 text,"
          "CapRmk1 text, CapRmk2 text",
          "NewId,OldId,MenuName | FormName"),
        T("FormDef1", "FormDef1Id key, NewId int, FormName text, DocId int, FormDef1Ext text", "NewId | DocId"),
        T("FormDef2",
          "FormDef2Id key, FormDef1Id int, CtrlType text, CtrlName text, CtrlName2 text, CtrlLblname text,"
          "Required int, FontName text, CtrlCaption text, CtrlAlign int, CtrlTop int, CtrlLeft int,"
          "CtrlWidth int, CtrlTabStop int, CtrlDefault text, CtrlValidation text, CtrlCompulsory text",
          "FormDef1Id"),
        T("EntFrmDef",
          "EntFrmDefId key, NewId int, DocId int, DueDate int, DcNo int, GRNNo int, PONo int, BillNo int,"
          "DispDocNo int, DispThrough int, Destination int, TermsDelevary int, DiscVal int, STaxVal int,"
          "SurVal int, TOTVal int, AddOthVal int, LessOthVal int, DocRmk int, LRNo int, FreightVal int",
          "NewId,DocId"),
        T("FormSet", "FormSetId key, NewId int, ERPDocType text, DocId int, AutoDocNo text, DiscType text",
          "NewId,DocId"),
        T("CapSet", "CapSetId key, NewId int, DocId int, FldCap1 text, FldCap2 text, FldCap3 text, FldCap4 text,"
          "FldCap5 text",
          "NewId,DocId"),
        T("RptHead", "RptHeadId key, NewId int, DocId int, Line1 text, Line2 text, Line3 text, Line4 text,"
          "Line5 text",
          "NewId,DocId"),
        T("LclCostSet", "LclCostSetId key, NewId int, CompName text, GdnId int, CostId int", "NewId,CompName"),
        T("PrintSet", "PrintSetId key, NewId int, PrintName text, LocFldr text, PrintExt1 text, Pprsize int",
          "NewId"),
        T("PrnFrmt",
          "PrnFrmtId key, NewId int, OldId int, DocId int, FrmtListId int, FrmtName text, FormListId int,"
          "RptHdng text",
          "NewId,OldId,DocId"),
        T("TaxSet1", "TaxSet1Id key, NewId int, OldId int, TaxDt date, DocId int, TaxRmk text, TaxExt text",
          "NewId,OldId,DocId"),
        T("TaxSet2",
          "TaxSet2Id key, TaxSet1Id int, ValType int, STaxType text, ValActId int, TaxSet2Ext1 int,"
          "TaxSet2Ext2 text",
          "TaxSet1Id | ValActId"),
        T("StkSet",
          "StkSetId key, NewId int, OldId int, OpStkVal real, ClStkVal real, OpStkValBS real, Prof real",
          "NewId,OldId"),
    };
}

// ---------------------------------------------------------------------------------------
// QNDATSEC.MDB -> S<NewId>.sdb: users and their menu rights.
std::vector<TableDef> securityTables()
{
    return {
        T("UserMst",
          "UserId key, NewId int, UserCode text, UserName text, UserSName text, UserWinName text, UserPass text",
          "NewId,UserName"),
        T("UserRights",
          "UserRightsId key, NewId int, UserId int, SecCd text, MdlName text, MenuName text, Rights int",
          "UserId,SecCd,NewId"),
    };
}

// ---------------------------------------------------------------------------------------
// QNDATP.MDB -> P<NewId>.sdb: copied with every company; nothing opens it.
std::vector<TableDef> spareTables()
{
    return {
        T("PExt", "PExtId key, NewId int, PExtVal text"),
    };
}

// Import.mdb: the lists a user types in for the product and party import, every column text.
std::vector<TableDef> importTables()
{
    return {
        T("Products", "Name text, Type text, Capacity text, Company text, Part5 text, BaseUnit text,"
                      "PrdSpec text, ProductCode text, SubGroup text, MainGroup text"),
        T("Customers", "Name text, Code text, Address1 text, Address2 text, City text, PIN text, phone1 text,"
                       "Phone2 text, Phone3 text, Phone4 text, CST text, LST text"),
        T("Suppliers", "Name text, Code text, Address1 text, Address2 text, City text, PIN text, phone1 text,"
                       "Phone2 text, Phone3 text, Phone4 text, CST text, LST text"),
    };
}

DataFileDef file(const char* name, FileRole role, const char* startUpTemplate, std::vector<TableDef> tables,
                 std::vector<KeptTableDef> kept = {})
{
    return DataFileDef{QString::fromLatin1(name), role, QString::fromLatin1(startUpTemplate), std::move(tables),
                       std::move(kept)};
}

} // namespace

const std::vector<DataFileDef>& Definition()
{
    static const std::vector<DataFileDef> files = [] {
        std::vector<DataFileDef> f;
        f.push_back(file("Settings.mdb", FileRole::WorkingFile, "", settingsTables()));
        f.push_back(file("QNSYSDB.MDB", FileRole::WorkingFile, "QNSYSDB.tpl", systemTables()));
        f.push_back(file("QNDATSet1.mdb", FileRole::WorkingFile, "QNDATSet1.tpl", catalogueTables()));
        f.push_back(file("QNiDatDet.MDB", FileRole::WorkingFile, "QNiDatDet.tpl", serverInfoTables()));
        f.push_back(file("DataWork.mdb", FileRole::WorkingFile, "DataWork.tpl", workTables()));
        f.push_back(file("StockLog.mdb", FileRole::WorkingFile, "StockLog.tpl", stockLogTables()));
        f.push_back(file("Import.mdb", FileRole::WorkingFile, "", importTables()));
        f.push_back(file("QNDATM1.MDB", FileRole::CompanyTemplate, "", masterTables()));
        f.push_back(file("QNDATF.MDB", FileRole::CompanyTemplate, "", yearTables(), yearKeptTables()));
        f.push_back(file("QNDATFR.MDB", FileRole::CompanyTemplate, "", formatTables()));
        f.push_back(file("QNDATS.MDB", FileRole::CompanyTemplate, "", settingTables()));
        f.push_back(file("QNDATSEC.MDB", FileRole::CompanyTemplate, "", securityTables()));
        f.push_back(file("QNDATP.MDB", FileRole::CompanyTemplate, "", spareTables()));
        return f;
    }();
    return files;
}

} // namespace schema
