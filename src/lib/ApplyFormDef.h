#pragma once
// The company's customisation of an entry form: the rows of FormDef1 and FormDef2 in the
// company settings file hide or show controls of the form, give labels captions of their own,
// hide columns of the form's grid FG and give its column headers captions. The settings
// subsystem keeps the rows; the forms apply them once at load.

#include <QString>

class QWidget;

namespace lib {

// The box shown when the settings file has no customisation tables.
inline constexpr const char* kFormDefMissingTitle = "Important message";
QString FormDefMissingText();

// Applies the rows of the open company (intNewId) for the document type to the form, read on
// cnSetting in order of CtrlType (the later row decides where two touch the same control):
//  - CtrlType exactly "FG": column Val(CtrlName2) of the form's grid FG gets width 0 when
//    Required is 0; otherwise its header takes CtrlCaption (its width stays).
//  - any other: every control of the form named exactly CtrlName, CtrlLblname or CtrlName2
//    is shown when Required is not 0 and hidden when it is; a label named CtrlLblname takes
//    CtrlCaption as its text either way. Empty names and names of no control match nothing.
// Without rows the form stays as designed. Settings without the tables show the warning
// "This is new release of 'Tarvelo'. ..." (title "Important message") and change nothing.
// A row that cannot be applied (no grid FG, a column outside it) shows the warning
// "Update customisation settings: " with the error (title "Informative message") and the
// next row is taken. Nothing is written.
void ApplyFormDef(QWidget* form, int docId);

} // namespace lib
