#pragma once
// "Quantity of Selected Product": the batch and expiry chooser. An entry window whose line
// takes a product kept by batch shows it modal: it lists the product's batches that have
// stock (BatchChoice.h), refuses an expired batch or one another line holds, and puts the
// chosen batch on the caller's line, or spreads a typed quantity over the batches, one line
// each. Opened from "&Quick Stock" (intDecide 1) it is a stock look-up: a product picked in
// the product picker and its batches at today in this computer's godown.
//
// The caller's side:
//
//   frmPhrmQtyI chooser(this);
//   chooser.intDocId = 93;              // the caller's document type (95: a challan takes
//                                       // the whole balance of the batch chosen)
//   chooser.ParentFrm = this;
//   chooser.Lines = &lines;             // the caller's document's lines (BatchLines)
//   chooser.Form_Load();
//   chooser.showPhrmQty(prdId, yearEnd, spId, newId, oldId, gdnId, locId, 0, partyId);
//   ui::ExecModal(chooser);

#include "entries/document/BatchChoice.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace entries {

class frmPhrmQtyI : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int intDecide MEMBER intDecide)
public:
    explicit frmPhrmQtyI(QWidget* parent = nullptr);
    ~frmPhrmQtyI() override;

    // The layout by intDecide (DecideScreen); Quick Stock takes its godown.
    Q_INVOKABLE void Form_Load();

    QWidget* ParentFrm = nullptr;    // the calling window
    int intDecide = 0;               // 1 Quick Stock, 0 an entry window's line
    int intDocId = 0;                // the caller's document type
    BatchLines* Lines = nullptr;     // the caller's lines

    // Fills the labels and the list; does not show the window.
    void showPhrmQty(std::int32_t lngPrdId, const QDate& DTPDate, std::int32_t lngSpId, std::int16_t QN_NewId,
                     std::int16_t QN_OldId, std::int16_t QNGdnId, std::int16_t QNLocId, std::int16_t QNUnitId,
                     std::int32_t lActId);

    void cmdOk_Click();
    void cmdCancel_Click();
    // Quick Stock: the product picker, then the product's batches.
    void ShowProduct(int keyAscii = 32);

    const BatchListing& Listing() const { return listing_; }
    std::int16_t QuickStockGodown() const { return lngQSGdnId; }

    QLabel* lblPrdName;
    QLabel* LblUnit;
    QLabel* lblLocation;
    QLabel* lblQty;
    QLineEdit* txtPrd;
    QLineEdit* TxtQty;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QTreeWidget* lvwClrQty;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;

private:
    void DecideScreen();
    void SetCostGdn();
    void DesignLvw();
    void FillList();
    void QtyChanged();
    void Finish(const ChoiceOutcome& outcome);

    BatchListing listing_;
    std::int16_t lngQSGdnId = 1;
    bool blnQSShown = false;
    bool settingQty_ = false;
    bool closing_ = false;
};

} // namespace entries
