// What the menu items do: which form each opens and how, the values handed over, the shell
// actions, the toolbar, and the box for a window this version does not have.

#include "menu_fixture.h"
#include "shell/frame/ReportHandOver.h"

#include <QMenu>
#include <QSet>
#include <QToolBar>

namespace {

using shell::OpenMode;

// One row ties a menu item to the form it opens. EveryItemOpensItsFormInItsMode clicks each row
// twice and compares the windows made with what the mode calls for, while TablesCoverEveryItem
// reads only the item names. An item whose form depends on program state does not fit here and
// goes into kSpecialItems with a test of its own.
struct OpensRow {
    const char* item;
    const char* form;
    // Fixes the expected result of two clicks: Single leaves one window, New leaves two side by
    // side, Modal makes two in turn, with the first gone before the second appears.
    OpenMode mode;
    const char* caption;   // the window's caption once open; nullptr = its own ("Design")
};

// Every item that opens a form without a condition.
const OpensRow kOpens[] = {
    {"mnuChPWD1", "frmChangePwd", OpenMode::Single, nullptr},
    {"mnuUsrMst1", "frmUserMaster", OpenMode::Single, nullptr},
    {"mnuRights1", "UserMngPhama", OpenMode::Single, nullptr},
    {"mnuEditComp1", "frmCmpEdtPharma", OpenMode::Single, nullptr},
    {"mnuAddComp1", "frmCompInfo", OpenMode::Single, nullptr},
    {"mnuGenYr1", "frmGenYear", OpenMode::Single, nullptr},
    {"mnuUpNxtBal1", "frmUpBalStk", OpenMode::Single, nullptr},
    {"mnuUpBalNxtBatch1", "frmStkNxtYr", OpenMode::Single, nullptr},
    {"mnuRemComp1", "frmDelCmpPhrm", OpenMode::Single, nullptr},
    {"mnuPrdmst1", "FrmProductMaster", OpenMode::Single, nullptr},
    {"mnuPrdPartMst1", "frmPrdMst", OpenMode::Single, nullptr},
    {"mnuPrdExtFld1", "frmFldMaster", OpenMode::Single, nullptr},
    {"mnuPrdCap1", "frmPrdCap", OpenMode::Single, nullptr},
    {"mnuActGrpMst1", "frmActGrpMst", OpenMode::Single, nullptr},
    {"mnuActMst1", "frmActMst", OpenMode::Single, nullptr},
    {"mnuTrmMst1", "frmTermMaster", OpenMode::Single, nullptr},
    {"mnuUnitMst1", "frmUnitMaster", OpenMode::Single, nullptr},
    {"mnuGdnMst1", "FrmGdnMst", OpenMode::Single, nullptr},
    {"mnuCostMst1", "FrmCostMst", OpenMode::Single, nullptr},
    {"mnuAreaMst1", "FrmAreaMst", OpenMode::Single, nullptr},
    {"mnuDC1", "FrmDCPhrm", OpenMode::Single, nullptr},
    {"mnuSales1", "FrmSalesPhrmI", OpenMode::New, nullptr},
    {"mnuSalCNT1", "FrmSalesPhrmI", OpenMode::New, "Design Walk In"},
    {"mnuSalCntr1", "FrmSalCounter", OpenMode::Single, nullptr},
    {"mnuSalRet1", "FrmSalRetPhrm", OpenMode::Single, nullptr},
    // "&Goods Received Note" and "&Purchase" keep one window each: their own test below.
    {"mnuPurRet1", "FrmPurRetPhrm", OpenMode::Single, nullptr},
    {"mnuGdnTrn1", "FrmGdn191", OpenMode::Single, nullptr},
    {"mnuBillsAdjust1", "FrmBilAdjAct", OpenMode::Single, nullptr},
    {"mnuQtn1", "frmQuotation", OpenMode::Single, nullptr},
    {"mnuRctVoc1", "frmRecVchrWP", OpenMode::Single, nullptr},
    {"mnuPayVoc1", "frmPayVchrWP", OpenMode::Single, nullptr},
    {"mnuCashDep1", "frmCashDep", OpenMode::Single, nullptr},
    {"mnuCashWith1", "frmCashWi", OpenMode::Single, nullptr},
    {"mnuJV1", "frmJVWP", OpenMode::Single, nullptr},
    {"mnuDbNt1", "frmJVDbtWP", OpenMode::Single, nullptr},
    {"mnuCrNt1", "frmJVCdtWP", OpenMode::Single, nullptr},
    {"mnuActStk1", "FrmOpenBal", OpenMode::Single, nullptr},
    {"mnuActDefByDn2", "frmActDefByDn", OpenMode::Single, nullptr},
    {"mnuSalPhrmN2", "FrmSalPhrmN", OpenMode::Single, nullptr},
    {"mnuSalPhrmAct2", "FrmSalPhrmAct", OpenMode::Single, nullptr},
    {"mnuSalPhrmOld2", "FrmSalesPhrm", OpenMode::Single, nullptr},
    {"mnuSalPhrmOldDG2", "FrmSalesPhrmDG", OpenMode::Single, nullptr},
    {"mnuRptStock2", "RptStock", OpenMode::Modal, nullptr},
    {"mnuRptPhrmStock2", "RptPhrmStock", OpenMode::Modal, "Opening Stock Report"},
    {"mnuPurPhrmDG2", "FrmPurPhrmDG", OpenMode::Single, nullptr},
    {"mnuPurRetPhrmDG2", "FrmPurRetPhrmDG", OpenMode::Single, nullptr},
    {"mnuDCPhrmDG2", "FrmDCPhrmDG", OpenMode::Single, nullptr},
    {"mnuShortStk2", "FrmShortStk", OpenMode::Single, nullptr},
    {"mnuExcsStk2", "FrmExcsStk", OpenMode::Single, nullptr},
    {"mnuShortStkPhrm2", "FrmShortStkPhrm", OpenMode::Single, nullptr},
    {"mnuExcsStkPhrm2", "FrmExcsStkPhrm", OpenMode::Single, nullptr},
    {"mnuGdnTrnRpt2", "RptGdnTransfer", OpenMode::Single, nullptr},
    {"mnuProfitShr2", "FrmProfitShrDist11", OpenMode::Single, nullptr},
    {"mnuBWO2", "rptBWOST", OpenMode::Single, nullptr},
    {"mnuBWOGrp2", "rptBWOSTGrp", OpenMode::Single, nullptr},
    {"mnuBWAge2", "rptBWAgin", OpenMode::Single, nullptr},
    {"mnuBWAdj2", "RptBWDetl", OpenMode::Single, nullptr},
    {"mnuDCReg2", "RptPhDtwse", OpenMode::Single, "Delivery Challan - General"},
    {"mnuDCPartyWise2", "RptPhPrtyWse", OpenMode::Single, "Delivery Challan - Party Wise"},
    {"mnuDCPrdWise2", "RptPhPrdWse", OpenMode::Modal, "Delivery Report - Product Wise"},
    {"mnuDCRptDatWise2", "RptPhSummary", OpenMode::Single, "Delivery Challan - Summary"},
    {"mnuSalCsCr2", "rptSalCsCrPrhm", OpenMode::Single, nullptr},
    {"mnuSalRegG2", "RptPhDtwse", OpenMode::Single, "Sales Report - General"},
    {"mnuSalRegP2", "RptPhPrtyWse", OpenMode::Single, "Sales Report - Party Wise"},
    {"mnuSalPrd2", "RptPhPrdWse", OpenMode::Single, nullptr},
    {"mnuSalRegParty2", "RptPhPrdWsePnt13", OpenMode::Single, "Product Wise Sales Report"},
    {"mnuSalRegDat2", "RptPhSummary", OpenMode::Single, "Summary Report of Sales"},
    {"mnuSalRegArea2", "RptPhAreaWse", OpenMode::Single, nullptr},
    {"mnuArShort2", "RptPhAreaWseShort", OpenMode::Single, nullptr},
    {"mnuSalRegSMan2", "RptPhSManWse", OpenMode::Single, nullptr},
    {"mnuSalRetlGen2", "RptPhDtwse", OpenMode::Single, "Sales Retail - General"},
    {"mnuSalRetlSum2", "RptPhSummary", OpenMode::Single, "Sales Retail - Summary"},
    {"mnuSalRetlPrdWise2", "RptPhPrdWsePnt13", OpenMode::Single, "Sales retail - Product wise"},
    {"mnuPh1Rtl2", "RptPhPrdWse", OpenMode::New, "Product Wise Sales Statement"},
    {"mnuPh2Retl2", "RptPhSummary", OpenMode::New, "Cash Submission"},
    {"mnuPh3Retl2", "RptPhSummary", OpenMode::New, "Cash Invoice Summary"},
    {"mnuPh4Retl2", "RptPhPrdWse", OpenMode::New, "Sales Return"},
    {"mnuPh5Retl2", "RptPhDtwse", OpenMode::New, "Daily Cash Credit"},
    {"mnuPh6Retl2", "RptPhPrdWse", OpenMode::New, "Product Wise Credit Sales Statement"},
    {"mnuPh7Retl2", "RptPhPrdWse", OpenMode::New, "Sales Return Credit Product Wise"},
    {"mnuSalRetGen2", "RptPhDtwse", OpenMode::Single, "Sales Return - General"},
    {"mnuSalRetPrty2", "RptPhPrtyWse", OpenMode::Single, "Sales Return - Party wise"},
    {"mnuSalRetPrd2", "RptPhPrdWse", OpenMode::Single, "Sales Return- Product wise "},
    {"mnuSalRetDt2", "RptPhSummary", OpenMode::Single, "Sales Return - Summary"},
    {"mnuTaxRegSalPrd2", "RptTaxGold", OpenMode::Single, "Tax Register - Sales"},
    {"mnuTaxRegSalBil2", "RptTaxRegNew", OpenMode::Single, "Tax Register Sales - Bill Wise"},
    {"mnuTaxRegPurPrd2", "RptTaxGold", OpenMode::Single, "Tax Register - Purchase"},
    {"mnuTaxRegPurBil2", "RptTaxRegNew", OpenMode::Single, "Tax Register Purchase - Bill Wise"},
    {"mnuTaxNew2", "rptTaxReportNew", OpenMode::Single, nullptr},
    {"mnuQtnRptGen2", "RptSalesReport", OpenMode::Single, "Quotation Report"},
    {"mnuQtnRptPrty2", "RptPartyWise", OpenMode::Single, "Party Wise Quotation Report"},
    {"mnuQtnRptPrd2", "RptProductWise", OpenMode::Single, "Product Wise Quotation Report"},
    {"mnuQtnRptDt2", "RptSalesDatewise", OpenMode::Single, "Date Wise Quotation Report"},
    {"mnuGRNReg2", "RptPhDtwse", OpenMode::Single, "GRN Report - General"},
    {"mnuGRNPrty2", "RptPhPrtyWse", OpenMode::Single, "GRN Report - Party Wise "},
    {"mnuGRNPrd2", "RptPhPrdWse", OpenMode::Modal, "GRN Report - Product Wise "},
    {"mnuGRNDt2", "RptPhSummary", OpenMode::Single, "GRN Report - Summary"},
    {"mnuPurRegG2", "RptPhDtwse", OpenMode::Single, "Purchase Report - General"},
    {"mnuPurRegP2", "RptPhPrtyWse", OpenMode::Single, "Purchase Report - Party Wise"},
    {"mnuPurRegParty2", "RptPhPrdWse", OpenMode::Single, "Purchase Report - Product Wise"},
    {"mnuPurRegDt2", "RptPhSummary", OpenMode::Single, "Purchase Report - Summary"},
    {"mnuPurRegGen2", "RptPhDtwse", OpenMode::Single, "Purchase Return - General"},
    {"mnuPurRetPrty2", "RptPhPrtyWse", OpenMode::Single, "Purchase Return - Party Wise "},
    {"mnuPurRegPrd2", "RptPhPrdWse", OpenMode::Modal, "Purchase Return - Product Wise"},
    {"mnuPurRetDt2", "RptPhSummary", OpenMode::Single, "Purchase Return - Summary"},
    {"mnuPrtyLstSal2", "frmPhPrtyWseSQL", OpenMode::New, nullptr},
    {"mnuPrtyLstSalRet2", "frmPhPrtyWseSQL", OpenMode::New, nullptr},
    {"mnuPrtyLstPur2", "frmPhPrtyWseSQL", OpenMode::New, nullptr},
    {"mnuPrtyLstPurRet2", "frmPhPrtyWseSQL", OpenMode::New, nullptr},
    {"mnuPrdWseAdv2", "RptPrdWseAdv", OpenMode::Single, nullptr},
    {"mnuSummSal2", "RptSummary", OpenMode::Single, "Date Wise Sales Summary"},
    {"mnuSummPur2", "RptSummary", OpenMode::Single, "Date Wise Purchase Summary"},
    {"mnuPendDC2", "RptPendDC", OpenMode::Single, nullptr},
    {"mnuPur150Gen2", "RptPurReport", OpenMode::Single, nullptr},
    {"mnuPur150Prty2", "RptPrtyWsePur", OpenMode::Single, nullptr},
    {"mnuPur150Prd2", "RptPrdWsePur", OpenMode::Single, nullptr},
    {"mnuPur150Dt2", "RptPurDatewise", OpenMode::Single, nullptr},
    {"mnuLedg2", "RptLedger", OpenMode::Single, nullptr},
    {"mnuCashBk2", "RptLedgerCash", OpenMode::Single, nullptr},
    {"mnuBankBk2", "rptLedgerBank", OpenMode::Single, nullptr},
    {"mnuDayBk2", "frmDayBookRpt", OpenMode::Single, nullptr},
    {"mnuDayBkQN2", "rptDayBook", OpenMode::Single, nullptr},
    {"mnuRmdLtd2", "RptRmndLtr", OpenMode::Single, nullptr},
    {"mnuRctReg2", "frmRcptRegRpt", OpenMode::Single, nullptr},
    {"mnuPmtReg2", "frmPayRegRpt", OpenMode::Single, nullptr},
    {"mnuCashDepRpt2", "frmCshDepRegRpt", OpenMode::Single, nullptr},
    {"mnuCashWithReg2", "frmCshWthRegRpt", OpenMode::Single, nullptr},
    {"mnuJVReg2", "frmJVRegRpt", OpenMode::Single, nullptr},
    {"mnuDbNtReg2", "frmDebitNoteRegRpt", OpenMode::Single, nullptr},
    {"mnuCrNtRpt2", "frmCreditNoteRegRpt", OpenMode::Single, nullptr},
    {"mnuExpeRpt2", "frmExpeRpt", OpenMode::Single, nullptr},
    {"mnuIncoRpt2", "frmIncoRpt", OpenMode::Single, nullptr},
    {"mnuExpeSummRpt2", "frmExpeSummRpt", OpenMode::Single, nullptr},
    {"mnuIncoSummRpt2", "frmIncoSummRpt", OpenMode::Single, nullptr},
    {"mnuOpBalReg2", "RptOpBal", OpenMode::Single, nullptr},
    {"mnuTL2", "rptTotBal", OpenMode::Single, nullptr},
    {"mnuOUTDbt2", "RptSchedule", OpenMode::Single, "Outstanding List - Sundry Debitors"},
    {"mnuOutCrd2", "RptSchedule", OpenMode::Single, "Outstanding List - Sundry Crditors."},
    {"mnuSchedul2", "RptSchedule", OpenMode::Single, "Schedules"},
    {"mnuPL2", "RptPNL", OpenMode::Single, nullptr},
    {"mnuBalSht2", "RptBS", OpenMode::Single, nullptr},
    {"mnuStkMntRpt2", "rptStkMntTree", OpenMode::Single, nullptr},
    {"mnuBnkStk2", "rptBnkStkSt", OpenMode::Single, nullptr},
    {"mnuStkMntDtWise2", "rptStkMntDtPrd", OpenMode::Single, nullptr},
    {"mnuStkLeg2", "RptStockLedger", OpenMode::Single, nullptr},
    {"mnuStkLdgTree2", "RptStkLdgrTree", OpenMode::Single, nullptr},
    {"mnuStkLedgPrty2", "RptStkLdgParty", OpenMode::Single, nullptr},
    {"mnuStkLdrFIFO2", "RptStkLdgRate", OpenMode::Single, nullptr},
    {"mnuStkPos2", "RptStkPosTree", OpenMode::Single, nullptr},
    {"mnuGdnStk2", "RptPrdGdnStk", OpenMode::Single, nullptr},
    {"mnuFrQtyLeg2", "RptFrQtyLdgTree", OpenMode::Single, nullptr},
    {"mnuBatchStkSum2", "RptPhrmStk", OpenMode::Single, nullptr},
    {"mnuBatWiseStkleg2", "RptPhrmStkLedg", OpenMode::Single, nullptr},
    {"mnuExpDTRng2", "RptMedExp1", OpenMode::Single, nullptr},
    {"mnuExpAge2", "RptMedExp", OpenMode::Single, nullptr},
    {"mnuQuickStk2", "frmPhrmQtyI", OpenMode::New, nullptr},
    {"mnuActMstRpt2", "RptPrdMst", OpenMode::Single, nullptr},
    {"mnuPrdMstRpt2", "RptPrdMst", OpenMode::Single, nullptr},
    {"mnuUnitRpt2", "RptUnitMst", OpenMode::Single, nullptr},
    {"mnuTrmRpt2", "RptTermMst", OpenMode::Single, nullptr},
    {"mnuStkVal2", "RptStkVal", OpenMode::Single, nullptr},
    {"mnuNonMov2", "RptNonMovItm", OpenMode::Single, nullptr},
    {"mnuSlwMov2", "RptSlwMovItm", OpenMode::Single, nullptr},
    {"mnuFstMov2", "RptFstMovItm", OpenMode::Single, nullptr},
    {"mnuPrdRate2", "rptPrdPurRate", OpenMode::Single, nullptr},
    {"mnuPrdProfit2", "RptPrdWsePrft", OpenMode::Single, nullptr},
    {"mnuBkUp1", "frmBackUp", OpenMode::Single, nullptr},
    {"mnuRestore1", "frmRestore", OpenMode::Single, nullptr},
    {"mnuMerge1", "frmMergePhrm", OpenMode::Single, nullptr},
    {"mnuImp1", "FrmImp10To11", OpenMode::Single, nullptr},
    {"mnuImpDat1", "FrmImpPrd", OpenMode::Single, nullptr},
    {"mnuRUC1", "FrmRPUC", OpenMode::Single, nullptr},
    {"mnuChPwEdtDel1", "frmChnPwdEdt", OpenMode::Single, nullptr},
    {"mnuRenVchr1", "FrmReNumVchr", OpenMode::Single, nullptr},
    {"mnuModExp1", "FrmModPrd", OpenMode::Single, nullptr},
    {"mnuPrnFrmSet1", "frmPrntFrmt", OpenMode::Single, nullptr},
    {"mnuPrnBilSet1", "frmPrnFrmt", OpenMode::Single, nullptr},
    {"mnuEntFrmSet1", "frmFormSetting", OpenMode::Single, nullptr},
    {"mnuEntFrmCust1", "frmFormDef", OpenMode::Single, nullptr},
    {"mnuDocCapSet1", "FrmDocCapSet", OpenMode::Single, nullptr},
    {"mnuPref1", "frmPrdSet", OpenMode::Single, nullptr},
    {"mnuActPost1", "frmActSetPrdNo", OpenMode::Single, nullptr},
    {"mnuRepro1", "frmReproc", OpenMode::Single, nullptr},
    {"mnuRecalc1", "FrmRecalc", OpenMode::Single, nullptr},
    {"mnuDelDat1", "frmDelDat", OpenMode::Single, nullptr},
    {"mnuUpDat1", "frmUpDatPhrm", OpenMode::Single, nullptr},
    {"mnuStkLog1", "RptStkLog", OpenMode::Single, nullptr},
    {"mnuAbt", "frmAbout", OpenMode::Single, nullptr},
};

// Items whose action is a decision or shell code; they have tests of their own.
const char* const kSpecialItems[] = {"mnuLogIn", "mnuLogOut", "mnuSelComp", "mnuExit",    "mnuOpStk1",
                                    "mnuMRN1",  "mnuPurch1", "mnuStdBill2", "mnuStdDC2"};

// Marker for "this item does not touch the value". The hand-over test writes it into both shared
// fields before a click and expects it back where a row carries it. That works as long as no menu
// item really hands over -7, and no row below does.
constexpr int kUnchanged = -7;

// What the two shared hand-over fields must hold after one click. For example, mnuTaxRegSalPrd2
// carries kUnchanged and 1: the click sets the tax register type to 1 and leaves the document id
// as it was. A row with the marker in both columns, such as mnuPh5Retl2, checks the same as having
// no row.
struct HandOverRow {
    const char* item;
    int intDocId;
    int intTaxRegType;
};

// The hand-over values each item sets; every other item leaves both alone.
const HandOverRow kHandOver[] = {
    {"mnuRptStock2", 82, kUnchanged},
    {"mnuRptPhrmStock2", 99, kUnchanged},
    {"mnuDCReg2", 95, kUnchanged},
    {"mnuDCPartyWise2", 95, kUnchanged},
    {"mnuDCPrdWise2", 95, kUnchanged},
    {"mnuDCRptDatWise2", 95, kUnchanged},
    {"mnuSalRegG2", 93, kUnchanged},
    {"mnuSalRegP2", 93, kUnchanged},
    {"mnuSalPrd2", 93, kUnchanged},
    {"mnuSalRegParty2", 93, kUnchanged},
    {"mnuSalRegDat2", 93, kUnchanged},
    {"mnuSalRegArea2", 93, kUnchanged},
    {"mnuSalRegSMan2", 93, kUnchanged},
    {"mnuArShort2", 93, kUnchanged},
    {"mnuPrdWseAdv2", 7, kUnchanged},
    {"mnuSummSal2", 7, kUnchanged},
    {"mnuSummPur2", 8, kUnchanged},
    {"mnuPur150Gen2", 150, kUnchanged},
    {"mnuPur150Prty2", 150, kUnchanged},
    {"mnuPur150Prd2", 150, kUnchanged},
    {"mnuPur150Dt2", 150, kUnchanged},
    {"mnuSalRetlGen2", 210, kUnchanged},
    {"mnuSalRetlSum2", 210, kUnchanged},
    {"mnuSalRetlPrdWise2", 210, kUnchanged},
    {"mnuPh1Rtl2", 210, kUnchanged},
    {"mnuPh2Retl2", 210, kUnchanged},
    {"mnuPh3Retl2", 210, kUnchanged},
    {"mnuPh4Retl2", 96, kUnchanged},
    {"mnuPh5Retl2", kUnchanged, kUnchanged},
    {"mnuPh6Retl2", 210, kUnchanged},
    {"mnuPh7Retl2", 96, kUnchanged},
    {"mnuSalRetGen2", 96, kUnchanged},
    {"mnuSalRetPrty2", 96, kUnchanged},
    {"mnuSalRetPrd2", 96, kUnchanged},
    {"mnuSalRetDt2", 96, kUnchanged},
    {"mnuTaxRegSalPrd2", kUnchanged, 1},
    {"mnuTaxRegSalBil2", kUnchanged, 3},
    {"mnuTaxRegPurPrd2", kUnchanged, 2},
    {"mnuTaxRegPurBil2", kUnchanged, 4},
    {"mnuQtnRptGen2", 77, kUnchanged},
    {"mnuQtnRptPrty2", 77, kUnchanged},
    {"mnuQtnRptPrd2", 77, kUnchanged},
    {"mnuQtnRptDt2", 77, kUnchanged},
    {"mnuGRNReg2", 94, kUnchanged},
    {"mnuGRNPrty2", 94, kUnchanged},
    {"mnuGRNPrd2", 94, kUnchanged},
    {"mnuGRNDt2", 94, kUnchanged},
    {"mnuPurRegG2", 92, kUnchanged},
    {"mnuPurRegP2", 92, kUnchanged},
    {"mnuPurRegParty2", 92, kUnchanged},
    {"mnuPurRegDt2", 92, kUnchanged},
    {"mnuPurRegGen2", 97, kUnchanged},
    {"mnuPurRetPrty2", 97, kUnchanged},
    {"mnuPurRegPrd2", 97, kUnchanged},
    {"mnuPurRetDt2", 97, kUnchanged},
    {"mnuActMstRpt2", 1, kUnchanged},
    {"mnuPrdMstRpt2", 2, kUnchanged},
};

// The names of every menu item of the window (not submenus, not separators).
QStringList AllItems(QMainWindow* window)
{
    // Names are gathered from the live menus rather than from the tables, so the tests that loop
    // over them pick up a newly added item without being edited.
    QStringList items;
    // findChildren searches the whole object tree below the window, so a nested submenu is visited
    // as a menu of its own. That is why the action that merely opens a submenu can be skipped
    // below without losing the items inside it.
    for (QMenu* m : window->findChildren<QMenu*>()) {
        for (QAction* a : m->actions()) {
            // An action without an object name is left out, because the tests click items and look
            // them up in the tables by that name.
            if (!a->isSeparator() && !a->menu() && !a->objectName().isEmpty())
                items << a->objectName();
        }
    }
    // The search order follows the object tree, not the tables. Sorting gives the coverage test a
    // fixed order to compare against.
    items.sort();
    return items;
}

using MenuHandlersTest = MenuFixture;

// Guards the tables themselves. A new menu item fails here until it has a row in kOpens or a name
// in kSpecialItems, and a row for an item that was removed or renamed fails as well.
TEST_F(MenuHandlersTest, TablesCoverEveryItem)
{
    // A list and not a set, so that duplicates count: an item entered in both tables, or twice in
    // one, makes this list longer than the menu's and the comparison fails.
    QStringList covered;
    for (const OpensRow& row : kOpens)
        covered << S(row.item);
    for (const char* item : kSpecialItems)
        covered << S(item);
    // Must use the same ordering as AllItems, since the lists are compared position by position.
    covered.sort();
    EXPECT_EQ(AllItems(window), covered);
}

// Nothing registered: every item opens nothing and shows the one box.
TEST_F(MenuHandlersTest, EveryItemShowsOneBoxWhenItsWindowIsNotAvailable)
{
    // The toolbar buttons further down ask for a selected company first and show a different box
    // without one. Any non-zero id lets them get as far as looking for their form.
    App::state().intNewId = 1;
    QStringList items = AllItems(window);
    // The loop includes mnuLogOut and mnuExit. No shell actions are set in this test, and the two
    // are expected to answer with the same box as an item whose form is missing.
    for (const QString& item : items) {
        SCOPED_TRACE(item.toStdString());
        // Drops what the previous item showed, so that the count below stands for this item alone.
        boxes.Clear();
        boxes.AnswerDefault();
        Trigger(item);
        // An ASSERT rather than an EXPECT, because the lines after it read the last box and need
        // one to be there.
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("This window is not available in this version."));
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Tarvelo Pharma Retail"));
        EXPECT_EQ(boxes.Last().icon, int(ui::vbInformation));
        EXPECT_EQ(boxes.Last().buttons, int(ui::vbOKOnly));
    }
    // The toolbar buttons are actions outside the menus, so AllItems does not return them and they
    // are clicked separately.
    for (QAction* button : menu->Toolbar()->actions()) {
        boxes.Clear();
        boxes.AnswerDefault();
        button->trigger();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("This window is not available in this version."));
    }
    // A failed open must not leave an empty child frame behind in the window area.
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

