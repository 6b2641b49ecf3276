/*
 * Rebuilds two comma-separated id lists in the program state, one per stock direction, from a
 * single read of the document-type catalogue.
 */
#include "lib/CollectDocIds.h"

#include "lib/AppState.h"
#include "platform/ui/MsgBox.h"

namespace lib {

void CollectDocIds()
{
    AppState& s = App::state();
    s.strInDocIds.clear();
    s.strOutDocIds.clear();
    try {
        auto rs = s.cnDatSet.OpenRecordset(QStringLiteral(
            "Select * from DocIdDef where Trim(Ucase(DocStkType)) = 'OUT' Or Trim(Ucase(DocStkType)) = 'IN'"));
        for (; !rs.EOF_(); rs.MoveNext()) {
            // Normalised as in the query's filter, so a stored " out " that the query lets through
            // also matches below.
            const QString type = rs[QStringLiteral("DocStkType")].toString().trimmed().toUpper();
            // Each id brings its own leading comma: 92 and 94 give ",92,94", cut to "92,94" after
            // the loop.
            const QString id = QLatin1Char(',') + QString::number(rs[QStringLiteral("DocId")].toInt());
            if (type == QLatin1String("OUT"))
                s.strOutDocIds += id;
            else if (type == QLatin1String("IN"))
                s.strInDocIds += id;
        }
    } catch (const db::DbError& e) {
        // The error ends here, so the trimming below still runs on whatever ids were gathered
        // before it.
        ui::MsgBox(QStringLiteral("(Collecting DocIds) ") + e.description() + QLatin1Char(' ') +
                       QString::number(e.number()) + QLatin1Char(' ') + e.source(),
                   ui::vbInformation, QStringLiteral("Information message"));
    }
    if (!s.strInDocIds.isEmpty())
        s.strInDocIds.remove(0, 1);
    if (!s.strOutDocIds.isEmpty())
        s.strOutDocIds.remove(0, 1);
}

} // namespace lib
