#pragma once
// The cash voucher window of the cash deposit in bank (frmCashDep) and the cash withdrawal from
// bank (frmCashWi): a thin layer over the voucher document (Voucher.h, the form's table row) and
// its files (VoucherSave.h). Its modes, commands and number series are the entry-window
// controller's over File1; with them, what it shares with the other voucher windows is
// VoucherEntryForm's (VoucherWindowParts.h). The header is the bank (its code in txtBnkCode, its
// name in cmbBnkName), the amount txtAmt; the deposit's grid FG holds the notes and coins paid
// in, one line per denomination, only their count (the coins: their amount) typed; the
// withdrawal has the cheque number txtChq instead.
//
// A search dialog hands the voucher it picked back through lngFile1Id; a ledger line hands one
// over at opening (the drill-down's lngCallTrnId).

#include "entries/vouchers/Voucher.h"
#include "entries/vouchers/VoucherSave.h"
#include "entries/vouchers/VoucherWindowParts.h"
#include "platform/ui/FlexGridBinding.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vouchers {

// The denomination grid's columns after the serial number.
enum class NoteCol { Note, Nos, Amount };

using NoteBinding = ui::LineBinding<NoteLine, NoteCol, bool>;

class FrmCashVoucher : public VoucherEntryForm {
    Q_OBJECT
public:
    explicit FrmCashVoucher(VchType type, QWidget* parent = nullptr);
    ~FrmCashVoucher() override;

    // Save (and the deposit's Save & Print): the check, the one transaction, the box and the
    // cleared window.
    void SaveVoucher() override;
    bool ShowVoucher() override;

    QLineEdit* txtBnkCode;
    QComboBox* cmbBnkName;
    QLineEdit* txtChq = nullptr;    // the withdrawal's cheque number
    ui::FlexGrid* FG = nullptr;     // the deposit's notes and coins
    QLabel* lblTotal = nullptr;

private:
    void Build();
    void BindGrid();
    void ConnectEntry();
    void ConnectHeader();
    void FillVoucherLists() override;
    void ResetVoucher() override;
    void SavePrint() override;
    double ShownAmount() const override;
    void ReadHeader();
    void ShowHeader();
    void ShowNotes();
    void ShowNoteTotal();
    // The bank taken by id (0: none) with its code, name and balance.
    void TakeBank(std::int32_t actId);
    // The bank of the code (or name) taken, in a validating step; a box without one.
    bool TakeFoundBank(bool byCode, const QString& text);
    bool BankCode_Validate();
    bool BankName_Validate();
    bool Cost_Validate();

    std::unique_ptr<NoteBinding> binding_;
};

} // namespace vouchers
