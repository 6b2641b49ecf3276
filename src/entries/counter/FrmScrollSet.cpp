/*
 * Builds the dialog for the ticker's months and speed and, on Ok, turns its widgets into plain
 * public fields. The caller reads them once the dialog has closed and should look at ok first:
 * Cancel leaves all three at their starting values.
 */
#include "entries/counter/FrmScrollSet.h"

#include "entries/counter/ExpiryTicker.h"
#include "platform/ui/Form.h"

#include <QFormLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace entries::counter {

FrmScrollSet::FrmScrollSet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmScrollSet"));
    setWindowTitle(QStringLiteral("Scroll Setting"));
    TxtNoMnth = new QLineEdit(this);
    TxtNoMnth->setObjectName(QStringLiteral("TxtNoMnth"));
    TxtNoMnth->setValidator(new QIntValidator(0, kTickerMaxMonths, TxtNoMnth));
    optSlow = new QRadioButton(QStringLiteral("&Slow"), this);
    optMedium = new QRadioButton(QStringLiteral("&Medium"), this);
    optFast = new QRadioButton(QStringLiteral("&Fast"), this);
    optMedium->setChecked(true);
    cmdOk = ui::NamedButton(this, "cmdOk", "&Ok");
    cmdCancel = ui::NamedButton(this, "cmdCancel", "&Cancel");
    auto* speeds = new QHBoxLayout;
    for (QRadioButton* o : {optSlow, optMedium, optFast})
        speeds->addWidget(o);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("No of Months :"), TxtNoMnth);
    form->addRow(QStringLiteral("Speed :"), speeds);
    form->addRow(ui::ButtonRow({cmdOk, cmdCancel}));
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmScrollSet::cmdOk_Click()
{
    // The validator treats a number such as 999 as still being typed and lets it stand, and the
    // button reads the box as it is. The limit is therefore applied again, making 999 into 120.
    months = std::min(TxtNoMnth->text().toInt(), kTickerMaxMonths);
    // The three buttons share a parent and so exclude each other, which makes neither slow nor
    // fast mean medium.
    speed = optSlow->isChecked() ? 175 : optFast->isChecked() ? 75 : 125;
    ok = true;
    accept();
}

} // namespace entries::counter
