#pragma once
// The masters' windows, registered by the names the menus open them with.

namespace shell {
class FormRegistry;
}

namespace masters {

void RegisterForms(shell::FormRegistry& forms);

} // namespace masters
