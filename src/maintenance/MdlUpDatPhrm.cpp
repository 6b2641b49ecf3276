#include "maintenance/MdlUpDatPhrm.h"

#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

namespace maintenance {

void AddSalesmenGrp(db::Connection& cn)
{
    const lib::AppState& s = App::state();
    try {
        db::Transaction tr(cn);
        auto rs = cn.OpenRecordset(QStringLiteral("Select ActGrpId from ActGrpMst where ActGrpId = 23"));
        const bool exists = !rs.EOF_();
        rs.Close();
        if (exists)
            cn.Execute(QStringLiteral("Update ActGrpMst set ActGrpName = 'Salesmen', ActGrpType = 'EMPY', "
                                      "ActGrpCode = 'SM01' where ActGrpId = 23"));
        else
            cn.Execute(QStringLiteral("Insert into ActGrpMst (ActGrpId, NewId, OldId, ActGrpName, ActGrpType, "
                                      "ActGrpCode) values (23, ?, ?, 'Salesmen', 'EMPY', 'SM01')"),
                       {s.intNewId, s.intOldId});
        tr.Commit();
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("(Updating product) ") + e.description() + QLatin1Char(' ') +
                       QString::number(e.number()) + QLatin1Char(' ') + e.source(),
                   ui::vbInformation, QStringLiteral("Information message"));
    }
}

} // namespace maintenance
