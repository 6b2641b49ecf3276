// The report-window helpers: preparing the preview window of a report control, and the
// cost-centre choice of the balance sheet.

#include "lib/LibFormState.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/CompanyFixture.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedBoxes.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace {

// Stands in for the report control and records what SetCrWindow asks of it. A planted failure
// throws before anything is stored, so a refused option is missing from the options map, not
// present as false.
struct FakeReport : lib::ReportWindow {
    void SetWindowOption(Option option, bool show) override
    {
        if (failing.count(option))
            throw db::DbError(failing[option], QStringLiteral("Property not available"), 0,
                              QStringLiteral("Report control"));
        options[option] = show;
    }
    void SetWindowState(WindowState s) override
    {
        // A plain std::runtime_error carries neither number nor source, unlike the DbError thrown
        // for an option, so the two failures exercise different box texts.
        if (stateFails)
            throw std::runtime_error("window state refused");
        state = s;
    }
    std::map<Option, bool> options;
    std::map<Option, int> failing;
    bool stateFails = false;
    WindowState state = WindowState::Normal;
};

TEST(ReportWindowHelpers, SetCrWindowShowsEveryPartOfThePreviewMaximised)
{
    ScriptedBoxes boxes;
    FakeReport rpt;
    lib::SetCrWindow(rpt);
    // The map is keyed by option, so its size counts distinct options: setting one twice cannot
    // hide another that was left out.
    EXPECT_EQ(int(rpt.options.size()), lib::ReportWindow::kOptionCount);
    for (const auto& [option, shown] : rpt.options)
        EXPECT_TRUE(shown) << int(option);
    EXPECT_EQ(rpt.state, lib::ReportWindow::WindowState::Maximized);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(ReportWindowHelpers, SetCrWindowReportsEachFailedSettingAndMakesTheRest)
{
    ScriptedBoxes boxes;
    FakeReport rpt;
    rpt.failing[lib::ReportWindow::Option::ExportButton] = 438;
    rpt.stateFails = true;
    boxes.AnswerDefault(2);
    lib::SetCrWindow(rpt);

    // Only the refused ExportButton may be missing.
    EXPECT_EQ(int(rpt.options.size()), lib::ReportWindow::kOptionCount - 1);
    EXPECT_TRUE(rpt.options.at(lib::ReportWindow::Option::GroupTree));
    // The order matters too: the option's box comes before the window state's. The first shows the
    // DbError's own 438 and source; the second, having neither, shows 5 and the program's name.
    EXPECT_EQ(boxes.Texts(), (QStringList{"(01/21) Property not available 438 Report control",
                                          "(01/21) window state refused 5 Tarvelo Pharma Retail"}));
    EXPECT_EQ(boxes.Titles(), (QStringList{"Information message", "Information message"}));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
}

class PopCostTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        testsupport::MakeCompany(folder());
        cn_.Open(path(QStringLiteral("M1.sdb")));
        // Two known entries with the second selected, so that a refill, a clear or a selection
        // moved back to 0 would all show.
        cbo_.addItems({QStringLiteral("left"), QStringLiteral("as it was")});
        cbo_.setCurrentIndex(1);
    }
    void TearDown() override
    {
        // The connection is a member and outlives TearDown, so it is closed by hand before the
        // base class does its own clean-up.
        cn_.Close();
        ProgramFolderTest::TearDown();
    }
    // A failed ASSERT here leaves only this helper; the calling test carries on with its box
    // checks.
    void ExpectComboUnchanged()
    {
        ASSERT_EQ(cbo_.count(), 2);
        EXPECT_EQ(cbo_.itemText(0), "left");
        EXPECT_EQ(cbo_.currentIndex(), 1);
    }
    db::Connection cn_;
    QComboBox cbo_;
    ScriptedBoxes boxes_;
};

TEST_F(PopCostTest, ListsAllCostCentresFirstThenEachCentreWithItsId)
{
    // Id 3 leaves a gap after the main centre's 1, so an id taken from the row's place (2) would
    // be caught.
    cn_.Execute(QStringLiteral("Insert into CostMst (CostId, NewId, CostName) values (3, 1, 'Night Counter')"));
    lib::PopCost(&cbo_, cn_);

    ASSERT_EQ(cbo_.count(), 3);
    EXPECT_EQ(cbo_.itemText(0), "All cost centres");
    EXPECT_EQ(cbo_.itemData(0).toInt(), 0);
    // Each name carries its own id, whatever its place.
    for (int i = 1; i < 3; ++i) {
        // Either order of the two centres passes.
        const int id = cbo_.itemData(i).toInt();
        EXPECT_EQ(cbo_.itemText(i), id == 3 ? "Night Counter" : "Main Cost Centre");
        EXPECT_TRUE(id == 1 || id == 3);
    }
    // Without this, the same centre listed twice would satisfy the loop.
    EXPECT_NE(cbo_.itemData(1).toInt(), cbo_.itemData(2).toInt());
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(PopCostTest, WithoutCostCentresTellsTheUserAndLeavesTheCombo)
{
    cn_.Execute(QStringLiteral("Delete from CostMst"));
    boxes_.AnswerDefault();
    lib::PopCost(&cbo_, cn_);
    ExpectComboUnchanged();
    ASSERT_EQ(boxes_.boxes().size(), 1);
    EXPECT_EQ(boxes_.Last().text, "You have not yet created any cost centre.");
    EXPECT_EQ(boxes_.Last().title, "Information message");
    EXPECT_EQ(boxes_.Last().icon, ui::vbInformation);
}

TEST_F(PopCostTest, AFailedReadGivesTheNamedBoxAndLeavesTheCombo)
{
    // A newly created file has no CostMst table, so the read itself fails, whereas the test above
    // reads an existing table with no rows.
    db::Connection empty;
    empty.Open(path(QStringLiteral("empty.sdb")), true);
    boxes_.AnswerDefault();
    lib::PopCost(&cbo_, empty);
    ExpectComboUnchanged();
    ASSERT_EQ(boxes_.boxes().size(), 1);
    // Only the label and number are compared, as the description follows them.
    EXPECT_TRUE(boxes_.Last().text.startsWith(QStringLiteral("Pop Cost -2147217900 "))) << boxes_.Last().text.toStdString();
    // This title has a capital M in "Message", unlike the box for no cost centres.
    EXPECT_EQ(boxes_.Last().title, "Information Message");
}

} // namespace
