#pragma once
// "Search for Voucher": the saved vouchers of one kind (intDocId) in the open company and year,
// one line each ("Voucher No" as prefix, two blanks and number; "Voucher Date"), ordered by
// prefix and number as text. Ok, or Enter on a line, hands the chosen voucher back by writing
// the lngFile1Id of the voucher window of that kind and closes; Cancel or Escape hands nothing
// back. Without a voucher of the kind the list says so once and only Cancel is left.

#include <QDialog>
#include <cstdint>

class QPushButton;
class QTreeWidget;

namespace printing {

class frmSearchVchrWP : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int intDocId MEMBER intDocId)
    Q_PROPERTY(int lngPickedId READ PickedId)
public:
    explicit frmSearchVchrWP(QWidget* parent = nullptr);

    int intDocId = 0;

    QTreeWidget* lvwDoc;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    // Reads the list again (every time the window becomes active).
    Q_INVOKABLE void FillList();
    // Hands the chosen voucher to its window and closes.
    Q_INVOKABLE void cmdOk_Click();
    int PickedId() const { return lngPickedId_; }

    // The window that takes the voucher picked for a kind ("" for none).
    static QString VoucherWindow(int docId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::int32_t lngPickedId_ = 0;
};

} // namespace printing
