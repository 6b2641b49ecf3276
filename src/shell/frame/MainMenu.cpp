/*
 * Builds the main window's menu bar and toolbar from two static tables and turns a click into an
 * opened form or a piece of shell code. Small builder functions pack what a row does into a
 * MenuCommand, and Build and BuildToolbar copy those commands into a map keyed by control name. A
 * click carries only the name: Run looks the command up, makes the request from the program state
 * of that moment, performs the hand-over and then opens the window. That order matters, because
 * some windows read shared hand-over values once they run. The Window menu stands outside the
 * tables and is refilled whenever it is about to show.
 */
#include "shell/frame/MainMenu.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "shell/frame/ReportHandOver.h"
#include "shell/frame/ShowForm.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace shell {

namespace {

// Build switches on this to decide how a row is created. Top rows go on the menu bar and the other
// three kinds go into the menu named as their parent.
enum class Kind { Top, Submenu, Item, Separator };

// One row of the menu tree: control name, the menu it sits in ("" for the menu bar),
// caption, shortcut and what a click does.
struct Entry {
    Kind kind;
    // The key for everything later: the object name, the lookup in Menu and Action, and the
    // command Run finds. Two rows with the same name would overwrite each other in those maps.
    const char* name;
    // Must name a Top or Submenu row that stands earlier in the table, since Build looks it up
    // among the menus created so far.
    const char* parent;
    const char* caption;
    // Null when the row has no shortcut. Text such as "Ctrl+L" is parsed by QKeySequence. Each
    // sequence may be used once, because Qt treats a shared one as ambiguous and triggers neither
    // action.
    const char* shortcut;
    // Filled for Item rows; the other kinds carry an empty command that Build does not read.
    MenuCommand command;
};

// Reads one character per byte, so the names and captions in the tables have to stay within
// Latin-1. A UTF-8 literal with accented letters would come out as several wrong characters.
QString L(const char* text)
{
    return QString::fromLatin1(text);
}

// Writes to the one shared hand-over object, so the latest pick replaces the type left by the one
// before it.
void SetDocId(int docId)
{
    // The field is 16 bits wide, hence the cast. The types used in the menu table go up to 210 and
    // fit easily.
    shell::ReportHandOver::Get().intDocId = std::int16_t(docId);
}

// Works like SetDocId, for the tax register type. The table passes 1 and 2 for the product-wise
// register and 3 and 4 for the bill-wise one.
void SetTaxRegType(int type)
{
    shell::ReportHandOver::Get().intTaxRegType = std::int16_t(type);
}

// Opens the request as it stands.
MenuCommand Opens(OpenRequest request, std::function<void()> handOver = {})
{
    MenuCommand c;
    // The request is captured by value and returned as a copy, so each click starts from the same
    // unmodified description whatever was done with the previous one.
    c.request = [request](MainMenu&) { return request; };
    // Without a hand-over the member stays empty, which Run tests before calling it. Wrapping an
    // empty function here would pass that test and then throw when called.
    if (handOver)
        c.handOver = [handOver](MainMenu&, const OpenRequest&) { handOver(); };
    return c;
}

// Shows the form's single window.
MenuCommand Opens(const char* form)
{
    // Building the OpenRequest explicitly selects the other overload. A string literal passed to
    // Opens lands here and an OpenRequest lands there, so the two do not call each other in a
    // loop.
    return Opens(OpenRequest(L(form)));
}

// A window that reads the document type from the hand-over when it runs: the type handed
// over, the window's caption (none when null), then the form's single window, modal when asked.
MenuCommand HandedDocReport(int docId, const char* caption, const char* form, OpenMode mode = OpenMode::Single)
{
    // Unlike DocReport, no member is set on the window: the document type travels through the
    // shared hand-over alone.
    OpenRequest request(L(form), mode);
    if (caption)
        request.caption(L(caption));
    // The lambda keeps the number and writes it when the item is clicked, not when the table is
    // built. For the stock adjustment print, 82 is therefore stored just before RptStock opens.
    return Opens(request, [docId] { SetDocId(docId); });
}

// A register: the document type handed to the window as its own intDocId (also left in the
// hand-over), the window's caption (none when null), then the form's single window, modal
// when asked. A pick of another register of the same window retypes it.
MenuCommand DocReport(int docId, const char* caption, const char* form, OpenMode mode = OpenMode::Single)
{
    OpenRequest request(L(form), mode);
    // Several rows share one form and differ only by this number. RptPhDtwse, for instance, serves
    // 93 for wholesale sales, 92 for purchases and 95 for delivery challans. The type is set ahead
    // of the caption, because setting a caption can load the window and the type should be there
    // by then.
    request.member("intDocId", docId);
    if (caption)
        request.caption(L(caption));
    // The same number goes to the shared hand-over as well, so code that reads the type there
    // agrees with the window's own member.
    return Opens(request, [docId] { SetDocId(docId); });
}

// A further window of a register with its document type (none when below 0) and one of its
// flags set to 1, then its caption.
MenuCommand FlagReport(int docId, const char* form, const char* flag, const char* caption)
{
    // New gives each click a window of its own, so a flagged variant does not change a plain
    // register of the same form that is already open.
    OpenRequest request(L(form), OpenMode::New);
    // Zero and above count as real types. The daily cash credit row passes -1, so its window
    // receives just the intDailyCash flag and its caption.
    if (docId >= 0)
        request.member("intDocId", docId);
    // The flag is placed before the caption, so it is already set if the caption loads the window.
    // The cash invoice summary row needs the opposite order and therefore builds its request by
    // hand instead of using this function.
    request.member(flag, 1).caption(L(caption));
    // This hand-over is present even for a negative type, so Run does call it. The test inside
    // then leaves the shared document type as the previous pick set it.
    return Opens(request, [docId] {
        if (docId >= 0)
            SetDocId(docId);
    });
}

// A new party-wise list window of the document type its intDecide names (1 sales, 2 sales
// returns, 3 purchases, 4 purchase returns), over the party-wise register window's choices.
MenuCommand PartyList(int decide)
{
    // No hand-over is written here; the window gets its choice from intDecide alone. The four rows
    // in the table pass 1 to 4.
    return Opens(OpenRequest(L("frmPhPrtyWseSQL"), OpenMode::New).member("intDecide", decide));
}

// The product-wise tax register for sales (1) or purchase (2).
MenuCommand TaxGold(int type, const char* caption, const char* optSal, const char* optSalRet)
{
    // One form serves both registers, so its two option captions are replaced along with the
    // title. The purchase row passes 2 with "Purchase" and "Purchase Return", and SalOrPur is then
    // called with 2 and 1. The steps are chained in the order the window should receive them.
    return Opens(OpenRequest(L("RptTaxGold"))
                     .caption(L(caption))
                     .childText("optSal", L(optSal))
                     .childText("optSalRet", L(optSalRet))
                     .call("SalOrPur", {type, 1}),
                 [type] { SetTaxRegType(type); });
}

// The bill-wise tax register for sales (3) or purchase (4): the window keeps the type as its
// own intTaxRegType (also left in the hand-over), so the product-wise items never retype it.
MenuCommand TaxRegNew(int type, const char* caption)
{
    // Types 3 and 4 continue the numbering of TaxGold, so the shared intTaxRegType tells all four
    // registers apart.
    return Opens(OpenRequest(L("RptTaxRegNew")).member("intTaxRegType", type).caption(L(caption)),
                 [type] { SetTaxRegType(type); });
}

// The schedule window for one account group (0 = the user picks the group).
MenuCommand Schedule(int groupId, const char* caption)
{
    // The debtors row passes 4 and the creditors row 5. Both and the free choice use the same
    // single-window form, so lngActGrpId has to be given every time, including the 0.
    return Opens(OpenRequest(L("RptSchedule")).member("lngActGrpId", groupId).caption(L(caption)));
}

// A new purchase window kept by the main window: the purchase (92) or the goods received
// note (94), which switches to its own layout once shown.
MenuCommand Purchase(int docId, const char* caption, bool grnLayout)
{
    // One window of each: opened again, the open one comes forward with what it holds.
    OpenRequest request(L("FrmPurPhrmI"), OpenMode::New);
    // Both rows open FrmPurPhrmI, so the caption given to keepOne, "GRN" or "Purchase", is what
    // distinguishes the two kept windows. Giving both the same text would make them share one.
    request.keepOne(L(caption)).member("localDocId", docId).caption(L(caption));
    // The layout switch is queued for after the show, whereas the members above are part of
    // setting the window up. Only the goods received row asks for it.
    if (grnLayout)
        request.callAfterShow("FormDef");
    return Opens(request);
}

// A new sales invoice: wholesale (93, credit) or retail (210, cash, " Walk In" caption).
MenuCommand SalesInvoice(int localDocId, int salCash, bool walkIn)
{
    OpenRequest request(L("FrmSalesPhrmI"), OpenMode::New);
    // Two values separate the invoices on the same form. Wholesale sends its document type with
    // pubSalCash 0, and retail sends its own with 1.
    request.member("intLocalDocId", localDocId).member("pubSalCash", salCash);
    // The text is added to the caption the form already has instead of replacing it, which is why
    // the literal begins with a space.
    if (walkIn)
        request.appendCaption(L(" Walk In"));
    return Opens(request);
}

// Shell code in place of a form; without it the "not available" box.
MenuCommand Runs(std::function<void(MainMenu&)> action)
{
    // The request member is left empty on purpose: Run takes that as the sign to call the action,
    // and RequestOf returns nothing for such a command.
    MenuCommand c;
    c.action = std::move(action);
    return c;
}

Entry Top(const char* name, const char* caption)
{
    // The row has no parent menu, because Build adds Top rows straight to the menu bar.
    return {Kind::Top, name, "", caption, nullptr, {}};
}

Entry Sub(const char* name, const char* parent, const char* caption)
{
    return {Kind::Submenu, name, parent, caption, nullptr, {}};
}

// The command is taken by value and moved into the row, so the builder calls in the table can be
// passed directly as temporaries.
Entry Item(const char* name, const char* parent, const char* caption, MenuCommand command,
           const char* shortcut = nullptr)
{
    return {Kind::Item, name, parent, caption, shortcut, std::move(command)};
}

// The "-" caption is not used by Build, which calls addSeparator. The name still matters, since
// separators can be found through Action.
Entry Sep(const char* name, const char* parent)
{
    return {Kind::Separator, name, parent, "-", nullptr, {}};
}

} // namespace

