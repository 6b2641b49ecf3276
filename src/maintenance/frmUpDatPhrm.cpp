#include "maintenance/frmUpDatPhrm.h"

#include "maintenance/UpdateDatabase.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace maintenance {

frmUpDatPhrm::frmUpDatPhrm(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmUpDatPhrm"));
    SetCaption(QStringLiteral("Update Database"));
    resize(ui::TwipsToPixels(6135), ui::TwipsToPixels(3765));
    move(ui::TwipsToPixels(300), ui::TwipsToPixels(200));
    Label1 = new QLabel(QStringLiteral("This will update the database for new changes in Tarvelo "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblinfo = new QLabel(this);
    lblinfo->setObjectName(QStringLiteral("lblinfo"));
    pg = new QProgressBar(this);
    pg->setObjectName(QStringLiteral("pg"));
    cmdUpdate = ui::NamedButton(this, "cmdUpdate", "&Update");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lblinfo);
    layout->addWidget(pg);
    layout->addLayout(ui::ButtonRow({cmdUpdate, cmdClose}));
    ui::TabOrderAsLaidOut(this);
    SetCancelButton(cmdClose);
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmUpDatPhrm::cmdUpdate_Click()
{
    cmdUpdate->setEnabled(false);
    cmdClose->setEnabled(false);
    const Progress progress = [this](int value, int maximum) {
        pg->setMaximum(std::max(maximum, 1));
        pg->setValue(std::min(value, std::max(maximum, 1)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const std::function<int()> steps[] = {
        [] { return UpdateSchemaList(); },
        [] { return DelOrphanPrdEnt(); },
        [&] { return UpdatePrdEntEntry(progress); },
        [] { return DelEmptyDocs(); },
        [] { return SetDocTypes(); },
        [] { return DelDupOpStkBatch(); },
        [] { return AddDefaultAccounts(); },
        [&] { return ChkStockEntries(progress); },
        [&] { return ChkAccountEntries(progress); },
        [&] { return ChkDuplicateLinks(progress); },
        [&] {
            return ChkBillWiseAdj(progress, [this](const QString& text) {
                lblinfo->setText(text);
                lblinfo->repaint();
            });
        },
        [] { return SetDefaultGdnCost(); },
        [] { return SetLineTaxType(); },
        [] { return ChkBatchBal(); },
        [&] { return RemLastYrAdj(progress); },
    };
    const int count = int(std::size(steps));
    for (int i = 0; i < count; ++i) {
        lblinfo->setText(QStringLiteral("Updating step %1 of %2...").arg(i + 1).arg(count));
        progress(i, count);
        steps[i]();
    }
    progress(count, count);
    Unload();
}

} // namespace maintenance
