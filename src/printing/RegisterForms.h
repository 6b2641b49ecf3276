#pragma once
// The printing windows the forms open by name: the voucher print dialog and voucher search.

namespace shell {
class FormRegistry;
}

namespace printing {

void RegisterForms(shell::FormRegistry& forms);

} // namespace printing