// Commands that need the menu object itself.
struct MenuHandlers {
    // "Log &In": the login once a company is open, else the company creation (the first
    // company) or the company selection.
    static MenuCommand LogIn()
    {
        // Which form to open is decided at each click, so the same item leads to different forms
        // as the session moves on. With intNewId at 5 it opens the login. With 0 it opens the
        // company creation when no company is defined, and the selection otherwise.
        MenuCommand c;
        c.request = [](MainMenu& m) {
            if (App::state().intNewId > 0)
                return OpenRequest(QStringLiteral("frmLoginPharma"));
            return OpenRequest(m.NoCompanyDefined() ? QStringLiteral("frmCompInfo") : QStringLiteral("frmSelAccPhrm"));
        };
        // Works from the request Run has already made, so the company check is not repeated and
        // the flag cannot disagree with the form that opens. The flag is set before the form
        // opens.
        c.handOver = [](MainMenu&, const OpenRequest& request) {
            if (request.form == QLatin1String("frmCompInfo"))
                App::state().blnFirstComp = true;
        };
        return c;
    }
    static MenuCommand SelectCompany()
    {
        // Makes the same choice as LogIn but without testing for an open company, so it leads to
        // the selection even while one is in use. It has no hand-over and leaves blnFirstComp
        // alone.
        MenuCommand c;
        c.request = [](MainMenu& m) {
            return OpenRequest(m.NoCompanyDefined() ? QStringLiteral("frmCompInfo") : QStringLiteral("frmSelAccPhrm"));
        };
        return c;
    }
    static MenuCommand LogOut()
    {
        // The callback is looked up on the menu at click time. A shell that supplied no LogOut
        // gets the "not available" box, so the item can stay in the menu either way.
        return Runs([](MainMenu& m) {
            if (m.actions_.LogOut)
                m.actions_.LogOut();
            else
                ShowFormNotAvailable();
        });
    }
    static MenuCommand Exit()
    {
        // Follows the same pattern as LogOut: the shell decides how the program ends, and this
        // code does not close the window itself.
        return Runs([](MainMenu& m) {
            if (m.actions_.Exit)
                m.actions_.Exit();
            else
                ShowFormNotAvailable();
        });
    }
};

