/*
 * Runs a stock movement report from its criteria window to a printed report or an on-screen list.
 * Checks settles the inputs, FillStkMnt computes the rows and writes them under a run key kept in
 * lSLID, and Register and ShowList then both work from that key. The on-screen list is read back
 * from StkMnt and broken into groups with totals by MovListRows before LVWStkMnt displays it. The
 * transaction dialog supplies the receipt and issue type lists, which stay in the window between
 * runs.
 */
#include "reports/stock/StockMovement.h"

#include "lib/AppState.h"
#include "lib/LeaveChecks.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/ReportConnections.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "platform/ui/Form.h"
#include "reports/books/BookList.h"
#include "reports/stockledger/StockTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace stocksum {

namespace {

QCheckBox* Check(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QRadioButton* Option(QWidget* parent, const QString& name, const char* caption)
{
    auto* opt = new QRadioButton(QString::fromLatin1(caption), parent);
    opt->setObjectName(name);
    return opt;
}

// The codes of the ticked boxes, in order, as a list of quoted codes.
QString Codes(std::initializer_list<std::pair<const QCheckBox*, const char*>> boxes)
{
    // Ticking the first two boxes of IssueTypes gives 'DLCH','SALE'; no tick gives an empty
    // string, which Checks looks for. The codes are quoted without escaping, so they must be
    // literals free of quote marks.
    QStringList codes;
    for (const auto& [box, code] : boxes)
        if (box->isChecked())
            codes << QStringLiteral("'%1'").arg(QLatin1String(code));
    return codes.join(QLatin1Char(','));
}

} // namespace

FrmTransOpt::FrmTransOpt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTransOpt"));
    setWindowTitle(QStringLiteral("Transaction option"));
    resize(ui::TwipsToPixels(4230), ui::TwipsToPixels(2850));
    ChDelCh = Check(this, "ChDelCh", "Delivery Challan");
    ChSale = Check(this, "ChSale", "Sales Invoice");
    ChPurRet = Check(this, "ChPurRet", "Purchase Return");
    ChShStk = Check(this, "ChShStk", "Shortage of Stock");
    ChGRN = Check(this, "ChGRN", "GRN");
    ChPur = Check(this, "ChPur", "Purchase Voucher");
    ChSalRet = Check(this, "ChSalRet", "Sales Return");
    ChExcStk = Check(this, "ChExcStk", "Excess of Stock");
    ChOpStk = Check(this, "ChOpStk", "Opening Stock");
    CmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    auto* grid = new QGridLayout(this);
    // Filled down the columns, five to a column: index 4 lands in row 4 of column 0 and index 5 in
    // row 0 of column 1. Row 5 thus stays free for the buttons.
    const QCheckBox* order[] = {ChDelCh, ChSale, ChPurRet, ChShStk, ChGRN, ChPur, ChSalRet, ChExcStk, ChOpStk};
    for (int i = 0; i < 9; ++i)
        grid->addWidget(const_cast<QCheckBox*>(order[i]), i % 5, i / 5);
    grid->addWidget(CmdOk, 5, 0);
    grid->addWidget(CmdCancel, 5, 1);
    connect(CmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString FrmTransOpt::IssueTypes() const
{
    return Codes({{ChDelCh, "DLCH"}, {ChSale, "SALE"}, {ChPurRet, "PRRT"}, {ChShStk, "SHST"}});
}

QString FrmTransOpt::ReceiptTypes() const
{
    return Codes({{ChGRN, "MRNS"}, {ChPur, "PURC"}, {ChSalRet, "SLRT"}, {ChExcStk, "EXST"}});
}

// One pass over the run's rows, where each row is compared with its neighbours to find where
// groups open and close. Two products in sub groups X and Y of main group A give: A, X, product, X
// total, blank, Y, product, Y total, A total, grand total.
std::vector<MovListRow> MovListRows(db::Connection& work, std::int64_t key)
{
    // The seven figures stand in the order of list columns 2 to 8: opening, received, issued,
    // closing, value, sales quantity, sales value. A change of the columns must be made here too.
    struct Sums {
        double v[7] = {0, 0, 0, 0, 0, 0, 0};
        void Add(const double (&x)[7])
        {
            for (int i = 0; i < 7; ++i)
                v[i] += x[i];
        }
    };
    const auto amt = [](double x) { return lib::FmtAmt(x, 2); };
    // The sum is taken by reference and set back to zero once its line is made, so the next group
    // starts afresh. Calling this twice for one group would give a second line of zeros.
    const auto total = [&](MovListRow::Kind kind, const QString& caption, Sums& s) {
        QStringList cells{caption, QStringLiteral(" ")};
        for (double x : s.v)
            cells << amt(x);
        cells << QStringLiteral(" ");
        s = Sums();
        return MovListRow{kind, cells};
    };
    // Text plus nine empty cells makes ten, as many as a product line has, so each line fits the
    // list's columns.
    const auto heading = [](MovListRow::Kind kind, const QString& text) {
        QStringList cells{text};
        for (int i = 0; i < 9; ++i)
            cells << QString();
        return MovListRow{kind, cells};
    };

    // The order is what makes the grouping work: breaks are found between neighbours only, so a
    // group whose rows were scattered would appear several times. The cells below are read by
    // position, so a column added in the middle shifts every later index.
    auto rs = work.OpenRecordset(QStringLiteral("Select PrdMnGrp, PrdSubGrp, PrdName, Unit, OpQty, RctQty, IsuQty, ClStk, "
                                                "Rate, SalQty, SalRate, PrdId from StkMnt where StkId = ? Order by "
                                                "PrdMnGrp, PrdSubGrp, PrdName"),
                                 {qlonglong(key)});
    const auto rows = rs.ReadAll();
    std::vector<MovListRow> out;
    Sums sub, mn, grand;
    // Group names are compared trimmed and in upper case, so "Paint " and "PAINT" side by side
    // form one group, headed with the spelling of its first row.
    const auto name = [](const db::Value& v) { return v.toString().trimmed(); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        // The test for the first row must come first, as it keeps rows[i - 1] from being read
        // before the start. newSub relies on it too, because newMain is true there.
        const bool newMain = i == 0 || name(rows[i - 1][0]).toUpper() != name(r[0]).toUpper();
        const bool newSub = newMain || name(rows[i - 1][1]).toUpper() != name(r[1]).toUpper();
        if (i > 0 && newSub)
            out.push_back(heading(MovListRow::Kind::Blank, QStringLiteral(" ")));
        if (newMain)
            out.push_back(heading(MovListRow::Kind::MainGroup, name(r[0])));
        if (newSub)
            out.push_back(heading(MovListRow::Kind::SubGroup, QStringLiteral("  ") + name(r[1])));
        // With a closing stock of 5 and a rate of 12.5 the value is 62.5; with a closing stock of
        // -3 the quantity is still shown and added as -3, but the value is 0. Receipts and issues
        // of zero or less leave a blank cell and add nothing.
        const double cl = r[7].toDouble(), rct = r[5].toDouble(), isu = r[6].toDouble();
        // A product without stock shows no value, and the totals add what the lines show.
        const double shown[7] = {r[4].toDouble(), rct > 0 ? rct : 0, isu > 0 ? isu : 0, cl,
                                 cl > 0 ? cl * r[8].toDouble() : 0, r[9].toDouble(), r[9].toDouble() * r[10].toDouble()};
        out.push_back({MovListRow::Kind::Product,
                       {QStringLiteral("    ") + name(r[2]), r[3].toString(), amt(shown[0]),
                        rct > 0 ? amt(rct) : QStringLiteral(" "), isu > 0 ? amt(isu) : QStringLiteral(" "), amt(cl),
                        amt(shown[4]), amt(shown[5]), amt(shown[6]), r[11].toString()}});
        sub.Add(shown);
        mn.Add(shown);
        grand.Add(shown);
        // Null on the last row, which makes mainEnds true and closes both open groups before the
        // grand total. The sub group's total is written ahead of its main group's.
        const auto* next = i + 1 < rows.size() ? &rows[i + 1] : nullptr;
        const bool mainEnds = !next || name((*next)[0]).toUpper() != name(r[0]).toUpper();
        // A sub group also ends with its main group: one name under two main groups is two groups.
        if (mainEnds || name((*next)[1]).toUpper() != name(r[1]).toUpper())
            out.push_back(total(MovListRow::Kind::SubGroupTotal, QStringLiteral("  Sub group Total"), sub));
        if (mainEnds)
            out.push_back(total(MovListRow::Kind::MainGroupTotal, QStringLiteral("Main group Total"), mn));
    }
    // Written even for a run without rows, which then gives this single line of zeros.
    out.push_back(total(MovListRow::Kind::GrandTotal, QStringLiteral("Grand Total"), grand));
    return out;
}

QString MovListHeading(const QDate& from, const QDate& to, std::int16_t gdnId, const QString& gdnName)
{
    return stockledger::StockListHeading(QStringLiteral("Stock Movement"), from, to, QStringLiteral("dd/MM/yyyy"), gdnId,
                                         gdnName);
}

LVWStkMnt::LVWStkMnt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LVWStkMnt"));
    setWindowTitle(QStringLiteral("Stock Movement"));
    // Closing the window destroys it, so whoever holds it needs a pointer that turns null by
    // itself, as list_ does.
    setAttribute(Qt::WA_DeleteOnClose);
    move(ui::TwipsToPixels(10), ui::TwipsToPixels(1000));
    resize(ui::TwipsToPixels(11880), ui::TwipsToPixels(7200));
    lblHdng = new QLabel(this);
    lblHdng->setObjectName(QStringLiteral("lblHdng"));
    lvwLedger = new QTreeWidget(this);
    lvwLedger->setObjectName(QStringLiteral("lvwLedger"));
    // The order here is a contract: Show hides columns 6 to 8 by number, and MovListRows lays out
    // its cells to match, with the product's id last.
    books::SetUpBookList(lvwLedger, {{"Product", 3700, Qt::AlignLeft},
                                     {"Unit", 1000, Qt::AlignLeft},
                                     {"Op Stk", 1200, Qt::AlignRight},
                                     {"Rec Qty", 1200, Qt::AlignRight},
                                     {"Isu Qty", 1200, Qt::AlignRight},
                                     {"Cl Qty", 1200, Qt::AlignRight},
                                     {"Value", 1200, Qt::AlignRight},
                                     {"Sales Qty", 1050, Qt::AlignRight},
                                     {"Sales Val", 1200, Qt::AlignRight},
                                     {"PrdId", 0, Qt::AlignLeft}});
    lvwLedger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    optText = new QRadioButton(QStringLiteral("Text Mode"), this);
    optText->setObjectName(QStringLiteral("optText"));
    optWin = new QRadioButton(QStringLiteral("Graphics Mode"), this);
    optWin->setObjectName(QStringLiteral("optWin"));
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    // Push buttons in a QDialog answer Enter by default; without this, Enter pressed in the list
    // could start printing.
    cmdPrint->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(optText);
    buttons->addWidget(optWin);
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHdng);
    layout->addWidget(lvwLedger, 1);
    layout->addLayout(buttons);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void LVWStkMnt::Show(const QString& heading, const std::vector<MovListRow>& rows, bool withRate, bool salesQty)
{
    // Columns are hidden rather than left out, so cell positions are the same whatever was chosen.
    // Value follows withRate, while both sales columns follow salesQty.
    lvwLedger->setColumnHidden(6, !withRate);
    lvwLedger->setColumnHidden(7, !salesQty);
    lvwLedger->setColumnHidden(8, !salesQty);
    lblHdng->setText(heading);
    // The heading is kept on the list as well as in the label, because cmdPrint_Click passes on
    // the list but not the label.
    ui::SetTag(lvwLedger, heading + QStringLiteral("~"));
    lvwLedger->clear();
    QList<QTreeWidgetItem*> items;
    for (const MovListRow& r : rows) {
        auto* item = new QTreeWidgetItem(r.cells);
        for (int c = 2; c < 9; ++c)
            item->setTextAlignment(c, Qt::AlignRight);
        QColor color;
        // Headings and totals are bold and coloured; product and blank lines reach the default
        // case and keep the list's own font and colour.
        bool bold = true;
        switch (r.kind) {
        case MovListRow::Kind::MainGroup:
        case MovListRow::Kind::MainGroupTotal: color = Qt::blue; break;
        case MovListRow::Kind::SubGroup:
        case MovListRow::Kind::SubGroupTotal: color = Qt::magenta; break;
        case MovListRow::Kind::GrandTotal: color = Qt::black; break;
        default: bold = false; break;
        }
        if (bold) {
            QFont font = item->font(0);
            font.setBold(true);
            for (int c = 0; c < 9; ++c) {
                item->setFont(c, font);
                item->setForeground(c, color);
            }
        }
        items << item;
    }
    // Added in one call, so the view is told of one insertion instead of one per line. The list
    // takes ownership of the items.
    lvwLedger->addTopLevelItems(items);
}

bool LVWStkMnt::cmdPrint_Click()
{
    return books::PrintListInMode(lvwLedger, optText, optWin);
}

// dtpStartDate and dtpEndDate are the frame's own date boxes under second names, so code using
// either name reads the same dates. Their object names are replaced to match.
rptStkMntTree::rptStkMntTree(QWidget* parent)
    : StockForm("rptStkMntTree", "Stock Movement Report", "&Print Preview", "StockMVRpt.txt", parent),
      dtpStartDate(DTPFrDt), dtpEndDate(DTPToDt)
{
    SetStartGeometry(200, 100, 11505, 6825);
    dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    SetOutputCaptions("&Print Preview");
    // Two columns: which products (the groups, unit, godown, source and closing stock) on the
    // left, what the report shows of them and where it goes on the right.
    groups = AddGroupTree(TvwPrd, chSel);
    Criteria()->addLayout(
        AddSourceAndFilter("Show Products with &Zero Closing Stock", "Show &Non - Zero Closing Stock Products"));
    QVBoxLayout* shown = SecondColumn();

    auto* frame2 = new QGroupBox(QStringLiteral("Movement Options"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* movBox = new QVBoxLayout(frame2);
    OptMov = Option(frame2, QStringLiteral("OptMov"), "Show Only &Moved Products");
    OptNonMov = Option(frame2, QStringLiteral("OptNonMov"), "S&how Only Non-Moving Products");
    OptAll = Option(frame2, QStringLiteral("OptAll"), "&Show All Products");
    for (QRadioButton* o : {OptMov, OptNonMov, OptAll})
        movBox->addWidget(o);
    OptAll->setChecked(true);
    shown->addWidget(frame2);

    chRate = Check(this, "chRate", "Print with &Rate");
    ChkSalQty = Check(this, "ChkSalQty", "Sales &Quantity");
    chkSpec = Check(this, "chkSpec", "Display Report as per Specifications");
    CmdTransOpt = new QPushButton(QStringLiteral("&Transaction Options"), this);
    CmdTransOpt->setObjectName(QStringLiteral("CmdTransOpt"));
    CmdTransOpt->setAutoDefault(false);
    auto* more = new QGridLayout;
    more->addWidget(chRate, 0, 0);
    more->addWidget(ChkSalQty, 0, 1);
    more->addWidget(chkSpec, 1, 0, 1, 2);
    more->addWidget(CmdTransOpt, 2, 0, 1, 2);
    shown->addLayout(more);
    // The options go in before chkRateWTax, which needs FrVal and its layout to exist; StockForm
    // starts FrVal as null.
    AddRateOptions(5, shown);
    chkRateWTax = Check(FrVal, "chkRateWTax", "Rate Without Tax");
    FrVal->layout()->addWidget(chkRateWTax);
    // toggled fires only on a change, so the state that matches an unticked chRate has to be set
    // by hand. Disabling the box also disables the options inside it.
    FrVal->setEnabled(false);
    connect(chRate, &QCheckBox::toggled, FrVal, &QWidget::setEnabled);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    shown->addWidget(Picture1);

    // A failure to load the groups is reported and the window still opens; let out of the
    // constructor, the exception would leave no window at all.
    try {
        groups->Fill();
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Populating"), e);
    }
    connect(CmdTransOpt, &QPushButton::clicked, this, &rptStkMntTree::CmdTransOpt_Click);
}

rptStkMntTree::~rptStkMntTree()
{
    // list_ is null if the user has already closed the list, and deleting null does nothing.
    delete list_.data();
}

void rptStkMntTree::CmdTransOpt_Click()
{
    // The dialog is made anew each time, so its boxes start unticked whatever was chosen before.
    // Ok replaces both lists, even with empty ones, and Cancel keeps the earlier choice.
    FrmTransOpt dialog(this);
    if (ui::ExecModal(dialog) != QDialog::Accepted)
        return;
    strIsuDocTypes = dialog.IssueTypes();
    strRctDocTypes = dialog.ReceiptTypes();
}

// Reads the controls as they are at the moment of the call. FillStkMnt and Register each call it,
// so the request describes the stored run only while the controls stay unchanged between the two.
MovChoice rptStkMntTree::Choice() const
{
    MovChoice c;
    c.from = dtpStartDate->date();
    c.to = dtpEndDate->date();
    c.gdnId = ChosenGodown();
    c.gdnName = CboGdn->currentText();
    c.subGroups = groups->TickedSubGroups();
    c.sourceActId = ChosenSource();
    c.sourceName = cmbSource->currentText();
    c.unitChoice = CboUnit->currentIndex();
    const StockFilter filter = ChosenStockFilter();
    c.stockFilter = filter.stockFilter;
    c.compare = filter.compare;
    c.filterQty = filter.filterQty;
    // 0 is moved products only, 1 non-moving only, 2 all.
    c.movement = OptMov->isChecked() ? 0 : OptNonMov->isChecked() ? 1 : 2;
    c.withRate = chRate->isChecked();
    c.rateOption = RateOption();
    c.salesQty = ChkSalQty->isChecked();
    c.spec = chkSpec->isChecked();
    c.rctTypes = strRctDocTypes;
    c.isuTypes = strIsuDocTypes;
    return c;
}

bool rptStkMntTree::Checks()
{
    // The defaults apply only when both lists are empty: with just Sales Invoice ticked, the
    // receipt list stays empty. They are stored in the members and so hold for later runs until
    // the dialog is accepted again.
    if (strRctDocTypes.isEmpty() && strIsuDocTypes.isEmpty()) {
        strRctDocTypes = QStringLiteral("IN");
        strIsuDocTypes = QStringLiteral("OUT");
    }
    if (!lib::IsValidDate(dtpStartDate->date())) {
        dtpStartDate->setFocus();
        return false;
    }
    if (!lib::IsValidDate(dtpEndDate->date()))
        return false;
    // Compared only after both dates have passed their own check. Equal dates are allowed and give
    // a one-day period.
    if (dtpStartDate->date() > dtpEndDate->date()) {
        ui::MsgBox(QStringLiteral("Start Date can not be greater than End Date"), ui::vbInformation,
                   QStringLiteral("Validation Message"));
        return false;
    }
    return GodownChosen(QStringLiteral("Message.."));
}

bool rptStkMntTree::FillStkMnt()
{
    const MovChoice choice = Choice();
    // Carries the result from the first step to the second: the build step fills it and the write
    // step stores it. Both capture it by reference, which holds because Run finishes with them
    // before it returns.
    std::vector<MovRow> rows;
    lib::AppState& s = App::state();
    Picture1->setText(QStringLiteral("Generating Report. Please Wait ..."));
    const bool ok = Run(
        QStringLiteral("Insert Stock Record"),
        [&](const auto& step) { rows = BuildMovRows(lib::ReportYear(), s.cnMaster, RunScope(), choice, step); },
        [&](const auto& step) { return WriteMovRun(s.cnDataWork, lSLID, rows, step); });
    // Reached after a failure too, since Run reports that by returning false, so the waiting text
    // does not stay behind.
    Picture1->clear();
    return ok;
}

report::Request rptStkMntTree::Register()
{
    // Needs the key that FillStkMnt's write step put in lSLID, so the fill has to come first.
    return MovRequest(lSLID, Choice());
}

void rptStkMntTree::ShowList()
{
    // One list at a time: an earlier one still open is removed before the new one is made.
    delete list_.data();
    list_ = new LVWStkMnt(this);
    // The rows are read before Show is entered, so if reading fails the box appears and the list
    // then opens without heading or lines.
    try {
        list_->Show(MovListHeading(dtpStartDate->date(), dtpEndDate->date(), ChosenGodown(), CboGdn->currentText()),
                    MovListRows(App::state().cnDataWork, lSLID), chRate->isChecked(), ChkSalQty->isChecked());
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("(Loading)"), e);
    }
    // Qt's own show(), which makes the window visible; Show with a capital only fills it.
    list_->show();
}

void rptStkMntTree::DeleteRun(std::int64_t key)
{
    // Deletes by the key handed in, not by lSLID, so the caller decides which run goes.
    DeleteMovRun(App::state().cnDataWork, key);
}

} // namespace stocksum
