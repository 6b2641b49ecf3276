/*
 * Hands the chosen period to one of two request builders; any intDailyCash other than 1 gives the
 * general register.
 */
#include "reports/trade/RptPhDtwse.h"

namespace trade {

RptPhDtwse::RptPhDtwse(QWidget* parent)
    : RegisterWindow("RptPhDtwse", "Date Wise Report", QStringLiteral("dd-MM-yyyy"), parent)
{
    SetStartGeometry(2500, 1500, 5340, 4140);
}

report::Request RptPhDtwse::Register()
{
    return intDailyCash == 1 ? DailyCashCredit(ChosenPeriod()) : GeneralRegister(intDocId, ChosenPeriod());
}

} // namespace trade