namespace {

// The entry form the company's setting chooses for the menu name (ShowForm), as the ledger's
// drill-down opens it; a setting that names no window of the program says so, as a missing
// one does. forms: the windows the setting may choose (none registered: not available).
MenuCommand ChosenForm(const char* menuName, std::initializer_list<const char*> forms)
{
    // The names are copied into strings the lambda can own, because the array behind an
    // initializer_list is gone once the table has been built. menuName is kept as a bare pointer
    // and so must be a string literal.
    std::vector<QString> names;
    for (const char* f : forms)
        names.push_back(QString::fromLatin1(f));
    // Which window opens is known only after the setting has been read, so this is an action and
    // not a request. RequestOf therefore returns nothing for these items, although CommandNames
    // lists them.
    return Runs([menuName, names](MainMenu& m) {
        // One registered candidate is enough to go on; ShowForm then picks according to the
        // setting. An empty candidate list makes none_of true and leads to the box as well.
        if (std::none_of(names.begin(), names.end(), [&m](const QString& f) { return m.Forms().IsRegistered(f); })) {
            ShowFormNotAvailable();
            return;
        }
        // The connections are fetched from the program state on each click, not captured when the
        // table is built, so the click uses whatever the state holds then.
        lib::AppState& s = App::state();
        ShowForm(s.cnSetting, s.cnDatSet, QString::fromLatin1(menuName), m.Forms(), true);
    });
}

// The opening stock form of the back end in use.
MenuCommand OpeningStock()
{
    MenuCommand c;
    // The back end is read at click time. An intBackEnd of 4 selects FrmOpStkPhrm, and any other
    // value selects FrmOpStkPhrmSQL.
    c.request = [](MainMenu&) {
        return OpenRequest(App::state().intBackEnd == 4 ? L("FrmOpStkPhrm") : L("FrmOpStkPhrmSQL"));
    };
    return c;
}

// The menu as data, in display order. To add an item, place a row below the row of its menu and
// give it a name of its own. In captions "&" marks the access key and "&&" shows a real ampersand,
// as in "&Profit && Loss Account". The mnuWind row has no items here, because FillWindowList
// supplies them.
const std::vector<Entry>& MenuTree()
{
    // Built once, on the first call, and kept until the program ends. The builders only store what
    // a click will do, so nothing here touches the database or a form yet, and the table can be
    // created before any company is open.
    static const std::vector<Entry> tree = {
        Top("mnuMain0", "&Main  "),
        Item("mnuLogIn", "mnuMain0", "Log &In", MenuHandlers::LogIn(), "Ctrl+I"),
        Item("mnuLogOut", "mnuMain0", "Log &Out", MenuHandlers::LogOut(), "Ctrl+O"),
        Item("mnuChPWD1", "mnuMain0", "&Change Password", Opens("frmChangePwd")),
        Item("mnuUsrMst1", "mnuMain0", "User &Master", Opens("frmUserMaster")),
        Item("mnuRights1", "mnuMain0", "&User Rights", Opens("UserMngPhama")),
        Sep("l20ll", "mnuMain0"),
        Item("mnuSelComp", "mnuMain0", "&Select Company", MenuHandlers::SelectCompany()),
        Item("mnuEditComp1", "mnuMain0", "&Edit Company Info", Opens("frmCmpEdtPharma")),
        Item("mnuAddComp1", "mnuMain0", "Add &New Company", Opens("frmCompInfo")),
        Item("mnuGenYr1", "mnuMain0", "&Generate Financial Year", Opens("frmGenYear")),
        Item("mnuUpNxtBal1", "mnuMain0", "&Update Next Year's Balances - Normal", Opens("frmUpBalStk")),
        Item("mnuUpBalNxtBatch1", "mnuMain0", "Update Next Year's Balances - &Batch No.", Opens("frmStkNxtYr")),
        Item("mnuRemComp1", "mnuMain0", "Remove &Fin Year / Company", Opens("frmDelCmpPhrm")),
        Sep("l1l", "mnuMain0"),
        Item("mnuPrdmst1", "mnuMain0", "&Product Master", Opens("FrmProductMaster")),
        Item("mnuPrdPartMst1", "mnuMain0", "Pro&ducts Parts Master", Opens("frmPrdMst")),
        Item("mnuPrdExtFld1", "mnuMain0", "Product &Extra Field Master", Opens("frmFldMaster")),
        Item("mnuPrdCap1", "mnuMain0", "Product &Captions", Opens("frmPrdCap")),
        Sep("l28l", "mnuMain0"),
        Item("mnuActGrpMst1", "mnuMain0", "Account G&roup Master", Opens("frmActGrpMst")),
        Item("mnuActMst1", "mnuMain0", "&Account Master", Opens("frmActMst")),
        Item("mnuTrmMst1", "mnuMain0", "&Terms Master", Opens("frmTermMaster")),
        Item("mnuUnitMst1", "mnuMain0", "&Unit Master", Opens("frmUnitMaster")),
        Item("mnuGdnMst1", "mnuMain0", "&Godown Master", Opens("FrmGdnMst")),
        Item("mnuCostMst1", "mnuMain0", "&Cost Center", Opens("FrmCostMst")),
        Item("mnuAreaMst1", "mnuMain0", "Area Master", Opens("FrmAreaMst")),
        Sep("l16l", "mnuMain0"),
        Item("mnuExit", "mnuMain0", "E&xit", MenuHandlers::Exit(), "Ctrl+Q"),

        Top("OthEnt0", "&Entries"),
        Item("mnuDC1", "OthEnt0", "&Delivery Challan", Opens("FrmDCPhrm")),
        Item("mnuSales1", "OthEnt0", "&Sales Invoice - Wholesale", SalesInvoice(lib::doc::kWholesale, 0, false)),
        Item("mnuSalCNT1", "OthEnt0", "S&ales Invoice - Retail", SalesInvoice(lib::doc::kRetail, 1, true)),
        Item("mnuSalCntr1", "OthEnt0", "Sales Coun&ter - 2", Opens("FrmSalCounter")),
        Item("mnuSalRet1", "OthEnt0", "Sales &Return", Opens("FrmSalRetPhrm")),
        Sep("l12l", "OthEnt0"),
        Item("mnuMRN1", "OthEnt0", "&Goods Received Note", Purchase(lib::doc::kGrn, "GRN", true)),
        Item("mnuPurch1", "OthEnt0", "&Purchase", Purchase(lib::doc::kPurchase, "Purchase", false)),
        Item("mnuPurRet1", "OthEnt0", "Purchase &Return", Opens("FrmPurRetPhrm")),
        Sep("l22l", "OthEnt0"),
        Item("mnuGdnTrn1", "OthEnt0", "&Inter Godown Transfer", Opens("FrmGdn191")),
        Item("mnuBillsAdjust1", "OthEnt0", "&Bills Adjustment", Opens("FrmBilAdjAct")),
        Sep("l7l", "OthEnt0"),
        Item("mnuQtn1", "OthEnt0", "&Quotation Entry", Opens("frmQuotation")),
        Sep("l5l", "OthEnt0"),
        Item("mnuRctVoc1", "OthEnt0", "R&eceipt Voucher", Opens("frmRecVchrWP")),
        Item("mnuPayVoc1", "OthEnt0", "P&ayment Voucher", Opens("frmPayVchrWP")),
        Item("mnuCashDep1", "OthEnt0", "&Cash Deposit in Bank", Opens("frmCashDep")),
        Item("mnuCashWith1", "OthEnt0", "Cas&h Withdrawal From Bank", Opens("frmCashWi")),
        Sep("l15l", "OthEnt0"),
        Item("mnuJV1", "OthEnt0", "&Journal Voucher Entry", Opens("frmJVWP")),
        Item("mnuDbNt1", "OthEnt0", "De&bit Note Entry", Opens("frmJVDbtWP")),
        Item("mnuCrNt1", "OthEnt0", "Cred&it Note Entry", Opens("frmJVCdtWP")),
        Item("mnuActStk1", "OthEnt0", "Accounts' &Opening Balance", Opens("FrmOpenBal")),
        Sep("l14l", "OthEnt0"),
        Item("mnuOpStk1", "OthEnt0", "Ope&ning Stock", OpeningStock()),
        // Entry windows of ours that no other menu item opens.
        Sep("l30l", "OthEnt0"),
        Sub("mnuMoreEnt1", "OthEnt0", "&More Entry Windows"),
        Item("mnuActDefByDn2", "mnuMoreEnt1", "&Bye-Down Account Definitions", Opens("frmActDefByDn")),
        Item("mnuSalPhrmN2", "mnuMoreEnt1", "Sales - Sales Account in &Header", Opens("FrmSalPhrmN")),
        Item("mnuSalPhrmAct2", "mnuMoreEnt1", "Sales - Sales Account per &Line", Opens("FrmSalPhrmAct")),
        Item("mnuSalPhrmOld2", "mnuMoreEnt1", "Sales &Invoice - Older Form", Opens("FrmSalesPhrm")),
        Item("mnuSalPhrmOldDG2", "mnuMoreEnt1", "Sales Invoice - Older Form, &Godown per Line", Opens("FrmSalesPhrmDG")),
        Item("mnuRptStock2", "mnuMoreEnt1", "Stock Adjustment Pri&nt", HandedDocReport(82, nullptr, "RptStock", OpenMode::Modal)),
        Item("mnuRptPhrmStock2", "mnuMoreEnt1", "Opening / Batch Stoc&k Print",
             HandedDocReport(99, "Opening Stock Report", "RptPhrmStock", OpenMode::Modal)),
        Item("mnuPurPhrmDG2", "mnuMoreEnt1", "&Purchase - Godown per Line", Opens("FrmPurPhrmDG")),
        Item("mnuPurRetPhrmDG2", "mnuMoreEnt1", "Purchase &Return - Godown per Line", Opens("FrmPurRetPhrmDG")),
        Item("mnuDCPhrmDG2", "mnuMoreEnt1", "&Delivery Challan - Godown per Line", Opens("FrmDCPhrmDG")),
        Item("mnuShortStk2", "mnuMoreEnt1", "Shortage of S&tock", Opens("FrmShortStk")),
        Item("mnuExcsStk2", "mnuMoreEnt1", "E&xcess Of Stock", Opens("FrmExcsStk")),
        Item("mnuShortStkPhrm2", "mnuMoreEnt1", "Sh&ortage of Stock - Batch", Opens("FrmShortStkPhrm")),
        Item("mnuExcsStkPhrm2", "mnuMoreEnt1", "&Excess Of Stock - Batch", Opens("FrmExcsStkPhrm")),
        Item("mnuStdBill2", "mnuMoreEnt1", "Standard Sales Bill", ChosenForm("mnuSales1", {"FrmSalesBill", "FrmSalesBillDG"})),
        Item("mnuStdDC2", "mnuMoreEnt1", "Standard Delivery Challan", ChosenForm("mnuDC1", {"frmDC", "frmDCDG"})),
        Item("mnuGdnTrnRpt2", "mnuMoreEnt1", "Inter Godown Transfer Report", Opens("RptGdnTransfer")),
        Item("mnuProfitShr2", "mnuMoreEnt1", "Profit &Share Distribution", Opens("FrmProfitShrDist11")),

        Top("mnuReports0", "&Reports  "),
        Sub("mnuBWRpts1", "mnuReports0", "&Bill Wise Reports"),
        Item("mnuBWO2", "mnuBWRpts1", "Bill Wise &Outstanding", Opens("rptBWOST")),
        Item("mnuBWOGrp2", "mnuBWRpts1", "Bill Wise Outstanding - Group", Opens("rptBWOSTGrp")),
        Item("mnuBWAge2", "mnuBWRpts1", "Bill Wise &Aging Analysis", Opens("rptBWAgin")),
        Item("mnuBWAdj2", "mnuBWRpts1", "Bill Wise A&djustment Report", Opens("RptBWDetl")),
        Sub("mnuDCRpts1", "mnuReports0", "&Delivery Challan Reports"),
        Item("mnuDCReg2", "mnuDCRpts1", "DC &Register", DocReport(95, "Delivery Challan - General", "RptPhDtwse")),
        Item("mnuDCPartyWise2", "mnuDCRpts1", "DC Report - &Party Wise",
             DocReport(95, "Delivery Challan - Party Wise", "RptPhPrtyWse")),
        Item("mnuDCPrdWise2", "mnuDCRpts1", "DC Report - P&roduct Wise",
             DocReport(95, "Delivery Report - Product Wise", "RptPhPrdWse", OpenMode::Modal)),
        Item("mnuDCRptDatWise2", "mnuDCRpts1", "DC Report - &Date Wise",
             DocReport(95, "Delivery Challan - Summary", "RptPhSummary")),
        Sub("mnuSalRpts1", "mnuReports0", "&Sales Reports - Wholesale"),
        Item("mnuSalCsCr2", "mnuSalRpts1", "&Sales Report - Cash / Credit", Opens("rptSalCsCrPrhm")),
        Item("mnuSalRegG2", "mnuSalRpts1", "Sales Register - &General",
             DocReport(93, "Sales Report - General", "RptPhDtwse")),
        Item("mnuSalRegP2", "mnuSalRpts1", "Sales Register - &Party Wise",
             DocReport(93, "Sales Report - Party Wise", "RptPhPrtyWse")),
        Item("mnuSalPrd2", "mnuSalRpts1", "Sales Product Wise", DocReport(93, nullptr, "RptPhPrdWse")),
        Item("mnuSalRegParty2", "mnuSalRpts1", "Sales - P&roduct Wise (Patient)",
             DocReport(93, "Product Wise Sales Report", "RptPhPrdWsePnt13")),
        Item("mnuSalRegDat2", "mnuSalRpts1", "Sales Register - &Summary",
             DocReport(93, "Summary Report of Sales", "RptPhSummary")),
        Item("mnuSalRegArea2", "mnuSalRpts1", "Sales Register - &Area Wise", DocReport(93, nullptr, "RptPhAreaWse")),
        Item("mnuArShort2", "mnuSalRpts1", "Sales Register - A&rea Wise Short", DocReport(93, nullptr, "RptPhAreaWseShort")),
        Item("mnuSalRegSMan2", "mnuSalRpts1", "Sales Register - Salesman &Wise", DocReport(93, nullptr, "RptPhSManWse")),
        Sub("mnuSalRptsRetl1", "mnuReports0", "Sales Reports - &Retail"),
        Item("mnuSalRetlGen2", "mnuSalRptsRetl1", "Sales Register - &General",
             DocReport(210, "Sales Retail - General", "RptPhDtwse")),
        Item("mnuSalRetlSum2", "mnuSalRptsRetl1", "Sales Register - &Summary",
             DocReport(210, "Sales Retail - Summary", "RptPhSummary")),
        Item("mnuSalRetlPrdWise2", "mnuSalRptsRetl1", "Sales Register - &Product Wise",
             DocReport(210, "Sales retail - Product wise", "RptPhPrdWsePnt13")),
        Item("mnuPh1Rtl2", "mnuSalRptsRetl1", "Product wise sales statement",
             FlagReport(210, "RptPhPrdWse", "intRetailSal", "Product Wise Sales Statement")),
        Item("mnuPh2Retl2", "mnuSalRptsRetl1", "Cash submission report",
             FlagReport(210, "RptPhSummary", "intRetailSum", "Cash Submission")),
        // The caption loads the window; the flag arrives after its load.
        Item("mnuPh3Retl2", "mnuSalRptsRetl1", "Cash invoice summary report",
             Opens(OpenRequest(L("RptPhSummary"), OpenMode::New)
                       .member("intDocId", 210)
                       .caption(L("Cash Invoice Summary"))
                       .member("intCashInvoice", 1),
                   [] { SetDocId(210); })),
        Item("mnuPh4Retl2", "mnuSalRptsRetl1", "Sales return report",
             FlagReport(96, "RptPhPrdWse", "intSalReturn", "Sales Return")),
        Item("mnuPh5Retl2", "mnuSalRptsRetl1", "Daily cash credit report",
             FlagReport(-1, "RptPhDtwse", "intDailyCash", "Daily Cash Credit")),
        Item("mnuPh6Retl2", "mnuSalRptsRetl1", "Product wise credit sales statement",
             FlagReport(210, "RptPhPrdWse", "intCreditSal", "Product Wise Credit Sales Statement")),
        Item("mnuPh7Retl2", "mnuSalRptsRetl1", "Sales return report credit product wise",
             FlagReport(96, "RptPhPrdWse", "intSalReCrePrdWise", "Sales Return Credit Product Wise")),
        Sub("mnuSalRetRpt1", "mnuReports0", "Sales &Return Reports"),
        Item("mnuSalRetGen2", "mnuSalRetRpt1", "Sales Return - &General",
             DocReport(96, "Sales Return - General", "RptPhDtwse")),
        Item("mnuSalRetPrty2", "mnuSalRetRpt1", "Sales Return - &Party Wise",
             DocReport(96, "Sales Return - Party wise", "RptPhPrtyWse")),
        Item("mnuSalRetPrd2", "mnuSalRetRpt1", "Sales Return - P&roduct Wise",
             DocReport(96, "Sales Return- Product wise ", "RptPhPrdWse")),
        Item("mnuSalRetDt2", "mnuSalRetRpt1", "Sales Return - &Summary",
             DocReport(96, "Sales Return - Summary", "RptPhSummary")),
        Sub("mnuTaxRpts1", "mnuReports0", "&Tax Reports"),
        Item("mnuTaxRegSalPrd2", "mnuTaxRpts1", "&Tax Register Sales - Product Wise",
             TaxGold(1, "Tax Register - Sales", "Sales", "Sales Return")),
        Item("mnuTaxRegSalBil2", "mnuTaxRpts1", "T&ax Register Sales - Bill Wise",
             TaxRegNew(3, "Tax Register Sales - Bill Wise")),
        Item("mnuTaxRegPurPrd2", "mnuTaxRpts1", "Ta&x Register Purchase - P&roduct Wise",
             TaxGold(2, "Tax Register - Purchase", "Purchase", "Purchase Return")),
        Item("mnuTaxRegPurBil2", "mnuTaxRpts1", "Tax &Register Purchase - Bill &Wise",
             TaxRegNew(4, "Tax Register Purchase - Bill Wise")),
        Item("mnuTaxNew2", "mnuTaxRpts1", "Tax Report New", Opens("rptTaxReportNew")),
        Sep("l23l", "mnuReports0"),
        Sub("mnuQtnRtps1", "mnuReports0", "&Quotation Reports"),
        Item("mnuQtnRptGen2", "mnuQtnRtps1", "Quotation &Report", DocReport(77, "Quotation Report", "RptSalesReport")),
        Item("mnuQtnRptPrty2", "mnuQtnRtps1", "Quotation Report - &Party Wise",
             DocReport(77, "Party Wise Quotation Report", "RptPartyWise")),
        Item("mnuQtnRptPrd2", "mnuQtnRtps1", "Quotation Report - P&roduct Wise",
             DocReport(77, "Product Wise Quotation Report", "RptProductWise")),
        Item("mnuQtnRptDt2", "mnuQtnRtps1", "Quotation Report - &Date Wise",
             DocReport(77, "Date Wise Quotation Report", "RptSalesDatewise")),
        Sep("l8l", "mnuReports0"),
        Sub("mnuGRNRpts1", "mnuReports0", "GRN - Reports"),
        Item("mnuGRNReg2", "mnuGRNRpts1", "&GRN Register", DocReport(94, "GRN Report - General", "RptPhDtwse")),
        Item("mnuGRNPrty2", "mnuGRNRpts1", "GRN Register - &Party Wise",
             DocReport(94, "GRN Report - Party Wise ", "RptPhPrtyWse")),
        Item("mnuGRNPrd2", "mnuGRNRpts1", "GRN Register - P&roduct Wise",
             DocReport(94, "GRN Report - Product Wise ", "RptPhPrdWse", OpenMode::Modal)),
        Item("mnuGRNDt2", "mnuGRNRpts1", "GRN Register - &Date Wise",
             DocReport(94, "GRN Report - Summary", "RptPhSummary")),
        Sub("mnuPurRpts1", "mnuReports0", "&Purchase Reports"),
        Item("mnuPurRegG2", "mnuPurRpts1", "&Purchase Register",
             DocReport(92, "Purchase Report - General", "RptPhDtwse")),
        Item("mnuPurRegP2", "mnuPurRpts1", "Purchase Register - P&arty Wise",
             DocReport(92, "Purchase Report - Party Wise", "RptPhPrtyWse")),
        Item("mnuPurRegParty2", "mnuPurRpts1", "Purchase Register - P&roduct Wise",
             DocReport(92, "Purchase Report - Product Wise", "RptPhPrdWse")),
        Item("mnuPurRegDt2", "mnuPurRpts1", "Purchase Register - &Date Wise",
             DocReport(92, "Purchase Report - Summary", "RptPhSummary")),
        Sub("mnuPurRetRpt1", "mnuReports0", "P&urchase Return Reports"),
        Item("mnuPurRegGen2", "mnuPurRetRpt1", "Purchase Return - &General",
             DocReport(97, "Purchase Return - General", "RptPhDtwse")),
        Item("mnuPurRetPrty2", "mnuPurRetRpt1", "Purchase Return - &Party Wise",
             DocReport(97, "Purchase Return - Party Wise ", "RptPhPrtyWse")),
        Item("mnuPurRegPrd2", "mnuPurRetRpt1", "Purchase Return - P&roduct Wise",
             DocReport(97, "Purchase Return - Product Wise", "RptPhPrdWse", OpenMode::Modal)),
        Item("mnuPurRetDt2", "mnuPurRetRpt1", "Purchase Return - &Date Wise",
             DocReport(97, "Purchase Return - Summary", "RptPhSummary")),
        Sep("l9l", "mnuReports0"),
        Sub("mnuActRpts1", "mnuReports0", "&Accounts Reports"),
        Item("mnuLedg2", "mnuActRpts1", "&Ledger", Opens("RptLedger"), "Ctrl+L"),
        Item("mnuCashBk2", "mnuActRpts1", "&Cash Book", Opens("RptLedgerCash")),
        Item("mnuBankBk2", "mnuActRpts1", "&Bank Book", Opens("rptLedgerBank")),
        Item("mnuDayBk2", "mnuActRpts1", "&Day Book", Opens("frmDayBookRpt")),
        Item("mnuDayBkQN2", "mnuActRpts1", "Day Book - &Indian Traditional", Opens("rptDayBook")),
        Sep("l19l", "mnuActRpts1"),
        Item("mnuRmdLtd2", "mnuActRpts1", "&Reminder Letter For Payment", Opens("RptRmndLtr")),
        Item("mnuRctReg2", "mnuActRpts1", "&Receipt Register", Opens("frmRcptRegRpt")),
        Item("mnuPmtReg2", "mnuActRpts1", "P&ayment Register", Opens("frmPayRegRpt")),
        Item("mnuCashDepRpt2", "mnuActRpts1", "Cash &Deposit Register", Opens("frmCshDepRegRpt")),
        Item("mnuCashWithReg2", "mnuActRpts1", "Cash &Withdrawal Register", Opens("frmCshWthRegRpt")),
        Item("mnuJVReg2", "mnuActRpts1", "&JV Register", Opens("frmJVRegRpt")),
        Item("mnuDbNtReg2", "mnuActRpts1", "&Debit Note Register", Opens("frmDebitNoteRegRpt")),
        Item("mnuCrNtRpt2", "mnuActRpts1", "&Credit Note Entry", Opens("frmCreditNoteRegRpt")),
        Item("mnuOpBalReg2", "mnuActRpts1", "&Opening Balance Register", Opens("RptOpBal")),
        Sep("l18l", "mnuActRpts1"),
        Item("mnuTL2", "mnuActRpts1", "&Trial Balance", Opens("rptTotBal"), "Ctrl+T"),
        Item("mnuOUTDbt2", "mnuActRpts1", "&Outstanding List - Sundry Debitors",
             Schedule(4, "Outstanding List - Sundry Debitors")),
        Item("mnuOutCrd2", "mnuActRpts1", "Outstanding List - Su&ndry Creditors",
             Schedule(5, "Outstanding List - Sundry Crditors.")),
        Item("mnuSchedul2", "mnuActRpts1", "&Schedules", Schedule(0, "Schedules")),
        Item("mnuPL2", "mnuActRpts1", "&Profit && Loss Account", Opens("RptPNL"), "Ctrl+P"),
        Item("mnuBalSht2", "mnuActRpts1", "&Balance Sheet", Opens("RptBS"), "Ctrl+B"),
        Sep("l11l", "mnuReports0"),
        Sub("mnuStkRpts1", "mnuReports0", "S&tock Reports"),
        Item("mnuStkMntRpt2", "mnuStkRpts1", "Stock &Movement Report", Opens("rptStkMntTree")),
        Item("mnuBnkStk2", "mnuStkRpts1", "&Bank Stock Statement", Opens("rptBnkStkSt")),
        Item("mnuStkMntDtWise2", "mnuStkRpts1", "Stock &Movement - Date Wise", Opens("rptStkMntDtPrd")),
        Item("mnuStkLeg2", "mnuStkRpts1", "&Stock Ledger", Opens("RptStockLedger")),
        Item("mnuStkLdgTree2", "mnuStkRpts1", "Stock Ledger - &Tree", Opens("RptStkLdgrTree")),
        Item("mnuStkLedgPrty2", "mnuStkRpts1", "Stock Ledger - &Party wise", Opens("RptStkLdgParty")),
        Item("mnuStkLdrFIFO2", "mnuStkRpts1", "Stock Ledger - &FIFO ", Opens("RptStkLdgRate")),
        Item("mnuStkPos2", "mnuStkRpts1", "Stock &Position Report", Opens("RptStkPosTree")),
        Item("mnuGdnStk2", "mnuStkRpts1", "&Godown Wise Stock", Opens("RptPrdGdnStk")),
        Item("mnuFrQtyLeg2", "mnuStkRpts1", "&Free Quantity Stock Ledger", Opens("RptFrQtyLdgTree")),
        Sep("l6l", "mnuStkRpts1"),
        Item("mnuBatchStkSum2", "mnuStkRpts1", "Batch Wise Stock Summary", Opens("RptPhrmStk")),
        Item("mnuBatWiseStkleg2", "mnuStkRpts1", "Batch Wise Stock Legder", Opens("RptPhrmStkLedg")),
        Item("mnuExpDTRng2", "mnuStkRpts1", "Expiry Within Date &Range", Opens("RptMedExp1")),
        Item("mnuExpAge2", "mnuStkRpts1", "Expiry &Ageing Report", Opens("RptMedExp")),
        Item("mnuQuickStk2", "mnuStkRpts1", "&Quick Stock",
             Opens(OpenRequest(L("frmPhrmQtyI"), OpenMode::New).member("intDecide", 1)), "Ctrl+S"),
        Sep("l24l", "mnuReports0"),
        Sub("mnuMstRpts1", "mnuReports0", "&Master Reports"),
        Item("mnuActMstRpt2", "mnuMstRpts1", "&Account Master Report", DocReport(1, nullptr, "RptPrdMst")),
        Item("mnuPrdMstRpt2", "mnuMstRpts1", "&Product Master Report", DocReport(2, nullptr, "RptPrdMst")),
        Item("mnuUnitRpt2", "mnuMstRpts1", "&Unit Master Report", Opens("RptUnitMst")),
        Item("mnuTrmRpt2", "mnuMstRpts1", "&Terms Master Report", Opens("RptTermMst")),
        // Report windows of ours that no other menu item opens.
        Sep("l31l", "mnuReports0"),
        Sub("mnuMoreRpt1", "mnuReports0", "More Rep&orts"),
        Item("mnuExpeRpt2", "mnuMoreRpt1", "&Expense Register", Opens("frmExpeRpt")),
        Item("mnuIncoRpt2", "mnuMoreRpt1", "&Income Register", Opens("frmIncoRpt")),
        Item("mnuExpeSummRpt2", "mnuMoreRpt1", "Expense &Summary", Opens("frmExpeSummRpt")),
        Item("mnuIncoSummRpt2", "mnuMoreRpt1", "Income Su&mmary", Opens("frmIncoSummRpt")),
        Item("mnuPrtyLstSal2", "mnuMoreRpt1", "Party Wise List - Sales", PartyList(1)),
        Item("mnuPrtyLstSalRet2", "mnuMoreRpt1", "Party Wise List - Sales Return", PartyList(2)),
        Item("mnuPrtyLstPur2", "mnuMoreRpt1", "Party Wise List - Purchase", PartyList(3)),
        Item("mnuPrtyLstPurRet2", "mnuMoreRpt1", "Party Wise List - Purchase Return", PartyList(4)),
        Item("mnuPrdWseAdv2", "mnuMoreRpt1", "Product Wise Sales - Chosen Products", DocReport(7, nullptr, "RptPrdWseAdv")),
        Item("mnuSummSal2", "mnuMoreRpt1", "Date Wise Sales Summary", DocReport(7, "Date Wise Sales Summary", "RptSummary")),
        Item("mnuSummPur2", "mnuMoreRpt1", "Date Wise Purchase Summary",
             DocReport(8, "Date Wise Purchase Summary", "RptSummary")),
        Item("mnuPendDC2", "mnuMoreRpt1", "Pending DC Report", Opens("RptPendDC")),
        Item("mnuPur150Gen2", "mnuMoreRpt1", "Purchase Register (Type 150) - General", DocReport(150, nullptr, "RptPurReport")),
        Item("mnuPur150Prty2", "mnuMoreRpt1", "Purchase Register (Type 150) - Party Wise",
             DocReport(150, nullptr, "RptPrtyWsePur")),
        Item("mnuPur150Prd2", "mnuMoreRpt1", "Purchase Register (Type 150) - Product Wise",
             DocReport(150, nullptr, "RptPrdWsePur")),
        Item("mnuPur150Dt2", "mnuMoreRpt1", "Purchase Register (Type 150) - Date Wise",
             DocReport(150, nullptr, "RptPurDatewise")),

        Top("mnuMIS0", "M.&I.S."),
        Sub("mnuStkMIS1", "mnuMIS0", "&Stock MIS"),
        Item("mnuStkVal2", "mnuStkMIS1", "Stock &Valuation Report", Opens("RptStkVal")),
        Sep("l2l", "mnuStkMIS1"),
        Item("mnuNonMov2", "mnuStkMIS1", "&Non Moving Items Report", Opens("RptNonMovItm")),
        Item("mnuSlwMov2", "mnuStkMIS1", "&Slow Moving Items Report", Opens("RptSlwMovItm")),
        Item("mnuFstMov2", "mnuStkMIS1", "&Fast Moving Items Report", Opens("RptFstMovItm")),
        Sep("l4l", "mnuStkMIS1"),
        Item("mnuPrdRate2", "mnuStkMIS1", "&Product Rates", Opens("rptPrdPurRate")),
        Sub("mnuACTMIS1", "mnuMIS0", "&Accounts MIS"),
        Item("mnuPrdProfit2", "mnuACTMIS1", "&Product Wise Profit", Opens("RptPrdWsePrft")),

        Top("mnuWind", "&Window"),

        Top("mnuUtil0", "&Utilities"),
        Item("mnuBkUp1", "mnuUtil0", "&Back Up Data", Opens("frmBackUp")),
        Item("mnuRestore1", "mnuUtil0", "&Restore Data", Opens("frmRestore")),
        Item("mnuMerge1", "mnuUtil0", "&Merge Data", Opens("frmMergePhrm")),
        Item("mnuImp1", "mnuUtil0", "&Import Data from Pelgrane", Opens("FrmImp10To11")),
        Item("mnuImpDat1", "mnuUtil0", "Import &Data", Opens("FrmImpPrd")),
        Item("mnuRUC1", "mnuUtil0", "&Recalculate Unit Conversion", Opens("FrmRPUC")),
        Item("mnuChPwEdtDel1", "mnuUtil0", "&Change Edit/Del Passward", Opens("frmChnPwdEdt")),
        Item("mnuRenVchr1", "mnuUtil0", "&Renumber Vouchers", Opens("FrmReNumVchr")),
        Item("mnuModExp1", "mnuUtil0", "&Modify Batch-No / Exp Date", Opens("FrmModPrd")),
        Sep("l3l", "mnuUtil0"),
        Item("mnuPrnFrmSet1", "mnuUtil0", "Document &Print Format Definition", Opens("frmPrntFrmt")),
        Item("mnuPrnBilSet1", "mnuUtil0", "P&rint Bill Margin Setting", Opens("frmPrnFrmt")),
        Item("mnuEntFrmSet1", "mnuUtil0", "&Entry Form Setting", Opens("frmFormSetting")),
        Item("mnuEntFrmCust1", "mnuUtil0", "Entry Form &Customistion", Opens("frmFormDef")),
        Item("mnuDocCapSet1", "mnuUtil0", "Document &Captions Setting", Opens("FrmDocCapSet")),
        Item("mnuPref1", "mnuUtil0", "&Settings - Rounding, Print && Other", Opens("frmPrdSet")),
        Item("mnuActPost1", "mnuUtil0", "&Accounts Posting Settings", Opens("frmActSetPrdNo")),
        Item("mnuRepro1", "mnuUtil0", "&Reprocess Data", Opens("frmReproc")),
        Item("mnuRecalc1", "mnuUtil0", "Recalculate &Data", Opens("FrmRecalc")),
        Item("mnuDelDat1", "mnuUtil0", "&Delete Data", Opens("frmDelDat")),
        Item("mnuUpDat1", "mnuUtil0", "&Update Database", Opens("frmUpDatPhrm")),
        Item("mnuStkLog1", "mnuUtil0", "Stock Log", Opens("RptStkLog")),

        Top("mnuAbout", "A&bout"),
        Item("mnuAbt", "mnuAbout", "&About", Opens("frmAbout")),
    };
    // Returned by reference, so Build and CommandNames walk the same rows and cannot differ in
    // content or order.
    return tree;
}

// The toolbar's buttons by index: the payment and the receipt voucher.
struct ToolButton {
    // Numbering starts at 1 and is compared by value, so it is independent of the position in the
    // array. It has to be unique, as Toolbar1_ButtonClick stops at the first match.
    int index;
    // Serves as the command key, the object name and the button's "Key" property. It shares one
    // command map with the menu items, so it must not repeat a name from the menu table.
    const char* name;
    // The two forms are also reachable from the Entries menu, as mnuPayVoc1 and mnuRctVoc1. The
    // buttons have commands of their own and do not go through those items.
    const char* form;
    const char* tip;
    QStyle::StandardPixmap icon;
};

// Another button needs just a row here: BuildToolbar, Toolbar1_ButtonClick and CommandNames all
// loop over this array.
constexpr ToolButton kToolButtons[] = {
    {1, "tbrPayVchr", "frmPayVchrWP", "Payment Voucher", QStyle::SP_ArrowUp},
    {2, "tbrRecVchr", "frmRecVchrWP", "Receipt Voucher", QStyle::SP_ArrowDown},
};

} // namespace

