/*
 * Runs the database update at the press of a button and shows how far it has come. cmdUpdate_Click
 * hands RunUpdate two callbacks, one for the bar and one for the text, and closes the window when
 * it returns.
 */
#include "maintenance/frmUpDatPhrm.h"

#include "maintenance/UpdateDatabase.h"

#include <QCoreApplication>
#include <algorithm>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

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
    // Neither button is enabled again, because the window closes at the end of this method.
    cmdUpdate->setEnabled(false);
    cmdClose->setEnabled(false);
    RunUpdate(
        [this](int value, int maximum) {
            // The maximum is kept at 1 or more, as Qt shows a busy indicator for a range of 0 to
            // 0. A call with (0, 0) gives an empty bar, and (7, 5) a full one at 5.
            pg->setMaximum(std::max(maximum, 1));
            pg->setValue(std::min(value, std::max(maximum, 1)));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [this](const QString& text) {
            lblinfo->setText(text);
            // setText only schedules a paint, so the text is painted at once, before the next step
            // keeps the thread busy.
            lblinfo->repaint();
        });
    Unload();
}

} // namespace maintenance
