/*
 * Lets the user pick a period and tick what to rebuild, then runs the reset, the document rebuild
 * or the batch rebuild and shows the outcome in a box. The constructor creates and connects the
 * controls and fills their starting values last. Each click handler reads the controls once
 * through Request and works from that copy. Both rebuilds run on the window's own thread and
 * report through Progress, which keeps the window painted meanwhile. A refused run comes back as a
 * value carrying its own box, which the handlers show.
 */
#include "maintenance/reprocess/frmReproc.h"

#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "maintenance/reprocess/BatchStock.h"
#include "maintenance/reprocess/Reprocess.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"
#include "shell/EntryBoxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace maintenance {

namespace {

// The parent given owns the box, so nothing here deletes it. The object name passed in is the same
// as the member's name.
QCheckBox* Box(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

frmReproc::frmReproc(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReproc"));
    SetCaption(QStringLiteral("Reprocess Entries"));
    // A twip is 1/1440 inch: at 96 dots per inch, 6675 by 4965 twips come to 445 by 331 pixels.
    resize(ui::TwipsToPixels(6675), ui::TwipsToPixels(4965));
    move(ui::TwipsToPixels(2500), ui::TwipsToPixels(300));
    Label1 = new QLabel(QStringLiteral("From"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DTPFrDt = shell::DateBox(this, "DTPFrDt");
    Label2 = new QLabel(QStringLiteral("To"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DTPToDt = shell::DateBox(this, "DTPToDt");
    Frame1 = new QGroupBox(QStringLiteral("Entries"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    chkCounter = Box(Frame1, "chkCounter", "Counter Billing (POS)");
    chkSalPhrm = Box(Frame1, "chkSalPhrm", "Sales invoice Pharma");
    chkSalStd = Box(Frame1, "chkSalStd", "Sales invoice Standard");
    ChkPurRet = Box(Frame1, "ChkPurRet", "Purchase Return Standard");
    chkPurPhrm = Box(Frame1, "chkPurPhrm", "Purchase Bill Pharma");
    chkRepBatch = Box(Frame1, "chkRepBatch", "Reprocess Batch Wise Stock");
    auto* boxes = new QVBoxLayout(Frame1);
    // All six boxes are laid out, including the three that Form_Load hides; a hidden widget takes
    // no room in a Qt layout, so the visible ones close up.
    for (QCheckBox* b : {chkCounter, chkSalPhrm, chkSalStd, ChkPurRet, chkPurPhrm, chkRepBatch})
        boxes->addWidget(b);
    cmdReset = ui::NamedButton(this, "cmdReset", "&Reset Data");
    cmdProc = ui::NamedButton(this, "cmdProc", "Re&process");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    pg = new QProgressBar(this);
    pg->setObjectName(QStringLiteral("pg"));
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));

    auto* dates = new QGridLayout;
    dates->addWidget(Label1, 0, 0);
    dates->addWidget(DTPFrDt, 0, 1);
    dates->addWidget(Label2, 1, 0);
    dates->addWidget(DTPToDt, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(Frame1);
    layout->addWidget(lblInfo);
    layout->addWidget(pg);
    layout->addLayout(ui::ButtonRow({cmdReset, cmdProc, cmdClose}));
    ui::TabOrderAsLaidOut(this);
    SetCancelButton(cmdClose);

    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(cmdProc, &QPushButton::clicked, this, [this] { cmdProc_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    // Has to come last, since it sets dates and ticks on controls created above.
    Form_Load();
}

void frmReproc::Form_Load()
{
    const lib::AppState& s = App::state();
    DTPFrDt->setDate(s.dtYrFrDt);
    // Today, or the year's nearer end, without a box before the window shows. Without an open
    // year (the window opened before a company) today stands as it is.
    DTPToDt->setDate(lib::NearestInYear(s.dtYrFrDt, s.dtYrToDt, sys::Today()));
    // The other classes have no rebuild: their boxes stay hidden and clear.
    for (QCheckBox* b : {chkCounter, chkSalStd, ChkPurRet}) {
        // Request reads none of these three, so their ticks could not reach a run in any case.
        b->setChecked(false);
        b->setVisible(false);
    }
}

// The dates are copied as they stand; cmdProc_Click compares them itself before it starts a run.
ReprocRequest frmReproc::Request() const
{
    ReprocRequest r;
    r.from = DTPFrDt->date();
    r.to = DTPToDt->date();
    r.salPhrm = chkSalPhrm->isChecked();
    r.purPhrm = chkPurPhrm->isChecked();
    r.repBatch = chkRepBatch->isChecked();
    return r;
}

// Works for any pair of numbers: 7 of 5 shows as 5 of 5, and 0 of 0 as 0 of 1. The maximum is kept
// at 1 or more because a QProgressBar whose minimum and maximum are both 0 turns into a busy
// indicator.
void frmReproc::Progress(int value, int maximum)
{
    pg->setMinimum(0);
    // The range is set before the value, as QProgressBar ignores a value outside its range.
    pg->setMaximum(std::max(maximum, 1));
    pg->setValue(std::clamp(value, 0, std::max(maximum, 1)));
    pg->repaint();
    // Lets the window handle pending events in the middle of a run. Clicks and keys are held back
    // until later; if they were let through, a second click on a button could start another run
    // inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmReproc::cmdReset_Click()
{
    const ReprocRequest r = Request();
    // The batch tick does not count here: with that box alone ticked, the user is asked for a
    // document option.
    if (!r.AnyDocument()) {
        ui::MsgBox(QStringLiteral("Please select document option"), ui::vbOKOnly,
                   QStringLiteral("Please select document option"));
        return;
    }
    const lib::Result<> reset = ResetData(r);
    if (!reset) {
        lib::ShowRefusal(reset.refusal());
        return;
    }
    ui::MsgBox(kResetDoneText, ui::vbOKOnly, QStringLiteral("Reset successfull"));
}

void frmReproc::cmdProc_Click()
{
    // No is the default button, so pressing Enter out of habit starts nothing.
    if (ui::MsgBox(kReprocAskText, ui::vbYesNo + ui::vbDefaultButton2 + ui::vbQuestion,
                   QStringLiteral("Confirmation question")) != ui::vbYes)
        return;
    const ReprocRequest r = Request();
    if (!r.AnyDocument() && !r.repBatch) {
        ui::MsgBox(QStringLiteral("Please select at least one transaction type."), ui::vbOKOnly,
                   QStringLiteral("Transaction not selected"));
        return;
    }
    // Equal dates pass, which makes a run of a single day possible.
    if (r.to < r.from) {
        ui::MsgBox(QStringLiteral("To date should be either more than or equal to from date."), ui::vbOKOnly,
                   QStringLiteral("Date are wrong"));
        return;
    }
    // The documents first: the batch rebuild reads their stock links.
    if (r.AnyDocument()) {
        const lib::Result<int> done = ReprocDocuments(r, [this](int value, int maximum) { Progress(value, maximum); });
        // Empties the bar before any box is shown, whether the run succeeded or not.
        Progress(0, 1);
        if (!done) {
            lib::ShowRefusal(done.refusal());
            // The text is what tells "nothing to rebuild" from a real failure. With no documents
            // found, a ticked batch rebuild still goes ahead; after any other refusal it is not
            // started. Whoever changes the wording must keep both sides on the same constant.
            if (done.refusal().text != kNotFoundText)
                return;
        } else {
            ui::MsgBox(kReprocDoneText, ui::vbOKOnly, QStringLiteral("Reprocess completed."));
            // The window closes only when no batch rebuild is to follow; otherwise it stays open
            // to show that run's progress.
            if (!r.repBatch) {
                Unload();
                return;
            }
        }
    }
    if (r.repBatch)
        RunBatchStock();
}

// Reached with the batch box ticked, either alone or after the documents were rebuilt or none were
// found. The window stays open afterwards.
void frmReproc::RunBatchStock()
{
    const lib::Result<BatchStockRun> done = ReprocBatchStock([this](int value, int maximum) { Progress(value, maximum); },
                                                             [this](const QString& text) {
                                                                 lblInfo->setText(text);
                                                                 // Drawn at once, because the thread is busy with the
                                                                 // run and an ordinary update would wait for the next
                                                                 // handling of events.
                                                                 lblInfo->repaint();
                                                             });
    Progress(0, 1);
    lblInfo->clear();
    if (!done) {
        lib::ShowRefusal(done.refusal());
        return;
    }
    QString text = kBatchStockDoneText;
    // The count is put into the text's place marker; when nothing differs, the box holds the
    // completion text alone.
    if (done.value().differing > 0)
        text += QStringLiteral("\r\r") + kBatchBalDifferText.arg(done.value().differing);
    ui::MsgBox(text, ui::vbOKOnly, kReprocTitle);
}

} // namespace maintenance
