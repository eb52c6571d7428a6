// The date-time picture formatter.
#include "base/DateFormat.h"

#include "base/Digits.h"
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/FormatSettings.h"
#include "base/Unicode.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace qbx {
namespace {

// Appends the value with at least `width` digits (zeros in front); a negative value keeps its sign first.
void AppendPadded(std::string& out, int value, int width)
{
    // Sixteen bytes hold any int with its sign, and the widths passed here are at most 4. For a
    // negative value, the zero flag pads after the sign and counts the sign in the width: -5 with
    // width 4 gives -005.
    char buffer[16];
    if (value < 0) {
        std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
        out += buffer;
        return;
    }
    AppendDigits(out, static_cast<unsigned long long>(value), width);
}

// Decides once for the whole picture whether hours use the 12-hour clock, so an hour written
// before its marker, as in hh:nn AM/PM, is already converted.
bool HasAmPm(std::string_view picture)
{
    if (picture.find_first_of("aA") == std::string_view::npos) // every marker starts with an A
        return false;
    std::string upper = AsciiUpper(picture);
    return upper.find("AM/PM") != std::string::npos || upper.find("A/P") != std::string::npos
        || upper.find("AMPM") != std::string::npos;
}

class Formatter
{
public:
    Formatter(TDateTime serial)
        : date_(DecodeDate(serial))
        , time_(DecodeTime(serial))
        , serial_(serial)
    {
    }

    // depth counts nested pictures: t, c, ddddd and dddddd expand to system format pictures only
    // while depth is below 2, so a system format naming itself cannot recurse forever.
    std::string Run(std::string_view picture, int depth)
    {
        bool twelveHour = HasAmPm(picture);
        std::string out;
        bool lastWasHour = false;
        for (std::size_t i = 0; i < picture.size();) {
            char c = picture[i];
            char lower = AsciiLowerChar(c);
            std::size_t run = 1;
            // Counts the letters repeated after c, without regard to case, so MMM gives a run of 3
            // and yyyy a run of 4; each case below consumes the whole run.
            while (i + run < picture.size() && AsciiLowerChar(picture[i + run]) == lower)
                ++run;
            // Text in double or single quotes is copied without the quotes; an unclosed quote
            // copies the rest of the picture.
            if (c == '"' || c == '\'') {
                std::size_t end = picture.find(c, i + 1);
                out += picture.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
                i = end == std::string_view::npos ? picture.size() : end + 1;
                continue;
            }
            // AmPm shortens rest to the marker it wrote, so i skips exactly the marker; an a that
            // starts no marker falls to the default case and is copied as it stands.
            if (std::string_view rest = picture.substr(i); lower == 'a' && AmPm(rest, out)) { // markers start with A
                i += rest.size();
                continue;
            }
            const FormatSettings& fs = SystemFormatSettings();
            bool wasHour = false;
            switch (lower) {
            case 'd':
                Day(run, out, depth);
                break;
            case 'm':
                // An m of one or two letters right after an hour is the minute, so hh:mm prints
                // minutes, while mm alone prints the month number and mmm or mmmm a month name.
                if (lastWasHour && run <= 2)
                    AppendPadded(out, time_.Minute, run == 2 ? 2 : 1);
                else if (run >= 4)
                    out += fs.LongMonthNames[static_cast<std::size_t>(date_.Month - 1)];
                else if (run == 3)
                    out += fs.ShortMonthNames[static_cast<std::size_t>(date_.Month - 1)];
                else
                    AppendPadded(out, date_.Month, run == 2 ? 2 : 1);
                break;
            case 'y':
                // One or two y print the year modulo 100 in two digits, 2026 giving 26; three or
                // more print four digits.
                AppendPadded(out, run <= 2 ? date_.Year % 100 : date_.Year, run <= 2 ? 2 : 4);
                break;
            case 'h': {
                // On the 12-hour clock, hour 0 prints as 12 and hour 13 as 1.
                int hour = twelveHour ? (time_.Hour % 12 == 0 ? 12 : time_.Hour % 12) : time_.Hour;
                AppendPadded(out, hour, run >= 2 ? 2 : 1);
                wasHour = true;
                break;
            }
            case 'n':
                AppendPadded(out, time_.Minute, run >= 2 ? 2 : 1);
                break;
            case 's':
                AppendPadded(out, time_.Second, run >= 2 ? 2 : 1);
                break;
            case 'z':
                AppendPadded(out, time_.Millisecond, run >= 3 ? 3 : 1);
                break;
            case 't':
                if (depth < 2)
                    out += Run(run >= 2 ? fs.LongTimeFormat : fs.ShortTimeFormat, depth + 1);
                break;
            // c is the short date, followed by the long time only when the serial has a fractional
            // part, so exactly midnight prints the date alone.
            case 'c':
                if (depth < 2) {
                    out += Run(fs.ShortDateFormat, depth + 1);
                    if (serial_ != std::trunc(serial_))
                        out += " " + Run(fs.LongTimeFormat, depth + 1);
                }
                break;
            // Each / or : becomes the locale's separator, one for each character in the run.
            case '/':
                out.append(run, fs.DateSeparator);
                break;
            case ':':
                out.append(run, fs.TimeSeparator);
                break;
            default:
                out += picture.substr(i, run);
                break;
            }
            if (std::isalpha(static_cast<unsigned char>(lower)))
                lastWasHour = wasHour; // separators between an hour and "m" keep it a minute
            i += run;
        }
        return out;
    }

private:
    // d and dd print the day of the month, ddd and dddd the short and long weekday name, ddddd the
    // short date format, and six or more the long date format.
    void Day(std::size_t run, std::string& out, int depth)
    {
        const FormatSettings& fs = SystemFormatSettings();
        if (run <= 2) {
            AppendPadded(out, date_.Day, static_cast<int>(run));
            return;
        }
        std::size_t weekday = static_cast<std::size_t>(DayOfWeek(serial_) - 1);
        if (run == 3)
            out += fs.ShortDayNames[weekday];
        else if (run == 4)
            out += fs.LongDayNames[weekday];
        else if (depth < 2)
            out += Run(run == 5 ? fs.ShortDateFormat : fs.LongDateFormat, depth + 1);
    }

