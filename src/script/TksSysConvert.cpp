// The system module's conversion and formatting functions.
#include "TksSysFunctions_p.h"
#include "base/DateFormat.h"
#include "base/DateTime.h"
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/FormatSettings.h"
#include "base/NumberFormat.h"
#include "base/Unicode.h"

#include <limits>

namespace qbx {
namespace {

// Throws EConvertError quoting the text exactly as the caller passed it. Callers pass the
// untrimmed input, so the message shows what the script supplied. Because it never returns,
// callers can use it as the failing branch without a return value.
[[noreturn]] void NotValid(const std::string& text, const char* what)
{
    throw EConvertError("'" + text + "' is not a valid " + what);
}

// Numbers as text in the regional settings' decimal separator.
std::string FloatText(long double value)
{
    std::string text = FloatToText(value);
    // Every '.' from FloatToText becomes the regional separator. For example, 2.5 gives "2,5" when
    // the separator is ','.
    char separator = SystemFormatSettings().DecimalSeparator;
    for (char& c : text)
        if (c == '.')
            c = separator;
    return text;
}

std::int64_t TextToInt64(const std::string& text)
{
    long long value = 0;
    // Blanks around the text are trimmed before parsing, but a failure quotes the untrimmed text.
    // The whole 64-bit range is accepted here; StrToInt narrows the result afterwards.
    if (!TryTextToInt64(std::string(TrimBlanks(text)), value))
        NotValid(text, "integer value");
    return value;
}

TDateTime TextToDateTime(const std::string& text, const char* what)
{
    TDateTime serial = 0;
    // Trims and parses the same way for StrToDate, StrToTime and StrToDateTime. `what` only names
    // the expected kind in the error message.
    if (!TryTextToDateTime(TrimBlanks(text), serial))
        NotValid(text, what);
    return serial;
}

// Format's arguments: dates and currency travel as floats, everything else as it is.
std::vector<Variant> TypedArguments(const Variant& array)
{
    std::vector<Variant> arguments;
    // A value that is not an array becomes the only argument. Null becomes no arguments at all, so
    // Format(Fmt, Null) formats with an empty list.
    if (!array.IsArray()) {
        if (!array.IsNull())
            arguments.push_back(array);
        return arguments;
    }
    // Only the first dimension is walked, from its low bound to its high bound inclusive.
    ArrayBound bound = array.Bound(1);
    for (int i = bound.Low; i <= bound.High; ++i) {
        const Variant& element = array.Element(i);
        // Date and currency elements are handed to the formatter as plain doubles. Every other
        // kind, including strings and integers, is passed unchanged.
        bool asFloat = element.VarType() == varDate || element.VarType() == varCurrency;
        arguments.push_back(asFloat ? Variant(static_cast<double>(element.AsFloat())) : element);
    }
    return arguments;
}

// These characters each take one value character in FormatMaskText. Any other mask character is a
// literal, unless it is a case switch, '!' or a backslash.
bool IsMaskPlaceholder(char c)
{
    switch (c) {
    case '0':
    case '9':
    case '#':
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
        return true;
    default:
        return false;
    }
}

} // namespace

// An edit mask "MASK;KEEP;BLANK": each placeholder (0 9 # L l A a C c) takes the next character of the
// value, "\" makes the next mask character literal, ">" and "<" switch to upper and lower case ("<>"
// ends that), anything else is a literal. With KEEP "1" the value holds the literals too and they are
// skipped there; a missing value character leaves a blank.
std::string FormatMaskText(const std::string& editMask, const std::string& value)
{
    // The mask is the text before the first ';'. With no ';', the whole edit mask is the mask.
    std::string mask = editMask.substr(0, editMask.find(';'));
    std::size_t field = editMask.find(';');
    // KEEP is read as the single character right after the first ';'. Anything other than "1",
    // including no field at all, means the value holds only the placeholders' characters.
    bool valueHasLiterals = field != std::string::npos && editMask.substr(field + 1, 1) == "1";
    std::string out;
    // `next` walks the value byte by byte, so each placeholder takes one byte of the value, not
    // one UTF-8 character.
    std::size_t next = 0;
    int caseMode = 0; // 1 upper, -1 lower
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char m = mask[i];
        if (m == '>' || m == '<') {
            // "<>" is consumed as one token that clears the case mode. A lone '>' or '<' sets
            // upper or lower case for every later placeholder until the mode changes again.
            bool reset = m == '<' && i + 1 < mask.size() && mask[i + 1] == '>';
            caseMode = reset ? 0 : (m == '>' ? 1 : -1);
            i += reset ? 1 : 0;
            continue;
        }
        // '!' adds nothing to the output and takes no value character.
        if (m == '!')
            continue;
        // An escaped character falls through to the literal handling below, so with KEEP "1" it is
        // matched against the value too. A backslash at the very end of the mask is itself a
        // literal.
        if (m == '\\' && i + 1 < mask.size())
            m = mask[++i];
        else if (IsMaskPlaceholder(m)) {
            // Trace of mask "(000) 000" with value "12345" and no KEEP: '(' is copied, the three
            // 0s take "123", ')' and ' ' are copied, then "45" follows and the last 0 finds no
            // value character. The result is "(123) 45 ".
            char c = next < value.size() ? value[next++] : ' ';
            out += caseMode > 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                : caseMode < 0  ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                : c;
            continue;
        }
        out += m;
        // With KEEP "1", a literal is consumed from the value only when the value's next character
        // equals it. Value "(123)" and value "123" under mask "(000)" both give "(123)".
        if (valueHasLiterals && next < value.size() && value[next] == m)
            ++next;
    }
    return out;
}