// True only when the query ran and found no row. A closed connection or a database error gives
// false, so "cannot tell" is treated as "companies exist" and the user is led to the selection
// instead of to creating a first company.
bool NoCompanyInSystem()
{
    db::Connection& cn = App::state().cnSystem;
    if (!cn.IsOpen())
        return false;
    try {
        auto rs = cn.OpenRecordset(QStringLiteral("Select NewId from NewMst"));
        // A freshly opened recordset already at its end has no rows. No row has to be read to know
        // that.
        return rs.EOF_();
    } catch (const db::DbError&) {
        // The error stops here, because the callers are menu clicks that need a plain yes or no to
        // choose a form.
        return false;
    }
}

// The window must not be null, since Build and BuildToolbar use it at once. It also becomes the
// QObject parent, so this object is deleted together with it. A null registry falls back to the
// global one, so forms_ is set before the body uses it.
MainMenu::MainMenu(QMainWindow* window, QMdiArea* area, ShellActions actions, FormRegistry* forms)
    : QObject(window),
      window_(window),
      area_(area),
      forms_(forms ? forms : &FormRegistry::global()),
      actions_(std::move(actions))
{
    setObjectName(QStringLiteral("MainMenu"));
    // Done before any menu exists, so the registry knows the area by the time a click can open a
    // form.
    forms_->SetMdiArea(area);
    Build();
    BuildToolbar();
}

