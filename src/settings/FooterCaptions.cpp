/*
 * Stores a company's four footer captions by settling the row's key first, an existing row giving
 * its own and a missing one being added with just its keys, so that a single update writes the
 * captions in both cases.
 */
#include "settings/FooterCaptions.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace settings {

namespace {
const QString kFindCapSetRow = QStringLiteral(
    "Select CapSetId, FldCap2, FldCap3, FldCap4, FldCap5 from CapSet where NewId = ? And DocId = ? order by CapSetId");
}

std::int32_t SaveFooterCaptions(db::Connection& cnSetting, std::int32_t newId, int docId, const FooterCaptions& c)
{
    db::Transaction tr(cnSetting);
    std::int32_t id = 0;
    {
        // Should several rows match, the one with the lowest CapSetId is updated and the others
        // stay as they are.
        auto rs = cnSetting.OpenRecordset(kFindCapSetRow, {newId, docId});
        if (!rs.EOF_())
            id = rs[0].toInt();
    }
    if (id == 0) {
        id = std::int32_t(lib::GetNextIdOrThrow(cnSetting, QStringLiteral("Select max(CapSetId) from CapSet")));
        cnSetting.Execute(QStringLiteral("insert into CapSet (CapSetId, NewId, DocId) values (?, ?, ?)"), {id, newId, docId});
    }
    cnSetting.Execute(QStringLiteral("update CapSet set NewId = ?, DocId = ?, FldCap1 = '', FldCap2 = ?, FldCap3 = ?, "
                                     "FldCap4 = ?, FldCap5 = ? where CapSetId = ?"),
                      {newId, docId, c[0], c[1], c[2], c[3], id});
    tr.Commit();
    return id;
}

} // namespace settings
