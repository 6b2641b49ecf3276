#pragma once
// Pieces shared by the list-and-entry windows of users and small masters.

#include <QString>
#include <QTreeWidgetItem>

#include <exception>

namespace shell {

// A list row whose first column (the serial number) sorts by its number and whose other
// columns sort by text, ignoring case.
class SerialListItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

// Shows a failed read or write under the name of the step that failed.
void ShowNamedError(const QString& context, const std::exception& e);

} // namespace shell
