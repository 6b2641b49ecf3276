/*
 * Holds the one AppState behind App::state() and the list of resets that resetState runs after
 * swapping in a fresh object.
 */
#include "lib/AppState.h"

#include "lib/HandOver.h"
#include "platform/db/CrossFileTransaction.h"

#include <memory>
#include <vector>

namespace lib {

void AppState::AttachMasterToYear()
{
    if (!cnYear.IsAttached(db::schema::Master))
        cnYear.Attach(QLatin1String(db::schema::Master), strMasterPath);
}

void AppState::CloseAll()
{
    // The numbered names such as cnYear2 are references to these objects, so they need no entry.
    for (db::Connection* cn : {&cnSystem, &cnDatSet, &cnSrvInfo, &cnMaster, &cnYear, &cnFormat, &cnSetting,
                               &cnSecurity, &cnDataWork, &cnStkLog})
        cn->Close();
}

} // namespace lib

namespace {

// Built on first use, so a reset can be registered even during static initialisation.
std::vector<std::function<void()>>& stateResets()
{
    static std::vector<std::function<void()>> r;
    return r;
}

} // namespace

namespace lib {

void OnStateReset(std::function<void()> reset)
{
    stateResets().push_back(std::move(reset));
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
    // Replaced before the resets run, so they see the fresh state; references into the old object
    // are dead from here.
    holder() = std::make_unique<lib::AppState>();
    for (const std::function<void()>& reset : stateResets())
        reset();
}

} // namespace App
