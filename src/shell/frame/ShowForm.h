#pragma once
// The entry-form variant chooser. Some documents have several entry forms (godown in the
// header or per line, standard or customised); which one a menu item opens is kept per
// company and year in the settings file (FormDef.MenuName -> FormDef.FormName). ShowForm
// looks the choice up and opens that form, single instance and non-modal, through the form
// registry. The forms register themselves under their class names:
//
//   FormDef.FormName   registered form
//   "frmDC"            frmDC            standard delivery challan, godown in the header
//   "frmDCDG"          frmDCDG          standard delivery challan, godown per line
//   "frmSalesBill"     FrmSalesBill     standard sales bill, godown in the header
//   "frmSalesBillDG"   FrmSalesBillDG   standard sales bill, godown per line
//   "frmQuatation"     frmQuotation     quotation
//
// FormName is compared exactly (case counts); any other value opens nothing, silently.

#include "shell/frame/FormRegistry.h"

#include <QString>

class QWidget;

namespace db {
class Connection;
}

namespace shell {

// The registered form a FormDef.FormName value opens; "" for a value that opens nothing.
QString FormForVariant(const QString& formDefName);

// Opens the form chosen for the menu item in the open company and year (intNewId,
// intOldId) from conSet, the settings connection (cnSetting); conSet1 (the catalogue) is not
// used. Without a choice it shows "You have not defined which entry form you want to work
// on.Please go to menu 'Utilities\Entry Form Setting' then start working." under
// "Informative message". A failing read shows the library's critical box under
// "Kestrova internal error" and opens nothing. A choice of a form this program does not have
// opens nothing, silently, unless unknownAsMissing: then it shows the box of a missing choice.
// Returns the window shown, or nullptr.
QWidget* ShowForm(db::Connection& conSet, db::Connection& conSet1, const QString& QN_Menu,
                  FormRegistry& forms = FormRegistry::global(), bool unknownAsMissing = false);

} // namespace shell
