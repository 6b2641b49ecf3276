#pragma once
// The voucher windows in the form registry, under their form names.

namespace shell {
class FormRegistry;
}

namespace vouchers {

void RegisterForms(shell::FormRegistry& forms);

} // namespace vouchers
