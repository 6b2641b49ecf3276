#pragma once
// Every window of the program, registered by the names the menus and other windows open them
// with: each subsystem's own registration, in one place that the program and the hand-over
// tests share.

namespace shell {
class FormRegistry;
}

namespace app {

void RegisterForms(shell::FormRegistry& forms);

} // namespace app
