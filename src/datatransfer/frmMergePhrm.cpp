/*
 * Lets the user pick a source company and year, choose what to copy, and run the transfer with
 * progress shown in the same window. The pick comes back from the modal picker through the shared
 * TransferHandOver and is kept in source_, which is what the run reads. CmdOk_Click turns the
 * ticks into a TransferChoice, locks the controls, and passes RunTransfer callbacks that write to
 * the status label and the two bars. A refusal unlocks the window with pick and ticks intact;
 * success closes it.
 */
#include "datatransfer/frmMergePhrm.h"

#include "datatransfer/FolderRow.h"
#include "datatransfer/TransferFiles.h"
#include "datatransfer/TransferHandOver.h"
#include "datatransfer/frmSelCmpPhrm.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>


namespace datatransfer {

// The variant supplies the object name and caption here, and is passed on later to the picker, the
// run and the closing text.
frmMergePhrm::frmMergePhrm(TransferVariant variant, QWidget* parent) : ui::Form(parent), variant_(variant)
{
    setObjectName(TextsOf(variant).form);
    SetCaption(TextsOf(variant).caption);
    resize(ui::TwipsToPixels(10410), ui::TwipsToPixels(6015));

    Label1 = new QLabel(QStringLiteral("Seelct Path of Source Data :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QHBoxLayout* folderRow = FolderRow(this, QStringLiteral("Select Path of Source Data"), Dir1, cmdBrowse);
    Label1->setBuddy(Dir1);
    lblComp = new QLabel(QStringLiteral("Import From Company :"), this);
    lblComp->setObjectName(QStringLiteral("lblComp"));
    CmdSelComp = ui::NamedButton(this, "CmdSelComp", "Selec&t Company ...");
    lblCompName = new QLabel(this);
    lblCompName->setObjectName(QStringLiteral("lblCompName"));
    lblCompName->setMinimumHeight(ui::TwipsToPixels(600));
    lblCompName->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ChMaster = new QCheckBox(QStringLiteral("Masters"), Frame1);
    ChMaster->setObjectName(QStringLiteral("ChMaster"));
    ChTrans = new QCheckBox(QStringLiteral("Transactions"), Frame1);
    ChTrans->setObjectName(QStringLiteral("ChTrans"));
    auto* boxes = new QGridLayout(Frame1);
    boxes->addWidget(ChMaster, 0, 0, 1, 2);
    boxes->addWidget(ChTrans, 1, 0, 1, 2);
    // Rounded up, so that the first column takes the extra box when the count is odd. With 9 steps
    // half would be 5: step 4 lands in row 6 of column 0, and step 5 in row 2 of column 1. Rows 0
    // and 1 belong to Masters and Transactions.
    const int half = (kDocSteps + 1) / 2;
    for (int i = 0; i < kDocSteps; ++i) {
        const DocStep& step = DocSteps()[std::size_t(i)];
        auto* box = new QCheckBox(QString::fromLatin1(step.caption), Frame1);
        box->setObjectName(QString::fromLatin1(step.box));
        // The box keeps the index of its step, which lets CmdOk_Click fill choice.docs by position
        // alone.
        docBoxes[std::size_t(i)] = box;
        boxes->addWidget(box, 2 + i % half, i / half);
    }

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setMinimumHeight(ui::TwipsToPixels(500));
    PrgBar1 = new QProgressBar(this);
    PrgBar1->setObjectName(QStringLiteral("PrgBar1"));
    PrgBar2 = new QProgressBar(this);
    PrgBar2->setObjectName(QStringLiteral("PrgBar2"));
    CmdOk = ui::NamedButton(this, "CmdOk", "&Ok");
    CmdCancel = ui::NamedButton(this, "CmdCancel", "&Cancel");

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addLayout(folderRow);
    auto* compRow = new QHBoxLayout;
    compRow->addWidget(lblComp);
    compRow->addWidget(CmdSelComp);
    compRow->addStretch(1);
    left->addLayout(compRow);
    left->addWidget(lblCompName);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(Frame1, 1);
    auto* bars = new QVBoxLayout;
    bars->addWidget(PrgBar1);
    bars->addWidget(PrgBar2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Picture1, 1);
    bottom->addLayout(bars, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    layout->addLayout(ui::ButtonRow({CmdOk, CmdCancel}));
    ui::TabOrderAsLaidOut(this);
    SetCancelButton(CmdCancel);

    // These appear only during a run: setRunning shows the label and the first bar, the progress2
    // callback the second bar.
    Picture1->hide();
    PrgBar1->hide();
    PrgBar2->hide();

    connect(CmdSelComp, &QPushButton::clicked, this, [this] { CmdSelComp_Click(); });
    // The clicked signal comes from the user only, not from setChecked, so ticking boxes in code
    // does not set off this handler.
    connect(ChTrans, &QCheckBox::clicked, this, [this] { ChTrans_Click(); });
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
}

// Ticking Transactions ticks Masters and every document box. Unticking clears the document boxes
// but leaves Masters as it stands.
void frmMergePhrm::ChTrans_Click()
{
    const bool on = ChTrans->isChecked();
    if (on)
        ChMaster->setChecked(true);
    for (QCheckBox* box : docBoxes)
        box->setChecked(on);
}

void frmMergePhrm::CmdSelComp_Click()
{
    // The folder, ids and label change together, only when a pick completes.
    const QString folder = QDir::fromNativeSeparators(Dir1->text().trimmed());
    // The system database must be in the folder before the companies are read; an empty path is
    // caught first, with the same message.
    if (folder.isEmpty() || !QFile::exists(FileInFolder(folder, QStringLiteral("QNSYSDB.mdb")))) {
        ui::MsgBox(QStringLiteral("Database files not found in the Selected path."), ui::vbCritical,
                   QStringLiteral("Validation Message"));
        return;
    }
    const auto companies = ReadSourceCompanies(folder);
    if (!companies) {
        lib::ShowRefusal(companies.refusal());
        return;
    }
    TransferHandOver& h = TransferHandOver::Get();
    // The hand-over is shared and may still hold an earlier pick. Zeroing it first means that a
    // cancelled picker leaves zeros, which the check after it takes as no pick, and source_ keeps
    // its former value.
    h.intSrcNewId = 0;
    h.intSrcOldId = 0;
    {
        frmSelCmpPhrm picker(variant_, companies.value(), this);
        ui::ExecModal(picker);
    }
    if (h.intSrcNewId <= 0 || h.intSrcOldId <= 0)
        return;
    // Built in a local and assigned whole. The run later uses this folder, so text typed into Dir1
    // after the pick has no effect until a company is selected again.
    TransferSource chosen;
    chosen.folder = folder;
    chosen.compId = h.intSrcNewId;
    chosen.yearId = h.intSrcOldId;
    for (const SourceCompany& c : companies.value()) {
        if (c.id != chosen.compId)
            continue;
        // The name alone is the fallback; when the year is found among the company's years, its
        // line goes underneath.
        chosen.label = c.name;
        for (const SourceYear& y : c.years)
            if (y.id == chosen.yearId)
                chosen.label = c.name + QStringLiteral("  \n") + YearLine(y.from, y.to);
    }
    source_ = chosen;
    lblCompName->setText(source_.label);
}

// Locks the inputs and shows the progress area, or undoes both. PrgBar2 is only hidden here, never
// shown, because the run decides when it is needed.
void frmMergePhrm::setRunning(bool running)
{
    // Cancel is locked too, since it would unload the form while RunTransfer is still calling back
    // into it. Disabling Frame1 disables every check box inside it.
    for (QWidget* w : std::initializer_list<QWidget*>{Dir1, cmdBrowse, CmdSelComp, Frame1, CmdOk, CmdCancel})
        w->setEnabled(!running);
    Picture1->setVisible(running);
    PrgBar1->setVisible(running);
    if (!running) {
        Picture1->clear();
        PrgBar2->hide();
    }
}

void frmMergePhrm::CmdOk_Click()
{
    // An id of zero or less means that no pick has been completed.
    if (source_.compId <= 0) {
        ui::MsgBox(QStringLiteral("No Company to import data."), ui::vbInformation, QStringLiteral("validation Message"));
        return;
    }
    // Masters can be unticked by itself after Transactions was ticked, so the rule is applied once
    // more before the choice is read.
    if (ChTrans->isChecked())
        ChMaster->setChecked(true);
    // ChTrans is not passed on: the document boxes carry the choice, so single documents can be
    // left out after ticking Transactions.
    TransferChoice choice;
    choice.masters = ChMaster->isChecked();
    for (int i = 0; i < kDocSteps; ++i)
        choice.docs[std::size_t(i)] = docBoxes[std::size_t(i)]->isChecked();

    setRunning(true);
    TransferProgress progress;
    // The run holds the event loop, so each status text pumps events to get painted. Input stays
    // excluded, as a click handled here would arrive in the middle of the run.
    progress.status = [this](const QString& text) {
        Picture1->setText(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The bars follow the run at the pace of the clock, not of its rows: bar 2 fills once per
    // product.
    progress.progress1 = [this](int value, int maximum) { ui::ShowProgress(PrgBar1, value, maximum); };
    progress.progress2 = [this](int value, int maximum, bool shown) {
        // True only when the state has to change: hidden but wanted, or showing but not wanted.
        // isHidden looks at the bar's own flag, whereas isVisible would also be false when a
        // parent is hidden.
        if (PrgBar2->isHidden() == shown)
            PrgBar2->setVisible(shown);
        ui::ShowProgress(PrgBar2, value, maximum, ui::BarEnd::Paced);
    };
    const auto outcome = RunTransfer(variant_, source_, choice, progress);
    // Unlocked before the outcome is looked at, so that both the refusal and the success path find
    // the window usable.
    setRunning(false);
    if (!outcome) {
        lib::ShowRefusal(outcome.refusal());
        return;
    }
    ui::MsgBox(TransferDoneText(variant_, outcome.value()), ui::vbInformation, QStringLiteral("Information message"));
    Unload();
}

} // namespace datatransfer
