// Float pictures and printf-style formats.
#include "base/NumberFormat.h"

#include "base/Digits.h"
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/FormatSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace qbx {
namespace {

// One section of a picture: its pieces in order (text copied as it stands, digit placeholders, the
// decimal point, the exponent) and what they ask of the number.
struct Picture
{
    enum class Kind { Text, IntDigit, Point, FracDigit, Exponent };
    struct Piece
    {
        Kind Type;
        std::string Text; // Text: the characters; IntDigit, FracDigit: "0" or "#"
    };
    std::vector<Piece> Pieces;
    int IntDigits = 0, IntZeros = 0; // placeholders before the point; those from the first "0" on
    int FracDigits = 0, FracZeros = 0; // placeholders after the point; those up to the last "0"
    bool Thousands = false, HasPoint = false;
    bool Scientific = false;
    std::string ExponentLetter; // "E" or "e"; `ExponentSign` "+" shows every sign, "-" only a minus
    char ExponentSign = '+';
    int ExponentDigits = 0;

    void Add(Kind type, std::string text)
    {
        if (type == Kind::Text && !Pieces.empty() && Pieces.back().Type == Kind::Text)
            Pieces.back().Text += text;
        else
            Pieces.push_back({ type, std::move(text) });
    }
};

std::vector<std::string> Sections(std::string_view picture)
{
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : picture) {
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// "E+00", "e-0" and the like after the digits: the exponent's letter, sign and least digits. Returns
// how many characters it took (0 when `at` starts no exponent).
std::size_t ParseExponent(const std::string& section, std::size_t at, Picture& p)
{
    if (p.Scientific || p.IntDigits + p.FracDigits == 0 || at + 1 >= section.size()
        || (section[at] != 'E' && section[at] != 'e') || (section[at + 1] != '+' && section[at + 1] != '-'))
        return 0;
    std::size_t end = at + 2;
    while (end < section.size() && section[end] == '0')
        ++end;
    p.Scientific = true;
    p.ExponentLetter = section.substr(at, 1);
    p.ExponentSign = section[at + 1];
    p.ExponentDigits = std::min(static_cast<int>(end - at - 2), 4);
    p.Add(Picture::Kind::Exponent, "");
    return end - at;
}

void AddPlaceholder(char c, Picture& p)
{
    if (c == '.') {
        if (!p.HasPoint)
            p.Add(Picture::Kind::Point, ".");
        p.HasPoint = true; // a second point is no placeholder of its own
    } else if (c == ',') {
        p.Thousands = p.Thousands || !p.HasPoint;
    } else if (!p.HasPoint) {
        p.Add(Picture::Kind::IntDigit, std::string(1, c));
        ++p.IntDigits;
        if (c == '0' || p.IntZeros > 0)
            ++p.IntZeros;
    } else {
        p.Add(Picture::Kind::FracDigit, std::string(1, c));
        ++p.FracDigits;
        if (c == '0')
            p.FracZeros = p.FracDigits;
    }
}

// A picture without a placeholder before its point still shows the whole part of the number there,
// and one without any placeholder shows the number after its text.
void AddWholePlaceholder(Picture& p)
{
    if (p.IntDigits > 0 || p.Scientific)
        return;
    auto at = std::find_if(p.Pieces.begin(), p.Pieces.end(),
        [](const Picture::Piece& piece) { return piece.Type != Picture::Kind::Text; });
    p.Pieces.insert(at, { Picture::Kind::IntDigit, "#" });
    p.IntDigits = 1;
}

Picture Parse(const std::string& section)
{
    Picture p;
    char quote = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                p.Add(Picture::Kind::Text, std::string(1, c));
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '0' || c == '#' || c == '.' || c == ',') {
            AddPlaceholder(c, p);
        } else if (std::size_t taken = ParseExponent(section, i, p)) {
            i += taken - 1;
        } else {
            p.Add(Picture::Kind::Text, std::string(1, c));
        }
    }
    AddWholePlaceholder(p);
    return p;
}

// Fixed text of |value| with `decimals` places, halves away from zero, split at the point. Every
// formatted number passes here: up to 18 places the digits come from one whole number.
void Fixed(long double value, int decimals, std::string& whole, std::string& fraction)
{
    long double magnitude = std::fabs(value);
    if (decimals >= 0 && decimals < static_cast<int>(kPowersOfTen.size())) {
        unsigned long long divisor = kPowersOfTen[static_cast<std::size_t>(decimals)];
        long double scaled = magnitude * static_cast<long double>(divisor);
        if (scaled < 9e18L) {
            auto n = static_cast<unsigned long long>(std::roundl(scaled));
            whole.clear();
            AppendDigits(whole, n / divisor);
            fraction.clear();
            if (decimals > 0)
                AppendDigits(fraction, n % divisor, decimals);
            return;
        }
    }
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, magnitude);
    std::string text(buffer);
    std::size_t dot = text.find('.');
    whole = text.substr(0, dot);
    fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

// The digits of a number for a picture: the whole part, the fraction and, for a scientific picture,
// the exponent. The fraction keeps the picture's least digits and drops any trailing zero beyond them.
struct Digits
{
    std::string Whole, Fraction;
    int Exponent = 0;
};

Digits FixedDigits(const Picture& p, long double value)
{
    Digits d;
    Fixed(value, p.FracDigits, d.Whole, d.Fraction);
    return d;
}

// Rounded to as many significant digits as the picture has placeholders; the whole part takes as many
// of them as there are placeholders before the point.
Digits ScientificDigits(const Picture& p, long double value)
{
    int significant = std::max(p.IntDigits + p.FracDigits, 1);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.*Le", significant - 1, std::fabs(value));
    std::string text(buffer);
    std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    int exponent = value == 0 ? 0 : std::stoi(text.substr(e + 1)) + 1;
    Digits d;
    auto whole = static_cast<std::size_t>(std::min(p.IntDigits, significant));
    d.Whole = mantissa.substr(0, whole);
    d.Fraction = mantissa.substr(whole);
    d.Exponent = value == 0 ? 0 : exponent - static_cast<int>(whole);
    return d;
}

std::string ExponentText(const Picture& p, int exponent)
{
    std::string text = p.ExponentLetter;
    if (exponent < 0)
        text += '-';
    else if (p.ExponentSign == '+')
        text += '+';
    AppendDigits(text, static_cast<unsigned long long>(exponent < 0 ? -exponent : exponent), p.ExponentDigits);
    return text;
}

// The whole part's digits go into its placeholders from the right; digits beyond them all go into the
// first one. Thousands separators stand between digit groups wherever the digits land.
void PutWholeDigits(std::string& out, const std::string& whole, int placeholder, int placeholders, char separator)
{
    int offset = static_cast<int>(whole.size()) - placeholders;
    int first = placeholder == 0 ? 0 : placeholder + offset, last = placeholder + offset;
    for (int i = std::max(first, 0); i <= last; ++i) {
        out += whole[static_cast<std::size_t>(i)];
        int after = static_cast<int>(whole.size()) - 1 - i;
        if (separator && after > 0 && after % 3 == 0)
            out += separator;
    }
}

// `roundsToZero` tells whether every digit shown (before the picture trims any) is a zero.
std::string Apply(const Picture& p, long double value, bool* roundsToZero = nullptr)
{
    const FormatSettings& fs = SystemFormatSettings();
    Digits d = p.Scientific ? ScientificDigits(p, value) : FixedDigits(p, value);
    if (roundsToZero)
        *roundsToZero = d.Whole.find_first_not_of('0') == std::string::npos
            && d.Fraction.find_first_not_of('0') == std::string::npos;
    if (d.Whole.find_first_not_of('0') == std::string::npos && p.IntZeros == 0)
        d.Whole.clear();
    if (static_cast<int>(d.Whole.size()) < p.IntZeros)
        d.Whole.insert(0, static_cast<std::size_t>(p.IntZeros) - d.Whole.size(), '0');
    while (static_cast<int>(d.Fraction.size()) > p.FracZeros && d.Fraction.back() == '0')
        d.Fraction.pop_back();
    char separator = p.Thousands && !p.Scientific ? fs.ThousandSeparator : 0;
    std::string out;
    int wholePlaceholder = 0, fracPlaceholder = 0;
    for (const Picture::Piece& piece : p.Pieces) {
        switch (piece.Type) {
        case Picture::Kind::Text:
            out += piece.Text;
            break;
        case Picture::Kind::IntDigit:
            PutWholeDigits(out, d.Whole, wholePlaceholder++, p.IntDigits, separator);
            break;
        case Picture::Kind::Point:
            if (!d.Fraction.empty())
                out += fs.DecimalSeparator;
            break;
        case Picture::Kind::FracDigit:
            if (fracPlaceholder < static_cast<int>(d.Fraction.size()))
                out += d.Fraction[static_cast<std::size_t>(fracPlaceholder)];
            ++fracPlaceholder;
            break;
        case Picture::Kind::Exponent:
            out += ExponentText(p, d.Exponent);
            break;
        }
    }
    return out;
}

} // namespace

