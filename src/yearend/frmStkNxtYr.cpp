/*
 * Carries batch stock into the next year as a single step, kCarryBatches, at the rate chosen on
 * the window. The button starts a new run through StartCarry, while the first show looks for an
 * unfinished one; both end in carry(), which keeps running_ set so that neither can start inside
 * the other.
 */
#include "yearend/frmStkNxtYr.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace yearend {

frmStkNxtYr::frmStkNxtYr(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmStkNxtYr"));
    SetCaption(QStringLiteral("Transfer Stock Next Year"));
    resize(ui::TwipsToPixels(4485), ui::TwipsToPixels(3885));
    lblUpBal = new QLabel(QStringLiteral("Update Stock Balance Next Year"), this);
    lblUpBal->setObjectName(QStringLiteral("lblUpBal"));
    rates = MakeRateOptions(this);
    cmdUpdate = ui::NamedButton(this, "cmdUpdate", "&Update");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    PrgBar = new QProgressBar(this);
    PrgBar->setObjectName(QStringLiteral("PrgBar"));
    lblMessage = new QLabel(QStringLiteral("lblMessage"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblUpBal);
    layout->addWidget(rates.FrVal);
    layout->addWidget(lblMessage);
    layout->addWidget(PrgBar);
    layout->addLayout(ui::ButtonRow({cmdUpdate, cmdClose}));
    ui::TabOrderAsLaidOut(this);
    SetCancelButton(cmdClose);
    // The label is built with its own name as text, so it stays hidden until carry() gives it a
    // real message.
    lblMessage->hide();
    PrgBar->hide();
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    FinishOnFirstShow(this, [this] { FinishUnfinished(); });
}

bool frmStkNxtYr::cmdUpdate_Click()
{
    if (running_)
        return false;
    const std::optional<PendingCarry> begun = StartCarry(this, QString(QChar::fromLatin1(kCarryBatches)), rates.Chosen());
    // An empty result from StartCarry ends the command with false before anything is carried.
    return begun && carry(begun->next, begun->run);
}

bool frmStkNxtYr::FinishUnfinished()
{
    if (running_)
        return false;
    const std::optional<PendingCarry> left = AnnounceUnfinishedCarry(this, QString(QChar::fromLatin1(kCarryBatches)));
    // Nothing left over counts as success, so true here does not mean that a carry took place.
    return !left || carry(left->next, left->run);
}

bool frmStkNxtYr::carry(const NextYear& next, const CarryRun& run)
{
    running_ = true;
    lblMessage->setText(QStringLiteral("Updating Product Stock ..."));
    lblMessage->show();
    // The empty callback leaves out step messages: there is one step, and its text is already set
    // above.
    const bool done = RunCarry(this, next, run, PrgBar, {});
    if (done)
        lblMessage->setText(QStringLiteral("Product Stock Updated"));
    else
        lblMessage->hide();
    running_ = false;
    return done;
}

} // namespace yearend
