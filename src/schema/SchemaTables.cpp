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
// A kind may carry the column's default as an SQL literal, "Qty2 real=0", "TaxType text=' '":
// the value the update of an older file gives the column's rows (a row written without it
// holds it in a file made from the definition). Columns are in table order: some statements
// of the program insert by position. An index
// written "unique A,B" refuses a second row with the same values; an index part may be an
// expression of one column ("UPPER(TRIM(DocPref))", "UPPER(TRIM(COALESCE(DocPref, '')))");
// "A where <condition>" indexes only the rows of the condition (a partial index).
// Seed rows live in seed/<file name without extension>/<Table>.tsv.

#include "schema/KeptTables.h"
#include "schema/SchemaDef.h"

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
        // "Name kind" or "Name kind=default", the default an SQL literal (a quoted text may
        // hold a blank).
        const QString column = part.trimmed();
        const qsizetype blank = column.indexOf(QLatin1Char(' '));
        const QString kind = blank < 0 ? QString() : column.mid(blank + 1).trimmed();
        const qsizetype eq = kind.indexOf(QLatin1Char('='));
        if (blank < 0 || (eq < 0 && kind.contains(QLatin1Char(' '))))
            throw std::logic_error(("Bad column '" + part + "' in table " + t.name).toStdString());
        t.columns.push_back({column.left(blank), kindOf(eq < 0 ? kind : kind.left(eq), t.name),
                             eq < 0 ? QString() : kind.mid(eq + 1)});
    }
    for (QString ix : QString::fromLatin1(indexes).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        IndexDef index;
        ix = ix.trimmed();
        if (ix.startsWith(QLatin1String("unique "))) {
            index.unique = true;
            ix = ix.mid(7);
        }
        if (const int at = ix.indexOf(QLatin1String(" where ")); at >= 0) {
            index.where = ix.mid(at + 7).trimmed();
            ix = ix.left(at);
        }
        // Parts split at the commas outside parentheses: an expression may take several
        // arguments ("COALESCE(DocPref, '')").
        int depth = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= ix.size(); ++i) {
            const QChar ch = i < ix.size() ? ix[i] : QLatin1Char(',');
            depth += ch == QLatin1Char('(') ? 1 : ch == QLatin1Char(')') ? -1 : 0;
            if (ch != QLatin1Char(',') || depth > 0)
                continue;
            if (const QString part = ix.mid(start, i - start).trimmed(); !part.isEmpty())
                index.columns << part;
            start = i + 1;
        }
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
          "BSTNo text, EccNo text, ExRng text, ExCom text, ExDiv text, MType int, DLNo text=' '"),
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
          // Rows without a prefix, which every opening of the year looks for, are found in
          // an index that holds only them (the same in SF1, File1 and OpBal).
          // The year's documents of some types latest first, their keys from the index alone
          // (the latest purchase line of every product, read until each has one).
          "NewId,OldId,DocId,DocNo | DocDate | Act1Id | CNTId | LinkId | DCGRN"
          " | unique NewId,OldId,DocId,UPPER(TRIM(DocPref)),DocNo | DocPref where DocPref Is Null"
          " | NewId,OldId,DocDate,DocId"),
        T("SPDet",
          "SPDetId key, SPId int, SrNo int, PrdId int, Qty real, UnitId int, Rate real, BasQty real,"
          "BasRate real, MRPRate real, RetlCode text, Disc1Rate real, Disc1Val real, Disc2Rate real,"
          "Disc2Val real, ExRate real, ExPUnit real, RgEntNo text, RgPgNo text, PrdExt3 text,"
          "PrdExt4 text, PrdExt5 text, Qty1 real, Qty2 real, Qty3 real, Qty4 real, SpDetExt text,"
          "PGdnId int, ExumRate real, SalRate real, LnkDocNo text, LnkTrnId int, AddOnFG real=0,"
          "AddOth real=0, LessOth real=0, Disc3Rate real=0, Disc3Val real=0, ExVal real=0,"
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
          "NewId,OldId,DocId,DocNo | DocDate | PartyId | DocPrefix where DocPrefix Is Null"),
        T("SF2",
          "SF2Id key, SF1Id int, SrNo int, PrdId int, Qty real, UnitId int, Rate real, SF2Ext text,"
          "BasQty real, BasRate real, PGdnId int, Qty1 real=0, Qty2 real=0, Qty3 real=0, Qty4 real=0, Qty5 real=0",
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
          // An account's vouchers in the order of its registers (day, prefix trimmed in upper
          // case, number), so that their rows come without sorting the period.
          "NewId,OldId,DocId,DocNo | DocDate | ActId,DocDate,ActEffect,DocAmt,NewId,OldId,CostId | GrpId | LinkId"
          " | NewId,OldId,DocId,UPPER(TRIM(DocPref)),DocNo | DocPref where DocPref Is Null"
          " | ActId,DocDate,UPPER(TRIM(COALESCE(DocPref, ''))),DocNo"),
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
          "Rate1 real, Rate2 real, Rate3 real, Rate4 real, Rate5 real, TaxType text=' ', TaxRate real=0,"
          "TaxVal real=0, Qty1 real",
          "PrdId,NewId,OldId,GdnId,CostId | NewId,OldId,GdnId,CostId"),
        T("OpBal",
          "OpBalId key, NewId int, OldId int, LocId int, CostId int, UserId int, SttsId text, DocPref text,"
          "DocNo int, DocDate date, ActId int, OpAmt real, OpRmk text, OpExt text",
          "ActId,NewId,OldId,CostId | NewId,OldId | DocPref where DocPref Is Null"),
        T("AgA1",
          "AgA1Id key, NewId int, OldId int, LocId int, DocId int, DocPref text, DocNo int, DocDate date,"
          "DueDate date, File1Id int, ActId int, GrpId int, ActEffect text, DocAmt real, DocRmk text,"
          "AgA1Ext text",
          // a party's items of one side in date order: the open items a document may settle
          "ActId,DocDate | ActId,ActEffect,DocDate | File1Id | DocId,DocNo"),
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
          "CtrlWidth int, CtrlTabStop int, CtrlDefault text, CtrlValidation text='', CtrlCompulsory text='0'",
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
