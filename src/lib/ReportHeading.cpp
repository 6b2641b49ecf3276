#include "lib/ReportHeading.h"

#include "lib/AppState.h"

namespace lib {

report::FormulaValues CompanyHeading()
{
    const AppState& s = App::state();
    report::FormulaValues f;
    f.Set(QStringLiteral("CompName"), s.strCompName);
    f.Set(QStringLiteral("CompAdd1"), s.strCompAdd1);
    f.Set(QStringLiteral("CompAdd2"), s.strCompAdd2);
    f.Set(QStringLiteral("CompCity"), s.strCompCity);
    f.Set(QStringLiteral("CompPin"), s.strCompPin);
    return f;
}

QString CompanyPhones()
{
    const AppState& s = App::state();
    return s.strCompPhone + QStringLiteral(" / ") + s.strCompPhone2;
}

} // namespace lib