    // Writes an am/pm marker found at the start of `rest` and shortens `rest` to its length.
    bool AmPm(std::string_view& rest, std::string& out) const
    {
        const FormatSettings& fs = SystemFormatSettings();
        bool pm = time_.Hour >= 12;
        std::string upper = AsciiUpper(rest.substr(0, 5));
        // The marker's case follows its first letter only: AM/PM and Am/pm print AM or PM, am/pm
        // prints am or pm. A/P works the same with one letter, and AMPM uses the locale's strings.
        if (upper.rfind("AM/PM", 0) == 0) {
            std::string marker = pm ? "pm" : "am";
            if (rest[0] == 'A')
                marker = AsciiUpper(marker);
            out += marker;
            rest = rest.substr(0, 5);
            return true;
        }
        if (upper.rfind("A/P", 0) == 0) {
            out += rest[0] == 'A' ? (pm ? "P" : "A") : (pm ? "p" : "a");
            rest = rest.substr(0, 3);
            return true;
        }
        if (upper.rfind("AMPM", 0) == 0) {
            out += pm ? fs.TimePMString : fs.TimeAMString;
            rest = rest.substr(0, 4);
            return true;
        }
        return false;
    }

    DateParts date_;
    TimeParts time_;
    TDateTime serial_;
};

} // namespace

std::string FormatDateTime(std::string_view picture, TDateTime serial)
{
    // Invalid serials throw EConvertError; an empty picture is taken as c, the short date plus any
    // time.
    if (!IsValidDateTime(serial))
        throw EConvertError("Invalid date-time value " + FloatToText(serial));
    return Formatter(serial).Run(picture.empty() ? std::string_view("c") : picture, 0);
}

} // namespace qbx