std::string FormatFloat(std::string_view picture, long double value)
{
    if (picture.empty() || !std::isfinite(value)) // no picture has digits for INF or NAN
        return FloatToText(value);
    std::vector<std::string> sections = Sections(picture);
    if (value == 0 && sections.size() >= 3 && !sections[2].empty())
        return Apply(Parse(sections[2]), 0);
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return Apply(Parse(sections[1]), value); // the negative section carries its own sign
    bool roundsToZero = false;
    std::string text = Apply(Parse(sections[0]), value, &roundsToZero);
    return value < 0 && !roundsToZero ? "-" + text : text;
}

namespace {

struct Spec
{
    bool Left = false;
    int Width = -1, Precision = -1;
    char Type = 0;
};

std::string Pad(std::string text, const Spec& s)
{
    if (s.Width > static_cast<int>(text.size()))
        text = s.Left ? text + std::string(static_cast<std::size_t>(s.Width) - text.size(), ' ')
                      : std::string(static_cast<std::size_t>(s.Width) - text.size(), ' ') + text;
    return text;
}

std::string WithSeparator(std::string text)
{
    char sep = SystemFormatSettings().DecimalSeparator;
    for (char& c : text)
        if (c == '.')
            c = sep;
    return text;
}

std::string FormatOne(const Spec& s, const Variant& v, std::string_view specText)
{
    auto bad
        = [&] { return EConvertError("Format '" + std::string(specText) + "' invalid or incompatible with argument"); };
    char buffer[512];
    switch (s.Type) {
    case 'd':
    case 'u': {
        if (v.IsFloat() || (!v.IsInteger() && !v.IsText() && !v.IsBoolean()))
            throw bad();
        long long n = v.AsInt64();
        std::string text = n < 0 ? "-" : "";
        // The magnitude in unsigned arithmetic: the most negative number has no positive counterpart.
        AppendDigits(
            text, n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n), s.Precision);
        return Pad(std::move(text), s);
    }
    case 'x': {
        if (!v.IsInteger())
            throw bad();
        std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(v.AsInt64()));
        std::string digits = buffer;
        if (s.Precision > static_cast<int>(digits.size()))
            digits.insert(0, static_cast<std::size_t>(s.Precision) - digits.size(), '0');
        return Pad(digits, s);
    }
    case 'e':
    case 'f':
    case 'g':
    case 'n':
    case 'm': {
        if (!v.IsNumeric() && !v.IsDate())
            throw bad();
        long double x = v.AsFloat();
        if (!std::isfinite(x))
            return Pad(FloatToText(x), s); // INF, -INF or NAN in every float format
        if (s.Type == 'e') {
            std::snprintf(buffer, sizeof buffer, "%.*LE", s.Precision < 0 ? 14 : std::max(0, s.Precision - 1), x);
            std::string text = buffer; // d.dddE+dd -> exponent with at least three digits
            std::size_t e = text.find('E');
            std::string mant = text.substr(0, e), exp = text.substr(e + 2);
            while (exp.size() < 3)
                exp.insert(exp.begin(), '0');
            return Pad(WithSeparator(mant + "E" + text[e + 1] + exp), s);
        }
        if (s.Type == 'g')
            return Pad(WithSeparator(FloatToText(x, s.Precision <= 0 ? 15 : s.Precision)), s);
        int decimals = s.Precision < 0 ? 2 : s.Precision;
        if (s.Type == 'f') {
            std::string whole, fraction;
            Fixed(x, decimals, whole, fraction);
            std::string text;
            text.reserve(whole.size() + fraction.size() + 2);
            if (x < 0 && (whole != "0" || fraction.find_first_not_of('0') != std::string::npos))
                text += '-';
            text += whole;
            if (decimals > 0) {
                text += SystemFormatSettings().DecimalSeparator;
                text += fraction;
            }
            return Pad(std::move(text), s);
        }
        std::string picture
            = "#,##0" + (decimals > 0 ? "." + std::string(static_cast<std::size_t>(decimals), '0') : "");
        std::string text = FormatFloat(picture, x);
        return Pad(s.Type == 'm' ? SystemFormatSettings().CurrencyString + text : text, s);
    }
    case 's': {
        std::string text = v.ToText();
        if (s.Precision >= 0 && s.Precision < static_cast<int>(text.size()))
            text.resize(static_cast<std::size_t>(s.Precision));
        return Pad(text, s);
    }
    default:
        throw bad();
    }
}

} // namespace

