#pragma once
// The header fields an entry window shares, checked as the user leaves them: the party of a
// cash or credit document by name (a list) or by code (a box), the salesman by name or code,
// the sales area, the cost centre and the godown, and this computer's godown and cost centre
// (settings/LocalCostSet.h). Each check refuses with its box and keeps the focus, or accepts
// and leaves the master's id in the tag of the field: the party's in the code box, the
// salesman's in the salesman code box, the area's, cost centre's and godown's in their lists.
// The look-ups are entries/document/HeaderLookups.h's.
//
// A window makes one over its controls (a control it does not have is left null and its check
// never runs) and forwards its validations:
//
//   header_ = new EntryHeader(this, {optCash, optCredit, TxtParty, CmbParty, ...}, {hasLines, dropLines});

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace entries {

struct HeaderControls {
    QRadioButton* cash = nullptr;       // optCash: a cash document
    QRadioButton* credit = nullptr;     // optCredit
    QLineEdit* partyCode = nullptr;     // TxtParty: the party's code; its tag holds the party
    QComboBox* partyName = nullptr;     // CmbParty: the parties by name
    QLineEdit* salCode = nullptr;       // TxtSalCode: the salesman's code; its tag holds him
    QComboBox* salName = nullptr;       // CboSalName
    QComboBox* area = nullptr;          // CboArea
    QComboBox* cost = nullptr;          // CboCost
    QComboBox* godown = nullptr;        // CboGdn
};

struct HeaderSteps {
    // The document holds lines: a change of godown asks before they go.
    std::function<bool()> hasLines;
    // The lines go (the godown changed under them).
    std::function<void()> dropLines;
    // The group a party added from the name box is proposed in (debtors unless set).
    std::int32_t newPartyGrpId = 0;
    // When set, decides a change of godown under lines in place of the question: false keeps
    // the godown the lines were entered for; true takes the new one for the document while
    // later changes are still tested against that godown.
    std::function<bool(std::int32_t oldGdnId, std::int32_t newGdnId)> godownChanging;
    // The godown and cost centre lists hold those of this computer's location only
    // (App::state().intLocId), and a cost centre typed is looked up among them.
    bool locationOnly = false;
    // No to adding an unknown party keeps the focus in the name box with the name as typed
    // (the older invoice's way).
    bool holdUnknownParty = false;
};

// A name in a party box that names no party the document takes: the question "There is no
// party with this name. Do you want to add new one?". Yes hands the name to the account master
// in the group given (masters::AddParty), sets `adding` and keeps the focus in the box (false);
// No empties the code box (and its tag) and, unless `hold`, the name, and lets the box be left
// (true); with `hold` the name stays as typed and the focus goes back to the box (false).
bool AskUnknownParty(QComboBox* name, QLineEdit* code, std::int32_t grpId, bool& adding, bool hold = false);

class EntryHeader : public QObject {
public:
    EntryHeader(QWidget* form, HeaderControls controls, HeaderSteps steps);

    // The lists of the company: godowns, cost centres, areas, salesmen, and the parties of a
    // cash document; nothing chosen in the party, salesman and area lists.
    void PopLists();
    // This computer's godown and cost centre chosen (the computer-wise setting); without one,
    // the two boxes that say so, and the first of each.
    void SetCostGdn();
    // This computer's godown and cost centre chosen for a new document, without a box: its
    // Local Settings row where there is one, else the first of each (ProposeCostGdn of
    // EntryWindow.h).
    void ProposeCostGdn();
    // The godown the lines were entered for (0 none yet).
    std::int32_t GdnId() const { return gdnId_; }
    // A saved document's header fields shown, with their tags.
    struct Values {
        bool cash = true;
        std::int32_t partyId = 0;
        std::int32_t gdnId = 0;
        std::int32_t costId = 0;
        std::int32_t sManId = 0;
        QString salCode;
        std::int32_t areaId = 0;
    };
    void Show(const Values& v);

    // The party chosen in the list tags the code box.
    void PartyChosen();

    // The checks, by the names of the fields they belong to.
    void RefillParties(bool cash);
    void optCash_Click();
    void optCredit_Click();
    void TxtParty_GotFocus();
    bool CmbParty_Validate();
    bool TxtParty_Validate();
    bool CboSalName_Validate();
    bool TxtSalCode_Validate();
    bool CboArea_Validate();
    bool CboCost_Validate();
    bool CboGdn_Validate();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Connect();
    // The cash option is chosen (a window without the options takes no cash documents).
    bool CashChosen() const;

    QWidget* form_;
    HeaderControls c_;
    HeaderSteps steps_;
    std::int32_t gdnId_ = 0;
    bool addingParty_ = false;   // a typed party was handed to the account master
    bool ctrlDown_ = false;      // a key went down in the party list (for Ctrl+G)
    bool optionChanged_ = false; // the cash or credit option clicked was not chosen before
};

} // namespace entries
