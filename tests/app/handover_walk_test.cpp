// Every request the menus, the toolbar, the ledger drill-down and the windows make, checked
// against the forms the program registers: each member a declared property, each call a
// method taking its arguments. A window registered later is covered as soon as the program
// registers it.

#include "app/Forms.h"
#include "lib/AppState.h"
#include "shell/frame/CallForms.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/MainMenu.h"
#include "shell/frmUserMaster.h"
#include "support/CompanyYearTest.h"
#include "support/MenuWindow.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Named = std::pair<QString, shell::OpenRequest>;

// The requests of every menu item and toolbar button, with and without an open company
// (Log In asks for other windows then).
std::vector<Named> MenuRequests(shell::MainMenu& menu)
{
    std::vector<Named> requests;
    for (const std::int16_t newId : {std::int16_t(0), std::int16_t(1)}) {
        App::state().intNewId = newId;
        for (const QString& name : menu.CommandNames())
            if (const auto request = menu.RequestOf(name))
                requests.emplace_back(name, *request);
    }
    return requests;
}

// The forms the ledger drill-down opens for every document type.
std::vector<Named> DrillDownRequests()
{
    std::vector<Named> requests;
    for (int docId = 0; docId <= 1000; ++docId)
        for (const bool posted : {false, true}) {
            const shell::DrillDownTarget target = shell::DrillDownFor(docId, posted);
            if (target.kind == shell::DrillDownTarget::Kind::Form)
                requests.emplace_back(QStringLiteral("drill-down %1").arg(docId), shell::DrillDownRequest(target));
        }
    return requests;
}

} // namespace

// The windows are made on an open company year, as the program makes them.
class HandOverWalk : public CompanyYearTest {
protected:
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        App::state().intNewId = 0;
    }
};

TEST_F(HandOverWalk, EveryRequestNamesOnlyWhatItsRegisteredFormDeclares)
{
    testsupport::MenuWindow menus;
    shell::FormRegistry& forms = menus.forms;
    app::RegisterForms(forms);

    std::vector<Named> requests = MenuRequests(*menus.menu);
    App::state().intNewId = 1;
    ASSERT_GT(requests.size(), 150u) << "every item of the menus is walked";
    const std::vector<Named> drillDown = DrillDownRequests();
    ASSERT_FALSE(drillDown.empty());
    requests.insert(requests.end(), drillDown.begin(), drillDown.end());
    requests.emplace_back(QStringLiteral("user master, Print"), shell::UserListReportRequest());

    // Entries | More Entry Windows is walked with the rest, and its windows are registered.
    const auto byeDown = std::find_if(requests.begin(), requests.end(),
                                      [](const Named& r) { return r.first == QLatin1String("mnuActDefByDn2"); });
    ASSERT_NE(byeDown, requests.end());
    EXPECT_EQ(byeDown->second.form, QStringLiteral("frmActDefByDn"));
    EXPECT_TRUE(forms.IsRegistered(byeDown->second.form));

    int checked = 0;
    int withMembers = 0;
    for (const auto& [name, request] : requests) {
        if (!forms.IsRegistered(request.form))
            continue;   // not in this version: the menu shows its box
        SCOPED_TRACE((name + QStringLiteral(" -> ") + request.form).toStdString());
        EXPECT_EQ(forms.CheckRequest(request), QString());
        ++checked;
        for (const shell::FormStep& step : request.steps)
            if (step.kind == shell::FormStep::Kind::Member) {
                ++withMembers;
                break;
            }
    }
    EXPECT_GT(checked, 15) << "the registered windows are reached";
    EXPECT_GT(withMembers, 0) << "at least one hand-over member is checked against a real form";
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}
