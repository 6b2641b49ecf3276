#pragma once
// Why a master row may not be saved or deleted: the box to show and the control that takes
// the focus afterwards. The stores return it; the windows show it with ShowRefusal.

#include <QString>
#include <optional>

class QWidget;

namespace masters {

struct Refusal {
    QString text;
    QString title;
    int icon = 64;             // ui::vbInformation
    QString focus;             // object name of the control that takes the focus ("": none)
    bool clearBox = false;     // that control (a text box) is emptied first
};

using MaybeRefusal = std::optional<Refusal>;

// Shows the box, then empties and focuses the named control of the window (when it has one).
void ShowRefusal(QWidget* window, const Refusal& refusal);

} // namespace masters
