#include "lib/RunKeys.h"

#include "platform/db/Transaction.h"

namespace lib {

std::int64_t NewRunKey(db::Connection& dataWork)
{
    db::Transaction tr(dataWork);
    if (dataWork.Execute(QStringLiteral("Update WorkRunKey set LastKey = Coalesce(LastKey, 0) + 1")) == 0)
        dataWork.Execute(QStringLiteral("Insert into WorkRunKey (LastKey) values (1)"));
    const std::int64_t key = dataWork.OpenRecordset(QStringLiteral("Select Max(LastKey) from WorkRunKey"))[0].toInt();
    tr.Commit();
    return key;
}

} // namespace lib
