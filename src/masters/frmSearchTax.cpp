/*
 * Fills a search window with the dates of a product's tax rows, read from the master connection
 * for the current App::state().intNewId.
 */
#include "masters/frmSearchTax.h"

#include "lib/AppState.h"
#include "masters/ProductTaxStore.h"
#include "shell/MasterList.h"

namespace masters {

frmSearchTax::frmSearchTax(QDateEdit* taxDate) : SetDateSearch(taxDate, "frmSearchTax", "Search Tax", "Tax Date") {}

void frmSearchTax::PopListView(std::int32_t lngPrdId)
{
    // Stays empty when TaxDates throws; the error is shown first and FillDates then gets no dates.
    std::vector<QDate> dates;
    try {
        dates = TaxDates(App::state().cnMaster, App::state().intNewId, lngPrdId);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Populating"), e);
    }
    FillDates(dates, QStringLiteral("There is no Tax Entries for this Product."));
}

} // namespace masters
