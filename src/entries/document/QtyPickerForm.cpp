#include "entries/document/QtyPickerForm.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace entries {

QtyPickerForm MakeQtyPickerForm(QDialog* dialog, const QString& objectName, const QStringList& headers, int hiddenCol)
{
    QtyPickerForm f;
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(QStringLiteral("Quantity of Selected Product"));
    auto* grid = new QGridLayout(dialog);
    grid->addWidget(new QLabel(QStringLiteral("Product Name :  "), dialog), 0, 0);
    f.prdName = new QLabel(dialog);
    f.prdName->setObjectName(QStringLiteral("lblPrdName"));
    grid->addWidget(f.prdName, 0, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Unit :  "), dialog), 0, 2);
    f.unit = new QLabel(dialog);
    f.unit->setObjectName(QStringLiteral("LblUnit"));
    grid->addWidget(f.unit, 0, 3);
    f.list = new QTreeWidget(dialog);
    f.list->setObjectName(QStringLiteral("lvwClrQty"));
    f.list->setRootIsDecorated(false);
    f.list->setAllColumnsShowFocus(true);
    if (!headers.isEmpty())
        f.list->setHeaderLabels(headers);
    if (hiddenCol >= 0)
        f.list->setColumnHidden(hiddenCol, true);
    grid->addWidget(f.list, 1, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    f.ok = new QPushButton(QStringLiteral("&Ok"), dialog);
    f.ok->setObjectName(QStringLiteral("cmdOk"));
    f.cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    f.cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(f.ok);
    buttons->addWidget(f.cancel);
    grid->addLayout(buttons, 2, 0, 1, 4);
    return f;
}

} // namespace entries
