#include "entries/document/BillWiseStep.h"

#include "entries/document/WindowSteps.h"

namespace entries {

std::optional<BillWiseRows> GatherBillWise(const BillWiseSide& side)
{
    return billwise::GatherBillWise(side, [](const lib::LibError& e) { docwin::StepBox(QStringLiteral("(Saving): "), e); });
}

} // namespace entries
