#pragma once
// The windows of the accounts subsystem, registered by the names the menus and the entry
// forms open them with.

namespace shell {
class FormRegistry;
}

namespace accounts {

void RegisterForms(shell::FormRegistry& forms);

} // namespace accounts
