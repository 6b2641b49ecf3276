/*
 * Lists debtors for a date, lets the user tick them and prints their reminder letters. Show fills
 * the list; preview and print both go through Letters, which first writes the list to the work
 * database with PopTemTbl and then renders a template filtered by the id of that run. lngRemLetId
 * ties these steps together: it is kept from one run to the next and used by the destructor to
 * delete the run's rows. A change of date disables printing until the list has been shown again.
 */
#include "accounts/billwise/RptRmndLtr.h"

#include "accounts/billwise/BillWiseTemplates.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/ReportConnections.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace billwise {

namespace {

// The order must match the item data of CboPpr, which Letters uses as a position counted from 1:
// paper 3 picks index 2, RptRemLet5X6.
const char* const kLetterTemplates[] = {"RptRemLet", "RptRemLetPlain", "RptRemLet5X6"};

// Climbs from the window through its parents to the nearest main window and returns its central
// widget if that is an MDI area. The result is null if there is no main window or its centre is
// something else.
QMdiArea* LetterArea(QWidget* window)
{
    for (QWidget* w = window; w; w = w->parentWidget())
        if (auto* main = qobject_cast<QMainWindow*>(w))
            return qobject_cast<QMdiArea*>(main->centralWidget());
    return nullptr;
}

} // namespace

