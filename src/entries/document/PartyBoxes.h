#pragma once
// A document's party as two boxes: its code typed in a box whose tag holds the party, and its
// name typed or chosen in an editable list. Each is checked as it is left; an accepted party
// is shown in both (its code in the box, its name chosen in the list or written when the list
// does not hold it). A name that names no party asks whether to add one (AskUnknownParty); a
// party added that way joins the list once the name is checked again.

#include <QString>
#include <cstdint>

class QComboBox;
class QLineEdit;

namespace entries {

class PartyBoxes {
public:
    // `showing` is the window's flag that its boxes are being written, not typed into.
    PartyBoxes(QLineEdit* code, QComboBox* name, bool& showing);

    struct Rules {
        // The document takes the cash accounts as its party too.
        bool cash = false;
        // A code that names no party empties the name and the tag, as a code of a party the
        // document does not take always does.
        bool clearUnknownCode = false;
    };

    // The party shown in both boxes (0 empties the code and the tag).
    void Show(std::int32_t actId);
    // The code box left: true when empty or naming a party the document takes, which is then
    // shown; otherwise "There is no party with this code." and false (the focus stays).
    bool CheckCode(Rules rules);
    // The name list left: true when empty (the code and tag go), naming a party the document
    // takes (shown), or when the clerk declines to add the unknown name.
    bool CheckName(Rules rules);
    // A new document: no party is being added.
    void Reset() { adding_ = false; }

private:
    QLineEdit* code_;
    QComboBox* name_;
    bool& showing_;
    bool adding_ = false;   // a typed party was handed to the account master
};

} // namespace entries
