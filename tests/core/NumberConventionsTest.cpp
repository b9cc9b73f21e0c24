/*
 * Checks the number rules that the rest of the program leans on: reading a number from the start
 * of a text, rounding halves to the even neighbour, and converting to whole numbers without
 * leaving their range. The tests are tables of inputs and exact results and share no state.
 */
#include "core/NumberConventions.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>

namespace {

// Expected is compared exactly, without a tolerance, so a text like "2E-1x" has to give the very
// double that the compiler makes of 0.2.
struct LenientCase {
    const char* Text;
    double Expected;
};

// An exponent counts only with digits: "3e+" stays 3. The letter d works like e, so "4d2" is 400.
// A blank after the sign ends the attempt, so "- 5" is 0.
TEST(NumberConventions, LenientNumberReadsTheLongestNumberPrefix) {
    const LenientCase cases[] = {
        {"12", 12},       {" 12abc", 12},    {"\t 7.5", 7.5},   {"-3", -3},      {"+4", 4},
        {"", 0},          {"abc", 0},        {"-", 0},          {".", 0},        {".5", 0.5},
        {"5.", 5},        {"1.2.3", 1.2},    {"1e3", 1000},     {"2E-1x", 0.2},  {"3e", 3},
        {"3e+", 3},       {"4d2", 400},      {"12 34", 12},     {"0012", 12},    {"- 5", 0},
        {"1e400", std::numeric_limits<double>::infinity()},     {"-1e400", -std::numeric_limits<double>::infinity()},
        {"1e-400", 0},
    };
    for (const auto& c : cases) {
        // The text and byte versions must agree, so each case goes through both.
        EXPECT_EQ(Numbers::LenientNumber(QString::fromLatin1(c.Text)), c.Expected) << "text: '" << c.Text << "'";
        EXPECT_EQ(Numbers::LenientNumber(QByteArrayView(c.Text)), c.Expected) << "bytes: '" << c.Text << "'";
    }
}

TEST(NumberConventions, BytesAboveAsciiAreNoDigits) {
    // U+0663 (Arabic-Indic three) in UTF-8 and a Latin-1 superscript must not pass for digits.
    EXPECT_EQ(Numbers::LenientNumber(QByteArrayView("\xd9\xa3")), 0);
    // The digit before the foreign byte still counts; reading only stops there.
    EXPECT_EQ(Numbers::LenientNumber(QByteArrayView("1\xb2")), 1);
    EXPECT_EQ(Numbers::LenientNumber(QStringView(u"\u0663")), 0);
}

// The halves tell this rule from the common one: 6.5 goes to 6 and 0.5 to 0, where rounding away
// from zero would give 7 and 1.
TEST(NumberConventions, RoundingGoesHalfToEven) {
    const std::pair<double, double> cases[] = {
        {7.5, 8}, {6.5, 6}, {0.5, 0}, {1.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {3, 3},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(Numbers::RoundHalfEven(value), expected) << value;
}

// Values beyond the range stop at its end, infinity included, and a NaN becomes 0. Inside it
// halves go to even, so 12.5 gives 12. Floor32 goes down and not towards zero: -2.2 becomes -3.
TEST(NumberConventions, ConversionsHoldToTheirRange) {
    EXPECT_EQ(Numbers::ToInt16(32767.4), 32767);
    EXPECT_EQ(Numbers::ToInt16(40000), 32767);
    EXPECT_EQ(Numbers::ToInt16(-40000), -32768);
    EXPECT_EQ(Numbers::ToInt16(std::numeric_limits<double>::infinity()), 32767);
    EXPECT_EQ(Numbers::ToInt16(std::nan("")), 0);
    EXPECT_EQ(Numbers::ToInt16(12.5), 12);
    EXPECT_EQ(Numbers::ToInt32(3e10), std::numeric_limits<qint32>::max());
    EXPECT_EQ(Numbers::ToInt32(-3e10), std::numeric_limits<qint32>::min());
    EXPECT_EQ(Numbers::ToInt32(1234.5), 1234);
    EXPECT_EQ(Numbers::Floor32(2.7), 2);
    EXPECT_EQ(Numbers::Floor32(-2.2), -3);
}

// True is -1, all sixteen bits set, so a test against 1 would miss it.
TEST(NumberConventions, BooleansAreSixteenBit) {
    EXPECT_EQ(Numbers::Bool16(true), -1);
    EXPECT_EQ(Numbers::Bool16(false), 0);
}

}  // namespace