RptRmndLtr::RptRmndLtr(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("RptRmndLtr"));
    SetCaption(QStringLiteral("Reminder Letters for Payment"));
    resize(ui::TwipsToPixels(9300), ui::TwipsToPixels(6300));
    DTPDate = new QDateEdit(this);
    DTPDate->setObjectName(QStringLiteral("DTPDate"));
    DTPDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    DTPDate->setCalendarPopup(true);
    CmdShow = ui::NamedButton(this, "CmdShow", "&Show");
    LVWAct = new QTreeWidget(this);
    LVWAct->setObjectName(QStringLiteral("LVWAct"));
    LVWAct->setRootIsDecorated(false);
    LVWAct->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The third column is hidden and carries the account id, which PopTemTbl reads back from the
    // row.
    LVWAct->setHeaderLabels({QStringLiteral("Account Name"), QStringLiteral("Dr Bal"), QStringLiteral("ActId")});
    LVWAct->setColumnWidth(0, ui::TwipsToPixels(4500));
    LVWAct->setColumnWidth(1, ui::TwipsToPixels(1500));
    LVWAct->setColumnHidden(2, true);
    CboPpr = new QComboBox(this);
    CboPpr->setObjectName(QStringLiteral("CboPpr"));
    CboPpr->addItem(QStringLiteral("On Letter Head (A4)"), 1);
    CboPpr->addItem(QStringLiteral("On Plain Paper (A4)"), 2);
    CboPpr->addItem(QStringLiteral("On 5 X 6 Size Paper"), 3);
    CboPpr->setCurrentIndex(0);
    CmdPreVw = ui::NamedButton(this, "CmdPreVw", "Print Pre&view");
    CmdPrint = ui::NamedButton(this, "CmdPrint", "&Print");
    CmdClose = ui::NamedButton(this, "CmdClose", "C&lose");
    // Both stay disabled until PopListView has put at least one debtor in the list.
    CmdPreVw->setEnabled(false);
    CmdPrint->setEnabled(false);
    PrgBar = new QProgressBar(this);
    PrgBar->setObjectName(QStringLiteral("PrgBar"));
    PrgBar->hide();

    auto* top = new QHBoxLayout;
    auto* lblDate = new QLabel(QStringLiteral("Sundry Debitors As On Date"), this);
    lblDate->setObjectName(QStringLiteral("LblDate"));
    top->addWidget(lblDate);
    top->addWidget(DTPDate);
    top->addWidget(CmdShow);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CboPpr, 1);
    for (QPushButton* b : {CmdPreVw, CmdPrint, CmdClose})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(LVWAct, 1);
    layout->addWidget(PrgBar);
    layout->addLayout(bottom);

    connect(CmdShow, &QPushButton::clicked, this, &RptRmndLtr::CmdShow_Click);
    connect(CmdPreVw, &QPushButton::clicked, this, [this] { CmdPreVw_Click(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(CmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    // The debtors listed belong to the date shown: a new date must be shown before it prints.
    connect(DTPDate, &QDateEdit::dateChanged, this, [this] {
        CmdShow->setEnabled(true);
        CmdPreVw->setEnabled(false);
        CmdPrint->setEnabled(false);
    });
    SetCancelButton(CmdClose);
}

// Deletes the rows written for this window's letters. An id of 0 means nothing was written, and
// with the work database closed there is nothing to delete from. The error is caught and shown
// here because an exception must not leave a destructor.
RptRmndLtr::~RptRmndLtr()
{
    if (lngRemLetId == 0 || !App::state().cnDataWork.IsOpen())
        return;
    if (auto err = lib::Attempt([&] { DeleteLetterRun(App::state().cnDataWork, lngRemLetId); }))
        lib::ShowNamedInfoBox(QStringLiteral("Form Unload"), *err);
}

void RptRmndLtr::Form_Load()
{
    // A repeated call must not move the window again or put back a date the user has since
    // changed.
    if (loaded_)
        return;
    loaded_ = true;
    MoveFrame(1500, 500);
    // Setting the first date is not a change by the user, so the dateChanged handler is kept from
    // running.
    const QSignalBlocker block(DTPDate);
    DTPDate->setDate(lib::GoToDate(sys::Today()));
}

void RptRmndLtr::CmdShow_Click()
{
    PopListView();
    // The list now matches the date, so Show stays disabled until the dateChanged handler enables
    // it again.
    CmdShow->setEnabled(false);
}

void RptRmndLtr::PopListView()
{
    LVWAct->clear();
    PrgBar->setValue(0);
    PrgBar->show();
    lib::AppState& s = App::state();
    if (auto err = lib::Attempt([&] {
            for (const DebtorRow& r : DebtorsInDebit(s.cnMaster, s.cnYear, s.intNewId, s.intOldId, DTPDate->date(),
                                                     [this](int done, int count) {
                                                         // At least 1, because a QProgressBar whose minimum
                                                         // and maximum are both 0 shows a busy indicator
                                                         // instead of progress.
                                                         PrgBar->setMaximum(std::max(1, count));
                                                         PrgBar->setValue(done);
                                                     })) {
                auto* item = new QTreeWidgetItem(LVWAct, {r.name, r.drBal, QString::number(r.actId)});
                item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
                // Setting a check state is what makes the box appear on the row; debtors start
                // unticked.
                item->setCheckState(0, Qt::Unchecked);
            }
        }))
        lib::ShowNamedInfoBox(QStringLiteral("PopListView"), *err);
    PrgBar->hide();
    if (LVWAct->topLevelItemCount() > 0) {
        CmdPreVw->setEnabled(true);
        CmdPrint->setEnabled(true);
    }
}

// Copies the whole list into the work database, unticked rows included, with the tick as a flag on
// each row. Exceptions are not caught here; Letters handles them.
void RptRmndLtr::PopTemTbl()
{
    std::vector<DebtorRow> rows;
    for (int i = 0; i < LVWAct->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LVWAct->topLevelItem(i);
        rows.push_back({item->text(0), item->text(1), item->text(2).toInt(), item->checkState(0) == Qt::Checked});
    }
    PrgBar->setMaximum(std::max<int>(1, int(rows.size())));
    PrgBar->show();
    // The previous id is handed in and replaced by the one returned, so the filter in Letters and
    // the cleanup in the destructor refer to the latest run.
    lngRemLetId = WriteLetterRun(App::state().cnDataWork, lngRemLetId, rows);
    PrgBar->setValue(PrgBar->maximum());
    PrgBar->hide();
}

bool RptRmndLtr::CmdPreVw_Click()
{
    return Letters(true);
}

bool RptRmndLtr::CmdPrint_Click()
{
    return Letters(false);
}

// Shared by preview and print, which differ only in the destination and in the title of the error
// box.
bool RptRmndLtr::Letters(bool preview)
{
    const lib::AppState& s = App::state();
    try {
        // The rows are written again for each output, so ticks changed since the last preview are
        // taken into account. It must come before the filter below, which needs the new
        // lngRemLetId.
        PopTemTbl();
        // Clamped so that the template index stays within 0 to 2 even if no paper is selected, in
        // which case the data reads 0 and paper 1 is used.
        const int paper = std::clamp(CboPpr->currentData().toInt(), 1, 3);
        report::Request rq = BillWiseReportRequest(QString::fromLatin1(kLetterTemplates[paper - 1]));
        rq.formulas.Set(QStringLiteral("CompState"), s.strCompState);
        rq.formulas.Set(QStringLiteral("OnDate"), DTPDate->date().toString(QStringLiteral("dd-MM-yyyy")));
        rq.filter.Where(QStringLiteral("RemLetId"), report::Op::Equal, lngRemLetId);
        report::ReportPreview* shown = report::Render(rq, lib::ReportConnections(),
                                                      preview ? report::Destination::Window : report::Destination::Printer,
                                                      QString(), LetterArea(this));
        // If the preview sits inside another widget, such as an MDI subwindow, that outer widget
        // has to be maximised. The QPointer turns null by itself when the preview is destroyed.
        if (shown) {
            preview_ = shown;
            (shown->parentWidget() ? shown->parentWidget() : shown)->showMaximized();
        }
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(preview ? QStringLiteral("Preview") : QStringLiteral("Printing"), lib::LibError::From(e));
        return false;
    }
    return true;
}

} // namespace billwise
