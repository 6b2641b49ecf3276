#pragma once
// The lists of the book windows: columns by caption, width in twips (0: hidden) and alignment.

#include <QString>
#include <QtCore/qnamespace.h>
#include <initializer_list>

class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace books {

struct ListColumn {
    const char* caption;
    int twips;
    Qt::Alignment align;
};

// Report view, one row selected at a time, the selection kept in view.
void SetUpBookList(QTreeWidget* list, std::initializer_list<ListColumn> columns);
// "&Print" of a list window: the list as a text page ("Text Mode") or on the printer
// ("Graphics Mode"); with neither chosen, the box that asks for one.
void PrintListInMode(QTreeWidget* list, const QRadioButton* text, const QRadioButton* graphics);
// The cells in bold.
void BoldCells(QTreeWidgetItem* item, std::initializer_list<int> cols);

} // namespace books