// Finds Top and Submenu rows by control name. Null comes back for an unknown name and also for
// items and separators, which are reachable through Action.
QMenu* MainMenu::Menu(const QString& name) const
{
    return menus_.value(name, nullptr);
}

// Covers menu items, separators and the actions that stand for whole menus. Toolbar buttons are
// not entered in this map, so their names give null here.
QAction* MainMenu::Action(const QString& name) const
{
    return actionsByName_.value(name, nullptr);
}

// Makes one pass over the table in order. Each menu is entered in menus_ as soon as it is created,
// which lets the rows below it find their parent.
void MainMenu::Build()
{
    // Qt creates the menu bar on this call if the window has none yet.
    QMenuBar* bar = window_->menuBar();
    for (const Entry& e : MenuTree()) {
        const QString name = L(e.name);
        // Needed for the three kinds that sit inside a menu. Top rows do not use the result.
        QMenu* parent = Menu(L(e.parent));
        switch (e.kind) {
        case Kind::Top:
        case Kind::Submenu: {
            QMenu* menu = e.kind == Kind::Top ? bar->addMenu(L(e.caption)) : parent->addMenu(L(e.caption));
            menu->setObjectName(name);
            // The menu and the action that represents it are separate objects, so both get the
            // name. Through the action, a caller can disable or hide a whole menu.
            menu->menuAction()->setObjectName(name);
            menus_.insert(name, menu);
            actionsByName_.insert(name, menu->menuAction());
            break;
        }
        case Kind::Separator: {
            QAction* sep = parent->addSeparator();
            sep->setObjectName(name);
            actionsByName_.insert(name, sep);
            break;
        }
        case Kind::Item: {
            QAction* action = parent->addAction(L(e.caption));
            action->setObjectName(name);
            if (e.shortcut)
                action->setShortcut(QKeySequence(L(e.shortcut)));
            // Stores a copy, so the map of this object is independent of the shared static table.
            commands_.insert(name, e.command);
            // The lambda keeps the name instead of the command, so Run looks up the current map
            // entry at each click. Passing this as context ends the connection when the menu
            // object is destroyed.
            connect(action, &QAction::triggered, this, [this, name] { Run(name); });
            actionsByName_.insert(name, action);
            break;
        }
        }
    }
    // The separator of the Entries menu is element 1 of its control array.
    if (QAction* sep = Action(QStringLiteral("l15l")))
        sep->setProperty("Index", 1);

    // Refilling just before the menu shows means that nothing has to follow windows as they open,
    // close or change their titles.
    if (QMenu* windows = Menu(QStringLiteral("mnuWind")))
        connect(windows, &QMenu::aboutToShow, this, &MainMenu::FillWindowList);
}

