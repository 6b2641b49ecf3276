// The menu tree of the main window: every menu, submenu, item and separator with its name,
// place, caption and shortcut; the toolbar; which controls the rights treat as theirs; the
// menus the model hides.

#include "menu_fixture.h"

#include "shell/SubMainPharma.h"

#include <QKeySequence>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QToolBar>

namespace {

// T top-level menu, S submenu, I item, - separator.
struct MenuRow {
    char kind;
    // The object name, which must belong to exactly one QAction in the window. Separators are
    // named too, since the order check compares object names and needs to tell one separator from
    // the next.
    const char* name;
    // Object name of the menu that directly holds the control, not of the top-level menu above it.
    // For any row but a T row it must name a menu that exists in the window, because the tests use
    // the looked-up menu straight away to read its actions.
    const char* parent;
    // Compared character for character with the title or text, so ampersands and trailing spaces
    // count, as in "&Main  ". A doubled ampersand is Qt's way of showing a literal one, as in
    // "&Profit && Loss Account". The dash on separator rows is not compared; those are only asked
    // whether they are separators.
    const char* caption;
    const char* shortcut;
};

// Rows with the same parent must stand in the order in which the menu shows them, because the
// expected order is read off by filtering this table by parent. The children of a submenu may
// stand between two of its siblings without harm: rows are matched by parent name, not by being
// adjacent. Adding, moving or renaming a control in the window needs the same change here.
const MenuRow kMenuTree[] = {
    {'T', "mnuMain0", "", "&Main  ", ""},
    {'I', "mnuLogIn", "mnuMain0", "Log &In", "Ctrl+I"},
    {'I', "mnuLogOut", "mnuMain0", "Log &Out", "Ctrl+O"},
    {'I', "mnuChPWD1", "mnuMain0", "&Change Password", ""},
    {'I', "mnuUsrMst1", "mnuMain0", "User &Master", ""},
    {'I', "mnuRights1", "mnuMain0", "&User Rights", ""},
    {'-', "l20ll", "mnuMain0", "-", ""},
    {'I', "mnuSelComp", "mnuMain0", "&Select Company", ""},
    {'I', "mnuEditComp1", "mnuMain0", "&Edit Company Info", ""},
    {'I', "mnuAddComp1", "mnuMain0", "Add &New Company", ""},
    {'I', "mnuGenYr1", "mnuMain0", "&Generate Financial Year", ""},
    {'I', "mnuUpNxtBal1", "mnuMain0", "&Update Next Year's Balances - Normal", ""},
    {'I', "mnuUpBalNxtBatch1", "mnuMain0", "Update Next Year's Balances - &Batch No.", ""},
    {'I', "mnuRemComp1", "mnuMain0", "Remove &Fin Year / Company", ""},
    {'-', "l1l", "mnuMain0", "-", ""},
    {'I', "mnuPrdmst1", "mnuMain0", "&Product Master", ""},
    {'I', "mnuPrdPartMst1", "mnuMain0", "Pro&ducts Parts Master", ""},
    {'I', "mnuPrdExtFld1", "mnuMain0", "Product &Extra Field Master", ""},
    {'I', "mnuPrdCap1", "mnuMain0", "Product &Captions", ""},
    {'-', "l28l", "mnuMain0", "-", ""},
    {'I', "mnuActGrpMst1", "mnuMain0", "Account G&roup Master", ""},
    {'I', "mnuActMst1", "mnuMain0", "&Account Master", ""},
    {'I', "mnuTrmMst1", "mnuMain0", "&Terms Master", ""},
    {'I', "mnuUnitMst1", "mnuMain0", "&Unit Master", ""},
    {'I', "mnuGdnMst1", "mnuMain0", "&Godown Master", ""},
    {'I', "mnuCostMst1", "mnuMain0", "&Cost Center", ""},
    {'I', "mnuAreaMst1", "mnuMain0", "Area Master", ""},
    {'-', "l16l", "mnuMain0", "-", ""},
    {'I', "mnuExit", "mnuMain0", "E&xit", "Ctrl+Q"},
    {'T', "OthEnt0", "", "&Entries", ""},
    {'I', "mnuDC1", "OthEnt0", "&Delivery Challan", ""},
    {'I', "mnuSales1", "OthEnt0", "&Sales Invoice - Wholesale", ""},
    {'I', "mnuSalCNT1", "OthEnt0", "S&ales Invoice - Retail", ""},
    {'I', "mnuSalCntr1", "OthEnt0", "Sales Coun&ter - 2", ""},
    {'I', "mnuSalRet1", "OthEnt0", "Sales &Return", ""},
    {'-', "l12l", "OthEnt0", "-", ""},
    {'I', "mnuMRN1", "OthEnt0", "&Goods Received Note", ""},
    {'I', "mnuPurch1", "OthEnt0", "&Purchase", ""},
    {'I', "mnuPurRet1", "OthEnt0", "Purchase &Return", ""},
    {'-', "l22l", "OthEnt0", "-", ""},
    {'I', "mnuGdnTrn1", "OthEnt0", "&Inter Godown Transfer", ""},
    {'I', "mnuBillsAdjust1", "OthEnt0", "&Bills Adjustment", ""},
    {'-', "l7l", "OthEnt0", "-", ""},
    {'I', "mnuQtn1", "OthEnt0", "&Quotation Entry", ""},
    {'-', "l5l", "OthEnt0", "-", ""},
    {'I', "mnuRctVoc1", "OthEnt0", "R&eceipt Voucher", ""},
    {'I', "mnuPayVoc1", "OthEnt0", "P&ayment Voucher", ""},
    {'I', "mnuCashDep1", "OthEnt0", "&Cash Deposit in Bank", ""},
    {'I', "mnuCashWith1", "OthEnt0", "Cas&h Withdrawal From Bank", ""},
    {'-', "l15l", "OthEnt0", "-", ""},
    {'I', "mnuJV1", "OthEnt0", "&Journal Voucher Entry", ""},
    {'I', "mnuDbNt1", "OthEnt0", "De&bit Note Entry", ""},
    {'I', "mnuCrNt1", "OthEnt0", "Cred&it Note Entry", ""},
    {'I', "mnuActStk1", "OthEnt0", "Accounts' &Opening Balance", ""},
    {'-', "l14l", "OthEnt0", "-", ""},
    {'I', "mnuOpStk1", "OthEnt0", "Ope&ning Stock", ""},
    {'-', "l30l", "OthEnt0", "-", ""},
    {'S', "mnuMoreEnt1", "OthEnt0", "&More Entry Windows", ""},
    {'I', "mnuActDefByDn2", "mnuMoreEnt1", "&Bye-Down Account Definitions", ""},
    {'I', "mnuSalPhrmN2", "mnuMoreEnt1", "Sales - Sales Account in &Header", ""},
    {'I', "mnuSalPhrmAct2", "mnuMoreEnt1", "Sales - Sales Account per &Line", ""},
    {'I', "mnuSalPhrmOld2", "mnuMoreEnt1", "Sales &Invoice - Older Form", ""},
    {'I', "mnuSalPhrmOldDG2", "mnuMoreEnt1", "Sales Invoice - Older Form, &Godown per Line", ""},
    {'I', "mnuRptStock2", "mnuMoreEnt1", "Stock Adjustment Pri&nt", ""},
    {'I', "mnuRptPhrmStock2", "mnuMoreEnt1", "Opening / Batch Stoc&k Print", ""},
    {'I', "mnuPurPhrmDG2", "mnuMoreEnt1", "&Purchase - Godown per Line", ""},
    {'I', "mnuPurRetPhrmDG2", "mnuMoreEnt1", "Purchase &Return - Godown per Line", ""},
    {'I', "mnuDCPhrmDG2", "mnuMoreEnt1", "&Delivery Challan - Godown per Line", ""},
    {'I', "mnuShortStk2", "mnuMoreEnt1", "Shortage of S&tock", ""},
    {'I', "mnuExcsStk2", "mnuMoreEnt1", "E&xcess Of Stock", ""},
    {'I', "mnuShortStkPhrm2", "mnuMoreEnt1", "Sh&ortage of Stock - Batch", ""},
    {'I', "mnuExcsStkPhrm2", "mnuMoreEnt1", "&Excess Of Stock - Batch", ""},
    {'I', "mnuStdBill2", "mnuMoreEnt1", "Standard Sales Bill", ""},
    {'I', "mnuStdDC2", "mnuMoreEnt1", "Standard Delivery Challan", ""},
    {'I', "mnuGdnTrnRpt2", "mnuMoreEnt1", "Inter Godown Transfer Report", ""},
    {'I', "mnuProfitShr2", "mnuMoreEnt1", "Profit &Share Distribution", ""},
    {'T', "mnuReports0", "", "&Reports  ", ""},
    {'S', "mnuBWRpts1", "mnuReports0", "&Bill Wise Reports", ""},
    {'I', "mnuBWO2", "mnuBWRpts1", "Bill Wise &Outstanding", ""},
    {'I', "mnuBWOGrp2", "mnuBWRpts1", "Bill Wise Outstanding - Group", ""},
    {'I', "mnuBWAge2", "mnuBWRpts1", "Bill Wise &Aging Analysis", ""},
    {'I', "mnuBWAdj2", "mnuBWRpts1", "Bill Wise A&djustment Report", ""},
    {'S', "mnuDCRpts1", "mnuReports0", "&Delivery Challan Reports", ""},
    {'I', "mnuDCReg2", "mnuDCRpts1", "DC &Register", ""},
    {'I', "mnuDCPartyWise2", "mnuDCRpts1", "DC Report - &Party Wise", ""},
    {'I', "mnuDCPrdWise2", "mnuDCRpts1", "DC Report - P&roduct Wise", ""},
    {'I', "mnuDCRptDatWise2", "mnuDCRpts1", "DC Report - &Date Wise", ""},
    {'S', "mnuSalRpts1", "mnuReports0", "&Sales Reports - Wholesale", ""},
    {'I', "mnuSalCsCr2", "mnuSalRpts1", "&Sales Report - Cash / Credit", ""},
    {'I', "mnuSalRegG2", "mnuSalRpts1", "Sales Register - &General", ""},
    {'I', "mnuSalRegP2", "mnuSalRpts1", "Sales Register - &Party Wise", ""},
    {'I', "mnuSalPrd2", "mnuSalRpts1", "Sales Product Wise", ""},
    {'I', "mnuSalRegParty2", "mnuSalRpts1", "Sales - P&roduct Wise (Patient)", ""},
    {'I', "mnuSalRegDat2", "mnuSalRpts1", "Sales Register - &Summary", ""},
    {'I', "mnuSalRegArea2", "mnuSalRpts1", "Sales Register - &Area Wise", ""},
    {'I', "mnuArShort2", "mnuSalRpts1", "Sales Register - A&rea Wise Short", ""},
    {'I', "mnuSalRegSMan2", "mnuSalRpts1", "Sales Register - Salesman &Wise", ""},
    {'S', "mnuSalRptsRetl1", "mnuReports0", "Sales Reports - &Retail", ""},
    {'I', "mnuSalRetlGen2", "mnuSalRptsRetl1", "Sales Register - &General", ""},
    {'I', "mnuSalRetlSum2", "mnuSalRptsRetl1", "Sales Register - &Summary", ""},
    {'I', "mnuSalRetlPrdWise2", "mnuSalRptsRetl1", "Sales Register - &Product Wise", ""},
    {'I', "mnuPh1Rtl2", "mnuSalRptsRetl1", "Product wise sales statement", ""},
    {'I', "mnuPh2Retl2", "mnuSalRptsRetl1", "Cash submission report", ""},
    {'I', "mnuPh3Retl2", "mnuSalRptsRetl1", "Cash invoice summary report", ""},
    {'I', "mnuPh4Retl2", "mnuSalRptsRetl1", "Sales return report", ""},
    {'I', "mnuPh5Retl2", "mnuSalRptsRetl1", "Daily cash credit report", ""},
    {'I', "mnuPh6Retl2", "mnuSalRptsRetl1", "Product wise credit sales statement", ""},
    {'I', "mnuPh7Retl2", "mnuSalRptsRetl1", "Sales return report credit product wise", ""},
    {'S', "mnuSalRetRpt1", "mnuReports0", "Sales &Return Reports", ""},
    {'I', "mnuSalRetGen2", "mnuSalRetRpt1", "Sales Return - &General", ""},
    {'I', "mnuSalRetPrty2", "mnuSalRetRpt1", "Sales Return - &Party Wise", ""},
    {'I', "mnuSalRetPrd2", "mnuSalRetRpt1", "Sales Return - P&roduct Wise", ""},
    {'I', "mnuSalRetDt2", "mnuSalRetRpt1", "Sales Return - &Summary", ""},
    {'S', "mnuTaxRpts1", "mnuReports0", "&Tax Reports", ""},
    {'I', "mnuTaxRegSalPrd2", "mnuTaxRpts1", "&Tax Register Sales - Product Wise", ""},
    {'I', "mnuTaxRegSalBil2", "mnuTaxRpts1", "T&ax Register Sales - Bill Wise", ""},
    {'I', "mnuTaxRegPurPrd2", "mnuTaxRpts1", "Ta&x Register Purchase - P&roduct Wise", ""},
    {'I', "mnuTaxRegPurBil2", "mnuTaxRpts1", "Tax &Register Purchase - Bill &Wise", ""},
    {'I', "mnuTaxNew2", "mnuTaxRpts1", "Tax Report New", ""},
    {'-', "l23l", "mnuReports0", "-", ""},
    {'S', "mnuQtnRtps1", "mnuReports0", "&Quotation Reports", ""},
    {'I', "mnuQtnRptGen2", "mnuQtnRtps1", "Quotation &Report", ""},
    {'I', "mnuQtnRptPrty2", "mnuQtnRtps1", "Quotation Report - &Party Wise", ""},
    {'I', "mnuQtnRptPrd2", "mnuQtnRtps1", "Quotation Report - P&roduct Wise", ""},
    {'I', "mnuQtnRptDt2", "mnuQtnRtps1", "Quotation Report - &Date Wise", ""},
    {'-', "l8l", "mnuReports0", "-", ""},
    {'S', "mnuGRNRpts1", "mnuReports0", "GRN - Reports", ""},
    {'I', "mnuGRNReg2", "mnuGRNRpts1", "&GRN Register", ""},
    {'I', "mnuGRNPrty2", "mnuGRNRpts1", "GRN Register - &Party Wise", ""},
    {'I', "mnuGRNPrd2", "mnuGRNRpts1", "GRN Register - P&roduct Wise", ""},
    {'I', "mnuGRNDt2", "mnuGRNRpts1", "GRN Register - &Date Wise", ""},
    {'S', "mnuPurRpts1", "mnuReports0", "&Purchase Reports", ""},
    {'I', "mnuPurRegG2", "mnuPurRpts1", "&Purchase Register", ""},
    {'I', "mnuPurRegP2", "mnuPurRpts1", "Purchase Register - P&arty Wise", ""},
    {'I', "mnuPurRegParty2", "mnuPurRpts1", "Purchase Register - P&roduct Wise", ""},
    {'I', "mnuPurRegDt2", "mnuPurRpts1", "Purchase Register - &Date Wise", ""},
    {'S', "mnuPurRetRpt1", "mnuReports0", "P&urchase Return Reports", ""},
    {'I', "mnuPurRegGen2", "mnuPurRetRpt1", "Purchase Return - &General", ""},
    {'I', "mnuPurRetPrty2", "mnuPurRetRpt1", "Purchase Return - &Party Wise", ""},
    {'I', "mnuPurRegPrd2", "mnuPurRetRpt1", "Purchase Return - P&roduct Wise", ""},
    {'I', "mnuPurRetDt2", "mnuPurRetRpt1", "Purchase Return - &Date Wise", ""},
    {'-', "l9l", "mnuReports0", "-", ""},
    {'S', "mnuActRpts1", "mnuReports0", "&Accounts Reports", ""},
    {'I', "mnuLedg2", "mnuActRpts1", "&Ledger", "Ctrl+L"},
    {'I', "mnuCashBk2", "mnuActRpts1", "&Cash Book", ""},
    {'I', "mnuBankBk2", "mnuActRpts1", "&Bank Book", ""},
    {'I', "mnuDayBk2", "mnuActRpts1", "&Day Book", ""},
    {'I', "mnuDayBkQN2", "mnuActRpts1", "Day Book - &Indian Traditional", ""},
    {'-', "l19l", "mnuActRpts1", "-", ""},
    {'I', "mnuRmdLtd2", "mnuActRpts1", "&Reminder Letter For Payment", ""},
    {'I', "mnuRctReg2", "mnuActRpts1", "&Receipt Register", ""},
    {'I', "mnuPmtReg2", "mnuActRpts1", "P&ayment Register", ""},
    {'I', "mnuCashDepRpt2", "mnuActRpts1", "Cash &Deposit Register", ""},
    {'I', "mnuCashWithReg2", "mnuActRpts1", "Cash &Withdrawal Register", ""},
    {'I', "mnuJVReg2", "mnuActRpts1", "&JV Register", ""},
    {'I', "mnuDbNtReg2", "mnuActRpts1", "&Debit Note Register", ""},
    {'I', "mnuCrNtRpt2", "mnuActRpts1", "&Credit Note Entry", ""},
    {'I', "mnuOpBalReg2", "mnuActRpts1", "&Opening Balance Register", ""},
    {'-', "l18l", "mnuActRpts1", "-", ""},
    {'I', "mnuTL2", "mnuActRpts1", "&Trial Balance", "Ctrl+T"},
    {'I', "mnuOUTDbt2", "mnuActRpts1", "&Outstanding List - Sundry Debitors", ""},
    {'I', "mnuOutCrd2", "mnuActRpts1", "Outstanding List - Su&ndry Creditors", ""},
    {'I', "mnuSchedul2", "mnuActRpts1", "&Schedules", ""},
    {'I', "mnuPL2", "mnuActRpts1", "&Profit && Loss Account", "Ctrl+P"},
    {'I', "mnuBalSht2", "mnuActRpts1", "&Balance Sheet", "Ctrl+B"},
    {'-', "l11l", "mnuReports0", "-", ""},
    {'S', "mnuStkRpts1", "mnuReports0", "S&tock Reports", ""},
    {'I', "mnuStkMntRpt2", "mnuStkRpts1", "Stock &Movement Report", ""},
    {'I', "mnuBnkStk2", "mnuStkRpts1", "&Bank Stock Statement", ""},
    {'I', "mnuStkMntDtWise2", "mnuStkRpts1", "Stock &Movement - Date Wise", ""},
    {'I', "mnuStkLeg2", "mnuStkRpts1", "&Stock Ledger", ""},
    {'I', "mnuStkLdgTree2", "mnuStkRpts1", "Stock Ledger - &Tree", ""},
    {'I', "mnuStkLedgPrty2", "mnuStkRpts1", "Stock Ledger - &Party wise", ""},
    {'I', "mnuStkLdrFIFO2", "mnuStkRpts1", "Stock Ledger - &FIFO ", ""},
    {'I', "mnuStkPos2", "mnuStkRpts1", "Stock &Position Report", ""},
    {'I', "mnuGdnStk2", "mnuStkRpts1", "&Godown Wise Stock", ""},
    {'I', "mnuFrQtyLeg2", "mnuStkRpts1", "&Free Quantity Stock Ledger", ""},
    {'-', "l6l", "mnuStkRpts1", "-", ""},
    {'I', "mnuBatchStkSum2", "mnuStkRpts1", "Batch Wise Stock Summary", ""},
    {'I', "mnuBatWiseStkleg2", "mnuStkRpts1", "Batch Wise Stock Legder", ""},
    {'I', "mnuExpDTRng2", "mnuStkRpts1", "Expiry Within Date &Range", ""},
    {'I', "mnuExpAge2", "mnuStkRpts1", "Expiry &Ageing Report", ""},
    {'I', "mnuQuickStk2", "mnuStkRpts1", "&Quick Stock", "Ctrl+S"},
    {'-', "l24l", "mnuReports0", "-", ""},
    {'S', "mnuMstRpts1", "mnuReports0", "&Master Reports", ""},
    {'I', "mnuActMstRpt2", "mnuMstRpts1", "&Account Master Report", ""},
    {'I', "mnuPrdMstRpt2", "mnuMstRpts1", "&Product Master Report", ""},
    {'I', "mnuUnitRpt2", "mnuMstRpts1", "&Unit Master Report", ""},
    {'I', "mnuTrmRpt2", "mnuMstRpts1", "&Terms Master Report", ""},
    {'-', "l31l", "mnuReports0", "-", ""},
    {'S', "mnuMoreRpt1", "mnuReports0", "More Rep&orts", ""},
    {'I', "mnuExpeRpt2", "mnuMoreRpt1", "&Expense Register", ""},
    {'I', "mnuIncoRpt2", "mnuMoreRpt1", "&Income Register", ""},
    {'I', "mnuExpeSummRpt2", "mnuMoreRpt1", "Expense &Summary", ""},
    {'I', "mnuIncoSummRpt2", "mnuMoreRpt1", "Income Su&mmary", ""},
    {'I', "mnuPrtyLstSal2", "mnuMoreRpt1", "Party Wise List - Sales", ""},
    {'I', "mnuPrtyLstSalRet2", "mnuMoreRpt1", "Party Wise List - Sales Return", ""},
    {'I', "mnuPrtyLstPur2", "mnuMoreRpt1", "Party Wise List - Purchase", ""},
    {'I', "mnuPrtyLstPurRet2", "mnuMoreRpt1", "Party Wise List - Purchase Return", ""},
    {'I', "mnuPrdWseAdv2", "mnuMoreRpt1", "Product Wise Sales - Chosen Products", ""},
    {'I', "mnuSummSal2", "mnuMoreRpt1", "Date Wise Sales Summary", ""},
    {'I', "mnuSummPur2", "mnuMoreRpt1", "Date Wise Purchase Summary", ""},
    {'I', "mnuPendDC2", "mnuMoreRpt1", "Pending DC Report", ""},
    {'I', "mnuPur150Gen2", "mnuMoreRpt1", "Purchase Register (Type 150) - General", ""},
    {'I', "mnuPur150Prty2", "mnuMoreRpt1", "Purchase Register (Type 150) - Party Wise", ""},
    {'I', "mnuPur150Prd2", "mnuMoreRpt1", "Purchase Register (Type 150) - Product Wise", ""},
    {'I', "mnuPur150Dt2", "mnuMoreRpt1", "Purchase Register (Type 150) - Date Wise", ""},
    {'T', "mnuMIS0", "", "M.&I.S.", ""},
    {'S', "mnuStkMIS1", "mnuMIS0", "&Stock MIS", ""},
    {'I', "mnuStkVal2", "mnuStkMIS1", "Stock &Valuation Report", ""},
    {'-', "l2l", "mnuStkMIS1", "-", ""},
    {'I', "mnuNonMov2", "mnuStkMIS1", "&Non Moving Items Report", ""},
    {'I', "mnuSlwMov2", "mnuStkMIS1", "&Slow Moving Items Report", ""},
    {'I', "mnuFstMov2", "mnuStkMIS1", "&Fast Moving Items Report", ""},
    {'-', "l4l", "mnuStkMIS1", "-", ""},
    {'I', "mnuPrdRate2", "mnuStkMIS1", "&Product Rates", ""},
    {'S', "mnuACTMIS1", "mnuMIS0", "&Accounts MIS", ""},
    {'I', "mnuPrdProfit2", "mnuACTMIS1", "&Product Wise Profit", ""},
    {'T', "mnuWind", "", "&Window", ""},
    {'T', "mnuUtil0", "", "&Utilities", ""},
    {'I', "mnuBkUp1", "mnuUtil0", "&Back Up Data", ""},
    {'I', "mnuRestore1", "mnuUtil0", "&Restore Data", ""},
    {'I', "mnuMerge1", "mnuUtil0", "&Merge Data", ""},
    {'I', "mnuImp1", "mnuUtil0", "&Import Data from Pelgrane", ""},
    {'I', "mnuImpDat1", "mnuUtil0", "Import &Data", ""},
    {'I', "mnuRUC1", "mnuUtil0", "&Recalculate Unit Conversion", ""},
    {'I', "mnuChPwEdtDel1", "mnuUtil0", "&Change Edit/Del Passward", ""},
    {'I', "mnuRenVchr1", "mnuUtil0", "&Renumber Vouchers", ""},
    {'I', "mnuModExp1", "mnuUtil0", "&Modify Batch-No / Exp Date", ""},
    {'-', "l3l", "mnuUtil0", "-", ""},
    {'I', "mnuPrnFrmSet1", "mnuUtil0", "Document &Print Format Definition", ""},
    {'I', "mnuPrnBilSet1", "mnuUtil0", "P&rint Bill Margin Setting", ""},
    {'I', "mnuEntFrmSet1", "mnuUtil0", "&Entry Form Setting", ""},
    {'I', "mnuEntFrmCust1", "mnuUtil0", "Entry Form &Customistion", ""},
    {'I', "mnuDocCapSet1", "mnuUtil0", "Document &Captions Setting", ""},
    {'I', "mnuPref1", "mnuUtil0", "&Settings - Rounding, Print && Other", ""},
    {'I', "mnuActPost1", "mnuUtil0", "&Accounts Posting Settings", ""},
    {'I', "mnuRepro1", "mnuUtil0", "&Reprocess Data", ""},
    {'I', "mnuRecalc1", "mnuUtil0", "Recalculate &Data", ""},
    {'I', "mnuDelDat1", "mnuUtil0", "&Delete Data", ""},
    {'I', "mnuUpDat1", "mnuUtil0", "&Update Database", ""},
    {'I', "mnuStkLog1", "mnuUtil0", "Stock Log", ""},
    {'T', "mnuAbout", "", "A&bout", ""},
    {'I', "mnuAbt", "mnuAbout", "&About", ""},
};

// Rights treat a menu or the toolbar as theirs when its name ends in X or a digit 1 to 5.
bool RightsControlled(const QString& name)
{
    // Only the last character decides. "mnuSalRpts1" ends in 1 and matches; "mnuMain0" ends in 0
    // and "mnuExit" in t, so neither does. No top-level menu or separator name in the table
    // matches. An empty name has no last character and fails too, which keeps unnamed actions out.
    // The expression is static so that it is built once rather than for every name tested.
    static const QRegularExpression rule(QStringLiteral("([Xx]|[1-5])$"));
    return rule.match(name).hasMatch();
}

using MenuTreeTest = MenuFixture;

// Goes from the table to the window: each row must be found, sit under its parent and look as
// described. Controls that the window has beyond the table pass unnoticed here; the order test
// below catches those inside the listed menus and the menu bar.
TEST_F(MenuTreeTest, EveryControlHasItsCaptionShortcutAndPlace)
{
    QMenuBar* bar = window->menuBar();
    for (const MenuRow& row : kMenuTree) {
        // Adds the row's name to any failure message, since every row fails on the same source
        // lines and could not be told apart otherwise.
        SCOPED_TRACE(row.name);
        const QString name = S(row.name);
        // The search goes through all descendants of the window, so the name has to be unique
        // across all menus and the toolbar, not just within its own menu.
        const QList<QAction*> named = window->findChildren<QAction*>(name);
        // An ASSERT rather than an EXPECT, because first() below needs a non-empty list. It ends
        // the whole test, so rows after a missing or doubled name are not checked in that run.
        ASSERT_EQ(named.size(), 1) << "one action of that name";
        QAction* action = named.first();
        // The lookup by name that the other tests rely on must give the very object found in the
        // window, not another action with the same caption.
        EXPECT_EQ(menu->Action(name), action);

        const QList<QAction*> siblings =
            row.kind == 'T' ? bar->actions() : window->findChild<QMenu*>(S(row.parent))->actions();
        EXPECT_TRUE(siblings.contains(action)) << "sits in " << row.parent;

        switch (row.kind) {
        case 'T':
        case 'S': {
            // A menu is two objects in Qt, the QMenu and the action that opens it, and both must
            // carry the row's name. The action was found above under that name; this finds the
            // QMenu under the same one.
            QMenu* m = window->findChild<QMenu*>(name);
            ASSERT_NE(m, nullptr);
            // Ties the two together: the action with this name must be the one that opens this
            // menu, not a separate action that merely shares the name.
            EXPECT_EQ(m->menuAction(), action);
            EXPECT_EQ(m->title(), S(row.caption));
            EXPECT_EQ(menu->Menu(name), m);
            break;
        }
        case 'I':
            EXPECT_FALSE(action->isSeparator());
            // An item must be a leaf. An action that opens a submenu belongs in the table as an S
            // row, with its own children listed under it.
            EXPECT_EQ(action->menu(), nullptr);
            EXPECT_EQ(action->text(), S(row.caption));
            // Compares key sequences rather than text, so the spelling of the shortcut does not
            // matter, only the keys. An item that has a shortcut the table does not list fails as
            // well.
            EXPECT_EQ(action->shortcut(), QKeySequence(S(row.shortcut)));
            break;
        case '-':
            EXPECT_TRUE(action->isSeparator());
            break;
        }
        // Covers T, S and separator rows in one place. The table's shortcut column is not
        // consulted for them, so a shortcut set on a menu by mistake cannot be hidden by writing
        // it into the table.
        if (row.kind != 'I') {
            EXPECT_TRUE(action->shortcut().isEmpty());
        }
    }
}

// The other direction from the test above: comparing whole lists shows up a control that is
// missing, extra, doubled or out of order. A control added to a menu without a row in the table
// fails here.
TEST_F(MenuTreeTest, EachMenuHoldsExactlyItsControlsInOrder)
{
    // Uses object names because captions may repeat and separators have none worth comparing. An
    // action without a name is not skipped: it adds an empty entry, so the list no longer equals
    // the expected one.
    auto names = [](const QList<QAction*>& actions) {
        QStringList list;
        for (QAction* a : actions)
            list << a->objectName();
        return list;
    };
    // Picks the direct children of one menu in table order. For "mnuMIS0" that gives mnuStkMIS1
    // and then mnuACTMIS1, although the rows of the Stock MIS submenu stand between the two. A
    // parent without rows gives an empty list.
    auto expected = [](const QString& parent) {
        QStringList list;
        for (const MenuRow& row : kMenuTree) {
            if (S(row.parent) == parent)
                list << S(row.name);
        }
        return list;
    };
    // The menu bar is asked for with an empty parent, which is what the T rows carry, so it must
    // hold just the T rows, from mnuMain0 to mnuAbout.
    EXPECT_EQ(names(window->menuBar()->actions()), expected(QString()));
    for (const MenuRow& row : kMenuTree) {
        if (row.kind != 'T' && row.kind != 'S')
            continue;
        SCOPED_TRACE(row.name);
        // Menus without child rows are checked too. No row has "mnuWind" as its parent, so the
        // Window menu must be empty at this point; its window list is filled only later, as the
        // rights test further down shows.
        EXPECT_EQ(names(window->findChild<QMenu*>(S(row.name))->actions()), expected(S(row.name)));
    }
}

// The toolbar has no rows in the table, so its place, its button count and the properties of its
// buttons are checked here.
TEST_F(MenuTreeTest, ToolbarHasThePaymentAndReceiptButtons)
{
    auto* toolbar = window->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(menu->Toolbar(), toolbar);
    EXPECT_EQ(window->toolBarArea(toolbar), Qt::TopToolBarArea);
    const QList<QAction*> buttons = toolbar->actions();
    // Must hold before the loop, which reads the buttons at positions 0 and 1 directly.
    ASSERT_EQ(buttons.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The index counts from 1: the first button carries 1, the second 2. A button lacking the
        // property fails, since a missing property reads as 0, which is never expected.
        EXPECT_EQ(buttons[i]->property("Index").toInt(), i + 1);
        EXPECT_FALSE(buttons[i]->icon().isNull());
        // Only the presence of a name is required here. The rights test below adds the limit that
        // a button's name must not match the rights rule.
        EXPECT_FALSE(buttons[i]->objectName().isEmpty());
    }
}

// The rights engine walks the window's menus and toolbar by name: only the controls of the
// table and the toolbar may match its rule, not the toolbar buttons or the window list.
TEST_F(MenuTreeTest, RightsRuleFindsOnlyTheTableControlsAndTheToolbar)
{
    // Two forms are opened through their menu items so that the Window menu has something to list.
    // Each form name has to be registered before the item that opens it is triggered.
    RegisterFake(QStringLiteral("frmRecVchrWP"));
    RegisterFake(QStringLiteral("frmPayVchrWP"));
    Trigger(QStringLiteral("mnuRctVoc1"));
    Trigger(QStringLiteral("mnuPayVoc1"));
    // Sends the signal Qt sends just before a menu is shown, so the window list is filled without
    // a menu popping up on the screen.
    emit menu->Menu(QStringLiteral("mnuWind"))->aboutToShow();
    // Makes sure the list really has its two entries. With an empty list the sweep below would
    // pass without having tested a single window entry against the rule.
    ASSERT_EQ(menu->Menu(QStringLiteral("mnuWind"))->actions().size(), 2);

    // The toolbar is added by hand because it is not in the table, yet its name ends in 1 and so
    // matches the rule.
    QSet<QString> expected{QStringLiteral("Toolbar1")};
    for (const MenuRow& row : kMenuTree) {
        if (RightsControlled(S(row.name)))
            expected.insert(S(row.name));
    }
    // Collects what a walk over the real window would pick up. It is a set because a submenu is
    // met twice, once as a QMenu and once as its action, under the same name.
    QSet<QString> found;
    auto note = [&](QObject* o) {
        if (RightsControlled(o->objectName()))
            found.insert(o->objectName());
    };
    for (QMenu* m : window->findChildren<QMenu*>())
        note(m);
    // This sweep is the one that would reveal a toolbar button or window list entry whose name
    // ends in X or in a digit from 1 to 5: the name would land in found but not in expected.
    for (QAction* a : window->findChildren<QAction*>())
        note(a);
    for (QToolBar* t : window->findChildren<QToolBar*>())
        note(t);
    EXPECT_EQ(found, expected);
    // Both sets are built with the same helper, so a mistake in the rule could shift them alike
    // and still leave them equal. These two fixed names pin the rule itself: one ends in 1 and
    // must match, the other ends in n and must not.
    EXPECT_TRUE(expected.contains(QStringLiteral("mnuSalRpts1")));
    EXPECT_FALSE(expected.contains(QStringLiteral("mnuLogIn")));
}

TEST_F(MenuTreeTest, ModelHidesTheWholesaleMenusOnly)
{
    // The model and version have to be in the shared state before ApplyModel is called, as the
    // expected title and visibility below depend on them.
    App::state().intModelCode = shell::kModelPharmaRetail;
    App::state().strVersion = QStringLiteral("1.9.96");
    shell::ApplyModel(window);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarvelo Pharma Retail 1.9.96"));
    // The list holds a plain item, a whole submenu and one item inside that submenu. Any other
    // row, separators included, must stay visible.
    const QSet<QString> hidden{QStringLiteral("mnuSales1"), QStringLiteral("mnuSalRpts1"),
                               QStringLiteral("mnuSalCsCr2")};
    for (const MenuRow& row : kMenuTree) {
        SCOPED_TRACE(row.name);
        // isVisible on an action gives its own flag and does not look at the menu around it. So
        // mnuSalRegG2 must still report visible although mnuSalRpts1, the submenu it sits in, is
        // hidden; only mnuSalCsCr2 in there is expected to be hidden itself.
        EXPECT_EQ(menu->Action(S(row.name))->isVisible(), !hidden.contains(S(row.name)));
    }
}

// The Alt letters of the menu tree, as the program shows it: within a menu (the menu bar
// included) two shown controls share a letter only where the captions of both are the ones the
// program must show word for word; a clash a caption of ours brings in fails here. A clash makes
// the letter step between its controls and Enter open the one chosen.
TEST_F(MenuTreeTest, AMenusLettersClashOnlyWhereTheirGivenCaptionsDo)
{
    // The model is applied first because hidden controls do not count as clashing: the walk below
    // skips them, so the result depends on which ones the model hides.
    App::state().intModelCode = shell::kModelPharmaRetail;
    shell::ApplyModel(window);
    // Each: the menu and its controls that share a letter, in the menu's order.
    const QSet<QString> given{
        "mnuMain0: mnuEditComp1 mnuPrdExtFld1",
        "mnuMain0: mnuChPWD1 mnuPrdCap1 mnuCostMst1",
        "mnuMain0: mnuRights1 mnuUpNxtBal1 mnuUnitMst1",
        "mnuMain0: mnuGenYr1 mnuGdnMst1",
        "OthEnt0: mnuSalCNT1 mnuPayVoc1",
        "OthEnt0: mnuSalRet1 mnuPurRet1",
        "OthEnt0: mnuGdnTrn1 mnuCrNt1",
        "OthEnt0: mnuBillsAdjust1 mnuDbNt1",
        "mnuReports0: mnuSalRptsRetl1 mnuSalRetRpt1",
        "mnuReports0: mnuTaxRpts1 mnuStkRpts1",
        "mnuDCRpts1: mnuDCReg2 mnuDCPrdWise2",
        "mnuQtnRtps1: mnuQtnRptGen2 mnuQtnRptPrd2",
        "mnuActRpts1: mnuCashBk2 mnuCrNtRpt2",
        "mnuActRpts1: mnuBankBk2 mnuBalSht2",
        "mnuActRpts1: mnuDayBk2 mnuCashDepRpt2 mnuDbNtReg2",
        "mnuActRpts1: mnuRmdLtd2 mnuRctReg2",
        "mnuActRpts1: mnuOpBalReg2 mnuOUTDbt2",
        "mnuStkRpts1: mnuStkMntRpt2 mnuStkMntDtWise2",
        "mnuStkRpts1: mnuStkLedgPrty2 mnuStkPos2",
        "mnuStkRpts1: mnuStkLdrFIFO2 mnuFrQtyLeg2",
        "mnuUtil0: mnuRestore1 mnuRUC1 mnuRenVchr1 mnuPrnBilSet1 mnuRepro1",
        "mnuUtil0: mnuMerge1 mnuModExp1",
        "mnuUtil0: mnuImpDat1 mnuRecalc1 mnuDelDat1",
        "mnuUtil0: mnuChPwEdtDel1 mnuEntFrmCust1 mnuDocCapSet1",
    };
    // Holds one string for each shared letter, built in the same form as the entries above: menu
    // name, colon, then the control names separated by spaces. The match is on the whole string,
    // so a third control joining a listed pair produces a new, unlisted string and also makes the
    // old one disappear.
    QSet<QString> clashes;
    // Groups the shown controls of one menu by their Alt letter and records each group of two or
    // more. Names are appended in menu order, which is why the entries above must list them in
    // that order. Example: "&Change Password", "Product &Captions" and "&Cost Center" all give
    // Alt+C, and become "mnuMain0: mnuChPWD1 mnuPrdCap1 mnuCostMst1".
    auto walk = [&clashes](const QString& menuName, const QList<QAction*>& actions) {
        QMap<int, QStringList> byLetter;
        for (QAction* a : actions) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            // Gives Alt plus the marked letter, the same for upper and lower case, so "P&rint Bill
            // Margin Setting" falls together with "&Restore Data". A doubled ampersand marks no
            // letter.
            const QKeySequence letter = QKeySequence::mnemonic(a->text());
            // Captions without a marked letter, such as "Area Master", must be left out, or they
            // would all be grouped together as if they shared one.
            if (!letter.isEmpty())
                byLetter[letter[0].toCombined()] << a->objectName();
        }
        for (const QStringList& names : std::as_const(byLetter))
            if (names.size() > 1)
                clashes.insert(menuName + QStringLiteral(": ") + names.join(QLatin1Char(' ')));
    };
    // The menu bar is walked under a label of its own. None of the accepted entries begins with
    // it, so any clash between top-level menus fails.
    walk(QStringLiteral("menu bar"), window->menuBar()->actions());
    // A hidden submenu must be skipped as a whole, since its items keep their own visible flag.
    // Without this, mnuSalRpts1 would add a clash on R between mnuSalRegParty2, "P&roduct", and
    // mnuArShort2, "A&rea", which is not in the accepted list.
    for (QMenu* m : window->findChildren<QMenu*>())
        if (m->menuAction()->isVisible())
            walk(m->objectName(), m->actions());
    // The two loops together demand that both sets are equal. Going through them one by one,
    // instead of comparing them whole, names each differing clash in its own message.
    for (const QString& clash : clashes)
        EXPECT_TRUE(given.contains(clash)) << "a clash of our making: " << clash.toStdString();
    // Keeps the accepted list from going stale: an entry whose clash has gone must be removed, or
    // it would quietly allow the same clash to come back.
    for (const QString& clash : given)
        EXPECT_TRUE(clashes.contains(clash)) << "no longer clashes: " << clash.toStdString();
}

} // namespace
