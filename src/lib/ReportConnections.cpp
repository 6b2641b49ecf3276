#include "lib/ReportConnections.h"

#include "lib/AppState.h"
#include "platform/report/ReportQuery.h"

namespace lib {

report::Connections ReportConnections()
{
    // The keys name the state's own connections, which stay where they are while the state
    // does: made once for the state and handed out as copies (a copy shares the keys).
    AppState& s = App::state();
    static const AppState* madeFor = nullptr;
    static report::Connections made;
    if (madeFor == &s)
        return made;
    report::Connections cns;
    cns.Set(QStringLiteral("system"), &s.cnSystem)
        .Set(QStringLiteral("datset"), &s.cnDatSet)
        .Set(QStringLiteral("master"), &s.cnMaster)
        .Set(QStringLiteral("year"), &s.cnYear)
        .Set(QStringLiteral("format"), &s.cnFormat)
        .Set(QStringLiteral("settings"), &s.cnSetting)
        .Set(QStringLiteral("security"), &s.cnSecurity)
        .Set(QStringLiteral("datawork"), &s.cnDataWork)
        .Set(QStringLiteral("stklog"), &s.cnStkLog);
    made = cns;
    madeFor = &s;
    return cns;
}

namespace {

db::Connection& ReportYearConnection()
{
    static db::Connection cn;
    return cn;
}

} // namespace

db::Connection& ReportYear()
{
    db::Connection& cn = ReportYearConnection();
    const QString& path = App::state().strYearPath;
    if (!cn.IsOpen() || cn.Path() != path) {
        cn.OpenReadOnly(path);
        cn.Execute(QStringLiteral("PRAGMA cache_size = -%1").arg(kReportPageCacheKiB));
    }
    return cn;
}

void CloseReportYear()
{
    ReportYearConnection().Close();
    report::CloseAttachedConnections();
}

} // namespace lib