// Creates the buttons and registers a command for each, so they share Run with the menu items.
void MainMenu::BuildToolbar()
{
    toolbar_ = new QToolBar(window_);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setWindowTitle(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    window_->addToolBar(Qt::TopToolBarArea, toolbar_);
    QStyle* style = window_->style();
    for (const ToolButton& b : kToolButtons) {
        // Stored under the button's own name, which is what Toolbar1_ButtonClick later passes to
        // Run.
        commands_.insert(L(b.name), Opens(b.form));
        QAction* button = toolbar_->addAction(style->standardIcon(b.icon), L(b.tip));
        button->setObjectName(L(b.name));
        button->setToolTip(L(b.tip));
        // Index and Key are dynamic properties, so code holding just the QAction can still tell
        // which button it is.
        button->setProperty("Index", b.index);
        button->setProperty("Key", L(b.name));
        // Copied to a local so that the lambda holds the plain number and not the loop's
        // reference.
        const int index = b.index;
        // Goes through Toolbar1_ButtonClick rather than straight to Run, because the check for an
        // open company is made there.
        connect(button, &QAction::triggered, this, [this, index] { Toolbar1_ButtonClick(index); });
    }
}

// Maps the index back to its row and runs that row's command. Index 2 finds tbrRecVchr and so
// opens frmRecVchrWP. An index with no row does nothing.
void MainMenu::Toolbar1_ButtonClick(int index)
{
    for (const ToolButton& b : kToolButtons) {
        if (b.index != index)
            continue;
        // Zero means that no company is open. The user gets a message and the command is not run.
        // Menu items call Run directly and do not pass this test.
        if (App::state().intNewId == 0) {
            ui::MsgBox(QStringLiteral("Please select the company then proceed."), ui::vbInformation,
                       QStringLiteral("Informative message."));
            return;
        }
        Run(L(b.name));
        return;
    }
}

// Tells what a click would open without opening it and without the hand-over. The request is still
// worked out from the current state, so asking for mnuLogIn may run the company check.
std::optional<OpenRequest> MainMenu::RequestOf(const QString& name)
{
    const auto it = commands_.constFind(name);
    // Two cases give nothing: a name that is not registered, and a command that runs shell code,
    // such as mnuExit.
    if (it == commands_.constEnd() || !it->request)
        return std::nullopt;
    return it->request(*this);
}

// Lists the items in table order, then the toolbar buttons. Menus and separators are left out
// because they have no command.
QStringList MainMenu::CommandNames() const
{
    QStringList names;
    for (const Entry& e : MenuTree())
        if (e.kind == Kind::Item)
            names << L(e.name);
    for (const ToolButton& b : kToolButtons)
        names << L(b.name);
    return names;
}

// The common end of menu and toolbar clicks. An unknown name is ignored silently, while a known
// one with neither a request nor an action shows the "not available" box.
void MainMenu::Run(const QString& name)
{
    const auto it = commands_.constFind(name);
    if (it == commands_.constEnd())
        return;
    // A copy, so the functions called below stay alive even if the map entry changes while a form
    // or an action is running.
    const MenuCommand command = *it;
    if (!command.request) {
        if (command.action)
            command.action(*this);
        else
            ShowFormNotAvailable();
        return;
    }
    // Made once and then used for both the hand-over and the opening. Asking twice could give two
    // different forms if the state changed in between.
    const OpenRequest request = command.request(*this);
    // Has to come before Open, because a window that reads the shared document type would
    // otherwise find the value of an earlier pick.
    if (command.handOver)
        command.handOver(*this, request);
    Open(request);
}

void MainMenu::FillWindowList()
{
    QMenu* windows = Menu(QStringLiteral("mnuWind"));
    if (!windows)
        return;
    // Removes the entries of the previous showing first. Otherwise each opening of the menu would
    // append the whole list again.
    windows->clear();
    QMdiArea* area = area_.data();
    if (!area)
        return;
    QMdiSubWindow* current = area->currentSubWindow();
    int number = 0;
    // Creation order keeps the numbers steady while the user switches between windows. Stacking or
    // activation order would renumber them with each switch.
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        // Hidden windows are left out, but a minimized one stays listed so that it can be brought
        // back from here.
        if (sub->isHidden() && !sub->isMinimized())
            continue;
        // Counts listed windows only, so skipped ones leave no gaps in the numbering.
        ++number;
        QString title = sub->windowTitle();
        // A single "&" in a title would be taken as an access key and vanish from the text.
        // "Profit & Loss" therefore becomes "Profit && Loss", which the menu shows as written in
        // the title.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first nine windows get a digit as access key: the third, titled "Ledger", becomes
        // "&3 Ledger". From the tenth on the title stands alone, as one key cannot express two
        // digits. The title is filled in last, so a "%1" inside it is not taken for a placeholder.
        const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title) : title;
        QAction* item = windows->addAction(text);
        item->setCheckable(true);
        item->setChecked(sub == current);
        // The window may be destroyed before the entry is clicked. The guarded pointer then turns
        // null and the click does nothing.
        QPointer<QMdiSubWindow> target(sub);
        connect(item, &QAction::triggered, this, [area, target] {
            if (!target)
                return;
            // Restored first, so that the window is back at its normal size when it is activated.
            if (target->isMinimized())
                target->showNormal();
            area->setActiveSubWindow(target);
        });
    }
}

// The shell's own check takes precedence when one was supplied; otherwise the system database is
// asked. LogIn and SelectCompany both decide through this, so they agree on what counts as having
// no company.
bool MainMenu::NoCompanyDefined()
{
    return actions_.NoCompanyDefined ? actions_.NoCompanyDefined() : NoCompanyInSystem();
}

} // namespace shell
