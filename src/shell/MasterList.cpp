#include "shell/MasterList.h"

#include "lib/LibErrors.h"
#include "platform/db/DbError.h"

#include <QTreeWidget>

namespace shell {

bool SerialListItem::operator<(const QTreeWidgetItem& other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (column == 0)
        return text(0).toInt() < other.text(0).toInt();
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
}

void ShowNamedError(const QString& context, const std::exception& e)
{
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
        lib::ShowNamedInfoBox(context, lib::LibError::From(*dbe));
    else
        lib::ShowNamedInfoBox(context, lib::LibError::From(e));
}

} // namespace shell
