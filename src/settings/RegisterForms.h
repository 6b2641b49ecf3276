#pragma once
// The windows of the settings subsystem, registered under the names the menus open.

namespace shell {
class FormRegistry;
}

namespace settings {

// "frmPrdSet" (Utilities, "&Settings - Rounding, Print && Other").
void RegisterForms(shell::FormRegistry& forms);

} // namespace settings