// The hand-over values are set before the form is asked for, so they are set even when the
// form is not available (nothing is registered, and the shell actions are not set either).
TEST_F(MenuHandlersTest, ItemsSetTheirHandOverValues)
{
    for (const QString& item : AllItems(window)) {
        SCOPED_TRACE(item.toStdString());
        // Items without a row keep the marker in both variables, so the test also proves that they
        // leave the shared values alone. mnuMRN1 is such an item: it passes 94 to its window as
        // the member localDocId and does not write intDocId.
        int docId = kUnchanged;
        int taxRegType = kUnchanged;
        for (const HandOverRow& row : kHandOver) {
            if (item == S(row.item)) {
                docId = row.intDocId;
                taxRegType = row.intTaxRegType;
            }
        }
        // The hand-over object is shared, so a value from the previous item would still be there.
        // mnuSalRegG2 and mnuSalRegP2 follow each other in the sorted list and both expect 93;
        // without this reset the second would pass even if it set nothing.
        shell::ReportHandOver::Get().intDocId = kUnchanged;
        shell::ReportHandOver::Get().intTaxRegType = kUnchanged;
        boxes.Expect(QString::fromLatin1(shell::kFormNotAvailableText));
        // The click ends in the "not available" box, yet the values are compared afterwards.
        // Moving the hand-over behind a successful open would therefore break this test.
        Trigger(item);
        EXPECT_EQ(shell::ReportHandOver::Get().intDocId, docId);
        EXPECT_EQ(shell::ReportHandOver::Get().intTaxRegType, taxRegType);
    }
}

