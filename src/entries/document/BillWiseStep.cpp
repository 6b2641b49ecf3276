/*
 * Runs the shared bill-wise allocation for one or several parties of a document, showing a failed
 * read in the entry windows' box.
 */
#include "entries/document/BillWiseStep.h"

#include "entries/document/WindowSteps.h"

namespace entries {

std::optional<BillWiseRows> GatherBillWise(const BillWiseSide& side)
{
    return billwise::GatherBillWise(side, [](const lib::LibError& e) { docwin::StepBox(QStringLiteral("(Saving): "), e); });
}

std::optional<std::vector<BillWiseRows>> GatherSides(const std::vector<BillWiseSide>& sides)
{
    std::vector<BillWiseRows> rows;
    for (const BillWiseSide& side : sides) {
        std::optional<BillWiseRows> r = GatherBillWise(side);
        // One stopped side drops the rows already gathered, so no partial set is returned.
        if (!r)
            return std::nullopt;
        rows.push_back(std::move(*r));
    }
    return rows;
}

} // namespace entries
