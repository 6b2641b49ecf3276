#pragma once
// What the maintenance subsystem adds to the frame at start: its windows, registered by the
// names the menus open them with (none in this version), and the repair that every company
// opening runs on the master file (AddSalesmenGrp).

namespace shell {
class FormRegistry;
}

namespace maintenance {

void RegisterForms(shell::FormRegistry& forms);

} // namespace maintenance