void DeclareConversionFunctions(TksScript& script)
{
    // Every function converts its arguments through the Variant accessors (AsInt64, AsFloat,
    // ToText) before calling the base routines, so any value those accessors accept can be passed.
    auto conv = [&](const char* declaration, auto body) { DeclareSystemFunction(script, declaration, "ctConv", body); };
    conv("function IntToStr(i: Integer): String",
        [](TksMethodHelper& c) { return Variant(std::to_string(Arg(c, 0).AsInt64())); });
    conv("function FloatToStr(e: Extended): String",
        [](TksMethodHelper& c) { return Variant(FloatText(Arg(c, 0).AsFloat())); });
    conv("function DateToStr(e: Extended): String",
        [](TksMethodHelper& c) { return Variant(DateToText(static_cast<TDateTime>(Arg(c, 0).AsFloat()))); });
    conv("function TimeToStr(e: Extended): String",
        [](TksMethodHelper& c) { return Variant(TimeToText(static_cast<TDateTime>(Arg(c, 0).AsFloat()))); });
    conv("function DateTimeToStr(e: Extended): String",
        [](TksMethodHelper& c) { return Variant(DateTimeToText(static_cast<TDateTime>(Arg(c, 0).AsFloat()))); });
    conv("function VarToStr(v: Variant): String", [](TksMethodHelper& c) { return Variant(Arg(c, 0).ToText()); });
    conv("function StrToInt(s: String): Integer", [](TksMethodHelper& c) {
        std::string text = Arg(c, 0).ToText();
        std::int64_t value = TextToInt64(text);
        // The text is parsed as 64-bit first. Text outside the 32-bit range, such as "3000000000",
        // is therefore rejected with the same message as non-numeric text instead of wrapping.
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            NotValid(text, "integer value");
        return Variant(static_cast<int>(value));
    });
    conv("function StrToInt64(s: String): Integer",
        [](TksMethodHelper& c) { return Variant(static_cast<std::int64_t>(TextToInt64(Arg(c, 0).ToText()))); });
    conv("function StrToFloat(s: String): Extended", [](TksMethodHelper& c) {
        std::string text = Arg(c, 0).ToText();
        long double value = 0;
        // Unlike the integer and date parsers, this passes the text to TryTextToFloat without
        // trimming blanks.
        if (!TryTextToFloat(text, value))
            NotValid(text, "floating point value");
        return Variant(static_cast<double>(value));
    });
    conv("function StrToDate(s: String): Extended",
        [](TksMethodHelper& c) { return Variant::FromDate(TextToDateTime(Arg(c, 0).ToText(), "date")); });
    conv("function StrToTime(s: String): Extended",
        [](TksMethodHelper& c) { return Variant::FromDate(TextToDateTime(Arg(c, 0).ToText(), "time")); });
    conv("function StrToDateTime(s: String): Extended",
        [](TksMethodHelper& c) { return Variant::FromDate(TextToDateTime(Arg(c, 0).ToText(), "date and time")); });

    auto format
        = [&](const char* declaration, auto body) { DeclareSystemFunction(script, declaration, "ctFormat", body); };
    format("function Format(Fmt: String; Args: array): String",
        [](TksMethodHelper& c) { return Variant(Format(Arg(c, 0).ToText(), TypedArguments(Arg(c, 1)))); });
    format("function FormatFloat(Fmt: String; Value: Extended): String",
        [](TksMethodHelper& c) { return Variant(FormatFloat(Arg(c, 0).ToText(), Arg(c, 1).AsFloat())); });
    format("function FormatDateTime(Fmt: String; DateTime: TDateTime): String", [](TksMethodHelper& c) {
        return Variant(FormatDateTime(Arg(c, 0).ToText(), static_cast<TDateTime>(Arg(c, 1).AsFloat())));
    });
    format("function FormatMaskText(EditMask: string; Value: string): string",
        [](TksMethodHelper& c) { return Variant(FormatMaskText(Arg(c, 0).ToText(), Arg(c, 1).ToText())); });
}

} // namespace qbx
