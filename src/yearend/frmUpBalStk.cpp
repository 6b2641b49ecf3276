#include "yearend/frmUpBalStk.h"

#include <QGroupBox>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace yearend {

frmUpBalStk::frmUpBalStk(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmUpBalStk"));
    SetCaption(QStringLiteral("Update Next Year Balances"));
    resize(ui::TwipsToPixels(7095), ui::TwipsToPixels(3105));
    const auto check = [this](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    chActBal = check("chActBal", "Update Account Balances");
    chPrdStk = check("chPrdStk", "Update Product Stock");
    chAgA = check("chAgA", "Update Unadjusted Amount");
    rates = MakeRateOptions(this);
    cmdUpdate = ui::NamedButton(this, "cmdUpdate", "&Update");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    PrgBar = new QProgressBar(this);
    PrgBar->setObjectName(QStringLiteral("PrgBar"));
    lblMessage = new QLabel(QStringLiteral("lblMessage"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));

    auto* boxes = new QVBoxLayout;
    for (QCheckBox* c : {chActBal, chPrdStk, chAgA})
        boxes->addWidget(c);
    auto* top = new QHBoxLayout;
    top->addLayout(boxes);
    top->addWidget(rates.FrVal);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblMessage);
    layout->addWidget(PrgBar);
    layout->addLayout(ui::ButtonRow({cmdUpdate, cmdClose}));
    ui::TabOrderAsLaidOut(this);
    SetCancelButton(cmdClose);
    lblMessage->hide();
    PrgBar->hide();
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

bool frmUpBalStk::cmdUpdate_Click()
{
    const lib::Result<NextYear> found = FindNextYear();
    if (!found) {
        lib::ShowRefusal(this, found.refusal());
        return false;
    }
    lblMessage->show();
    const Progress progress = BarProgress(PrgBar);
    const RateBy by = rates.Chosen();
    struct Step {
        QCheckBox* box;
        const char* running;
        const char* done;
        std::function<lib::Result<>()> run;
    };
    const Step steps[] = {
        {chActBal, "Updating Account Balances ...", "Account Balances Updated",
         [&] { return CarryActBal(found.value(), progress); }},
        {chPrdStk, "Updating Product Stock ...", "Product Stock Updated",
         [&] { return CarryPrdStk(found.value(), by, progress); }},
        {chAgA, "Updating Account Adjustments ...", "Account Adjustments Updated",
         [&] { return CarryUnadjBills(found.value(), progress); }},
    };
    for (const Step& step : steps) {
        if (!step.box->isChecked())
            continue;
        lblMessage->setText(QString::fromLatin1(step.running));
        PrgBar->setValue(0);
        PrgBar->show();
        const lib::Result<> r = step.run();
        PrgBar->hide();
        if (!StepDone(this, r)) {
            if (r.refused(Refused::NoCostCentre))
                continue;
            lblMessage->hide();
            return false;
        }
        lblMessage->setText(QString::fromLatin1(step.done));
    }
    lblMessage->hide();
    return true;
}

} // namespace yearend
