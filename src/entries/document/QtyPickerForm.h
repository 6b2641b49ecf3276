#pragma once
// The form the quantity pickers ("Quantity of Selected Product") share: the product's name and
// unit over the list of its batches (lvwClrQty), "&Ok" and "&Cancel" under it.

#include <QString>
#include <QStringList>

class QDialog;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace entries {

struct QtyPickerForm {
    QLabel* prdName = nullptr;   // lblPrdName
    QLabel* unit = nullptr;      // LblUnit
    QTreeWidget* list = nullptr; // lvwClrQty, rows chosen whole
    QPushButton* ok = nullptr;   // cmdOk
    QPushButton* cancel = nullptr;
};

// Builds the form on the dialog, named objectName; the list takes the headers when given,
// with the column hiddenCol hidden (-1: none).
QtyPickerForm MakeQtyPickerForm(QDialog* dialog, const QString& objectName, const QStringList& headers = {},
                                int hiddenCol = -1);

} // namespace entries
