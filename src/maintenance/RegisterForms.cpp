#include "maintenance/RegisterForms.h"

#include "maintenance/MdlUpDatPhrm.h"
#include "shell/CompanyOpening.h"

namespace maintenance {

void RegisterForms(shell::FormRegistry&)
{
    shell::AddOpeningStep(QStringLiteral("AddSalesmenGrp"), [](db::Connection& cnMaster) { AddSalesmenGrp(cnMaster); });
}

} // namespace maintenance
