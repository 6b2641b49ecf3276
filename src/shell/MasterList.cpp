/*
 * Gives list windows a common button row, row sorting, double-click editing and error box. The
 * window supplies one callback, which gets the index of the button pressed, and keeps the buttons
 * through the array that is filled for it.
 */
#include "shell/MasterList.h"

#include "lib/LibErrors.h"
#include "platform/db/DbError.h"
#include "platform/ui/Form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>

namespace shell {

QHBoxLayout* MakeListButtons(QWidget* window, std::array<QPushButton*, 5>& buttons,
                             const std::function<void(int)>& onClick)
{
    const char* captions[] = {"&New", "&Edit", "&Delete", "&Print", "&Close"};
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        buttons[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), window);
        buttons[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        buttons[size_t(i)]->setProperty("Index", i);
        buttons[size_t(i)]->setAutoDefault(false);
        // The lambda holds its own copies of onClick and i, so it outlives this call; with window
        // as context the connection ends when the window is destroyed.
        QObject::connect(buttons[size_t(i)], &QPushButton::clicked, window, [onClick, i] { onClick(i); });
        row->addWidget(buttons[size_t(i)]);
    }
    ui::SetCancelButton(window, buttons[4]);
    return row;
}


bool SerialListItem::operator<(const QTreeWidgetItem& other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    // As text "10" would sort before "9"; as numbers 9 comes first. Text that is no number counts
    // as 0.
    if (column == 0)
        return text(0).toInt() < other.text(0).toInt();
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
}

void EditOnRowChoice(QTreeWidget* list, QPushButton* edit)
{
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, edit, [edit] {
        if (edit->isEnabled())
            edit->click();
    });
}

void ShowNamedError(const QString& context, const std::exception& e)
{
    // The cast recovers the database error behind the base reference, so that the DbError overload
    // of From is chosen.
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
        lib::ShowNamedInfoBox(context, lib::LibError::From(*dbe));
    else
        lib::ShowNamedInfoBox(context, lib::LibError::From(e));
}

} // namespace shell
