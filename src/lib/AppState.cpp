#include "lib/AppState.h"

#include <memory>

namespace lib {

void AppState::CloseAll()
{
    for (db::Connection* cn : {&cnSystem, &cnDatSet, &cnSrvInfo, &cnMaster, &cnYear, &cnFormat, &cnSetting,
                               &cnSecurity, &cnDataWork, &cnStkLog})
        cn->Close();
}

} // namespace lib

namespace App {

namespace {
std::unique_ptr<lib::AppState>& holder()
{
    static std::unique_ptr<lib::AppState> s = std::make_unique<lib::AppState>();
    return s;
}
} // namespace

lib::AppState& state()
{
    return *holder();
}

void resetState()
{
    holder() = std::make_unique<lib::AppState>();
}

} // namespace App
