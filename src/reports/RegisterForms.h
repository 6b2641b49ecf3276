#pragma once

namespace shell { class FormRegistry; }

namespace reports {

// Registers the report windows (account books, final accounts, registers, stock and VAT
// reports) under the names the menus and the drill-down open them by.
void RegisterForms(shell::FormRegistry& forms);

} // namespace reports