std::string Format(std::string_view format, std::span<const Variant> arguments)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        std::size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            continue;
        }
        Spec s;
        auto number = [&](int& target) {
            if (i < format.size() && format[i] == '*') {
                target = next < arguments.size() ? arguments[next++].AsInteger() : 0;
                ++i;
                return;
            }
            int n = -1;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                n = (n < 0 ? 0 : n * 10) + (format[i++] - '0');
            target = n;
        };
        int index = -1;
        std::size_t save = i;
        number(index);
        if (i < format.size() && format[i] == ':')
            ++i, next = static_cast<std::size_t>(std::max(0, index));
        else
            i = save;
        if (i < format.size() && format[i] == '-')
            s.Left = true, ++i;
        number(s.Width);
        if (i < format.size() && format[i] == '.')
            ++i, number(s.Precision), s.Precision = std::max(0, s.Precision);
        if (i >= format.size())
            throw EConvertError(
                "Format '" + std::string(format.substr(start)) + "' invalid or incompatible with argument");
        s.Type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
        std::string_view specText = format.substr(start, i - start + 1);
        if (next >= arguments.size())
            throw EConvertError("Format '" + std::string(specText) + "' has no argument");
        out += FormatOne(s, arguments[next++], specText);
    }
    return out;
}

} // namespace qbx
