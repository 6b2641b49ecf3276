#pragma once
// The voucher window the five voucher forms share: a thin layer over the voucher document
// (Voucher.h) and its files (VoucherSave.h). Its modes, commands and number series are the
// entry-window controller's (entries/document/EntryWindow.h) over File1; the lines stand in FG
// bound by their columns. Each form (frmRecVchrWP, frmPayVchrWP, frmJVWP, frmJVDbtWP,
// frmJVCdtWP) is this window with its form's table; what it shares with the cash voucher window
// is VoucherEntryForm's (VoucherWindowParts.h).
//
// A search dialog hands the voucher it picked back through lngFile1Id; a ledger line hands one
// over at opening (the drill-down's lngCallTrnId).

#include "entries/vouchers/Voucher.h"
#include "entries/vouchers/VoucherWindowParts.h"
#include "platform/ui/FlexGridBinding.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace entries {
class EntryWindow;
struct EntryTexts;
}

namespace vouchers {

// The words of every voucher window's series, delete and close boxes.
entries::EntryTexts VoucherEntryTexts();

// The grid's columns after the serial number, by what they hold.
enum class VchCol { Code, Name, Balance, Amount, UnderCode, UnderName, UnderBalance, ActId, UnderActId, GrpType, Loaded };

using VoucherBinding = ui::LineBinding<VoucherLine, VchCol, lib::Result<>>;

class FrmVoucher : public VoucherEntryForm {
    Q_OBJECT
public:
    explicit FrmVoucher(VchType type, QWidget* parent = nullptr);
    ~FrmVoucher() override;

    bool blnBillEdit = false;

    const VoucherState& State() const { return st_; }

    // Save (and Save & Print): the check, the bill-wise windows, the one transaction, the box
    // and the cleared window.
    void SaveVoucher() override;
    bool ShowVoucher() override;
    void ResetVoucher() override;

    QComboBox* cmbCrDr = nullptr;  // the journal's side
    QLineEdit* txtActCode;
    QComboBox* cmbActName;
    QLineEdit* txtChqNo = nullptr;
    QDateEdit* dtpCheque = nullptr;
    QLineEdit* txtBnkCode = nullptr;
    QComboBox* cmbBnkName = nullptr;
    QComboBox* cboBnkList = nullptr;
    QComboBox* cmbRmk = nullptr;   // the receipt's narrations so far (F5 in txtRmk)
    ui::FlexGrid* FG;
    QLabel* lblTotal;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Build();
    void BindGrid();
    void ConnectEntry();
    void ConnectHeader();
    void FillVoucherLists() override;
    void ReadHeader();
    void ShowHeader();
    void ShowLines();
    // The blank entry row after the lines carries its number.
    void NumberEntryRow();
    void ShowVoucherTotal();
    // CheckGridRow of the grid row (true for a row without a line or while browsing).
    bool RowChecked(int row);
    void SetChequeFields();
    // The cheque date proposed from the voucher's date (ChequeDateProposal).
    void ProposeChequeDate();
    // The cheque box shows a date the window proposes (not one the clerk typed).
    void ShowChequeDate(const QDate& date);
    void SetSide();
    bool HeaderCode_Validate();
    bool HeaderName_Validate();
    bool BankCode_Validate();
    bool BankName_Validate();
    bool Refused(const lib::Result<>& r);
    void Edited(std::size_t line, VchCol col);
    bool ConfirmLinkedDelete();
    void EditOpened();
    void SavePrint() override;
    double ShownAmount() const override;
    bool CostChosen();
    void ShowRemarks();
    // The narration picked in cmbRmk into txtRmk; the list hidden again.
    void RemarkChosen();

    ChequeDateProposal cheque_;
    bool proposingCheque_ = false;  // the cheque box's change is the window's proposal

    std::unique_ptr<VoucherBinding> binding_;
    bool rmkOpen_ = false;
};

} // namespace vouchers
