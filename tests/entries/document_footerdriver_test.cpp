// The footer of the windows with a godown per line: which side of each rate/value pair
// follows the other by the box typed last, and the net.
#include "entries/document/FooterDriver.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Boxes = std::array<double, entries::kFooterPairBoxes>;

// `driver` is the index of the box typed last, or -1 when only the lines changed. Even boxes hold
// rates and odd ones their values, in the order discount, tax, add other, less other; `in` is the
// footer before the call and `out` after it.
struct FooterCase {
    const char* what;
    double gross;
    int driver;
    Boxes in;
    Boxes out;
    double net;
};

TEST(FooterDriver, PairsFollowTheBoxTypedLast)
{
    // The second case traced: 20 % of 1000 gives 200, and the other three rates apply to the 800
    // left, so tax 5 % is 40, add other 2 % is 16 and less other 1 % is 8. The net is 1000 - 200 +
    // 40 + 16 - 8 = 848.
    const FooterCase cases[] = {
        {"lines changed: 10 % off 1000, tax 5 % on 900", 1000, -1, {10, 0, 5, 0, 0, 0, 0, 0},
         {10, 100, 5, 45, 0, 0, 0, 0}, 945},
        {"discount rate typed recomputes every value", 1000, 0, {20, 100, 5, 45, 2, 0, 1, 0},
         {20, 200, 5, 40, 2, 16, 1, 8}, 848},
        {"discount value typed gives its rate", 200, 1, {0, 10, 0, 0, 0, 0, 0, 0}, {5, 10, 0, 0, 0, 0, 0, 0}, 190},
        {"discount value over a gross of 0 leaves everything", 0, 1, {3, 10, 5, 7, 0, 0, 0, 0},
         {3, 10, 5, 7, 0, 0, 0, 0}, -3},
        {"tax value typed gives its rate over gross less discount", 1000, 3, {10, 100, 0, 90, 0, 0, 0, 0},
         {10, 100, 10, 90, 0, 0, 0, 0}, 990},
        {"tax value over a zero base keeps the rate", 100, 3, {100, 100, 4, 9, 0, 0, 0, 0},
         {100, 100, 4, 9, 0, 0, 0, 0}, 9},
        {"add other rate typed", 500, 4, {0, 0, 0, 0, 2, 0, 0, 0}, {0, 0, 0, 0, 2, 10, 0, 0}, 510},
        {"add other value typed", 500, 5, {0, 0, 0, 0, 0, 25, 0, 0}, {0, 0, 0, 0, 5, 25, 0, 0}, 525},
        {"less other rate typed leaves the other pairs", 400, 6, {0, 0, 5, 99, 0, 0, 10, 0},
         {0, 0, 5, 99, 0, 0, 10, 40}, 459},
        {"less other value typed", 400, 7, {0, 0, 0, 0, 0, 0, 0, 12}, {0, 0, 0, 0, 0, 0, 3, 12}, 388},
        {"values round to the paisa", 333.33, -1, {3.33, 0, 12.5, 0, 0, 0, 0, 0},
         {3.33, 11.1, 12.5, 40.28, 0, 0, 0, 0}, 362.51},
    };
    for (const FooterCase& c : cases) {
        // DriveFooter rewrites the boxes it is given, so it works on a copy of the constant case.
        Boxes b = c.in;
        const double net = entries::DriveFooter(c.gross, b.data(), c.driver);
        // Every box is compared, so a pair that should have been left alone is checked too.
        for (int i = 0; i < entries::kFooterPairBoxes; ++i)
            EXPECT_DOUBLE_EQ(b[size_t(i)], c.out[size_t(i)]) << c.what << " box " << i;
        EXPECT_DOUBLE_EQ(net, c.net) << c.what;
    }
}

} // namespace
