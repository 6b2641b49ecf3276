#pragma once
// The program folder a benchmark runs in: the build's data files written into a temporary
// folder, and the program state pointing at it for company 1, year 1.

#include "lib/AppState.h"
#include "schema/Schema.h"

#include <QString>
#include <QTemporaryDir>

namespace bench {

inline QString StartProgramFolder(const QTemporaryDir& dir)
{
    const QString folder = dir.path();
    schema::BuildProgramFolder(folder, true);
    lib::AppState& s = App::state();
    s.strAppPath = folder;
    s.intNewId = 1;
    s.intOldId = 1;
    return folder;
}

} // namespace bench
