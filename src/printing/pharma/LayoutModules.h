#pragma once
// The layout modules of the pharma bills: each puts its codes into the layout table.

namespace printing::pharma {

// Every module's codes (the table runs it once, before its first look-up).
void RegisterPharmaLayouts();

} // namespace printing::pharma