// Runs the whole kOpens table against fake forms. The fakes are registered without the dialog
// flag, so outside modal showing they open as child windows and can be looked up in the window
// area, even frmAbout, which the registry test registers as a dialog.
TEST_F(MenuHandlersTest, EveryItemOpensItsFormInItsMode)
{
    // Many rows share a form, RptPhPrdWse among them. The set reduces the names so that each form
    // is registered once.
    QSet<QString> names;
    for (const OpensRow& row : kOpens)
        names.insert(S(row.form));
    for (const QString& name : names)
        RegisterFake(name);

    for (const OpensRow& row : kOpens) {
        SCOPED_TRACE(row.item);
        const QString form = S(row.form);
        // A row without a caption expects the title the fake window has from the start, which
        // shows that the menu item did not set one.
        const QString caption = row.caption ? S(row.caption) : QStringLiteral("Design");
        // The list of made windows keeps growing over the rows, so this index marks where the
        // current row begins. The first row starts at 0 and makes one window, the second starts at
        // 1, and the difference taken after the clicks is that row's own count.
        const int before = int(made.size());
        modalSeen.clear();
        modalTitles.clear();
        // One click could not tell Single from New, as both make one window. The second click
        // separates them: Single brings the first window back, New makes another.
        for (int click = 0; click < 2; ++click) {
            // A modal show does not return from Trigger until the window is closed, so the closing
            // has to be arranged beforehand, and again for the second click. Without it the test
            // would hang here.
            if (row.mode == OpenMode::Modal)
                CloseModalWhenShown();
            Trigger(S(row.item));
        }
        const int windows = int(made.size()) - before;
        // Looks at the names of the windows this row made, so a click that opened the right number
        // of the wrong form is caught too.
        for (int i = before; i < made.size(); ++i)
            EXPECT_EQ(madeNames[i], form);
        switch (row.mode) {
        // The second click must find the open window through the registry: the count stays at one,
        // and that same window is the current child.
        case OpenMode::Single:
            EXPECT_EQ(windows, 1);
            ASSERT_NE(forms.Instance(form), nullptr);
            EXPECT_EQ(area->currentSubWindow()->widget(), forms.Instance(form));
            EXPECT_EQ(forms.Instance(form)->windowTitle(), caption);
            break;
        // The registry's single instance is not consulted here. Both windows must still be alive,
        // each inside its own child frame and each with the caption, because the second click must
        // not reuse or replace the first.
        case OpenMode::New:
            EXPECT_EQ(windows, 2);
            for (int i = before; i < made.size(); ++i) {
                ASSERT_FALSE(made[i].isNull());
                EXPECT_NE(qobject_cast<QMdiSubWindow*>(made[i]->parentWidget()), nullptr);
                EXPECT_EQ(made[i]->windowTitle(), caption);
            }
            break;
        // The count is two as for New, but for another reason: the first window was already
        // unloaded when the second click came. The null check runs before this row's FlushDeletes,
        // so the unload must not depend on that call.
        case OpenMode::Modal:
            EXPECT_EQ(windows, 2);
            EXPECT_EQ(modalSeen, QStringList({form, form}));
            EXPECT_EQ(modalTitles, QStringList({caption, caption}));
            for (int i = before; i < made.size(); ++i)
                EXPECT_TRUE(made[i].isNull()) << "closed and unloaded after the modal show";
            break;
        }
        EXPECT_TRUE(boxes.boxes().isEmpty());
        // Rows that share a form need a clean start. If the window of mnuDCReg2 stayed open, the
        // later row mnuSalRegG2 would get it back, count 0 new windows and fail. FlushDeletes
        // completes the deletions that closing leaves pending.
        area->closeAllSubWindows();
        FlushDeletes();
    }
}

