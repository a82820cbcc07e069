/*
 * Checks how a box's text becomes a number, read from its leading digits and then held to 16 bits,
 * and how a number becomes text again.
 */
#include "editor/value_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vexlan {
namespace {

TEST(ValueText, ABoxStandsForTheNumberItsTextStartsWith) {
    // `leading` is the number before the 16-bit limit, `value` the one after it: "40000" reads as
    // 40000 and ends as 32767.
    const struct {
        const char* text;
        long leading;
        int value;
    } cases[] = {
        {"", 0, 0},
        {" ", 0, 0},
        {"abc", 0, 0},
        {"-", 0, 0},
        {"300", 300, 300},
        {" 12", 12, 12},  // after the blank a box holds at design
        {"-5", -5, -5},
        {"12ab7", 12, 12},
        {"007", 7, 7},
        {"32767", 32767, 32767},
        {"32768", 32768, 32767},
        {"40000", 40000, 32767},
        {"-32768", -32768, -32768},
        {"-40000", -40000, -32768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingNumber(c.text), c.leading) << '"' << c.text << '"';
        EXPECT_EQ(BoxValue(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ValueText, ATextOfManyDigitsSaturatesInsteadOfOverflowing) {
    const std::string digits(40, '9');
    // Forty nines exceed even a 64-bit long, so only the side of the limit is checked here, not
    // the exact number reached.
    EXPECT_GT(LeadingNumber(digits), kValueCap);
    EXPECT_EQ(BoxValue(digits), 32767);
    EXPECT_LT(LeadingNumber("-" + digits), -32768);
    EXPECT_EQ(BoxValue("-" + digits), -32768);
}

TEST(ValueText, NumbersAreShownAsPlainDecimals) {
    EXPECT_EQ(ValueText(0), "0");
    EXPECT_EQ(ValueText(300), "300");
    EXPECT_EQ(ValueText(-1), "-1");
    EXPECT_EQ(ValueText(-32768), "-32768");
}

}  // namespace
}  // namespace vexlan
