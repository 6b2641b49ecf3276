#pragma once
// The default entry-form customisation of the pharma sales invoice, purchase and opening
// stock: their FormDef1 rows (4, 5, 6) and the FormDef2 rows of their optional controls and
// grid columns under fixed keys, with default captions. These are the rows the settings
// template QNDATS.MDB carries. No window of the program runs the routine.

namespace settings {

// Writes the rows for the current company (intNewId) on cnSetting, step by step, each step
// one transaction: the FormDef1 rows, the purchase rows, the sales rows, the opening-stock
// rows, then Required 0 on every FormDef2 row whose Required is Null. A row found under its
// key is rewritten (its Required, CtrlValidation and CtrlCompulsory kept), a missing one is
// added. A failing step is rolled back, shows its box ("(Updating customisation) " or, for
// the purchase and opening-stock rows, "(Updateing pur customisation) " with the error's
// description, number and source, title "Information message") and the next step runs.
void SetDefFormDef();
void SetPurFormDef();
void SetOpStkFormDef();

} // namespace settings