// Two menu items open the same form and differ only in what they hand over. The logs pin the
// order: members are set before the load, so the form can already read them there, and the caption
// follows once it is loaded.
TEST_F(MenuHandlersTest, RetailInvoiceGetsItsMembersBeforeLoadAndWalkInOnce)
{
    RegisterFake(QStringLiteral("FrmSalesPhrmI"));
    Trigger(QStringLiteral("mnuSalCNT1"));
    Trigger(QStringLiteral("mnuSalCNT1"));
    ASSERT_EQ(made.size(), 2);
    for (QWidget* w : made) {
        ASSERT_NE(w, nullptr);
        // Comparing the complete log, not just searching it, also proves that nothing is set twice
        // and that nothing else happens between load and show.
        EXPECT_EQ(LogOf(w), QStringList({"set intLocalDocId=210", "set pubSalCash=1", "load", "caption Design Walk In",
                                         "show"}));
        // The child frame must show the caption too, not just the form inside it. The lookup by
        // index works because subWindowList returns the frames in creation order by default, the
        // order in which the windows were added to the list.
        EXPECT_EQ(area->subWindowList().at(made.indexOf(w))->windowTitle(), QStringLiteral("Design Walk In"));
    }

    // Opened while both walk-in windows are still there. It must get its own 93 and 0 instead of
    // their 210 and 1, and it keeps its own title because this item sets no caption.
    Trigger(QStringLiteral("mnuSales1"));
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(LogOf(made[2]), QStringList({"set intLocalDocId=93", "set pubSalCash=0", "load", "show"}));
    EXPECT_EQ(made[2]->windowTitle(), QStringLiteral("Design"));
}

