#pragma once
// The entry forms' windows, registered by the names the menus and the drill-down open them with.

namespace shell {
class FormRegistry;
}

namespace entries {

void RegisterForms(shell::FormRegistry& forms);

} // namespace entries
