#include "toolkit/attributes.h"

#include <gtest/gtest.h>

#include "toolkit/error.h"

namespace {

// The scheme every run starts with, index by index, as the colour settings
// file stores it when nothing was changed.
TEST(ScreenAttributes, StartWithTheDocumentedScheme) {
    const int expected[tk::kAttributeCount] = {15, 7, 0, -1, 0, 0, 7,  176, 8,
                                               7,  0, 0, 7,  7, 0, -1, 0,   15};
    tk::ScreenAttributes attrs;
    for (int i = 0; i < tk::kAttributeCount; ++i) EXPECT_EQ(attrs.Get(i), expected[i]) << i;
}

TEST(ScreenAttributes, RefuseValuesOutOfRangeAndKeepTheOldOne) {
    struct Case {
        int index;
        int value;
    };
    const Case refused[] = {{0, 16}, {2, -1}, {7, 256}, {7, -1}, {17, 99}, {-1, 0}, {18, 0}};
    tk::ScreenAttributes attrs;
    for (const Case& c : refused) {
        EXPECT_THROW(attrs.Set(c.index, c.value), tk::RuntimeError) << c.index << "=" << c.value;
    }
    EXPECT_EQ(attrs.Values(), tk::kInitialAttributes);
}

TEST(ScreenAttributes, FlagsTakeAnyNonZeroAsOnAndReadMinusOne) {
    tk::ScreenAttributes attrs;
    attrs.Set(tk::kAttrShadow, 0);
    EXPECT_EQ(attrs.Get(tk::kAttrShadow), 0);
    attrs.Set(tk::kAttrShadow, 5);
    EXPECT_EQ(attrs.Get(tk::kAttrShadow), -1);
    attrs.Set(tk::kAttrThreeD, -32768);
    EXPECT_EQ(attrs.Get(tk::kAttrThreeD), -1);
}

}  // namespace
