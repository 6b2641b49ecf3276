/*
 * Repeats the carry into a next year that already exists, for the steps ticked on the window.
 * cmdUpdate_Click turns the ticks into step letters and has StartCarry begin the run;
 * FinishUnfinished picks up a recorded one instead. Both pass it to carry(), which shows each
 * step's text from kTexts and holds running_ so that no second run starts meanwhile.
 */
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
    FinishOnFirstShow(this, [this] { FinishUnfinished(); });
}

namespace {

// The same letters that frmGenYear passes when it looks for a run to finish.
const QString kOwnSteps = QStringLiteral("APU");

struct StepTexts {
    char step;
    const char* running;
    const char* done;
};
// One row for each step this window can tick; a new step needs its row here, or TextsOf falls back
// to the first one.
const StepTexts kTexts[] = {
    {kCarryAccounts, "Updating Account Balances ...", "Account Balances Updated"},
    {kCarryStock, "Updating Product Stock ...", "Product Stock Updated"},
    {kCarryBills, "Updating Account Adjustments ...", "Account Adjustments Updated"},
};
const StepTexts& TextsOf(char step)
{
    for (const StepTexts& t : kTexts)
        if (t.step == step)
            return t;
    // A reference has to refer to something, so a letter without a row gets the texts of the first
    // row.
    return kTexts[0];
}

} // namespace

bool frmUpBalStk::cmdUpdate_Click()
{
    if (running_)
        return false;
    QString steps;
    // The table fixes the order of the steps: accounts, stock, adjustments, whichever box was
    // ticked first.
    for (const auto& [box, step] : {std::pair{chActBal, kCarryAccounts}, std::pair{chPrdStk, kCarryStock},
                                    std::pair{chAgA, kCarryBills}})
        if (box->isChecked())
            steps += QChar::fromLatin1(step);
    if (steps.isEmpty()) {
        // Nothing ticked: only the next year's checks speak.
        const lib::Result<NextYear> found = FindNextYear();
        if (!found)
            lib::ShowRefusal(this, found.refusal());
        // True means that the next year was found, although nothing has been carried.
        return found.ok();
    }
    const std::optional<PendingCarry> begun = StartCarry(this, steps, rates.Chosen());
    return begun && carry(begun->next, begun->run);
}

bool frmUpBalStk::FinishUnfinished()
{
    if (running_)
        return false;
    const std::optional<PendingCarry> left = AnnounceUnfinishedCarry(this, kOwnSteps);
    return !left || carry(left->next, left->run);
}

// Shows the running text of each step and then its done text. With accounts and stock carried, the
// label goes through four messages and ends with the two done texts on two lines.
bool frmUpBalStk::carry(const NextYear& next, const CarryRun& run)
{
    running_ = true;
    lblMessage->show();
    // A run that went through stays said: the label of each step it carried, one a line.
    QStringList carried;
    // The second callback holds carried by reference, which works because it is used while
    // RunCarry is still on the stack.
    const bool done = RunCarry(
        this, next, run, PrgBar, [this](char step) { lblMessage->setText(QString::fromLatin1(TextsOf(step).running)); },
        [this, &carried](char step) {
            carried << QString::fromLatin1(TextsOf(step).done);
            lblMessage->setText(carried.last());
        });
    lblMessage->setText(carried.join(QLatin1Char('\n')));
    // After a stopped run the label is hidden, even if earlier steps had been noted, so the window
    // does not read as if the whole run had gone through.
    lblMessage->setVisible(done && !carried.isEmpty());
    running_ = false;
    return done;
}

} // namespace yearend
