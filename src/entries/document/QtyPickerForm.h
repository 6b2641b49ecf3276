#pragma once
// The dialog the quantity pickers ("Quantity of Selected Product") share: the product's name and
// unit over the list of its batches (lvwClrQty), "&Ok" and "&Cancel" under it, and the listing
// of BatchChoice.h it shows. A picker reads its listing, adds an item for each row it shows and
// says what OK and Cancel do.

#include "entries/document/BatchChoice.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace entries {

class QtyPickerDialog : public QDialog {
    Q_OBJECT
public:
    const BatchListing& Listing() const { return listing_; }

    virtual void cmdOk_Click() = 0;
    virtual void cmdCancel_Click() = 0;

    QLabel* lblPrdName;          // the product's name
    QLabel* LblUnit;             // its first unit
    QTreeWidget* lvwClrQty;      // the batches, rows chosen whole
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    // How a read error of the listing is shown: "(Showing Qty) " and its description, number and
    // source (title "Information message"), or its number and description (no title).
    enum class ErrorText { Described, Numbered };

    // Builds the form, named objectName; the list takes the headers when given, with the column
    // hiddenCol hidden (-1: none). The buttons run cmdOk_Click and cmdCancel_Click.
    QtyPickerDialog(QWidget* parent, const QString& objectName, const QStringList& headers = {}, int hiddenCol = -1);

    // The listing to show: a box for each read error, the product's name and unit on the labels,
    // the list emptied for the items.
    void TakeListing(BatchListing listing, const LineErrors& errors, ErrorText text);
    // An item for the listing's row index, columns firstRight to lastRight aligned right.
    QTreeWidgetItem* AddItem(size_t index, const QStringList& texts, int firstRight, int lastRight);
    // After the items: the list and OK enabled when the list holds any, the first one selected.
    void ListFilled();
    // The listing's row of the selected item (nullptr: none).
    const BatchRow* Selected() const;
    // The choice's boxes, then the picker closes when the choice says so.
    void Finish(const ChoiceOutcome& outcome);
    // Enter on the list runs OK (while it is enabled), Escape Cancel, each once a press: the
    // list is tagged NOENTER, so the application's keyboard conventions do not also choose the
    // row as a double-click does (a picker whose double-click is OK would take the batch twice
    // and show its boxes twice). For the pickers whose list takes its keys so.
    void ListTakesKeys();
    bool eventFilter(QObject* watched, QEvent* e) override;

    BatchListing listing_;
};

} // namespace entries
