// Variant conversions to text, numbers, Booleans, dates and objects.
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/ObjectHandles.h"
#include "base/Rounding.h"
#include "base/Unicode.h"
#include "base/Variant.h"

#include <cmath>
#include <limits>

namespace qbx {
namespace {

// Truncating division splits the value: Scaled -5000 gives whole 0 and fraction -5000, so the "-"
// must be added by hand to get "-0.5". The fraction is padded to four digits and trailing zeros
// are dropped: 10005 gives "1.0005", 125000 gives "12.5" and 120000 gives "12".
std::string CurrencyToText(Currency value)
{
    std::int64_t whole = value.Scaled / 10000;
    std::int64_t fraction = value.Scaled % 10000;
    std::string out = (value.Scaled < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (fraction != 0) {
        std::string digits = std::to_string(fraction < 0 ? -fraction : fraction);
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        out += "." + digits;
    }
    return out;
}

// Reads text as a number the way users write one: a whole number (decimal or $hex) or a float.
bool TextToNumber(const std::string& text, long double& value)
{
    // Whole numbers, including $hex, are tried first; only text that is not a whole number is read
    // as a float.
    long long whole = 0;
    if (TryTextToInt64(text, whole)) {
        value = static_cast<long double>(whole);
        return true;
    }
    return TryTextToFloat(text, value);
}

// Keeps NaN, infinities and magnitudes at or above the bound away from RoundHalfEven, so its
// result fits in an int64.
bool RoundsIntoInt64(long double value)
{
    return std::isfinite(value) && std::fabs(value) < 9.2233720368547758e18L;
}

} // namespace

// Null and arrays reach the default case and raise; an object reference prints its handle number.
std::string Variant::AsString() const
{
    switch (type_) {
    case varEmpty:
        return "";
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varInt64:
    case varDispatch:
        return std::to_string(value_.i64);
    case varSingle:
        return FloatToText(value_.f32, 7);
    case varDouble:
        return FloatToText(value_.f64);
    case varCurrency:
        return CurrencyToText({ value_.i64 });
    case varDate:
        return DateTimeToText(value_.f64);
    case varBoolean:
        return value_.b ? "True" : "False";
    case varString:
        return text_;
    case varOleStr:
        return Utf16ToUtf8(wide_);
    default:
        FailConversion("String");
    }
}

// Wide text is returned unchanged; every other kind goes through AsString, so it fails for the
// same kinds.
std::u16string Variant::AsWideString() const
{
    return type_ == varOleStr ? wide_ : Utf8ToUtf16(AsString());
}

std::string Variant::ToText() const
{
    return type_ == varNull ? std::string() : AsString();
}

// Floats, currency and dates round half to even: 2.5 gives 2 and 3.5 gives 4. Text is read first
// as a whole number (exact even beyond double precision) and then as a float; Null and arrays
// raise.
std::int64_t Variant::ConvertToInt64() const
{
    switch (type_) {
    case varEmpty:
        return 0;
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varInt64:
    case varDispatch:
        return value_.i64;
    case varBoolean:
        return value_.b ? 1 : 0;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate: {
        long double f = AsFloat();
        if (!RoundsIntoInt64(f))
            FailConversion("Int64");
        return RoundHalfEven(f);
    }
    case varString:
    case varOleStr: {
        std::string text = AsString();
        long long whole = 0;
        long double f = 0;
        if (TryTextToInt64(text, whole))
            return whole;
        if (TryTextToFloat(text, f) && RoundsIntoInt64(f))
            return RoundHalfEven(f);
        FailConversion("Int64");
    }
    default:
        FailConversion("Int64");
    }
}

// Any failure of AsInt64 is raised again naming Integer. A value that fits in 64 bits but not in
// 32 raises the range error instead, e.g. "3000000000".
std::int32_t Variant::ConvertToInteger() const
{
    std::int64_t value = 0;
    try {
        value = AsInt64();
    } catch (const EConvertError&) {
        FailConversion("Integer");
    }
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw EConvertError("Value " + std::to_string(value) + " is outside the Integer range");
    return static_cast<std::int32_t>(value);
}

// Currency is divided back by 10000; text goes through TextToNumber; Null and arrays raise naming
// Double.
long double Variant::AsFloat() const
{
    switch (type_) {
    case varEmpty:
        return 0;
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varInt64:
        return static_cast<long double>(value_.i64);
    case varBoolean:
        return value_.b ? 1 : 0;
    case varSingle:
        return value_.f32;
    case varDouble:
    case varDate:
        return value_.f64;
    case varCurrency:
        return Currency { value_.i64 }.Value();
    case varString:
    case varOleStr: {
        long double f = 0;
        if (TextToNumber(AsString(), f))
            return f;
        FailConversion("Double");
    }
    default:
        FailConversion("Double");
    }
}

// Text is trimmed first, then matched against True or False in any case, then read as a number: "
// 0 " gives False, "2" gives True and "yes" raises.
bool Variant::ConvertToBoolean() const
{
    switch (type_) {
    case varEmpty:
        return false;
    case varBoolean:
        return value_.b;
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varInt64:
        return value_.i64 != 0;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
        return AsFloat() != 0;
    case varString:
    case varOleStr: {
        std::string text(TrimBlanks(AsString()));
        long double f = 0;
        if (SameText(text, "True"))
            return true;
        if (SameText(text, "False"))
            return false;
        if (TextToNumber(text, f))
            return f != 0;
        FailConversion("Boolean");
    }
    default:
        FailConversion("Boolean");
    }
}

// Numbers are taken as date serials. Text is tried as a date first and then as a plain number
// serial; only when both fail does it raise.
TDateTime Variant::AsDateTime() const
{
    switch (type_) {
    case varEmpty:
        return 0;
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varInt64:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
        return static_cast<TDateTime>(AsFloat());
    case varString:
    case varOleStr: {
        TDateTime serial = 0;
        long double f = 0;
        if (TryTextToDateTime(AsString(), serial))
            return serial;
        if (TryTextToFloat(AsString(), f))
            return static_cast<TDateTime>(f);
        FailConversion("Date");
    }
    default:
        FailConversion("Date");
    }
}

// Any other kind goes through AsFloat and then FromValue; a failure in either is reported naming
// Currency.
Currency Variant::AsCurrency() const
{
    if (type_ == varCurrency)
        return { value_.i64 };
    try {
        return Currency::FromValue(AsFloat());
    } catch (const EConvertError&) {
        FailConversion("Currency");
    }
}

// Integer kinds are accepted as handles too (Integer 5 gives handle 5). Empty and Null give 0;
// Booleans, floats and text raise.
std::int32_t Variant::AsHandle() const
{
    if (type_ == varEmpty || type_ == varNull)
        return 0;
    if (type_ != varDispatch && !IsInteger())
        FailConversion("Object");
    return static_cast<std::int32_t>(value_.i64);
}

// The handle is resolved through ObjectFromHandle; Empty and Null give handle 0.
HandleTarget* Variant::AsObject() const
{
    return ObjectFromHandle(AsHandle());
}

} // namespace qbx
