/*
 * Turns a menu item's name into an open entry form by two lookups. A query on the settings
 * connection gives the variant stored for the current company, year and menu, and a fixed table
 * maps that variant to a registered form. The registry is asked to open something only after both
 * lookups succeed; until then each way out returns nullptr.
 */
#include "shell/frame/ShowForm.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

namespace shell {

QString FormForVariant(const QString& formDefName)
{
    // Some stored values differ from the registered names, as frmQuatation and frmQuotation do, so
    // a spelling must not be changed on one side alone.
    static const std::pair<const char*, const char*> kVariants[] = {
        {"frmDC", "frmDC"},
        {"frmDCDG", "frmDCDG"},
        {"frmSalesBill", "FrmSalesBill"},
        {"frmSalesBillDG", "FrmSalesBillDG"},
        {"frmQuatation", "frmQuotation"},
    };
    for (const auto& [value, form] : kVariants)
        if (formDefName == QLatin1String(value))
            return QString::fromLatin1(form);
    return QString();
}

QWidget* ShowForm(db::Connection& conSet, db::Connection&, const QString& QN_Menu, FormRegistry& forms,
                  bool unknownAsMissing)
{
    const lib::AppState& s = App::state();
    const auto missing = [] {
        ui::MsgBox(QStringLiteral("You have not defined which entry form you want to work on.") +
                       QStringLiteral("Please go to menu 'Utilities\\Entry Form Setting' then start working."),
                   ui::vbInformation, QStringLiteral("Informative message"));
    };
    // Declared outside the try so that the form opens after it: an exception thrown by the opening
    // is not reported as a failed settings read.
    QString formName;
    try {
        auto rs = conSet.OpenRecordset(
            QStringLiteral("Select FormName from FormDef where NewId = ? and OldId = ? and MenuName = ?"),
            {s.intNewId, s.intOldId, QN_Menu});
        if (rs.EOF_()) {
            missing();
            return nullptr;
        }
        formName = rs[0].toString();
    } catch (const std::exception& e) {
        lib::ShowDbErrorBox(QStringLiteral("Kestrova library detected following error."),
                            QStringLiteral("Kestrova internal error"), lib::LibError::From(e));
        return nullptr;
    }
    const QString form = FormForVariant(formName);
    if (form.isEmpty()) {
        if (unknownAsMissing)
            missing();
        return nullptr;
    }
    return forms.Open(OpenRequest(form, OpenMode::Single));
}

} // namespace shell
