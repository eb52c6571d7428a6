// Encoding and decoding of date-time serials, and their plain text forms.
#include "base/DateTime.h"

#include "base/DateFormat.h"
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/FormatSettings.h"
#include "base/Unicode.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace qbx {
namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (the civil-calendar algorithm of H. Hinnant).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // January and February count as months 11 and 12 of the year before, so a leap day falls at
    // the end of the computed year and the later steps can ignore it.
    y -= m <= 2;
    // Floor division by 400 that also holds for negative years. For example, y = -1 gives (-400) /
    // 400 = -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March. For example, m = 3, d = 1 gives 0, and m = 1, d = 1
    // gives (1530 + 2) / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The offset makes 1 January 1970 day 0. Tracing 1970-01-01: y = 1969, era = 4, yoe = 369, doy
    // = 306, doe = 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil: turns days from 1 January 1970 back into year, month and day.
DateParts CivilFromDays(long long z)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The subtractions and addition undo the 4-, 100- and 400-year leap corrections, so the last
    // day of each cycle still maps to a yoe in 0..399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return { static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d) };
}

// Serial 0 is 30 December 1899, which is -25569 days from 1970. It is computed at load time,
// because DaysFromCivil is not constexpr.
const long long kSerialEpoch = DaysFromCivil(1899, 12, 30);
constexpr double kMillisecondsPerDay = 86400000.0;

// Up to four numbers of a date or a time, as read.
struct Fields
{
    int Values[4] = {};
    std::size_t Count = 0;
};

// Reads blanks-free fields of one to four digits separated by any of `separators`; false for any other
// text, and for more than four fields (no date or time has them).
bool ReadFields(std::string_view text, std::string_view separators, Fields& fields)
{
    int value = 0, digits = 0;
    // The loop runs one step past the end, so the last field is closed the same way as the others.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
            // An empty field fails, whether it comes from a leading, doubled or trailing
            // separator. For example, "12//3" is rejected.
            if (digits == 0 || fields.Count == 4)
                return false;
            fields.Values[fields.Count++] = value;
            value = digits = 0;
        } else if (text[i] >= '0' && text[i] <= '9' && digits < 4) {
            value = value * 10 + (text[i] - '0');
            ++digits;
        } else {
            return false;
        }
    }
    return true;
}

bool ReadDate(std::string_view text, TDateTime& serial)
{
    Fields n;
    // Any '-' selects year-month-day order. Otherwise the order is day-month-year, with the system
    // date separator or '/' between fields.
    bool iso = text.find('-') != std::string_view::npos;
    const char local[2] = { SystemFormatSettings().DateSeparator, '/' };
    std::string_view separators = iso ? std::string_view("-") : std::string_view(local, 2);
    if (!ReadFields(text, separators, n) || n.Count != 3)
        return false;
    int year = iso ? n.Values[0] : n.Values[2], month = n.Values[1], day = iso ? n.Values[2] : n.Values[0];
    // Counts the characters of the year field. For example, "24-3-5" gives 2, and "5.3.24" gives 6
    // - 3 - 1 = 2. A year of two digits or fewer then maps 24 to 2024 and 50 to 1950.
    std::size_t yearDigits = iso ? text.find('-') : text.size() - text.find_last_of(separators) - 1;
    if (yearDigits <= 2)
        year += year >= 50 ? 1900 : 2000;
    return TryEncodeDate(year, month, day, serial);
}

bool ReadTime(std::string_view text, TDateTime& serial)
{
    Fields n;
    const char separator = SystemFormatSettings().TimeSeparator;
    // Accepts hours:minutes with optional seconds; milliseconds are always 0.
    if (!ReadFields(text, std::string_view(&separator, 1), n) || n.Count < 2 || n.Count > 3)
        return false;
    return TryEncodeTime(n.Values[0], n.Values[1], n.Count == 3 ? n.Values[2] : 0, 0, serial);
}

} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& serial)
{
    // The month is checked before DaysInMonth is called, so its table is never indexed out of
    // range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    // For example, 1 January 1900 is -25567 days from 1970, minus -25569, giving serial 2.
    serial = static_cast<TDateTime>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kSerialEpoch);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime serial = 0;
    if (!TryEncodeDate(year, month, day, serial))
        throw EConvertError("Invalid date: year " + std::to_string(year) + ", month " + std::to_string(month) + ", day "
            + std::to_string(day));
    return serial;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& serial)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0
        || millisecond > 999)
        return false;
    // For example, 12:00:00.000 is 43200000 / 86400000 = 0.5.
    serial = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMillisecondsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    TDateTime serial = 0;
    if (!TryEncodeTime(hour, minute, second, millisecond, serial))
        throw EConvertError("Invalid time: " + std::to_string(hour) + ":" + std::to_string(minute) + ":"
            + std::to_string(second) + "." + std::to_string(millisecond));
    return serial;
}

