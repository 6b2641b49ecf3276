/*
 * Runs the unit conversion rebuild from a small window: CmdOk calls ReprocessUnitCnv, whose
 * callback moves the bar while the call is still running, and a box follows only on a refusal.
 */
#include "maintenance/reprocess/FrmRPUC.h"

#include "maintenance/reprocess/UnitConversion.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace maintenance {

FrmRPUC::FrmRPUC(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmRPUC"));
    SetCaption(QStringLiteral("Reprocess Unit Conversion"));
    resize(ui::TwipsToPixels(4740), ui::TwipsToPixels(3600));
    move(ui::TwipsToPixels(3000), ui::TwipsToPixels(1500));
    PrgBar = new QProgressBar(this);
    PrgBar->setObjectName(QStringLiteral("PrgBar"));
    PrgBar->setVisible(false);
    CmdOk = ui::NamedButton(this, "CmdOk", "&ReProcess");
    CmdCancel = ui::NamedButton(this, "CmdCancel", "&Cancel");
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(PrgBar);
    layout->addLayout(ui::ButtonRow({CmdOk, CmdCancel}));
    ui::TabOrderAsLaidOut(this);
    SetCancelButton(CmdCancel);
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
}

void FrmRPUC::CmdOk_Click()
{
    PrgBar->setValue(0);
    PrgBar->setVisible(true);
    const lib::Result<int> done = ReprocessUnitCnv([this](int value, int maximum) {
        // The maximum is set first because QProgressBar ignores a value outside its range. It is
        // at least 1 because a range of 0 to 0 shows a busy bar; 12 of 10 shows as 10.
        PrgBar->setMaximum(std::max(maximum, 1));
        PrgBar->setValue(std::min(value, std::max(maximum, 1)));
        PrgBar->repaint();
        // Clicks and keys wait until a later event loop pass, so CmdOk cannot start a second run
        // inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    PrgBar->setValue(0);
    PrgBar->setVisible(false);
    if (!done)
        lib::ShowRefusal(done.refusal());
}

} // namespace maintenance
