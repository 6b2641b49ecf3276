/*
 * Reads the heading lines and footer captions stored for one company and document type, each with
 * a single bound query whose columns are copied by position.
 */
#include "lib/PrintCaptions.h"

#include "platform/db/Connection.h"

namespace lib {

Headings ReadRptHead(db::Connection& cnSetting, std::int32_t newId, int docId)
{
    Headings lines;
    auto rs = cnSetting.OpenRecordset(
        QStringLiteral("Select Line1, Line2, Line3, Line4, Line5 from RptHead where NewId = ? And DocId = ? "
                       "order by RptHeadId"),
        {newId, docId});
    // The row with the lowest RptHeadId wins; later rows of the document are not looked at.
    if (!rs.EOF_())
        for (int i = 0; i < 5; ++i)
            lines[size_t(i)] = rs[i].toString();
    return lines;
}

FooterCaptions ReadFooterCaptions(db::Connection& cnSetting, std::int32_t newId, int docId)
{
    FooterCaptions caps;
    auto rs = cnSetting.OpenRecordset(
        QStringLiteral("Select FldCap2, FldCap3, FldCap4, FldCap5 from CapSet where NewId = ? And DocId = ? "
                       "order by CapSetId"),
        {newId, docId});
    // Element 0 is FldCap2, so select list and readers' indexes must change together.
    if (!rs.EOF_())
        for (int i = 0; i < 4; ++i)
            caps[size_t(i)] = rs[i].isNull() ? QString() : rs[i].toString();
    return caps;
}

} // namespace lib
