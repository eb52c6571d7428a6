// Rounding, truncating division and the text form of floats.
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Rounding.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// Exact halves go to the even neighbour, so 2.5 gives 2 and -1.5 gives -2, while anything off the
// half, such as 2.5000001, rounds to the nearer integer.
TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    struct Row
    {
        long double value;
        std::int64_t rounded;
    } rows[] = { { 0.5L, 0 }, { 1.5L, 2 }, { 2.5L, 2 }, { -0.5L, 0 }, { -1.5L, -2 }, { 2.5000001L, 3 }, { -2.6L, -3 },
        { 3.49999L, 3 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<double>(row.value));
        EXPECT_EQ(RoundHalfEven(row.value), row.rounded);
        EXPECT_EQ(RoundToInt(row.value), row.rounded); // inlined as one instruction: the same rule
    }
    // 1e30 lies outside the 64-bit range and is refused rather than wrapped.
    EXPECT_THROW(RoundHalfEven(1e30L), EConvertError);
    // RoundToInt is held to the 32-bit int range: 2147483647.5 would round to the even 2147483648,
    // one past the maximum, and throws, while -2147483648.5 rounds to the even -2147483648, which
    // still fits.
    EXPECT_EQ(RoundToInt(2147483647.4L), 2147483647);
    EXPECT_EQ(RoundToInt(-2147483648.5L), -2147483648); // the even neighbour is still an int
    EXPECT_THROW(RoundToInt(2147483647.5L), EConvertError);
    EXPECT_THROW(RoundToInt(std::nanl("")), EConvertError);
}

TEST(Rounding, DivisionTruncatesTowardZero)
{
    EXPECT_EQ(TruncDiv(7, 2), 3);
    EXPECT_EQ(TruncDiv(-7, 2), -3);
    EXPECT_EQ(TruncDiv(7, -2), -3);
    // The remainder takes the dividend's sign: -7 is -3 * 2 + -1.
    EXPECT_EQ(TruncMod(-7, 2), -1);
    EXPECT_EQ(Trunc(-2.9L), -2);
    EXPECT_THROW(TruncDiv(1, 0), EConvertError);
    // INT64_MIN / -1 would overflow the 64-bit range and is refused like division by zero.
    EXPECT_THROW(TruncDiv(INT64_MIN, -1), EConvertError);
}

TEST(FloatText, GeneralFormWithFifteenDigits)
{
    struct Row
    {
        long double value;
        const char* text;
    } rows[] = {
        { 1.0L / 3, "0.333333333333333" },
        { 1e-7L, "1E-7" },
        { 123456789012345.0L, "123456789012345" },
        { 1234567890123456.0L, "1.23456789012346E15" },
        { 63.3333333333333L, "63.3333333333333" },
        { 0.00001L, "0.00001" },
        { 0.000001L, "1E-6" },
        { -2.5L, "-2.5" },
        { 100.0L, "100" },
        { -42.0L, "-42" },
        { 999999999999999.0L, "999999999999999" },
        { 1e15L, "1E15" },
        { 0, "0" },
        { 1.5e20L, "1.5E20" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FloatToText(row.value), row.text);
    }
    // With 6 digits asked for, the 7-digit 1234567 switches to E form, while the 6-digit 123456
    // stays whole.
    EXPECT_EQ(FloatToText(1234567.0L, 6), "1.23457E6"); // a whole number with more digits than asked for
    EXPECT_EQ(FloatToText(123456.0L, 6), "123456");
}

TEST(FloatText, TextReadsBackToTheSameText)
{
    // Each text must read back to a value that prints as the same text.
    for (long double value : { 1.0L / 3, 1e-7L, 123456789012345.0L, 63.3333333333333L, 37.7953L, -0.1L }) {
        std::string text = FloatToText(value);
        SCOPED_TRACE(text);
        EXPECT_EQ(FloatToText(TextToFloat(text)), text);
    }
}

TEST(FloatText, ReaderAcceptsPointOrComma)
{
    // A comma works as the decimal separator, surrounding blanks are ignored and a leading plus
    // sign is allowed.
    EXPECT_EQ(TextToFloat("12,5"), 12.5L);
    EXPECT_EQ(TextToFloat(" -3.25 "), -3.25L);
    EXPECT_EQ(TextToFloat("+1E3"), 1000.0L);
    // Text with more than one separator, such as 1,2,3 or 1.2,3, is refused.
    for (const char* bad : { "", " ", "1,2,3", "1.2,3", "12a", "--1", "+" }) {
        SCOPED_TRACE(bad);
        long double v = 0;
        EXPECT_FALSE(TryTextToFloat(bad, v));
    }
    try {
        TextToFloat("x1");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        // The exception text quotes the input as given.
        EXPECT_STREQ(e.what(), "'x1' is not a valid floating point value");
    }
}

// Plain decimals take a short path of their own; it must round exactly as the general reader does.
TEST(FloatText, PlainDecimalsReadAsTheLibraryReadsThem)
{
    // Each text is compared with strtold, down to the sign of -0, including digit strings longer
    // than a long double holds exactly, so the short path must round them the same way.
    for (const char* text : { "0", "-0", "7", "-12", "340.5", "0.1", "-0.3", "5.", ".25", "37.795275590551181",
             "9999999999999999999", "0.0000000000000000001", "1234567890.123456789", "-63.33333333333333" }) {
        SCOPED_TRACE(text);
        long double value = 0;
        ASSERT_TRUE(TryTextToFloat(text, value));
        long double expected = std::strtold(text, nullptr);
        EXPECT_EQ(value, expected);
        EXPECT_EQ(std::signbit(value), std::signbit(expected));
    }
    long double v = 0;
    // A letter after many digits still refuses the whole text.
    for (const char* bad : { "-", ".", "1..2", "1.2.3", "-.", "99999999999999999999x" })
        EXPECT_FALSE(TryTextToFloat(bad, v)) << bad;
}

TEST(FloatText, IntegerReader)
{
    long long v = 0;
    // A leading $ marks hexadecimal: $1F is 31.
    EXPECT_TRUE(TryTextToInt64("$1F", v));
    EXPECT_EQ(v, 31);
    EXPECT_TRUE(TryTextToInt64("-9223372036854775808", v));
    EXPECT_EQ(v, INT64_MIN);
    // One past INT64_MAX is refused, though its negation was accepted above.
    EXPECT_FALSE(TryTextToInt64("9223372036854775808", v));
    EXPECT_FALSE(TryTextToInt64("1.5", v));
}

} // namespace
} // namespace qbx
