#include "lib/BatchMaker.h"

#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"

namespace lib {

QString BatchExpiryText(const QString& expiry)
{
    const QString text = expiry.trimmed();
    if (text.isEmpty())
        return QString();
    const QDate day = db::Value(text).toDate();
    if (!day.isValid())
        throw db::DbError(kErrTypeMismatch, QStringLiteral("Type mismatch"), 0, QString::fromUtf8(kLibErrSource));
    return day.toString(QStringLiteral("dd/MMM/yyyy"));
}

MadeBatch MakeBatch(db::Connection& save, std::int16_t newId, const ReceiptBatch& line)
{
    if (!save.InTransaction())
        throw db::DbError(0, QStringLiteral("A batch is made only inside the save's transaction."), 0,
                          QString::fromUtf8(kLibErrSource));
    const QString expiry = BatchExpiryText(line.expiry);
    MadeBatch made;
    made.prdEntId = GetPrdEntIdOrThrow(line.prdId, newId, line.batchNo, expiry, save);
    if (made.prdEntId > 0)
        return made;
    made.prdEntId = std::int32_t(GetNextIdOrThrow(save, QStringLiteral("Select Max(PrdEntId) from PrdEnt")));
    save.Execute(QStringLiteral("Insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, PrdExt3, PrdExt4, "
                                "PrdExt5) values (?, ?, ?, ?, ?, '', '', '')"),
                 {made.prdEntId, newId, line.prdId, line.batchNo.trimmed(), expiry});
    made.created = true;
    return made;
}

} // namespace lib
