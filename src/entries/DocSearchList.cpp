/*
 * Builds the parts that the voucher search dialogs have in common: the list, its sorting, the
 * buttons, the single choice and the empty case. A dialog makes its list first, since MakeButtons
 * lays it out and the later helpers work on its rows. In the single choice the id follows the
 * current row and reaches the caller's result and EntryHandOver only when a button is pressed.
 */
#include "entries/DocSearchList.h"

#include "entries/EntryHandOver.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace entries::doclist {

QTreeWidget* MakeList(QDialog* dialog, int left, int top, int width, int height, const QStringList& captions,
                      std::initializer_list<int> widths, int dateCol, int dateKeyCol)
{
    dialog->setWindowTitle(kTitle);
    dialog->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
    auto* list = new QTreeWidget(dialog);
    list->setObjectName(QStringLiteral("lvwDoc"));
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setColumnCount(int(captions.size()));
    list->setHeaderLabels(captions);
    int c = 0;
    for (const int w : widths) {
        list->setColumnWidth(c, Twips(w));
        // A zero width hides the column, yet its text stays readable, which is how ids and sort
        // keys travel with a row.
        list->setColumnHidden(c, w == 0);
        ++c;
    }
    // Without clickable sections the header would not send sectionClicked, and the sorting below
    // would never run.
    list->header()->setSectionsClickable(true);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [list, dateCol, dateKeyCol](int column) { SortBy(list, column, dateCol, dateKeyCol); });
    return list;
}

void SortBy(QTreeWidget* list, int column, int dateCol, int dateKeyCol)
{
    list->sortItems(column == dateCol ? dateKeyCol : column, Qt::AscendingOrder);
}

void MakeButtons(QDialog* dialog, QTreeWidget* list, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("&Ok"), dialog);
    ok->setObjectName(QStringLiteral("cmdOk"));
    cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps Enter from pressing Cancel when it has the focus.
    cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(list);
    layout->addLayout(row);
}

// chosen and result are captured by reference, so both must live as long as the dialog can send
// signals. If no row ever becomes current, OK hands over whatever chosen held beforehand.
void ConnectSingleChoice(QDialog* dialog, QTreeWidget* list, int idCol, std::int32_t& chosen, std::int32_t& result,
                         QPushButton* ok, QPushButton* cancel)
{
    QObject::connect(list, &QTreeWidget::currentItemChanged, dialog, [&chosen, idCol](QTreeWidgetItem* item) {
        // A null item, as when the list is cleared, leaves the last id in place.
        if (item)
            chosen = std::int32_t(item->text(idCol).toLongLong());
    });
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, &chosen, &result] {
        result = chosen;
        EntryHandOver::Get().lngSrchTrnId = result;
        dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog, &result] {
        result = 0;
        EntryHandOver::Get().lngSrchTrnId = 0;
        dialog->reject();
    });
    ui::SetDefaultButton(dialog, ok);
    ui::SetCancelButton(dialog, cancel);
}

bool NoVoucher(QTreeWidget* list, QPushButton* ok, const QString& text)
{
    if (list->topLevelItemCount() > 0) {
        // When this changes the current row it fires currentItemChanged, so a dialog that called
        // ConnectSingleChoice earlier gets the first row's id as its choice.
        list->setCurrentItem(list->topLevelItem(0));
        return false;
    }
    ui::MsgBox(text, ui::vbInformation, kTitle);
    list->setEnabled(false);
    ok->setEnabled(false);
    return true;
}

} // namespace entries::doclist
