#pragma once
// The shell's own windows, registered by name like every other form.

namespace shell {

class FormRegistry;

void RegisterShellForms(FormRegistry& forms);

} // namespace shell
