#pragma once
// The list of the account and account-group search dialogs: a report-style list whose last
// column is the hidden id, kept in the order read until a column header is clicked, which
// sorts by that column (a second click on it reverses the order).

#include <QString>
#include <QStringList>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace masters {

struct SearchColumn {
    QString caption;
    int twips;       // 0 hides the column
};

void SetUpSearchList(QTreeWidget* list, const std::vector<SearchColumn>& columns);
void AddSearchRow(QTreeWidget* list, const QStringList& texts);
// The hidden id of the current row ("" when none is current).
QString SearchRowId(const QTreeWidget* list);

} // namespace masters
