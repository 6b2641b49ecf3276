/*
 * Runs the dialogs of the VAT report, from the choice of criteria to the finished list. The
 * criteria dialog gathers document class, period and tax option, then either hands itself to a
 * workbook export or opens a list window through the form registry with those values as members. A
 * list window's Form_Load writes the heading, runs the standard or custom computation and fills
 * the list with numbered rows and a bold totals row, so its members must be set before that call.
 * The column dialog edits the stored flags that decide which columns the standard list shows.
 */
#include "reports/vat/VatWindows.h"

#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/YearPickers.h"
#include "platform/db/Value.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListColumns.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "printing/text/mdlQNWLvwPrnt.h"
#include "reports/vat/VatComputation.h"
#include "reports/vat/VatWorkbooks.h"
#include "shell/frame/FormRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vat {

namespace {

const QString kInfoTitle = QStringLiteral("Information Message");

// Qt makes radio buttons under one parent exclude each other, so each group passes its own group
// box as parent; two groups sharing a parent would become a single choice.
QRadioButton* Radio(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QRadioButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Enter and Tab enter a group of option buttons at its chosen one: the others of the group
// take the focus by a click or an arrow key only.
void TabStopOnChosen(std::initializer_list<QRadioButton*> group)
{
    // The handler below outlives this call while the array behind an initializer_list does not, so
    // the pointers are copied into a vector that the lambda captures by value.
    const std::vector<QRadioButton*> buttons(group);
    const auto fix = [buttons] {
        for (QRadioButton* b : buttons)
            b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    // Moving the choice toggles two buttons, the one going off and the one coming on. Each signal
    // rewrites the policy of the whole group, so the last one leaves the chosen button as the tab
    // stop.
    for (QRadioButton* b : buttons)
        QObject::connect(b, &QRadioButton::toggled, b, fix);
    // The constructor checks its default buttons before these connections exist, so the first
    // policies have to be set by hand.
    fix();
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in another field
    // could then click one of them.
    b->setAutoDefault(false);
    return b;
}

QDateEdit* Picker(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QString HeadDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd-MMM-yyyy"));
}

// Translates the align code of a StdColumn; a code other than 1 or 2 falls to the left.
Qt::Alignment AlignOf(int align)
{
    return align == 1 ? Qt::AlignRight : align == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

// Appends one column at the right end, so the order of the calls is the column order and the cells
// of each row have to follow it.
void AddColumn(QTreeWidget* list, const QString& caption, int twips, Qt::Alignment align)
{
    const int col = list->columnCount();
    list->setColumnCount(col + 1);
    list->headerItem()->setText(col, caption);
    list->headerItem()->setTextAlignment(col, align | Qt::AlignVCenter);
    list->setColumnWidth(col, ui::TwipsToPixels(twips));
    // A width of 0 means a hidden column. It still takes an index, so rows must supply a cell for
    // it.
    if (twips == 0)
        list->setColumnHidden(col, true);
}

// Copies each cell's alignment from the header, so the columns have to be added before the first
// row. Constructing the item with the list as parent appends it at once.
QTreeWidgetItem* AddRow(QTreeWidget* list, const QStringList& cells)
{
    auto* item = new QTreeWidgetItem(list, cells);
    for (int c = 0; c < cells.size(); ++c)
        item->setTextAlignment(c, Qt::Alignment(list->headerItem()->textAlignment(c)));
    return item;
}

void Bold(QTreeWidgetItem* item, int col)
{
    QFont f = item->font(col);
    f.setBold(true);
    item->setFont(col, f);
}

// Widens each shown column to its heading and its widest cell (bold ones as drawn), so that
// no heading, name or figure is cut; the layout's widths are the least a column gets.
void FitColumns(QTreeWidget* list)
{
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->isColumnHidden(c))
            continue;
        // QTreeView redeclares sizeHintForColumn as protected while the base class has it public;
        // the cast makes the call legal and virtual dispatch still reaches the tree's own version.
        const int need = std::max(static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(c),
                                  list->header()->sectionSizeHint(c));
        if (need > list->columnWidth(c))
            list->setColumnWidth(c, need);
    }
}

} // namespace

// ---- the criteria form

rptTaxReportNew::rptTaxReportNew(QWidget* parent) : QDialog(parent)
{
    // The dialog deletes itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("rptTaxReportNew"));
    setWindowTitle(QStringLiteral("VAT Computation Report"));

    frame1 = new QGroupBox(QStringLiteral("Destination"), this);
    frame1->setObjectName(QStringLiteral("frame1"));
    otpSales = Radio(frame1, "otpSales", "Sales All");
    optPurchase = Radio(frame1, "optPurchase", "Purchase All");
    optSalesR = Radio(frame1, "optSalesR", "Sales Re&turn");
    optPurchaseR = Radio(frame1, "optPurchaseR", "Purchase Return");
    optCashMemo = Radio(frame1, "optCashMemo", "Cash Memo");
    optPurMnuf = Radio(frame1, "optPurMnuf", "Purchase Manufacturing");
    optSalMnuf = Radio(frame1, "optSalMnuf", "Sales Manufacturing");
    otpSales->setChecked(true);
    auto* classes = new QGridLayout(frame1);
    const QRadioButton* order[] = {otpSales, optPurchase, optSalesR, optPurchaseR, optCashMemo, optPurMnuf, optSalMnuf};
    // Two buttons a row, filled left to right: optPurchaseR at index 3 lands in row 1, column 1.
    for (int i = 0; i < 7; ++i)
        classes->addWidget(const_cast<QRadioButton*>(order[i]), i / 2, i % 2);

    DTPFrDt = Picker(this, "DTPFrDt");
    DTPToDt = Picker(this, "DTPToDt");
    lib::KeepInYear(DTPFrDt);
    lib::KeepInYear(DTPToDt);
    setProperty(ui::kCriteriaWindowProperty, true);
    auto* dates = new QGridLayout;
    auto* lblFr = new QLabel(QStringLiteral("From Date"), this);
    lblFr->setObjectName(QStringLiteral("Label1_0"));
    auto* lblTo = new QLabel(QStringLiteral("To Date"), this);
    lblTo->setObjectName(QStringLiteral("Label2"));
    dates->addWidget(lblFr, 0, 0);
    dates->addWidget(DTPFrDt, 0, 1);
    dates->addWidget(lblTo, 0, 2);
    dates->addWidget(DTPToDt, 0, 3);

    Frame2 = new QGroupBox(QStringLiteral("Tax Option"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    optStd = Radio(Frame2, "optStd", "Standadrd");
    optCustom = Radio(Frame2, "optCustom", "Custom");
    optStd->setChecked(true);
    lblTaxType = new QLabel(QStringLiteral("Tax Type"), Frame2);
    lblTaxType->setObjectName(QStringLiteral("lblTaxType"));
    cmbTaxType = new QComboBox(Frame2);
    cmbTaxType->setObjectName(QStringLiteral("cmbTaxType"));
    lblTaxPer = new QLabel(QStringLiteral("Tax %"), Frame2);
    lblTaxPer->setObjectName(QStringLiteral("lblTaxPer"));
    txtTaxPer = new QLineEdit(Frame2);
    txtTaxPer->setObjectName(QStringLiteral("txtTaxPer"));
    // The digits, "." "/" "*" "+" and "-" only.
    txtTaxPer->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./*+\\-]*")), txtTaxPer));
    auto* tax = new QGridLayout(Frame2);
    tax->addWidget(optStd, 0, 0);
    tax->addWidget(optCustom, 0, 1);
    tax->addWidget(lblTaxType, 1, 0);
    tax->addWidget(cmbTaxType, 1, 1);
    tax->addWidget(lblTaxPer, 2, 0);
    tax->addWidget(txtTaxPer, 2, 1);

    frDest = new QGroupBox(QStringLiteral("Destination"), this);
    frDest->setObjectName(QStringLiteral("frDest"));
    optScreen = Radio(frDest, "optScreen", "&Screen");
    OptXls = Radio(frDest, "OptXls", "E&xcel");
    optScreen->setChecked(true);
    auto* dest = new QHBoxLayout(frDest);
    dest->addWidget(optScreen);
    dest->addWidget(OptXls);

    cmdColOpt = Button(this, "cmdColOpt", "Cus&tomize");
    auto* lblCol = new QLabel(QStringLiteral("Customize Coloumns in \nReport"), this);
    lblCol->setObjectName(QStringLiteral("Label1_1"));
    Pg = new QProgressBar(this);
    Pg->setObjectName(QStringLiteral("Pg"));
    Pg->hide();
    cmdOk = Button(this, "cmdOk", "&Ok");
    cmdClose = Button(this, "cmdClose", "&Close");

    auto* col = new QHBoxLayout;
    col->addWidget(frDest);
    col->addWidget(lblCol);
    col->addWidget(cmdColOpt);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addLayout(dates);
    layout->addWidget(Frame2);
    layout->addLayout(col);
    layout->addWidget(Pg);
    layout->addLayout(ui::ButtonRow({cmdOk, cmdClose}));
    // Enter walks the class, the period, the tax option and the destination to "&Ok".
    QWidget* order2[] = {otpSales, optPurchase, optSalesR, optPurchaseR, optCashMemo, optPurMnuf, optSalMnuf,
                         DTPFrDt,  DTPToDt,     optStd,    optCustom,    cmbTaxType,  txtTaxPer,  optScreen,
                         OptXls,   cmdOk,       cmdColOpt, cmdClose};
    // Each call puts one widget directly after the one before it, so the chain has to be built
    // from the front. cmdOk stands ahead of cmdColOpt in the array although the layout shows them
    // the other way round.
    for (size_t i = 1; i < std::size(order2); ++i)
        setTabOrder(order2[i - 1], order2[i]);
    TabStopOnChosen({otpSales, optPurchase, optSalesR, optPurchaseR, optCashMemo, optPurMnuf, optSalMnuf});
    TabStopOnChosen({optStd, optCustom});
    TabStopOnChosen({optScreen, OptXls});
    ui::SetCancelButton(this, cmdClose);

    // A change of option fires both signals. The handler reads the current state and not the
    // signal's argument, so running twice gives the same result.
    connect(optStd, &QRadioButton::toggled, this, &rptTaxReportNew::TaxOptionChanged);
    connect(optCustom, &QRadioButton::toggled, this, &rptTaxReportNew::TaxOptionChanged);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdColOpt, &QPushButton::clicked, this, &rptTaxReportNew::cmdColOpt_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void rptTaxReportNew::Form_Load()
{
    // A repeated call returns here, which keeps the dates and the tax type the user has picked
    // since the first load.
    if (loaded_)
        return;
    loaded_ = true;
    const lib::AppState& s = App::state();
    DTPFrDt->setDate(s.dtYrFrDt);
    DTPToDt->setDate(lib::GoToDate(sys::Today()));
    FillTaxType();
    // The constructor checked optStd before the signals were connected, so this call gives the
    // custom fields their first state, disabled.
    TaxOptionChanged();
}

// The item text, not its data, selects the tax: cmdOk_Click passes the current text to TaxCodeOf
// and compares it with "Excise". A caption changed here has to be changed there too.
void rptTaxReportNew::FillTaxType()
{
    cmbTaxType->clear();
    const std::pair<const char*, int> items[] = {{"All Tax", 0}, {"VAT", 1}, {"CST", 2},   {"LST", 3},
                                                 {"RST", 4},     {"URD", 11}, {"S.T.", 10}, {"Excise", 11}};
    for (const auto& [text, data] : items)
        cmbTaxType->addItem(QString::fromLatin1(text), data);
    cmbTaxType->setCurrentIndex(0);
}

void rptTaxReportNew::TaxOptionChanged()
{
    const bool custom = optCustom->isChecked();
    // The casts give the braced list a single element type; without them the mixed widget pointers
    // could not form the list the loop runs over.
    for (QWidget* w : {static_cast<QWidget*>(lblTaxType), static_cast<QWidget*>(cmbTaxType),
                       static_cast<QWidget*>(lblTaxPer), static_cast<QWidget*>(txtTaxPer)})
        w->setEnabled(custom);
}

// An empty field gives -1, which Criteria reads as every rate. A typed 0 is different: it asks for
// the lines at rate 0.
double rptTaxReportNew::TaxPer() const
{
    const QString text = txtTaxPer->text();
    return text.isEmpty() ? -1 : db::Val(text);
}

QString rptTaxReportNew::SheetPeriodLine() const
{
    return QStringLiteral("From:") + DTPFrDt->date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("  To:") +
           DTPToDt->date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" Tax Type = ") +
           cmbTaxType->currentText().trimmed() + QStringLiteral(" & Tax % = ") + txtTaxPer->text().trimmed();
}

// Returns the list window it opened, or null after a workbook export. intTaxOpt and strTaxCode are
// stored before the two ways part, so the form handed to the export functions already carries
// them.
QWidget* rptTaxReportNew::cmdOk_Click()
{
    lib::FitYearPickers(this);
    const QRadioButton* order[] = {otpSales, optPurchase, optSalesR, optPurchaseR, optCashMemo, optPurMnuf, optSalMnuf};
    intTaxOpt = kSalesMnuf;
    for (int i = 0; i < 7; ++i)
        if (order[i]->isChecked()) {
            // The array follows the order of OptType, which starts at 1: optSalesR at index 2
            // gives 3, kSalesReturn. Reordering either one alone would report the wrong class.
            intTaxOpt = i + 1;
            break;
        }
    // Each tax type stands for its own code; none keeps the code of an earlier run.
    strTaxCode = TaxCodeOf(cmbTaxType->currentText());
    if (OptXls->isChecked()) {
        if (optStd->isChecked())
            ExlPrint(*this);
        else
            ExlPrintCust(*this);
        return nullptr;
    }
    shell::FormRegistry& forms = shell::FormRegistry::global();
    // A standard run opens RptLvTax and a custom run RptNewTax; the member names set below match
    // the fields these windows read in Form_Load.
    shell::OpenRequest rq(optStd->isChecked() ? QStringLiteral("RptLvTax") : QStringLiteral("RptNewTax"),
                          shell::OpenMode::New);
    rq.member("FrDate", DTPFrDt->date()).member("ToDate", DTPToDt->date()).member("intOptType", intTaxOpt);
    rq.member("ParantForm", QVariant::fromValue(static_cast<QObject*>(this)));
    // The custom window also needs its filter. With "VAT" and a typed 5 it gets intDecideCol 1,
    // strTaxType "1" and dblTaxPer 5; with "Excise" intDecideCol is 0, which selects the excise
    // columns.
    if (optCustom->isChecked()) {
        rq.member("intDecideSrc", 1)
            .member("intDecideCol", cmbTaxType->currentText() == QLatin1String("Excise") ? 0 : 1)
            .member("strTaxType", strTaxCode)
            .member("dblTaxPer", TaxPer());
    }
    return forms.Open(rq);
}

void rptTaxReportNew::cmdColOpt_Click()
{
    shell::OpenRequest rq(QStringLiteral("frmColOptions"), shell::OpenMode::Modal);
    // With an empty strReport, frmColOptions hides the two supplier bill boxes; "Purchase" shows
    // them ticked and locked.
    rq.member("strReport", optPurchase->isChecked() ? QStringLiteral("Purchase") : QString());
    shell::FormRegistry::global().Open(rq);
}

// ---- the list windows

VatListWindow::VatListWindow(const char* name, QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("Tax Report"));
    resize(ui::TwipsToPixels(14130), ui::TwipsToPixels(7620));
    lblHd = new QLabel(QStringLiteral("--"), this);
    lblHd->setObjectName(QStringLiteral("lblHd"));
    QFont f = lblHd->font();
    f.setBold(true);
    lblHd->setFont(f);
    lvwsales = new QTreeWidget(this);
    lvwsales->setObjectName(QStringLiteral("lvwsales"));
    lvwsales->setRootIsDecorated(false);
    // A new QTreeWidget starts with one column. Dropping it lets AddColumn put the first real
    // column at index 0.
    lvwsales->setColumnCount(0);
    lvwsales->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwsales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwsales->setAllColumnsShowFocus(true);
    lvwsales->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    frPrMode = new QGroupBox(QStringLiteral("Print Mode"), this);
    frPrMode->setObjectName(QStringLiteral("frPrMode"));
    optText = Radio(frPrMode, "optText", "Text Mode (A4)");
    optWinMode = Radio(frPrMode, "optWinMode", "Window Mode");
    optText->setChecked(true);
    auto* modes = new QHBoxLayout(frPrMode);
    modes->addWidget(optText);
    modes->addWidget(optWinMode);
    frPaperMode = new QGroupBox(QStringLiteral("Paper Mode"), this);
    frPaperMode->setObjectName(QStringLiteral("frPaperMode"));
    optLandscape = Radio(frPaperMode, "optLandscape", "&Landscape");
    optPortate = Radio(frPaperMode, "optPortate", "Por&trait");
    optLandscape->setChecked(true);
    auto* paper = new QHBoxLayout(frPaperMode);
    paper->addWidget(optLandscape);
    paper->addWidget(optPortate);
    // Text mode is the starting choice and its print call takes no orientation, so the paper group
    // starts disabled. The connection to optWinMode below enables it whenever Window Mode is
    // chosen.
    frPaperMode->setEnabled(false);
    cmdPrint = Button(this, "cmdPrint", "&Print");
    cmdOk = Button(this, "cmdOk", "&Ok");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(frPrMode);
    bottom->addWidget(frPaperMode);
    bottom->addStretch(1);
    bottom->addWidget(cmdPrint);
    bottom->addWidget(cmdOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHd);
    layout->addWidget(lvwsales, 1);
    layout->addLayout(bottom);
    ui::SetCancelButton(this, cmdOk);
    connect(optWinMode, &QRadioButton::toggled, frPaperMode, &QWidget::setEnabled);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, &QWidget::close);
}

// Returns what PrintLvw reports. The orientation is passed for window mode alone.
bool VatListWindow::cmdPrint_Click()
{
    if (optWinMode->isChecked())
        return printing::PrintLvw(lvwsales, printing::kLvwGraphics, 0,
                                  optLandscape->isChecked() ? printing::kLvwLandscape : printing::kLvwPortrait);
    return printing::PrintLvw(lvwsales, printing::kLvwText, 0);
}

// Call this after the rows are in: the widths are measured from the cells, and the window is
// fitted to the list once those widths are set.
void VatListWindow::ShowColumns()
{
    FitColumns(lvwsales);
    ui::WidenToColumns(this, lvwsales);
}

void VatListWindow::RunFailed(const std::exception& e)
{
    // clear() removes the rows and leaves the header, so after a failed custom run the columns
    // from SetCustCols stand over an empty list.
    lvwsales->clear();
    lib::ShowNamedInfoBox(QStringLiteral("(Populating) "), e);
}

void VatListWindow::Progress(int done, int total)
{
    // The bar belongs to the criteria form; a list window opened without that form runs with no
    // progress display.
    if (!parent_)
        return;
    QProgressBar* pg = parent_->Pg;
    pg->setVisible(true);
    pg->setMinimum(0);
    // A QProgressBar with the range 0 to 0 turns into a busy indicator, so a selection without
    // lines gets the range 0 to 1.
    pg->setMaximum(total > 0 ? total : 1);
    pg->setValue(done);
}

RptLvTax::RptLvTax(QWidget* parent) : VatListWindow("RptLvTax", parent)
{
    // Replaces the smaller size set by the base constructor.
    resize(ui::TwipsToPixels(15300), ui::TwipsToPixels(8955));
}

void RptLvTax::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    lblHd->setText(QStringLiteral("Tax Summery Report of ") + ClassWord(intOptType) + QStringLiteral(" From :- ") +
                   HeadDate(FrDate) + QStringLiteral("  TO :- ") + HeadDate(ToDate));
    ui::SetTag(lvwsales, lblHd->text() + QStringLiteral("~"));
    DesignStdLvw();
}

// Reads the flags, runs the computation, then builds the list. The columns come from the result,
// so none can be added before RunStd returns, and each failure on the way shows its message and
// leaves early.
void RptLvTax::DesignStdLvw()
{
    lib::AppState& s = App::state();
    std::optional<TaxFlags> flags;
    try {
        flags = ReadTaxDetails(s.cnYear3);
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("(Designng) "), e);
        return;
    }
    // This catches a table without a row. A stored row with every flag at 0 passes and goes on to
    // the run.
    if (!flags) {
        ui::MsgBox(QStringLiteral("You have not selected any coloumn options. Please select required coloumn option"),
                   ui::vbInformation, kInfoTitle);
        return;
    }
    StdResult r;
    try {
        // The rate -1 keeps every rate, since the standard computation sorts the rates into its
        // own buckets.
        r = RunStd(s.cnYear3, s.cnMaster2, Criteria{intOptType, FrDate, ToDate, -1}, *flags,
                   [this](int done, int total) { Progress(done, total); });
    } catch (const std::exception& e) {
        // The columns stay, no row: a half list would pass for the period's figures.
        lvwsales->setColumnCount(0);
        RunFailed(e);
        return;
    }
    // Hidden by its width of 0, this column still holds index 0. From here on r.columns[i] sits at
    // list column i + 1, which is why the bold loops add 1.
    AddColumn(lvwsales, QStringLiteral("Sr.No."), 0, Qt::AlignLeft);
    QStringList sub{QStringLiteral(" ")};
    for (const StdColumn* c : r.columns) {
        AddColumn(lvwsales, QString::fromLatin1(c->heading), c->twips, AlignOf(c->align));
        sub << QString::fromLatin1(c->sub);
    }
    // Holds back repainting while rows go in. It has to be switched on again below, so an early
    // return added between the two would leave the list frozen.
    lvwsales->setUpdatesEnabled(false);
    // The sub-headings go in as an ordinary first row, directly under the header, so they must be
    // added before the documents.
    QTreeWidgetItem* subRow = AddRow(lvwsales, sub);
    for (int i = 0; i < int(r.columns.size()); ++i)
        if (r.columns[size_t(i)]->amount >= 0)
            Bold(subRow, i + 1);
    // The rows (AddStdRow): the serial number, then the chosen columns.
    QList<QTreeWidgetItem*> items;
    items.reserve(int(r.rows.size()));
    int serial = 0;
    // Works on the result's own rows: the serial number is put in front, moving each cell one
    // place right to line up with the list's columns.
    for (QStringList& cells : r.rows) {
        cells.prepend(QString::number(++serial));
        // Built without a parent and handed over together by addTopLevelItems, which takes
        // ownership. AddRow would insert them one at a time, so the alignment is copied here
        // instead.
        auto* item = new QTreeWidgetItem(cells);
        for (int c = 0; c < cells.size(); ++c)
            item->setTextAlignment(c, Qt::Alignment(lvwsales->headerItem()->textAlignment(c)));
        items << item;
    }
    lvwsales->addTopLevelItems(items);
    // The totals row (AddStdTot): " " under the text columns, the bold totals under the amounts.
    // The serial column is hidden: the first shown column, a text one, names the row as well.
    QStringList total{QStringLiteral("Total")};
    for (const StdColumn* c : r.columns)
        total << (c->amount >= 0 ? r.TotalCell(*c) : QStringLiteral(" "));
    // With a date column and one amount, the row starts as "Total", " ", figure, and the second
    // cell then becomes "Total". If the first column is an amount its figure stays, and without
    // columns there is no second cell to write; the test covers both.
    const bool named = !r.columns.empty() && r.columns.front()->amount < 0;
    if (named)
        total[1] = QStringLiteral("Total");
    QTreeWidgetItem* totRow = AddRow(lvwsales, total);
    Bold(totRow, 0);
    if (named)
        Bold(totRow, 1);
    for (int i = 0; i < int(r.columns.size()); ++i)
        if (r.columns[size_t(i)]->amount >= 0)
            Bold(totRow, i + 1);
    lvwsales->setUpdatesEnabled(true);
    ShowColumns();
}

RptNewTax::RptNewTax(QWidget* parent) : VatListWindow("RptNewTax", parent) {}

void RptNewTax::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    QString typeText, perText;
    // The heading takes type and rate from the criteria form's fields as they stand at load, while
    // the run uses strTaxType and dblTaxPer. Without that form both texts stay blank in the
    // heading.
    if (parent_) {
        typeText = parent_->cmbTaxType->currentText().trimmed();
        perText = parent_->txtTaxPer->text().trimmed();
    }
    lblHd->setText(QStringLiteral("Tax Summery Report of ") + ClassWord(intOptType) + QStringLiteral(" From ") +
                   HeadDate(FrDate) + QStringLiteral(" TO ") + HeadDate(ToDate) + QStringLiteral(" Tax Type = ") +
                   typeText + QStringLiteral(" & Tax % = ") + perText);
    ui::SetTag(lvwsales, lblHd->text() + QStringLiteral("~"));
    // The columns come first because PopCustLvw copies its cell alignment from the header.
    SetCustCols();
    PopCustLvw();
}

void RptNewTax::SetCustCols()
{
    // The factor turns the two bill widths into 0 for classes without a supplier bill, and
    // AddColumn then hides them. The columns still exist, so the cell positions are the same for
    // every class.
    const int bill = ShowsBillColumns(intOptType) ? 1 : 0;
    AddColumn(lvwsales, QStringLiteral("Sr.No."), 500, Qt::AlignLeft);
    AddColumn(lvwsales, QStringLiteral("Date"), 1300, Qt::AlignLeft);
    AddColumn(lvwsales, QStringLiteral("Doc No"), 1200, Qt::AlignLeft);
    AddColumn(lvwsales, QStringLiteral("Bill No"), bill * 1200, Qt::AlignLeft);
    AddColumn(lvwsales, QStringLiteral("Bill Date"), bill * 1500, Qt::AlignLeft);
    AddColumn(lvwsales, QStringLiteral("Party"), 3000, Qt::AlignLeft);
    AddColumn(lvwsales, QStringLiteral("LST No"), 2000, Qt::AlignLeft);
    AddColumn(lvwsales, QStringLiteral("CST No"), 2000, Qt::AlignLeft);
    // Eight columns stand before this point. The tax layout adds three and the bill amount for 12
    // in all, the excise layout four and the bill amount for 13. Both equal the cells of a RunCust
    // row plus its serial number.
    if (intDecideCol == 1) {
        AddColumn(lvwsales, QStringLiteral("Tax Type"), 1000, Qt::AlignLeft);
        AddColumn(lvwsales, QStringLiteral("Tax %"), 1000, Qt::AlignRight);
        AddColumn(lvwsales, QStringLiteral("Tax Value"), 2000, Qt::AlignRight);
    } else {
        for (const char* c : {"Excise Basic", "Excise Value", "Ecess", "HECess"})
            AddColumn(lvwsales, QString::fromLatin1(c), 2000, Qt::AlignRight);
    }
    AddColumn(lvwsales, QStringLiteral("Bill Amount"), 2000, Qt::AlignRight);
}

void RptNewTax::PopCustLvw()
{
    lib::AppState& s = App::state();
    // intDecideCol 0 forces the excise code whatever strTaxType holds, so the rows match the
    // excise columns SetCustCols has set up.
    const QString code = intDecideCol == 0 ? QStringLiteral("Excise") : strTaxType;
    CustResult r;
    try {
        r = RunCust(s.cnYear3, s.cnMaster2, Criteria{intOptType, FrDate, ToDate, dblTaxPer}, code,
                    [this](int done, int total) { Progress(done, total); });
    } catch (const std::exception& e) {
        RunFailed(e);
        return;
    }
    lvwsales->setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items;
    int serial = 0;
    for (QStringList& cells : r.rows) {
        cells.prepend(QString::number(++serial));
        auto* item = new QTreeWidgetItem(cells);
        for (int c = 0; c < cells.size(); ++c)
            item->setTextAlignment(c, Qt::Alignment(lvwsales->headerItem()->textAlignment(c)));
        items << item;
    }
    lvwsales->addTopLevelItems(items);
    // The totals row (AddCustTot): "Total" under the date, then the totals of the listed rows.
    QStringList total{QString(), QStringLiteral("Total")};
    // Six blanks carry the row from Doc No to CST No, making eight cells, so the excise sums begin
    // at index 8 under "Excise Basic".
    for (int i = 0; i < 6; ++i)
        total << QString();
    // Tax Type and Tax % have no total. Two more blanks bring the row to ten cells, putting the
    // tax value at index 10 and the bill amount at 11.
    if (!r.excise)
        total << QString() << QString();
    const QStringList sums = r.TotalCells();
    total << sums;
    QTreeWidgetItem* totRow = AddRow(lvwsales, total);
    Bold(totRow, 1);
    // The sums are the last cells, so this counts back from the end and needs no layout test: with
    // 12 cells and 2 sums it bolds 11, then 10.
    for (int i = 0; i < sums.size(); ++i)
        Bold(totRow, int(total.size()) - 1 - i);
    lvwsales->setUpdatesEnabled(true);
    ShowColumns();
}

// ---- the column options

namespace {

struct BoxDef {
    // The TaxDetails column name, used as the key for reading and setting the flag.
    const char* column;
    // The check box's object name, which need not resemble the column: BillNo has the box chkDocNo
    // and the caption "Doc No", while the supplier's number is BillNoNew.
    const char* name;
    const char* caption;
    // The grid column, 0 to 2. It also indexes the three-element arrays in the constructor, so a
    // larger value would run past their end.
    int col;
};

// The boxes column by column, top to bottom.
const BoxDef kBoxes[] = {
    {"DocDate", "chkDocDate", "DocDate", 0},        {"BillNo", "chkDocNo", "Doc No", 0},
    {"BillNoNew", "chkBillNoNew", "Bill No", 0},    {"BillDate", "chkBillDate", "Bill Date", 0},
    {"Party", "chkParty", "Party", 0},              {"LSTNo", "chkLstNo", "LST No.", 0},
    {"CSTNo", "chkCstNo", "CST No.", 0},            {"ExciseDBas", "chkExciseB", "Excise Duty Basic", 0},
    {"ExciseDPer", "chkExciseP", "Excise Duty Percentage", 0}, {"ExciseDVal", "chkExciseV", "Excise Duty Value", 0},
    {"ServiceBas", "chkServiceB", "Service Tax Basic", 1}, {"ServicePer", "chkServiceP", "Service Tax Percentage", 1},
    {"ServiceVal", "chkServiceV", "Service Tax Value", 1}, {"EcessVal", "chkEcessV", "Ecess Value", 1},
    {"HseVal", "chkHse", "HSE Cess Value", 1},      {"Vat0Bas", "chkVat0", "VAT 0% Basic", 1},
    {"Vat4Bas", "chkVat4B", "VAT 4% Basic", 1},     {"Vat4Val", "chkVat4V", "VAT 4% Value", 1},
    {"Vat5Bas", "chkVat5B", "VAT 5% Basic", 1},     {"Vat5Val", "chkVat5V", "VAT 5% Value", 1},
    {"Vat12Bas", "chkVat12B", "VAT 12.5% Basic", 1}, {"Vat12Val", "chkVat12V", "VAT 12.5% Value", 2},
    {"VatOthBas", "chkVatOthB", "VAT Other Basic", 2}, {"VatOthVal", "chkVatOthV", "VAT Other Value", 2},
    {"CSTBas", "chkCSTB", "CST Basic", 2},          {"CSTVal", "chkCSTV", "CST  Value", 2},
    {"AddAmt", "chkAdd", "Add Other", 2},           {"LessAmt", "chkLess", "Less Other", 2},
    {"RoundAmt", "chkRound", "Round Amt", 2},       {"NetAmt", "chkNetAmt", "Net Amount", 2},
};

} // namespace

frmColOptions::frmColOptions(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmColOptions"));
    setWindowTitle(QStringLiteral("Customize Coloumns"));
    auto* grid = new QGridLayout(this);
    ChkAll = new QCheckBox(QStringLiteral("Select All"), this);
    ChkAll->setObjectName(QStringLiteral("ChkAll"));
    // The next free row of each grid column. The first starts at 1 because "Select All" takes its
    // row 0.
    int rows[3] = {1, 0, 0};
    grid->addWidget(ChkAll, 0, 0);
    std::vector<QCheckBox*> byColumn[3];
    for (const BoxDef& b : kBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(b.caption), this);
        box->setObjectName(QString::fromLatin1(b.name));
        grid->addWidget(box, rows[b.col]++, b.col);
        boxes_.push_back({b.column, box});
        byColumn[b.col].push_back(box);
    }
    cmdOk = Button(this, "cmdOk", "&Ok");
    // The third column has nine boxes in rows 0 to 8, so the button goes to row 10, level with the
    // last box of the other two columns.
    grid->addWidget(cmdOk, rows[2] + 1, 2);
    // Down the first column, the second, the third and "&Ok".
    QWidget* prev = ChkAll;
    for (auto& column : byColumn)
        for (QCheckBox* box : column) {
            setTabOrder(prev, box);
            prev = box;
        }
    setTabOrder(prev, cmdOk);
    // Works in one direction: ticking it ticks every box, hidden ones included, and moves on to
    // cmdOk. Unticking it leaves the boxes as they are.
    connect(ChkAll, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        for (auto& [column, box] : boxes_)
            box->setChecked(true);
        cmdOk->setFocus();
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

// Compares the text of the names, not their addresses, and gives null for an unknown one.
// Form_Load uses the result directly, so the names it asks for must stay in kBoxes.
QCheckBox* frmColOptions::Box(const char* column) const
{
    for (const auto& [c, box] : boxes_)
        if (std::strcmp(c, column) == 0)
            return box;
    return nullptr;
}

void frmColOptions::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    try {
        // Without a stored row, or after a failed read, the boxes keep their unticked state and
        // the dialog remains usable.
        if (const std::optional<TaxFlags> flags = ReadTaxDetails(App::state().cnYear))
            for (const auto& [column, box] : boxes_)
                box->setChecked(flags->On(column));
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("(Loading) "), e);
    }
    // Comes after the stored flags are applied, so date and document number start ticked even if
    // the row has them off.
    Box("DocDate")->setChecked(true);
    Box("BillNo")->setChecked(true);
    // For a purchase the two bill boxes are ticked and locked, so they are saved as 1. Otherwise
    // they are hidden but keep the flag read from the row, and cmdOk_Click writes it back unless
    // "Select All" has ticked them.
    const bool purchase = strReport == QLatin1String("Purchase");
    for (const char* c : {"BillNoNew", "BillDate"}) {
        QCheckBox* box = Box(c);
        box->setVisible(purchase);
        if (purchase) {
            box->setChecked(true);
            box->setEnabled(false);
        }
    }
}

bool frmColOptions::cmdOk_Click()
{
    // Collects a flag from every box, not just the changed ones, because the save replaces the
    // whole row.
    TaxFlags flags;
    for (const auto& [column, box] : boxes_)
        flags.Set(column, box->isChecked() ? 1 : 0);
    try {
        SaveTaxDetails(App::state().cnYear, flags);
    } catch (const std::exception& e) {
        // On failure the dialog stays open with its ticks, so the user can try again, and the
        // caller gets false.
        lib::ShowNamedInfoBox(QStringLiteral("(Saving) "), e);
        return false;
    }
    close();
    return true;
}

} // namespace vat
