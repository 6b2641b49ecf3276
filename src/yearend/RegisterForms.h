#pragma once
// The year-end windows, registered by the names the main menu opens them with.

namespace shell {
class FormRegistry;
}

namespace yearend {

void RegisterForms(shell::FormRegistry& forms);

} // namespace yearend
