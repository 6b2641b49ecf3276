#pragma once
// What the list-and-entry windows of users and small masters share.

#include <QString>
#include <QTreeWidgetItem>

#include <array>
#include <exception>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace shell {

// A list row whose first column (the serial number) sorts by its number and whose other
// columns sort by text, ignoring case.
class SerialListItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

// The button row of a master list window: "&New", "&Edit", "&Delete", "&Print" and "&Close"
// named Command1(0) to Command1(4), each calling onClick with its index; Close is the
// window's cancel button. Returns the row's layout.
QHBoxLayout* MakeListButtons(QWidget* window, std::array<QPushButton*, 5>& buttons,
                             const std::function<void(int)>& onClick);

// A double-click on a row of the list (or Enter on it, by the keyboard conventions) presses
// the window's Edit button while it can be pressed.
void EditOnRowChoice(QTreeWidget* list, QPushButton* edit);

// Shows a failed read or write under the name of the step that failed.
void ShowNamedError(const QString& context, const std::exception& e);

} // namespace shell