DateParts DecodeDate(TDateTime serial)
{
    // trunc rounds toward zero, so serial -1.25 decodes to day -1 (29 December 1899).
    return CivilFromDays(static_cast<long long>(std::trunc(serial)) + kSerialEpoch);
}

TimeParts DecodeTime(TDateTime serial)
{
    // For a negative serial, the time is the magnitude of its fraction. This matches the date -
    // time step in TryTextToDateTime.
    double fraction = std::fabs(serial - std::trunc(serial));
    long long ms = std::llround(fraction * kMillisecondsPerDay);
    // A fraction just below 1 can round to 86400000. The clamp keeps the result at 23:59:59.999
    // instead of hour 24.
    if (ms >= static_cast<long long>(kMillisecondsPerDay))
        ms = static_cast<long long>(kMillisecondsPerDay) - 1;
    return { static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
        static_cast<int>(ms % 1000) };
}

int DayOfWeek(TDateTime serial)
{
    // Serial 0 (30 December 1899) was a Saturday.
    long long days = static_cast<long long>(std::trunc(serial));
    // With Sunday as 1, serial 0 gives 6 + 1 = 7. The double modulo keeps negative days in range,
    // so days = -7 also gives 7.
    return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

TDateTime Now()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    // Only whole seconds are taken from local time, and milliseconds stay 0.
    localtime_r(&now, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)
        + EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
}

std::string DateToText(TDateTime serial)
{
    return FormatDateTime(SystemFormatSettings().ShortDateFormat, serial);
}

std::string TimeToText(TDateTime serial)
{
    return FormatDateTime(SystemFormatSettings().LongTimeFormat, serial);
}

bool IsValidDateTime(TDateTime serial)
{
    constexpr TDateTime kFirstDay = -693593, kDayAfterLast = 2958466; // 1.1.0001 and 1.1.10000
    // Negative fractions just below kFirstDay still pass this check, because they truncate toward
    // zero onto 1 January 0001.
    return std::isfinite(serial) && serial > kFirstDay - 1 && serial < kDayAfterLast;
}

std::string DateTimeToText(TDateTime serial)
{
    if (!IsValidDateTime(serial))
        return FloatToText(serial);
    bool hasTime = serial != std::trunc(serial);
    // A serial of exactly 0 has no time part, so it still shows as a date.
    if (std::trunc(serial) == 0 && hasTime)
        return TimeToText(serial);
    return hasTime ? DateToText(serial) + " " + TimeToText(serial) : DateToText(serial);
}

bool TryTextToDateTime(std::string_view text, TDateTime& serial)
{
    std::string_view t = TrimBlanks(text);
    std::size_t blank = t.find(' ');
    std::string_view first = t.substr(0, blank);
    std::string_view rest = blank == std::string_view::npos ? std::string_view() : TrimBlanks(t.substr(blank));
    TDateTime date = 0, time = 0;
    // If the first word holds the time separator, the whole text must be a time alone.
    if (first.find(SystemFormatSettings().TimeSeparator) != std::string_view::npos)
        return rest.empty() && ReadTime(first, serial);
    if (!ReadDate(first, date))
        return false;
    if (!rest.empty() && !ReadTime(rest, time))
        return false;
    // Negative dates store their time as the magnitude of the fraction. For example, date -1 and
    // time 0.25 give -1.25.
    serial = date < 0 ? date - time : date + time;
    return true;
}

} // namespace qbx
