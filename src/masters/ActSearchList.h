#pragma once
// The list of the account and account-group search dialogs: a report-style list whose last
// column is the hidden id, kept in the order read until a column header is clicked, which
// sorts by that column (a second click on it reverses the order).

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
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
// The face of a search dialog: the list (lvS) over "&Select" and "&Close", Close also the
// dialog's cancel button.
void LaySearchDialog(QDialog* dialog, QTreeWidget*& list, QPushButton*& select, QPushButton*& close);

// A modal search list over a master window: Select (or a double click) writes the chosen
// row's id into the window's id label; Close (also by the title bar) empties the id label
// and the boxes given.
class SearchListDialog : public QDialog {
    Q_OBJECT
public:
    QTreeWidget* lvS;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;

    void cmdSelect_Click();
    void cmdClose_Click();

protected:
    SearchListDialog(QWidget* owner, const QString& name, const QString& title, int topTwips,
                     const std::vector<SearchColumn>& columns, QLabel* idLabel,
                     std::vector<QLineEdit*> clearOnClose);
    // Adds the rows read; a failed read is shown under "Populating". With no rows the list
    // and Select are off.
    void FillList(const std::function<std::vector<QStringList>()>& readRows);

private:
    QLabel* idLabel_;
    std::vector<QLineEdit*> clearOnClose_;
    bool handled_ = false;
};

} // namespace masters
