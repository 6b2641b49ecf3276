#pragma once
// The data-transfer windows, registered by the names the menus open them with.

namespace shell {
class FormRegistry;
}

namespace datatransfer {

void RegisterForms(shell::FormRegistry& forms);

} // namespace datatransfer
