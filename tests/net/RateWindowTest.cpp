// RateWindow: budgets per one-second window, the next window and a clock that went back, one warning each.
#include <gtest/gtest.h>

#include "net/RateWindow.h"

namespace {

using net::RateWindow;

TEST(RateWindowTest, BudgetsRefuseWhatDoesNotFitUntilTheNextWindow) {
    RateWindow w;
    w.Start(10.0);
    EXPECT_TRUE(w.TakeBytes(60, 100));
    EXPECT_FALSE(w.TakeBytes(41, 100));  // refused whole, nothing taken
    EXPECT_TRUE(w.TakeBytes(40, 100));
    EXPECT_TRUE(w.TakeMessage(2));
    EXPECT_TRUE(w.TakeMessage(2));
    EXPECT_FALSE(w.TakeMessage(2));
    EXPECT_TRUE(w.FirstWarning());
    EXPECT_FALSE(w.FirstWarning());

    struct Case {
        double now;
        bool fresh;  // a new window: budgets and the warning are back
    };
    const Case cases[] = {{10.99, false}, {11.0, true}, {10.5, true}, {10.6, false}, {13.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        w.Roll(c.now);
        EXPECT_EQ(w.TakeMessage(2), c.fresh);
        EXPECT_EQ(w.FirstWarning(), c.fresh);
        // Spend the window, so that only a new one answers again.
        while (w.TakeMessage(2)) {
        }
        EXPECT_FALSE(w.TakeBytes(101, 100));
    }
}

}  // namespace
