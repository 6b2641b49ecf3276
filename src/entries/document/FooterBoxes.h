#pragma once
// The number boxes of an entry window's footer (a bill's discount, tax, add-other and
// less-other charges, each as a rate and a value): the keys they take, the box entered and
// left, and the check of what the footer then holds. A window hands over its boxes with their
// codes and the steps that are its document's own:
//
//   footer_ = new FooterBoxes(this, {typed, left, check});
//   footer_->Add(TxtDiscRate, kChgDiscRate);
//   ...  in the save:  if (!footer_->Check()) return;
//
// A box takes the digits, the point and the slash (characters 46 to 57), Backspace, Delete and
// Enter, and drops any other character. Tab, Shift+Tab and Enter move from box to box as from
// any control of the window, and a box entered has its whole text selected (the keyboard
// conventions), so a number typed replaces what it held. A box left hands its number to the
// document; when the footer's check then refuses (FooterRefusal), its box is shown, the box
// gets back the number it held when it was entered, and the focus stays in it.

#include "lib/Result.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QLineEdit;
class QWidget;

namespace entries {

// Each step may be left empty: the footer then takes the keys of a number, does nothing as a
// box is left and refuses nothing.
struct FooterSteps {
    // A key typed into the box of that code (Backspace 8, Delete 127, Enter 13, any other
    // character its code); false drops it. Keys that are no characters (Tab, the arrows, the
    // function keys) pass without it.
    std::function<bool(int code, int keyAscii)> typed;
    // The box of that code left: its number taken and the document recomputed.
    std::function<void(int code)> left;
    // What the footer holds now: a refusal, or nothing to say.
    std::function<lib::Result<>()> check;
};

class FooterBoxes : public QObject {
public:
    FooterBoxes(QWidget* form, FooterSteps steps);
    // A box of the footer; validates false: leaving it takes nothing and checks nothing.
    void Add(QLineEdit* box, int code, bool validates = true);
    // The check of the footer before a save: a refusal shows its box and puts the focus on the
    // box typed into last. True when the footer may be saved.
    bool Check(int lastCode);
    QLineEdit* Box(int code) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Left(QLineEdit* box, int code);

    QWidget* form_;
    FooterSteps steps_;
    std::map<QLineEdit*, int> codes_;
    std::map<QLineEdit*, QString> entered_;   // what each box held as it was entered
};

// What a bill's footer may hold: a discount rate of at most 100 per cent, and charges that
// leave the net at 0 or above. The refusal's box: "Validation message", information icon.
lib::Result<> FooterRefusal(double discountRate, double net);

} // namespace entries
