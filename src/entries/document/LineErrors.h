#pragma once
// The failures of the steps of a line's look-ups and rules, gathered so that the window shows
// them one after another ("Validating " boxes) while the next step still runs.

#include "lib/LibErrors.h"

#include <utility>
#include <vector>

namespace entries {

using LineErrors = std::vector<lib::LibError>;

// Runs one step of a line's look-ups; its failure is added to the errors and the next step runs.
template <class F>
void LineStep(LineErrors& errors, F&& step)
{
    if (const auto err = lib::Attempt(std::forward<F>(step)))
        errors.push_back(*err);
}

} // namespace entries
