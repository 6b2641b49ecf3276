/*
 * Brings row 23 of ActGrpMst to fixed values: a first read outside any transaction settles the
 * usual case, and a second inside one chooses between update and insert. A database error ends in
 * a message box, so the caller gets no sign of it.
 */
#include "maintenance/MdlUpDatPhrm.h"

#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

namespace maintenance {

namespace {

enum class Group23 { Right, Differs, Missing };

Group23 readGroup23(db::Connection& cn)
{
    auto rs = cn.OpenRecordset(
        QStringLiteral("Select ActGrpName, ActGrpType, ActGrpCode from ActGrpMst where ActGrpId = 23"));
    if (rs.EOF_())
        return Group23::Missing;
    // The comparison is case-sensitive: a name stored as "SALESMEN" counts as Differs and is
    // rewritten.
    const bool right = rs[0].toString() == QLatin1String("Salesmen") && rs[1].toString() == QLatin1String("EMPY") &&
                       rs[2].toString() == QLatin1String("SM01");
    return right ? Group23::Right : Group23::Differs;
}

} // namespace

void AddSalesmenGrp(db::Connection& cn)
{
    const lib::AppState& s = App::state();
    try {
        // Most openings find the group as it should be and write nothing, so a company in a
        // folder that cannot be written opens all the same.
        if (readGroup23(cn) == Group23::Right)
            return;
        db::Transaction tr(cn);
        // Read again because another computer may have written the group since the first read; an
        // insert chosen on the old answer could meet a row 23 already there.
        const Group23 group = readGroup23(cn);
        // The update leaves the row's NewId and OldId alone; a group found Right by now is not
        // written.
        if (group == Group23::Differs)
            cn.Execute(QStringLiteral("Update ActGrpMst set ActGrpName = 'Salesmen', ActGrpType = 'EMPY', "
                                      "ActGrpCode = 'SM01' where ActGrpId = 23"));
        else if (group == Group23::Missing)
            cn.Execute(QStringLiteral("Insert into ActGrpMst (ActGrpId, NewId, OldId, ActGrpName, ActGrpType, "
                                      "ActGrpCode) values (23, ?, ?, 'Salesmen', 'EMPY', 'SM01')"),
                       {s.intNewId, s.intOldId});
        tr.Commit();
    } catch (const db::DbError& e) {
        // The description names the file.
        ui::MsgBox(QStringLiteral("(Updating product) ") + e.description() + QLatin1Char(' ') +
                       QString::number(e.number()) + QLatin1Char(' ') + e.source(),
                   ui::vbInformation, QStringLiteral("Information message"));
    }
}

} // namespace maintenance
