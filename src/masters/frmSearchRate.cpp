/*
 * Fills a search window with the dates on which a product has rates in one unit, read from the
 * master connection for the current App::state().intNewId.
 */
#include "masters/frmSearchRate.h"

#include "lib/AppState.h"
#include "masters/ProductRateStore.h"
#include "shell/MasterList.h"

namespace masters {

frmSearchRate::frmSearchRate(QDateEdit* rateDate) : SetDateSearch(rateDate, "frmSearchRate", "Search Rate", "Rate Date")
{
}

void frmSearchRate::PopListView(std::int32_t lngPrdId, std::int16_t intUnitId)
{
    // Declared outside the try so that FillDates runs after an error too, then with an empty list.
    std::vector<QDate> dates;
    try {
        dates = RateDates(App::state().cnMaster, App::state().intNewId, lngPrdId, intUnitId);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Populating"), e);
    }
    FillDates(dates, QStringLiteral("There is no Rate Entries for this Product with selected unit."));
}

} // namespace masters