// A flag set before the caption is there when the window loads; the cash invoice summary
// sets its caption first, so its flag arrives after the load.
TEST_F(MenuHandlersTest, FlagReportsOpenANewWindowWithFlagAndCaptionInOrder)
{
    // The log column is the exact sequence expected from a new window. For mnuPh1Rtl2 the document
    // id 210 and the flag come first, then load, caption and show. mnuPh5Retl2 has no document id
    // entry, in line with its row in kHandOver, and mnuQuickStk2, which sets no caption, goes
    // straight from load to show.
    struct Case {
        const char* item;
        const char* form;
        QStringList log;
    };
    const Case cases[] = {
        {"mnuPh1Rtl2", "RptPhPrdWse", {"set intDocId=210", "set intRetailSal=1", "load", "caption Product Wise Sales Statement", "show"}},
        {"mnuPh2Retl2", "RptPhSummary", {"set intDocId=210", "set intRetailSum=1", "load", "caption Cash Submission", "show"}},
        {"mnuPh3Retl2", "RptPhSummary", {"set intDocId=210", "load", "caption Cash Invoice Summary", "set intCashInvoice=1", "show"}},
        {"mnuPh4Retl2", "RptPhPrdWse", {"set intDocId=96", "set intSalReturn=1", "load", "caption Sales Return", "show"}},
        {"mnuPh5Retl2", "RptPhDtwse", {"set intDailyCash=1", "load", "caption Daily Cash Credit", "show"}},
        {"mnuPh6Retl2", "RptPhPrdWse",
         {"set intDocId=210", "set intCreditSal=1", "load", "caption Product Wise Credit Sales Statement", "show"}},
        {"mnuPh7Retl2", "RptPhPrdWse",
         {"set intDocId=96", "set intSalReCrePrdWise=1", "load", "caption Sales Return Credit Product Wise", "show"}},
        {"mnuQuickStk2", "frmPhrmQtyI", {"set intDecide=1", "load", "show"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        RegisterFake(S(c.form));
        // Restarts the indexes at 0 for this case but closes no window. The windows of earlier
        // cases stay open, so mnuPh4Retl2 must make new ones although two RptPhPrdWse windows from
        // mnuPh1Rtl2 exist.
        made.clear();
        Trigger(S(c.item));
        Trigger(S(c.item));
        ASSERT_EQ(made.size(), 2);
        EXPECT_NE(made[0], made[1]);
        // Both logs must match in full: the second window receives its flag and caption itself and
        // does not rely on what the first one was given.
        EXPECT_EQ(LogOf(made[0]), c.log);
        EXPECT_EQ(LogOf(made[1]), c.log);
    }
}

// Both items open the form FrmPurPhrmI, so the form name cannot tell their windows apart. The
// registry keeps them under the keys "GRN" and "Purchase" instead, and the checks through Kept
// follow those keys.
TEST_F(MenuHandlersTest, GrnAndPurchaseEachKeepOneWindowThatOpeningAgainBringsBack)
{
    RegisterFake(QStringLiteral("FrmPurPhrmI"));
    Trigger(QStringLiteral("mnuMRN1"));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(LogOf(made[0]), QStringList({"set localDocId=94", "load", "caption GRN", "show", "FormDef"}));
    EXPECT_EQ(forms.Kept(QStringLiteral("GRN")), made[0]);
    // The second click may bring the window forward but must not replay the request. The unchanged
    // log proves it, since a repeated FormDef or member would add an entry to a form the user may
    // already be filling in.
    Trigger(QStringLiteral("mnuMRN1"));
    ASSERT_EQ(made.size(), 1) << "the GRN window comes back, no second one";
    EXPECT_EQ(LogOf(made[0]), QStringList({"set localDocId=94", "load", "caption GRN", "show", "FormDef"}))
        << "nothing of the open window is set again";

    // A different key makes a second window even though one of the same form is open. It gets 92
    // instead of 94, and FormDef is not called on it.
    Trigger(QStringLiteral("mnuPurch1"));
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(LogOf(made[1]), QStringList({"set localDocId=92", "load", "caption Purchase", "show"}));
    EXPECT_EQ(forms.Kept(QStringLiteral("Purchase")), made[1]);
    Trigger(QStringLiteral("mnuPurch1"));
    EXPECT_EQ(made.size(), 2);
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(area->activeSubWindow()->widget(), made[1].data());
    // Activation has to work in both directions. The GRN window lies behind the purchase window at
    // this point, and its menu item must bring that very window to the front.
    Trigger(QStringLiteral("mnuMRN1"));
    EXPECT_EQ(area->activeSubWindow()->widget(), made[0].data());

    // Closing must also clear the kept entry, otherwise the next click would look for a window
    // that no longer exists. The count then goes from 2 to 3, because the list keeps its entries
    // for closed windows.
    area->closeAllSubWindows();
    FlushDeletes();
    EXPECT_EQ(forms.Kept(QStringLiteral("GRN")), nullptr);
    Trigger(QStringLiteral("mnuMRN1"));
    EXPECT_EQ(made.size(), 3) << "closed, it opens anew";
}

// The two items share one window, so captions, option texts and the mode call must each be
// replaced by the second item. The window is deliberately not closed between the cases.
TEST_F(MenuHandlersTest, ProductWiseTaxRegisterGetsCaptionOptionsAndMode)
{
    RegisterFake(QStringLiteral("RptTaxGold"));
    struct Case {
        const char* item;
        int type;
        const char* caption;
        const char* optSal;
        const char* optSalRet;
    };
    const Case cases[] = {
        {"mnuTaxRegSalPrd2", 1, "Tax Register - Sales", "Sales", "Sales Return"},
        {"mnuTaxRegPurPrd2", 2, "Tax Register - Purchase", "Purchase", "Purchase Return"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Trigger(S(c.item));
        QWidget* w = forms.Instance(QStringLiteral("RptTaxGold"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(shell::ReportHandOver::Get().intTaxRegType, c.type);
        EXPECT_EQ(w->windowTitle(), S(c.caption));
        EXPECT_EQ(w->findChild<QRadioButton*>(QStringLiteral("optSal"))->text(), S(c.optSal));
        EXPECT_EQ(w->findChild<QRadioButton*>(QStringLiteral("optSalRet"))->text(), S(c.optSalRet));
        // The log still holds the first item's call when the second case runs: it then contains
        // "SalOrPur 1 1" and "SalOrPur 2 1". Taking the last match checks the call that belongs to
        // the current case.
        EXPECT_EQ(LogOf(w).filter(QStringLiteral("SalOrPur")).last(), QStringLiteral("SalOrPur %1 1").arg(c.type));
    }
    // Both items share the one window, loaded once.
    EXPECT_EQ(made.size(), 1);
    EXPECT_EQ(LogOf(made[0]).count(QStringLiteral("load")), 1);
    // The call comes after the window is loaded and before it shows.
    const QStringList first = LogOf(made[0]).mid(0, 4);
    // The option texts are set as well, but they leave no log entry between these four, so their
    // values are read from the radio buttons above.
    EXPECT_EQ(first, QStringList({"load", "caption Tax Register - Sales", "SalOrPur 1 1", "show"}));
}

// Registers share one window: a second item brings it back with its caption and member.
TEST_F(MenuHandlersTest, SharedReportWindowTakesTheLatestCaptionAndMembers)
{
    RegisterFake(QStringLiteral("RptPhDtwse"));
    Trigger(QStringLiteral("mnuDCReg2"));
    Trigger(QStringLiteral("mnuSalRetlGen2"));
    ASSERT_EQ(made.size(), 1);
    // The first item handed over 95 and its own caption. Both must be overwritten on the window
    // that is already open, while the single load entry shows that it was not loaded again.
    EXPECT_EQ(made[0]->windowTitle(), QStringLiteral("Sales Retail - General"));
    EXPECT_EQ(shell::ReportHandOver::Get().intDocId, 210);
    // The document id travels by two routes, the shared hand-over object and a member of the
    // window. After reuse the two have to agree, so both are checked.
    EXPECT_EQ(made[0]->property("intDocId").toInt(), 210);
    EXPECT_EQ(LogOf(made[0]).count(QStringLiteral("load")), 1);

    RegisterFake(QStringLiteral("RptSchedule"));
    Trigger(QStringLiteral("mnuOUTDbt2"));
    QWidget* schedule = forms.Instance(QStringLiteral("RptSchedule"));
    ASSERT_NE(schedule, nullptr);
    EXPECT_EQ(LogOf(schedule),
              QStringList({"set lngActGrpId=4", "load", "caption Outstanding List - Sundry Debitors", "show"}));
    Trigger(QStringLiteral("mnuOutCrd2"));
    EXPECT_EQ(forms.Instance(QStringLiteral("RptSchedule")), schedule);
    EXPECT_EQ(schedule->property("lngActGrpId").toInt(), 5);
    EXPECT_EQ(schedule->windowTitle(), QStringLiteral("Outstanding List - Sundry Crditors."));
    Trigger(QStringLiteral("mnuSchedul2"));
    // Zero has to be handed over like any other number. If the item skipped it, the open window
    // would keep the 5 from mnuOutCrd2 under the new caption.
    EXPECT_EQ(schedule->property("lngActGrpId").toInt(), 0);
    EXPECT_EQ(schedule->windowTitle(), QStringLiteral("Schedules"));
}

// Follows a Single form through its life: opened, brought back from behind another window, closed
// and opened anew.
TEST_F(MenuHandlersTest, ReceiptVoucherTwiceShowsOneWindowAndAfterClosingANewOne)
{
    RegisterFake(QStringLiteral("frmRecVchrWP"));
    RegisterFake(QStringLiteral("frmPayVchrWP"));
    Trigger(QStringLiteral("mnuRctVoc1"));
    Trigger(QStringLiteral("mnuPayVoc1"));
    Trigger(QStringLiteral("mnuRctVoc1"));
    EXPECT_EQ(made.size(), 2);
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(area->currentSubWindow()->widget(), made[0]);

    // The third click made the receipt voucher current, so this closes made[0] and not the payment
    // voucher. The registry must forget it at the same time, or the next click would not create a
    // window.
    area->currentSubWindow()->close();
    FlushDeletes();
    EXPECT_TRUE(made[0].isNull());
    EXPECT_EQ(forms.Instance(QStringLiteral("frmRecVchrWP")), nullptr);
    Trigger(QStringLiteral("mnuRctVoc1"));
    EXPECT_EQ(made.size(), 3);
    // The new window sits at index 2 because the closed one keeps its place in the list as a null
    // pointer.
    EXPECT_EQ(forms.Instance(QStringLiteral("frmRecVchrWP")), made[2]);
}

// A modal item whose shared window is already open non-modal brings it forward instead.
TEST_F(MenuHandlersTest, ModalItemBringsForwardTheWindowAlreadyOpen)
{
    RegisterFake(QStringLiteral("RptPhPrdWse"));
    RegisterFake(QStringLiteral("RptLedger"));
    Trigger(QStringLiteral("mnuSalPrd2"));
    // Opened second so that it covers the first window. Without it, the check that made[0] is
    // current would pass even if the modal item brought nothing forward.
    Trigger(QStringLiteral("mnuLedg2"));
    // Armed although no modal window is expected: should one appear after all, the test fails on
    // modalSeen instead of waiting forever.
    CloseModalWhenShown();
    Trigger(QStringLiteral("mnuDCPrdWise2"));
    // Lets pending events run before modalSeen is read, so that the prepared closing has had its
    // chance to act.
    QCoreApplication::processEvents();
    EXPECT_TRUE(modalSeen.isEmpty());
    ASSERT_EQ(made.size(), 2);
    ASSERT_FALSE(made[0].isNull());
    EXPECT_EQ(area->currentSubWindow()->widget(), made[0]);
    // mnuSalPrd2 set no caption and handed over 93, so this title and the 95 below can only come
    // from the modal item. It takes effect on the open window in full, apart from the modal
    // showing.
    EXPECT_EQ(made[0]->windowTitle(), QStringLiteral("Delivery Report - Product Wise"));
    EXPECT_EQ(shell::ReportHandOver::Get().intDocId, 95);
}

// The forms are registered from the start, so in the first half the missing company is the one
// thing that stops the buttons. The expected text differs from the "not available" box for that
// reason.
TEST_F(MenuHandlersTest, ToolbarNeedsACompanyThenOpensTheVouchers)
{
    RegisterFake(QStringLiteral("frmPayVchrWP"));
    RegisterFake(QStringLiteral("frmRecVchrWP"));
    const QList<QAction*> buttons = menu->Toolbar()->actions();
    ASSERT_EQ(buttons.size(), 2);

    for (QAction* button : buttons) {
        boxes.Clear();
        boxes.AnswerDefault();
        button->trigger();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Please select the company then proceed."));
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message."));
        EXPECT_EQ(boxes.Last().icon, int(ui::vbInformation));
    }
    // The company check must come before the form is created, not merely before it is shown.
    EXPECT_TRUE(made.isEmpty());

    // Both buttons now open their form, payment first and receipt second, which also pins their
    // order on the toolbar.
    App::state().intNewId = 3;
    boxes.Clear();
    buttons[0]->trigger();
    buttons[1]->trigger();
    EXPECT_EQ(madeNames, QStringList({"frmPayVchrWP", "frmRecVchrWP"}));
    // The button and the menu item share the voucher's one window.
    Trigger(QStringLiteral("mnuRctVoc1"));
    Trigger(QStringLiteral("mnuPayVoc1"));
    EXPECT_EQ(made.size(), 2);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Covers two items that choose their form from the company state. mnuLogIn goes to the login form
// as soon as a company id is set and otherwise decides by whether any company exists; for
// mnuSelComp the rows turn on that second question.
TEST_F(MenuHandlersTest, LogInAndSelectCompanyOpenWhatTheCompanyStateCalls)
{
    for (const char* name : {"frmLoginPharma", "frmCompInfo", "frmSelAccPhrm"})
        RegisterFake(S(name));
    struct Case {
        const char* item;
        int intNewId;
        bool noCompany;
        const char* form;
        bool firstComp;
    };
    // In the first row id 2 wins although the check reports no company. The second and fourth rows
    // both lead to frmCompInfo, but blnFirstComp is raised just for mnuLogIn, so the two paths
    // must not be merged without keeping that difference.
    const Case cases[] = {
        {"mnuLogIn", 2, true, "frmLoginPharma", false},
        {"mnuLogIn", 0, true, "frmCompInfo", true},
        {"mnuLogIn", 0, false, "frmSelAccPhrm", false},
        {"mnuSelComp", 0, true, "frmCompInfo", false},
        {"mnuSelComp", 0, false, "frmSelAccPhrm", false},
        {"mnuSelComp", 2, false, "frmSelAccPhrm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.form);
        App::state().intNewId = std::int16_t(c.intNewId);
        // The second row leaves the flag true. Without this reset the third row, which expects
        // false, would fail because of its predecessor.
        App::state().blnFirstComp = false;
        const bool noCompany = c.noCompany;
        // The first action answers whether the system lacks a company, so no database is needed
        // here. The value is captured by copy because the menu keeps the action beyond this pass
        // of the loop.
        menu->SetActions({[noCompany] { return noCompany; }, {}, {}});
        madeNames.clear();
        Trigger(S(c.item));
        EXPECT_EQ(madeNames, QStringList{S(c.form)});
        EXPECT_EQ(App::state().blnFirstComp, c.firstComp);
        // madeNames records newly made windows. Several rows expect frmSelAccPhrm, and one left
        // open could simply be brought back, leaving the list empty.
        area->closeAllSubWindows();
        FlushDeletes();
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(MenuHandlersTest, LogOutAndExitRunTheShellActions)
{
    QStringList calls;
    // The actions are given by position: company check, log out, exit. The first stays empty as
    // neither item asks for it. The other two write into calls by reference, so the list must live
    // until both clicks are done.
    menu->SetActions({{}, [&] { calls << "LogOut"; }, [&] { calls << "Exit"; }});
    Trigger(QStringLiteral("mnuLogOut"));
    Trigger(QStringLiteral("mnuExit"));
    // Each action runs exactly once, and no box may come up on the way.
    EXPECT_EQ(calls, QStringList({"LogOut", "Exit"}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The form depends on intBackEnd, which is read at the click and not when the menu is built:
// changing it from 4 to 1 between two clicks on the same item switches from FrmOpStkPhrm to
// FrmOpStkPhrmSQL.
TEST_F(MenuHandlersTest, OpeningStockFollowsTheBackEnd)
{
    RegisterFake(QStringLiteral("FrmOpStkPhrm"));
    RegisterFake(QStringLiteral("FrmOpStkPhrmSQL"));
    App::state().intBackEnd = 4;
    Trigger(QStringLiteral("mnuOpStk1"));
    App::state().intBackEnd = 1;
    Trigger(QStringLiteral("mnuOpStk1"));
    EXPECT_EQ(madeNames, QStringList({"FrmOpStkPhrm", "FrmOpStkPhrmSQL"}));
}

// The entries of this menu are made from the open child windows, in the order they were opened,
// each with a number as its access key and a check mark on the active one.
TEST_F(MenuHandlersTest, WindowMenuListsTheOpenChildrenAndActivatesOne)
{
    for (const char* name : {"frmRecVchrWP", "frmPayVchrWP", "FrmSalesPhrmI"})
        RegisterFake(S(name));
    Trigger(QStringLiteral("mnuRctVoc1"));
    Trigger(QStringLiteral("mnuPayVoc1"));
    Trigger(QStringLiteral("mnuSalCNT1"));
    // An ampersand in an action's text marks the access key, so one in a window title has to be
    // doubled to show up as itself. This title becomes "&1 Receipt && Co", where the first
    // ampersand belongs to the number.
    made[0]->setWindowTitle(QStringLiteral("Receipt & Co"));

    QMenu* windows = menu->Menu(QStringLiteral("mnuWind"));
    // The menu is not really opened in the test. Sending the signal by hand runs the code that
    // fills it.
    emit windows->aboutToShow();
    QList<QAction*> items = windows->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&1 Receipt && Co"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("&2 Design"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("&3 Design Walk In"));
    EXPECT_FALSE(items[0]->isChecked());
    // The walk-in window was opened last and is therefore active, so the check mark belongs to the
    // third entry.
    EXPECT_TRUE(items[2]->isChecked());

    items[0]->trigger();
    EXPECT_EQ(area->currentSubWindow()->widget(), made[0]);

    // Rebuilt each time it opens: a closed child is gone, the active one is checked.
    area->subWindowList().at(1)->close();
    FlushDeletes();
    emit windows->aboutToShow();
    // The actions are fetched again because the menu was rebuilt; the earlier list belongs to the
    // previous filling. The payment voucher, second in creation order, was closed, so the receipt
    // voucher stays first and active and the walk-in window moves up to second place.
    items = windows->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
}

} // namespace
