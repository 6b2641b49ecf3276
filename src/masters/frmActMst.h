#pragma once
// The account window: new, edit, search, save and delete of the company's accounts with
// their party details. The work on the tables is AccountStore's; this window reads its
// controls, calls the store and shows the outcome. Entry forms reach it through AddParty.

#include "masters/AccountStore.h"
#include "masters/ActSearchList.h"
#include "platform/ui/Form.h"
#include "platform/ui/TypedWork.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace masters {

class frmActMst : public ui::Form {
    Q_OBJECT
public:
    explicit frmActMst(QWidget* parent = nullptr);
    ~frmActMst() override;

    QLabel* lblId;             // the account on screen; also the search list's hand-over
    QLineEdit* txtActName;
    QLineEdit* txtActCode;
    QComboBox* cmbGrp;         // editable; item data ActGrpId
    QGroupBox* FrameActMst;    // the party details
    QComboBox* cboActType;     // pharma party type, item data 1..4
    QComboBox* CboMType;       // party kind, item data 4, 1, 2, 3
    QLineEdit* TxtEccNo;
    QPushButton* cmdNew;
    QPushButton* cmdEdit;
    QPushButton* cmdDel;
    QPushButton* cmdSearch;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdClose;

    // A detail box by its name (TxtAdd1, TxtCity, ..., TxtEccNo); nullptr for another name.
    QLineEdit* DetailBox(const QString& name) const;

    bool blnNewMode() const { return newMode_; }
    // The group chosen in cmbGrp: its item whose text the box shows; 0 when none.
    int ChosenGroupId() const;

    Q_INVOKABLE void CmdNew_Click();
    void cmdEdit_Click();
    void cmdDel_Click();
    void cmdSearch_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    // A group picked from the list / the group box's text changed (typed, or written by
    // AddParty): the detail frame follows the group's type.
    void cmbGrp_Click();
    void cmbGrp_Change();

    // View mode: every box empty and disabled, New and Search on.
    void ResetAccountForm();
    // Shows the account whose id is in lblId.
    void ShowAccount();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AccountStore Store() const;
    void FillAccountLists();
    AccountEntry EntryFromControls() const;
    void ShowEntry(const AccountEntry& entry);
    void SetButtons(bool newOn, bool editOn, bool delOn, bool searchOn, bool saveOn, bool cancelOn);
    void SetDetailBoxesEnabled(bool on);
    int ShownId() const;

    QList<QLineEdit*> detailBoxes_;
    bool newMode_ = false;
    bool placed_ = false;
    // The account as loaded and as its boxes showed it: boxes left as shown keep their
    // stored values when the account is saved.
    std::optional<Account> stored_;
    std::optional<AccountEntry> shown_;
    // The boxes as New or Edit left them: Escape asks before it clears what was typed since.
    ui::TypedWork typed_{this};
};

// The search list of accounts: Select (or a double click) writes the chosen id into the
// account window's lblId; Close empties its id, name and code.
class frmSrchAct : public SearchListDialog {
    Q_OBJECT
public:
    explicit frmSrchAct(frmActMst* owner);

    // Shows the dialog modal over the account window.
    static void Show(frmActMst* owner);

private:
    void FillAccountList();
};

} // namespace masters
