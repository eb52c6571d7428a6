// The system module's date and time functions.
#include "TksSysFunctions_p.h"
#include "base/DateTime.h"
#include "base/Exceptions.h"

#include <cmath>

namespace qbx {

void DeclareDateFunctions(TksScript& script)
{
    // Registers the ctDate functions. Date values arrive as floats and are cast to TDateTime
    // before the base routines see them.
    auto date = [&](const char* declaration, auto body) { DeclareSystemFunction(script, declaration, "ctDate", body); };
    date("function EncodeDate(Year, Month, Day: Word): TDateTime", [](TksMethodHelper& c) {
        // Year, month and day are passed to EncodeDate as given; their ranges are left to
        // EncodeDate.
        return Variant::FromDate(EncodeDate(Arg(c, 0).AsInteger(), Arg(c, 1).AsInteger(), Arg(c, 2).AsInteger()));
    });
    date("function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime", [](TksMethodHelper& c) {
        return Variant::FromDate(
            EncodeTime(Arg(c, 0).AsInteger(), Arg(c, 1).AsInteger(), Arg(c, 2).AsInteger(), Arg(c, 3).AsInteger()));
    });
    date("procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)", [](TksMethodHelper& c) {
        DateParts parts = DecodeDate(static_cast<TDateTime>(Arg(c, 0).AsFloat()));
        // The parts are written back into the var parameters 1 to 3 through SetArgumentAt. The
        // procedure itself returns Null.
        c.SetArgumentAt(1, Variant(parts.Year));
        c.SetArgumentAt(2, Variant(parts.Month));
        c.SetArgumentAt(3, Variant(parts.Day));
        return Variant::Null();
    });
    date("procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)", [](TksMethodHelper& c) {
        TimeParts parts = DecodeTime(static_cast<TDateTime>(Arg(c, 0).AsFloat()));
        c.SetArgumentAt(1, Variant(parts.Hour));
        c.SetArgumentAt(2, Variant(parts.Minute));
        c.SetArgumentAt(3, Variant(parts.Second));
        c.SetArgumentAt(4, Variant(parts.Millisecond));
        return Variant::Null();
    });
    // The whole part of a serial is the day and the fraction is the time of day. For example, Now
    // = 45000.75 gives Date 45000 and Time 0.75.
    date("function Date: TDateTime", [](TksMethodHelper&) { return Variant::FromDate(std::floor(Now())); });
    date("function Time: TDateTime", [](TksMethodHelper&) {
        // Now is read once, so the day and the fraction removed from it come from the same
        // instant.
        TDateTime now = Now();
        return Variant::FromDate(now - std::floor(now));
    });
    date("function Now: TDateTime", [](TksMethodHelper&) { return Variant::FromDate(Now()); });
    date("function DayOfWeek(aDate: TDateTime): Integer",
        [](TksMethodHelper& c) { return Variant(DayOfWeek(static_cast<TDateTime>(Arg(c, 0).AsFloat()))); });
    date("function IsLeapYear(Year: Word): Boolean",
        [](TksMethodHelper& c) { return Variant(IsLeapYear(Arg(c, 0).AsInteger())); });
    date("function DaysInMonth(nYear, nMonth: Integer): Integer", [](TksMethodHelper& c) {
        int month = Arg(c, 1).AsInteger();
        // Only the month is checked here; the year is passed on as given. DaysInMonth(2024, 13)
        // therefore raises EConvertError.
        if (month < 1 || month > 12)
            throw EConvertError("Month " + std::to_string(month) + " is outside 1..12");
        return Variant(DaysInMonth(Arg(c, 0).AsInteger(), month));
    });
}

} // namespace qbx
