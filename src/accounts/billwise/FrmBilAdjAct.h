#pragma once
// "Bill Wise Account Adjustment" ("&Entries" > "&Bills Adjustment"): a party's unadjusted debit
// and credit items, settled against each other by hand, and its adjusted items, whose
// settlements can be removed. The work on the files is BillsAdjust.h's.
//
// Checking an item of one unadjusted list makes it the item to settle; the checked items of
// the other list settle it, each with the amount its Amount column shows (a digit or
// Backspace on a checked item opens an editor over that column). "&Adjust" stores the
// settlement; "&Remove" takes back the checked adjusted items whole, or the checked lines of
// their detail.

#include "accounts/billwise/BillsAdjust.h"
#include "platform/ui/Form.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace billwise {

class FrmBilAdjAct : public ui::Form {
    Q_OBJECT
public:
    explicit FrmBilAdjAct(QWidget* parent = nullptr);

    Q_INVOKABLE void Form_Load();

    QLineEdit* TxtParty;
    QComboBox* CboParty;
    QTreeWidget* LUnAdDr;
    QTreeWidget* LUnAdCr;
    QTreeWidget* LToAd;
    QTreeWidget* LAdj;
    QLabel* lblTotDr;
    QLabel* lblTotCr;
    QLineEdit* TxtDr;     // amount editor over a debit item
    QLineEdit* txtGrid;   // amount editor over a credit item
    QPushButton* CmdAdjust;
    QPushButton* CmdRemove;
    QPushButton* CmdClose;

    // Columns of the four lists: SrNo, Date, Doc No, Type, Amount, the hidden id (AgA1Id; for
    // LAdj AgA2Id) and the hidden OriAmt.
    enum ListCol { ColSrNo, ColDate, ColDocNo, ColType, ColAmount, ColId, ColOriAmt };

    // The validations of the party boxes: true when the box is empty or names a party, whose
    // items are then listed; else the box and false.
    bool TxtParty_Validate();
    bool CboParty_Validate();
    void LoadPartyItems(std::int32_t newId, std::int32_t oldId, std::int32_t actId);
    void ShowAdjDetail(std::int64_t agA1Id);
    void CmdAdjust_Click();
    void CmdRemove_Click();
    void cmdClose_Click();

    // Opens the amount editor over the current item of a settling list, as a key does
    // (a digit starts it with the digit, 8 with the Amount less its last character).
    bool EditAmount(QTreeWidget* list, int keyAscii);
    // Enter in the open editor: checks the amount and stores it; false after the box.
    bool CommitAmount();

    // The chosen party (TxtParty's tag), 0 when none.
    std::int32_t PartyId() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Side { None, Debit, Credit };
    enum class Removal { None, Items, Adjustments };

    void ResetAdjEntry();
    void CalcListTotals();
    void Reload();
    void ListChecked(QTreeWidget* list, QTreeWidgetItem* item);
    void ToAdChecked();
    void AdjChecked();
    void HideEditor(QLineEdit* editor);
    QTreeWidget* SettlingList() const;
    QTreeWidgetItem* ChosenItem() const;
    void ShowPartyFound(std::int32_t id);
    // The party of the code (or name); after its box, none.
    std::optional<PartyMatch> FindParty(bool byCode, const QString& text);

    Side chosen_ = Side::None;
    int chosenIndex_ = -1;
    Removal removal_ = Removal::None;
    QTreeWidget* editList_ = nullptr;
    int editIndex_ = -1;
    bool filling_ = false;
    bool loaded_ = false;
};

} // namespace billwise
