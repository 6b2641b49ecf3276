#pragma once
// The validate event of a box: a check that runs when the focus leaves it for another control
// of its window.

#include <QList>
#include <functional>

class QWidget;

namespace lib {

// Runs check when the focus leaves the box (or list) for another control of its window, as a
// box's validate event does. Not when the window merely loses the focus (a message box, another
// window), and not when a button is clicked with the mouse: the button's own action runs
// (a Save repeats the checks itself, a Cancel needs none). check returns false to keep the
// focus in the box.
void ValidateOnLeave(QWidget* box, std::function<bool()> check);

// The checks a window's Ok runs first, as leaving would have run them: the check of the box
// that has the focus (Ok pressed by its access key leaves no box) and of a box left by a
// click on a button, and of every box the clerk entered whose text changed since its check
// (Ok takes the text a box shows, its list open or not). False, with the focus back in that
// box, when a check refused.
bool CheckBoxesLeftForOk(QWidget* window);

// The boxes of the window that check their entry as the focus leaves them (ValidateOnLeave).
QList<QWidget*> CheckedBoxes(QWidget* window);

// The window is closing (or no longer): no check of ValidateOnLeave runs in it, whatever moves
// the focus out of its boxes, so a window closed with an unknown entry in a box closes without
// the box's refusal. A check also never runs when the focus leaves for another window, or
// for the main window as a window inside it goes. false: the close was refused.
void MarkClosing(QWidget* window, bool closing = true);

// While it lives, no check of ValidateOnLeave runs in the window: what is typed there is being
// thrown away (a Cancel clearing and locking the boxes moves the focus out of them).
class LeaveChecksOff {
public:
    explicit LeaveChecksOff(QWidget* window);
    ~LeaveChecksOff();
    LeaveChecksOff(const LeaveChecksOff&) = delete;
    LeaveChecksOff& operator=(const LeaveChecksOff&) = delete;

private:
    QWidget* window_;
    bool was_;
};

} // namespace lib
