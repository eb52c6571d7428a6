// Date-time serials and their text forms.
#include "base/DateTime.h"

#include "base/Exceptions.h"

#include <gtest/gtest.h>

namespace qbx {
namespace {

// Serial 0 is 30 December 1899; 1 January 1900 is 2, and 1 March 1900 is 61, which is 2 + 31 + 28,
// so 1900 has no 29 February; a day before the epoch is negative.
TEST(DateTime, SerialsCountDaysFromTheEpoch)
{
    struct Row
    {
        int y, m, d;
        double serial;
    } rows[] = { { 1899, 12, 30, 0 }, { 1900, 1, 1, 2 }, { 1900, 3, 1, 61 }, { 2000, 1, 1, 36526 },
        { 1899, 12, 29, -1 }, { 2009, 3, 9, 39881 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.serial);
        EXPECT_EQ(EncodeDate(row.y, row.m, row.d), row.serial);
        // Each serial must also decode back to the same year, month and day.
        DateParts back = DecodeDate(row.serial);
        EXPECT_EQ(back.Year, row.y);
        EXPECT_EQ(back.Month, row.m);
        EXPECT_EQ(back.Day, row.d);
    }
}

TEST(DateTime, TimeIsTheFraction)
{
    EXPECT_DOUBLE_EQ(EncodeTime(18, 0, 0, 0), 0.75);
    // The fraction .6655121528 is 57500.25 of the 86400 seconds in a day, which is 15:58:20.25.
    TimeParts t = DecodeTime(39880.6655121528);
    EXPECT_EQ(t.Hour, 15);
    EXPECT_EQ(t.Minute, 58);
    EXPECT_EQ(t.Second, 20);
    // A negative serial keeps its time as the absolute fraction: -1.25 is 29 December 1899, 06:00.
    EXPECT_EQ(DecodeDate(-1.25).Day, 29);
    EXPECT_EQ(DecodeTime(-1.25).Hour, 6);
    // Serial 0 was a Saturday and gives 7, and serial 2 was a Monday and gives 2, so Sunday counts
    // as 1.
    EXPECT_EQ(DayOfWeek(0), 7);
    EXPECT_EQ(DayOfWeek(2), 2);
}

TEST(DateTime, InvalidDatesAreRefused)
{
    // 2021 has no 29 February, so only the 2020 date encodes.
    EXPECT_THROW(EncodeDate(2021, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2020, 13, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_EQ(EncodeDate(2020, 2, 29), 43890);
}

TEST(DateTime, TextForms)
{
    EXPECT_EQ(DateTimeToText(36526), "01.01.2000");
    EXPECT_EQ(DateTimeToText(36526.5), "01.01.2000 12:00:00");
    EXPECT_EQ(DateTimeToText(0.25), "06:00:00");
    TDateTime serial = 0;
    // A two-digit year is read as 2000 here, and the year in the middle form is read day first, so
    // 2/1/2000 is 2 January.
    ASSERT_TRUE(TryTextToDateTime("1.1.00", serial));
    EXPECT_EQ(serial, 36526);
    ASSERT_TRUE(TryTextToDateTime("2000-01-01 06:00:00", serial));
    EXPECT_DOUBLE_EQ(serial, 36526.25);
    ASSERT_TRUE(TryTextToDateTime("2/1/2000 12:30", serial));
    EXPECT_DOUBLE_EQ(serial, 36527 + 12.5 / 24) << "the slash as well as the system's separator";
    for (const char* bad : { "", "1.1", "32.01.2000", "1.1.2000 25:00", "a.b.c", "10:61", "1.1.2000.5", "1.2.3.4.5",
             "1:2:3:4", "12345.1.2000" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(TryTextToDateTime(bad, serial));
    }
}

} // namespace
} // namespace qbx
