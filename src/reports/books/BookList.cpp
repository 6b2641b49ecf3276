#include "reports/books/BookList.h"

#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "printing/text/mdlQNWLvwPrnt.h"

#include <QFont>
#include <QRadioButton>
#include <QStringList>
#include <QTreeWidget>

namespace books {

void SetUpBookList(QTreeWidget* list, std::initializer_list<ListColumn> columns)
{
    QStringList captions;
    for (const ListColumn& c : columns)
        captions << QString::fromLatin1(c.caption);
    list->setHeaderLabels(captions);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    int i = 0;
    for (const ListColumn& c : columns) {
        list->headerItem()->setTextAlignment(i, c.align | Qt::AlignVCenter);
        if (c.twips == 0)
            list->setColumnHidden(i, true);
        else
            list->setColumnWidth(i, ui::TwipsToPixels(c.twips));
        ++i;
    }
}

void PrintListInMode(QTreeWidget* list, const QRadioButton* text, const QRadioButton* graphics)
{
    if (text->isChecked())
        printing::PrintLvw(list, printing::kLvwText, 0);
    else if (graphics->isChecked())
        printing::PrintLvw(list, printing::kLvwGraphics, 0);
    else
        ui::MsgBox(QStringLiteral("Please select 'Text mode' for dot matrix printer, and, 'Graphics mode' for Lasor, "
                                  "Inkjet & other printers."),
                   ui::vbInformation, QStringLiteral("Information message"));
}

void BoldCells(QTreeWidgetItem* item, std::initializer_list<int> cols)
{
    for (int c : cols) {
        QFont f = item->font(c);
        f.setBold(true);
        item->setFont(c, f);
    }
}

} // namespace books
