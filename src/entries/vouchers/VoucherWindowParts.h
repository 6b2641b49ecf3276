#pragma once
// What every voucher window holds: the five voucher forms' FrmVoucher and the cash deposit's and
// withdrawal's FrmCashVoucher. The number series (prefix, number, the up and down buttons), the
// date, the cost centre, the narration, the header's balance and the nine command buttons; the
// voucher document with its stored state; and the entry-window controller over File1 that drives
// them. Each window lays out its own header and grid and fills its own lists.

#include "entries/vouchers/Voucher.h"
#include "entries/vouchers/VoucherSave.h"
#include "platform/ui/Form.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace entries {
class EntryWindow;
struct EntrySteps;
struct EntryTexts;
}

namespace vouchers {

class VoucherEntryForm : public ui::Form {
    Q_OBJECT
    Q_PROPERTY(int lngFile1Id MEMBER lngFile1Id)
public:
    ~VoucherEntryForm() override;

    Q_INVOKABLE void Form_Load();

    std::int32_t lngFile1Id = 0;
    std::int32_t lngPrnTrnId = 0;
    QString strAmtInWords;
    bool blnVchrSaved = false;
    bool blnNewVchr = false;

    const Voucher& Document() const { return v_; }

    // Save: the check, the one transaction, the box and the cleared window.
    virtual void SaveVoucher() = 0;
    // The voucher lngFile1Id on the window; an id without a row clears it.
    virtual bool ShowVoucher() = 0;
    // The browse state, empty, with the prefix of the type's latest voucher.
    void ClearVoucher();

    QLineEdit* txtDocNo0;          // txtDocNo(0): the prefix
    QLineEdit* txtDocNo1;          // txtDocNo(1): the number
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QDateEdit* DTPDate;
    QLabel* lblBalance;
    QLineEdit* txtAmt = nullptr;   // the voucher's amount, where the form has one
    QComboBox* CboCost;
    QLineEdit* txtRmk;
    QPushButton* cmdVchr[9];

protected:
    VoucherEntryForm(VchType type, QWidget* parent);

    // The window's values reset to no voucher, its controls left as the entry frame set them.
    virtual void ResetVoucher() = 0;
    virtual void FillVoucherLists() = 0;
    virtual void SavePrint() = 0;
    // The amount printed in words when the voucher printed was not saved just now.
    virtual double ShownAmount() const = 0;
    void Print();

    void keyPressEvent(QKeyEvent* e) override;

    // The window's controls, by name.
    QLabel* Label(const QString& text);
    QLineEdit* Box(const char* name);
    QComboBox* Combo(const char* name, bool editable);
    QDateEdit* DateBox(const char* name);
    // txtDocNo0, txtDocNo1, cmdUp, cmdDown and DTPDate made; the number's row of them.
    QHBoxLayout* BuildNumber();
    // lblBalance made.
    void BuildBalance();
    // txtAmt made.
    void BuildAmount();
    // The nine command buttons made; their row.
    QHBoxLayout* BuildButtons();

    // The entry controller over the window's number, date and commands, with the steps every
    // voucher window takes (reset, show, delete, the search) added to the window's own.
    void ConnectEntrySteps(entries::EntrySteps steps, const entries::EntryTexts& texts);
    // The prefix, the number and the date checked as they are left; the amount shown as one.
    void ConnectNumber();
    // A new voucher on the window, its prefix and number kept: the document emptied, show()
    // putting it on the window.
    void BeginVoucher(const std::function<void()>& show);
    void EmptyDocument();
    // The company's cost centres in CboCost (within the caller's step).
    void FillCostCentres();
    // The date brought into the year.
    void FitDate();
    // The number, date, narration and cost centre into the header and back.
    void ReadNumberHeader();
    void ShowNumber();
    // The voucher lngFile1Id loaded into the document; false (the window cleared) without one.
    bool LoadShown();
    // After a save: the saved box, the series closed and the cleared window.
    void Saved(const SavedVoucher& saved);
    void ShowLatestPrefix();
    // A bank by its code (which may also name the cash account) or by its name; 0 without one.
    static std::int32_t BankByCode(const QString& code);
    static std::int32_t BankByName(const QString& name);
    // This company's banks in the list.
    static void FillBanks(QComboBox* list);
    // The box of a bank code (or name) that names no account.
    static void NoBankBox(bool byCode);

    VchType type_;
    Voucher v_;
    VoucherState st_;
    entries::EntryWindow* entry_ = nullptr;
    bool loaded_ = false;

private:
    bool Number_Validate();
};

} // namespace vouchers
