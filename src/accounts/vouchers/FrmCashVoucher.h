#pragma once
// The cash voucher window of the cash deposit in bank (frmCashDep) and the cash withdrawal from
// bank (frmCashWi): a thin layer over the voucher document (Voucher.h, the form's table row) and
// its files (VoucherSave.h). Its modes, commands and number series are the entry-window
// controller's over File1. The header is the bank (its code in txtBnkCode, its name in
// cmbBnkName), the amount txtAmt; the deposit's grid FG holds the notes and coins paid in, one
// line per denomination, only their count (the coins: their amount) typed; the withdrawal has
// the cheque number txtChq instead.
//
// A search dialog hands the voucher it picked back through lngFile1Id; a ledger line hands one
// over at opening (the drill-down's lngCallTrnId).

#include "accounts/vouchers/Voucher.h"
#include "accounts/vouchers/VoucherSave.h"
#include "platform/ui/FlexGridBinding.h"
#include "platform/ui/Form.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace entries {
class EntryWindow;
}

namespace vouchers {

// The denomination grid's columns after the serial number.
enum class NoteCol { Note, Nos, Amount };

using NoteBinding = ui::LineBinding<NoteLine, NoteCol, bool>;

class FrmCashVoucher : public ui::Form {
    Q_OBJECT
    Q_PROPERTY(int lngFile1Id MEMBER lngFile1Id)
public:
    explicit FrmCashVoucher(VchType type, QWidget* parent = nullptr);
    ~FrmCashVoucher() override;

    Q_INVOKABLE void Form_Load();

    std::int32_t lngFile1Id = 0;
    std::int32_t lngPrnTrnId = 0;
    QString strAmtInWords;
    bool blnVchrSaved = false;
    bool blnNewVchr = false;

    const Voucher& Document() const { return v_; }

    // Save (and the deposit's Save & Print): the check, the one transaction, the box and the
    // cleared window.
    void SaveVoucher();
    // The voucher lngFile1Id on the window; an id without a row clears it.
    bool ShowVoucher();
    // The browse state, empty, with the prefix of the type's latest voucher.
    void ClearVoucher();

    QLineEdit* txtDocNo0;
    QLineEdit* txtDocNo1;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QDateEdit* DTPDate;
    QLineEdit* txtBnkCode;
    QComboBox* cmbBnkName;
    QLabel* lblBalance;
    QLineEdit* txtAmt;
    QLineEdit* txtChq = nullptr;    // the withdrawal's cheque number
    QComboBox* CboCost;
    QLineEdit* txtRmk;
    ui::FlexGrid* FG = nullptr;     // the deposit's notes and coins
    QLabel* lblTotal = nullptr;
    QPushButton* cmdVchr[9];

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Build();
    void BindGrid();
    void ConnectEntry();
    void ConnectHeader();
    void FillVoucherLists();
    void ResetVoucher();
    void ReadHeader();
    void ShowHeader();
    void ShowNotes();
    void ShowNoteTotal();
    // The bank taken by id (0: none) with its code, name and balance.
    void TakeBank(std::int32_t actId);
    bool BankCode_Validate();
    bool BankName_Validate();
    bool Cost_Validate();
    void Print();
    void SavePrint();

    VchType type_;
    Voucher v_;
    VoucherState st_;
    entries::EntryWindow* entry_ = nullptr;
    std::unique_ptr<NoteBinding> binding_;
    bool loaded_ = false;
};

} // namespace vouchers
