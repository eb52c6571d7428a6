// The system module's functions as scripts call them, in each language's syntax: values, by-reference
// results, conversion errors, formatting patterns and the regional settings they follow.
#include "ScriptRun.h"
#include "base/FormatSettings.h"
#include "script/TksHelpers.h"

#include <gtest/gtest.h>

namespace qbx {
namespace {

using test::RunScript;

// The value of one expression, evaluated in a language.
std::string Eval(const std::string& language, const std::string& expression)
{
    // Each language gets the smallest program that assigns the expression to r. In the
    // VeradaZurezi wrapper the assignment begins at column 23, the position every error row for
    // that language reports.
    if (language == "VeradaZurezi")
        return RunScript(language, "var r: Variant; begin r := " + expression + "; end.");
    if (language == "R++Edodod")
        return RunScript(language, "Variant r; { r = " + expression + "; }");
    // Other languages take a bare assignment, and only JScript gets a closing semicolon, so a
    // VidodAvidov error points at 1:1.
    return RunScript(language, "r = " + expression + (language == "JScript" ? ";" : ""));
}

struct ExpressionRow
{
    const char* language;
    const char* expression;
    const char* expected;
};

// StrToInt refuses '3000000000' as beyond a 32-bit integer, while StrToInt64 accepts 9000000000. A
// date passed to Format's %s prints as its day number. Round goes to the even neighbour on halves:
// 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, so with Trunc(-1.7) = -1 that row reads '24-2-1'.
const ExpressionRow kFunctionRows[] = {
    // Conversion
    { "VeradaZurezi", "IntToStr(-42) + '|' + IntToStr(StrToInt64('9000000000'))", "-42|9000000000" },
    { "VeradaZurezi", "FloatToStr(2.5) + '|' + FloatToStr(1/3)", "2.5|0.333333333333333" },
    { "VeradaZurezi", "VarToStr(Null) + '|' + VarToStr(True)", "|True" },
    { "VeradaZurezi", "StrToInt(' 17 ') + StrToFloat('0.5')", "17.5" },
    { "VeradaZurezi", "StrToInt('12a')", "run-time error at 1:23: '12a' is not a valid integer value" },
    { "VeradaZurezi", "StrToInt('3000000000')", "run-time error at 1:23: '3000000000' is not a valid integer value" },
    { "VeradaZurezi", "StrToFloat('1.2.3')", "run-time error at 1:23: '1.2.3' is not a valid floating point value" },
    { "VeradaZurezi", "StrToDate('31.02.2024')", "run-time error at 1:23: '31.02.2024' is not a valid date" },
    { "VeradaZurezi", "StrToTime('25:00')", "run-time error at 1:23: '25:00' is not a valid time" },
    { "VeradaZurezi", "StrToDateTime('x')", "run-time error at 1:23: 'x' is not a valid date and time" },
    { "VeradaZurezi", "DateToStr(StrToDate('2024-02-29')) + ' ' + TimeToStr(StrToTime('7:05'))",
        "29.02.2024 07:05:00" },
    { "VeradaZurezi", "DateTimeToStr(EncodeDate(2000, 1, 2) + EncodeTime(3, 4, 5, 0))", "02.01.2000 03:04:05" },
    // Formatting
    { "VeradaZurezi", "Format('%d|%5.1f|%s|%x|%-3s|', [42, 3.14159, 'ab', 255, 'z'])", "42|  3.1|ab|FF|z  |" },
    { "VeradaZurezi", "Format('%s %d', ['only'])", "run-time error at 1:23: Format '%d' has no argument" },
    { "VeradaZurezi", "Format('%s on %s', ['Paid', EncodeDate(2024, 1, 1)])", "Paid on 45292" },
    { "JScript",
        "FormatFloat(\"#,##0.00\", 1234567.891) + \"|\" + FormatFloat(\"0.###\", 2.5) + \"|\" + "
        "FormatFloat(\"000\", 7)",
        "1,234,567.89|2.5|007" },
    { "VeradaZurezi", "FormatDateTime('dddd d mmmm yyyy hh:nn:ss', EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 0))",
        "Thursday 29 February 2024 13:05:09" },
    { "VeradaZurezi", "FormatDateTime('ddd dd/mm/yy', EncodeDate(2001, 7, 4))", "Wed 04.07.01" },
    { "VeradaZurezi", "FormatMaskText('(000) 000-0000;0;_', '5551234567')", "(555) 123-4567" },
    { "VeradaZurezi", "FormatMaskText('>LL-0000;1;_', 'ab-1234')", "AB-1234" },
    // Dates
    { "VidodAvidov", "DayOfWeek(EncodeDate(2024, 6, 9)) * 10 + DayOfWeek(EncodeDate(2024, 6, 15))", "17" },
    { "VeradaZurezi",
        "IntToStr(DaysInMonth(2000, 2)) + IntToStr(DaysInMonth(1900, 2)) + IntToStr(DaysInMonth(2023, 4))", "292830" },
    { "VeradaZurezi", "DaysInMonth(2000, 13)", "run-time error at 1:23: Month 13 is outside 1..12" },
    { "JScript", "IsLeapYear(2000) && !IsLeapYear(1900) && IsLeapYear(2024)", "True" },
    { "VeradaZurezi", "EncodeDate(2023, 2, 29)", "run-time error at 1:23: Invalid date: year 2023, month 2, day 29" },
    { "VeradaZurezi", "(Date <= Now) and (Time < 1) and (Now - Date = Time)", "True" },
    // Strings
    { "VeradaZurezi", "Length('grüße') + Length(12345)", "10" },
    { "VeradaZurezi", "Length(VarArrayCreate([0, 4], varVariant))", "5" },
    { "VeradaZurezi",
        "Copy('Привет', 2, 3) + '|' + Copy('abc', 0, 2) + '|' + Copy('abc', 3, 10) + '|' + Copy('abc', 5, 1)",
        "рив|a|c|" },
    { "VeradaZurezi", "IntToStr(Pos('ß', 'Straße')) + IntToStr(Pos('x', 'abc'))", "50" },
    { "R++Edodod", "Uppercase(\"straße ἀρχή\") + \"|\" + Lowercase(\"ÀÉÎ ДОМ\")", "STRAßE ἈΡΧΉ|àéî дом" },
    { "VeradaZurezi", "Trim(#9' a b '#13#10) + '|'", "a b|" },
    { "VeradaZurezi", "NameCase('jOHN smith')", "John Smith" },
    { "VeradaZurezi",
        "IntToStr(CompareText('abc', 'ABC')) + IntToStr(CompareText('a', 'B')) + "
        "IntToStr(CompareText('é', 'A'))",
        "0-11" },
    { "VeradaZurezi", "Chr(65) + Chr(233) + IntToStr(Ord('A')) + IntToStr(Ord('é')) + IntToStr(Ord(''))", "Aé652330" },
    { "VidodAvidov", "Chr(-1)", "run-time error at 1:1: Chr(-1) is not a character" },
    // Mathematics
    { "VeradaZurezi", "IntToStr(Round(2.5)) + IntToStr(Round(3.5)) + IntToStr(Round(-2.5)) + IntToStr(Trunc(-1.7))",
        "24-2-1" },
    { "VeradaZurezi", "Int(2.7)", "2" },
    { "VeradaZurezi", "VarType(Int(2.7)) = varDouble", "True" },
    { "VeradaZurezi", "Frac(2.75) + Abs(-1) + Sqrt(16)", "5.75" },
    { "VeradaZurezi",
        "Round(Sin(Pi / 2) * 1000) + Round(Cos(0)) + Round(Tan(Pi / 4) * 10) + Round(ArcTan(1) * 4 * 100)", "1325" },
    { "VeradaZurezi", "Round(Exp(1) * 1000) + Round(Ln(Exp(2)))", "2720" },
    { "VeradaZurezi", "Round(3000000000.4)", "3000000000" },
    // Other
    { "VeradaZurezi", "ValidInt('12a') or ValidFloat('x') or ValidDate('32.01.2000')", "False" },
    { "VeradaZurezi", "ValidInt('-12') and ValidFloat('1,5') and ValidDate('2000-01-31')", "True" },
    { "VeradaZurezi", "(Random >= 0) and (Random < 1)", "True" },
    { "VeradaZurezi", "VarType(1) * 1000 + VarType('a') + VarType(Null)", "3257" },
    { "VeradaZurezi", "CreateOleObject('Word.Application')",
        "run-time error at 1:23: CreateOleObject('Word.Application'): automation objects are not supported on this "
        "platform" },
};

// Length and Pos count characters, not bytes: 'grüße' is 5 long and the digits of 12345 add 5, and
// 'ß' sits at 5 in 'Straße'. VarType adds up as 3 * 1000 for an integer, 256 for a string and 1
// for Null, giving 3257.
TEST(TksSysFunctionsTest, Functions)
{
    for (const ExpressionRow& row : kFunctionRows) {
        // The rows share one EXPECT_EQ, so the trace tags any failure with its language and
        // expression.
        SCOPED_TRACE(std::string(row.language) + ": " + row.expression);
        EXPECT_EQ(Eval(row.language, row.expression), row.expected);
    }
}

// Each row gives a name, a language, a script and the expected r. Delete and Insert trace as
// 'Hello', then 'Hlo', 'HXYlo' and 'XYlo', and an Insert position past the end appends. Inc and
// Dec give 1 + 1 + 5 - 1 - 10 = -4. For the two-dimensional array, Length reports the first
// dimension, 3, so 3 * 10 + 5 is 35. Passing r + 1 to Inc's var parameter raises no error and
// leaves r at 3.
const test::ScriptRow kByReferenceRows[] = {
    { "DecodeDate", "VeradaZurezi",
        "var y, m, d: Word; r: String; begin DecodeDate(EncodeDate(2024, 2, 29), y, m, d); r := IntToStr(y * 10000 + m "
        "* "
        "100 + d); end.",
        "20240229" },
    { "DecodeTime", "JScript",
        "var h, n, s, ms; DecodeTime(EncodeTime(13, 5, 9, 250), h, n, s, ms); r = h * 1000000 + n * 10000 + s * 1000 + "
        "ms;",
        "13059250" },
    { "Delete and Insert", "VeradaZurezi",
        "var r: String; begin r := 'Hello'; Delete(r, 2, 2); Insert('XY', r, 2); DeleteStr(r, 1, 1); end.", "XYlo" },
    { "Delete and Insert", "VidodAvidov", "r = \"Привет\"\r\nDeleteStr(r, 1, 2)\r\nInsert(\"!\", r, 99)\r\n", "ивет!" },
    { "Inc and Dec", "VeradaZurezi", "var r: Integer; begin r := 1; Inc(r); Inc(r, 5); Dec(r); Dec(r, 10); end.",
        "-4" },
    { "Inc and Dec", "R++Edodod", "int r = 1; { Inc(r); Inc(r, 5); }", "7" },
    { "SetLength of text", "VeradaZurezi", "var r: Variant; begin r := 'abcdef'; SetLength(r, 3); end.", "abc" },
    { "SetLength of an array", "VeradaZurezi",
        "var a, r: Variant; begin a := VarArrayCreate([0, 4], varInteger); a[1] := 7; SetLength(a, 2); r := "
        "IntToStr(Length(a)) + '/' + IntToStr(a[1]); end.",
        "2/7" },
    { "VarArrayCreate and Length", "JScript",
        "var a = VarArrayCreate([1, 3, 0, 1], varVariant); a[3, 1] = 5; r = Length(a) * 10 + a[3, 1];", "35" },
    { "a by-reference argument that is not a variable", "VeradaZurezi",
        "var r: Integer; begin r := 3; Inc(r + 1); end.", "3" },
};

TEST(TksSysFunctionsTest, ByReferenceResults)
{
    test::CheckRows(kByReferenceRows);
}

// The functions that read or write numbers and dates follow the regional settings.
TEST(TksSysFunctionsTest, RegionalSettingsShapeTheText)
{
    // The copy is written back at the end so later tests see the settings they expect. The checks
    // use EXPECT, so a mismatch does not skip that restore.
    FormatSettings saved = SystemFormatSettings();
    FormatSettings& settings = SystemFormatSettings();
    settings.DecimalSeparator = ',';
    settings.ThousandSeparator = '.';
    settings.DateSeparator = '/';
    settings.ShortDateFormat = "mm/dd/yyyy";
    // FloatToStr and FormatFloat use the comma for decimals and the dot for thousands, so 1234.5
    // becomes '1.234,50'.
    EXPECT_EQ(Eval("VeradaZurezi", "FloatToStr(2.5) + ' ' + FormatFloat('#,##0.00', 1234.5)"), "2,5 1.234,50");
    // ShortDateFormat puts the month first, and the separator is '/'.
    EXPECT_EQ(Eval("VeradaZurezi", "DateToStr(EncodeDate(2024, 2, 9))"), "02/09/2024");
    // StrToFloat reads '2,25' with the comma, but the result 4.5 prints with a dot, so turning r
    // into text does not follow DecimalSeparator.
    EXPECT_EQ(Eval("VeradaZurezi", "StrToFloat('2,25') * 2"), "4.5");
    SystemFormatSettings() = saved;
}

TEST(TksSysFunctionsTest, DeclarationsAreRegisteredAsWritten)
{
    TksScript script;
    // LoadLibraries registers the system functions that Lookup finds below.
    script.LoadLibraries();
    struct Row
    {
        const char* name;
        const char* declaration;
        const char* category;
    };
    const Row rows[] = {
        { "Copy", "function Copy(s: String; from, count: Integer): String", "ctString" },
        { "Inc", "procedure Inc(var i: Integer; incr: Integer = 1)", "ctOther" },
        { "FormatDateTime", "function FormatDateTime(Fmt: String; DateTime: TDateTime): String", "ctFormat" },
        { "StrToInt64", "function StrToInt64(s: String): Integer", "ctConv" },
        { "DecodeDate", "procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)", "ctDate" },
        { "Pi", "function Pi: Extended", "ctMath" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // dynamic_cast gives null for a name registered as anything other than a method, which the
        // ASSERT then reports.
        auto* method = dynamic_cast<TksMethodHelper*>(script.Lookup(row.name));
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->Declaration, row.declaration);
        EXPECT_EQ(method->Category, row.category);
        // Each of these functions has its own name as its description.
        EXPECT_EQ(method->Description, row.name);
    }
    // The loop has already shown Inc to be a TksMethodHelper, so static_cast is enough here.
    auto* inc = static_cast<TksMethodHelper*>(script.Lookup("Inc"));
    ASSERT_EQ(inc->Count(), 2);
    EXPECT_TRUE(inc->Param(0)->IsVarParam);
    EXPECT_TRUE(inc->Param(1)->IsOptional);
    // The '= 1' in Inc's declaration becomes the second parameter's default value.
    EXPECT_EQ(inc->Param(1)->DefaultValue.AsInteger(), 1);
}

} // namespace
} // namespace qbx
