// Hand-over values: one struct per subsystem, the same one wherever it is reached, back to
// its starting values when the program state is reset.

#include "lib/AppState.h"
#include "lib/HandOver.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct SampleHandOver : lib::HandOver<SampleHandOver> {
    std::int32_t lngTrnId = 0;
    QString strText = QStringLiteral("start");
    std::vector<std::int32_t> ids;
};

TEST(HandOver, OneValuePerStructBackToItsStartAtAReset)
{
    SampleHandOver::Get().lngTrnId = 42;
    SampleHandOver::Get().strText = QStringLiteral("changed");
    SampleHandOver::Get().ids = {1, 2};
    EXPECT_EQ(&SampleHandOver::Get(), &SampleHandOver::Get());
    EXPECT_EQ(SampleHandOver::Get().lngTrnId, 42);

    App::state().intNewId = 3;
    App::resetState();
    EXPECT_EQ(SampleHandOver::Get().lngTrnId, 0);
    EXPECT_EQ(SampleHandOver::Get().strText, QStringLiteral("start"));
    EXPECT_TRUE(SampleHandOver::Get().ids.empty());
    EXPECT_EQ(App::state().intNewId, 0);
}

} // namespace
