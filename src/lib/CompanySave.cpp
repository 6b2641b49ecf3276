#include "lib/CompanySave.h"

#include "lib/AppState.h"

namespace lib {

db::CrossFileTransaction BeginCompanySave()
{
    AppState& s = App::state();
    return db::CrossFileTransaction(s.cnYear, {{db::schema::Master, s.strMasterPath},
                                               {db::schema::StockLog, s.strStkLogPath}});
}

} // namespace lib
