// The system module's string functions. Positions and lengths count characters, not bytes.
#include "TksSysFunctions_p.h"
#include "base/Exceptions.h"
#include "base/Unicode.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace qbx {
namespace {

// The Unicode case mappings of the C.UTF-8 locale, whatever the process's own locale is.
locale_t CaseLocale()
{
    // Created once, on first use. If the C.UTF-8 locale is not available, newlocale gives null,
    // and Upper and Lower then change only ASCII letters.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

template <typename Map> std::string MapCharacters(const std::string& text, Map map)
{
    // The text is decoded to UTF-16 so surrogate pairs can be joined into whole code points before
    // mapping. The result is encoded back to UTF-8.
    std::u16string wide = Utf8ToUtf16(text);
    std::u32string chars;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        // A high surrogate followed by a low one is joined: D83D DE00 gives 0x1F600. An unpaired
        // surrogate is passed to map as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
        // map returns exactly one code point for each input, so mapping never changes the number
        // of characters.
        chars += map(c);
    }
    std::u16string back;
    for (char32_t c : chars) {
        // Code points above 0xFFFF are split back into a pair. For example, 0x1F600 gives D83D
        // DE00.
        if (c >= 0x10000) {
            back += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            back += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            back += static_cast<char16_t>(c);
        }
    }
    return Utf16ToUtf8(back);
}

char32_t Upper(char32_t c)
{
    locale_t locale = CaseLocale();
    // With the locale, towupper_l applies its Unicode mapping. Without it, only code points below
    // 128 go through std::toupper and the rest pass unchanged.
    return locale ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale))
                  : (c < 128 ? static_cast<char32_t>(std::toupper(static_cast<int>(c))) : c);
}

char32_t Lower(char32_t c)
{
    locale_t locale = CaseLocale();
    return locale ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale))
                  : (c < 128 ? static_cast<char32_t>(std::tolower(static_cast<int>(c))) : c);
}

// Characters [from, from + count) of the text, 1-based, clipped to the text.
std::pair<std::size_t, std::size_t> CharacterBytes(const std::string& text, std::int64_t from, std::int64_t count)
{
    // The length is counted in characters, not bytes, so positions here are character positions.
    std::int64_t length = static_cast<std::int64_t>(Utf8Length(text));
    // A start before 1 shortens the count by the positions that fall before the text.
    // Copy('abcdef', -1, 4) becomes from 1 with count 2, giving "ab".
    if (from < 1) {
        count += from - 1;
        from = 1;
    }
    // An empty or out-of-range request gives an empty span at the end of the text. Copy then
    // returns "" and Delete leaves the text unchanged.
    if (count <= 0 || from > length)
        return { text.size(), text.size() };
    // The end is clipped to the length. Copy('héllo', 2, 3) takes characters 2 to 4, "éll", even
    // though 'é' is two bytes.
    std::int64_t end = std::min(length, from - 1 + count);
    std::size_t a = Utf8Offset(text, static_cast<std::size_t>(from - 1));
    std::size_t b = Utf8Offset(text, static_cast<std::size_t>(end));
    return { a, b };
}

std::string Copy(const std::string& text, std::int64_t from, std::int64_t count)
{
    auto [a, b] = CharacterBytes(text, from, count);
    return text.substr(a, b - a);
}

std::string Delete(const std::string& text, std::int64_t from, std::int64_t count)
{
    auto [a, b] = CharacterBytes(text, from, count);
    return text.substr(0, a) + text.substr(b);
}

std::string Insert(const std::string& what, const std::string& text, std::int64_t position)
{
    std::int64_t length = static_cast<std::int64_t>(Utf8Length(text));
    // A position below 1 inserts at the front, and one past the end appends. Insert('x', 'abc', 9)
    // gives "abcx".
    std::int64_t at = std::clamp<std::int64_t>(position, 1, length + 1);
    std::size_t offset = at > length ? text.size() : Utf8Offset(text, static_cast<std::size_t>(at - 1));
    return text.substr(0, offset) + what + text.substr(offset);
}

int Pos(const std::string& part, const std::string& text)
{
    // An empty part gives 0. The search is by bytes, and the byte offset is turned back into a
    // 1-based character position, so Pos('l', 'héllo') is 3.
    std::size_t at = part.empty() ? std::string::npos : text.find(part);
    return at == std::string::npos ? 0 : static_cast<int>(Utf8Length(text.substr(0, at))) + 1;
}

std::string Trim(const std::string& text)
{
    std::size_t a = 0, b = text.size();
    // Strips every byte up to and including the space, so tabs, line ends and other control bytes
    // go too. Bytes of multi-byte UTF-8 characters are above 0x7F and stay.
    while (a < b && static_cast<unsigned char>(text[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(text[b - 1]) <= ' ')
        --b;
    return text.substr(a, b - a);
}

std::string NameCase(const std::string& text)
{
    bool start = true;
    return MapCharacters(text, [&](char32_t c) {
        // Only the first character and a character right after U+0020 are upper-cased, and
        // everything else is lowered. "jean-luc o'neil" gives "Jean-luc O'neil", and a tab does
        // not start a word.
        char32_t mapped = start ? Upper(c) : Lower(c);
        start = c == U' ';
        return mapped;
    });
}

int CompareText(const std::string& a, const std::string& b)
{
    // Both texts are upper-cased and compared by UTF-16 code units. The order is code-unit order,
    // not locale collation, and the result is -1, 0 or 1.
    std::u16string x = Utf8ToUtf16(UnicodeUpper(a)), y = Utf8ToUtf16(UnicodeUpper(b));
    return x < y ? -1 : x > y ? 1 : 0;
}

std::string Chr(std::int64_t code)
{
    // Negative values, values above 0x10FFFF and surrogate code points are rejected, since they
    // cannot be encoded as one character.
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        throw EConvertError("Chr(" + std::to_string(code) + ") is not a character");
    // A single blank is mapped to the code, so MapCharacters does the encoding. Chr(233) gives "é"
    // as two UTF-8 bytes.
    return MapCharacters(" ", [code](char32_t) { return static_cast<char32_t>(code); });
}

int Ord(const std::string& text)
{
    if (text.empty())
        return 0;
    char32_t first = 0;
    bool done = false;
    // Only the first code point is recorded. A supplementary character gives its whole code point,
    // not its high surrogate.
    MapCharacters(text, [&](char32_t c) {
        if (!done)
            first = c;
        done = true;
        return c;
    });
    return static_cast<int>(first);
}

int Length(const Variant& value)
{
    // For an array, the element count of the first dimension is returned. Any other value is
    // converted to text and its characters are counted.
    if (value.IsArray())
        return value.Bound(1).Count();
    return static_cast<int>(Utf8Length(value.ToText()));
}

// Text keeps its first `length` characters (or is padded with blanks); an array gets the upper bound
// length - 1 of its single dimension, keeping the elements that stay.
Variant SetLength(const Variant& value, std::int64_t length)
{
    // A negative length is treated as 0.
    if (length < 0)
        length = 0;
    if (!value.IsArray()) {
        std::string text = value.ToText();
        std::int64_t have = static_cast<std::int64_t>(Utf8Length(text));
        if (length <= have)
            return Variant(Copy(text, 1, length));
        // Shorter text is padded with ASCII blanks up to the requested character count.
        return Variant(text + std::string(static_cast<std::size_t>(length - have), ' '));
    }
    if (value.DimCount() != 1)
        throw EConvertError("SetLength changes arrays of one dimension only");
    ArrayBound old = value.Bound(1);
    // The resized array keeps the old low bound. An array [1..5] set to length 3 becomes [1..3].
    Variant resized = Variant::CreateArray({ { old.Low, old.Low + static_cast<int>(length) - 1 } });
    // Elements are copied only where the old array has them and they still fit. When the array
    // grows, the added elements are left as CreateArray made them.
    for (int i = old.Low; i <= old.High && i < old.Low + length; ++i)
        resized.Element(i) = value.Element(i);
    return resized;
}

} // namespace

std::string UnicodeUpper(const std::string& text)
{
    // Declared in the private header so other files can use it; CompareText here relies on it too.
    return MapCharacters(text, Upper);
}

std::string UnicodeLower(const std::string& text)
{
    return MapCharacters(text, Lower);
}

void DeclareStringFunctions(TksScript& script)
{
    auto str
        = [&](const char* declaration, auto body) { DeclareSystemFunction(script, declaration, "ctString", body); };
    str("function Length(s: Variant): Integer", [](TksMethodHelper& c) { return Variant(Length(Arg(c, 0))); });
    str("function Copy(s: String; from, count: Integer): String",
        [](TksMethodHelper& c) { return Variant(Copy(Arg(c, 0).ToText(), Arg(c, 1).AsInt64(), Arg(c, 2).AsInt64())); });
    str("function Pos(substr, s: String): Integer",
        [](TksMethodHelper& c) { return Variant(Pos(Arg(c, 0).ToText(), Arg(c, 1).ToText())); });
    // One body serves both Delete and DeleteStr, so the two names behave the same.
    auto remove = [](TksMethodHelper& c) {
        c.SetArgumentAt(0, Variant(Delete(Arg(c, 0).ToText(), Arg(c, 1).AsInt64(), Arg(c, 2).AsInt64())));
        return Variant::Null();
    };
    str("procedure Delete(var s: String; from, count: Integer)", remove);
    str("procedure DeleteStr(var s: String; from, count: Integer)", remove);
    str("procedure Insert(s: String; var s2: String; pos: Integer)", [](TksMethodHelper& c) {
        // The result is written to argument 1, the var s2; argument 0 is the text being inserted.
        c.SetArgumentAt(1, Variant(Insert(Arg(c, 0).ToText(), Arg(c, 1).ToText(), Arg(c, 2).AsInt64())));
        return Variant::Null();
    });
    str("function Uppercase(s: String): String",
        [](TksMethodHelper& c) { return Variant(UnicodeUpper(Arg(c, 0).ToText())); });
    str("function Lowercase(s: String): String",
        [](TksMethodHelper& c) { return Variant(UnicodeLower(Arg(c, 0).ToText())); });
    str("function Trim(s: String): String", [](TksMethodHelper& c) { return Variant(Trim(Arg(c, 0).ToText())); });
    str("function NameCase(s: String): String",
        [](TksMethodHelper& c) { return Variant(NameCase(Arg(c, 0).ToText())); });
    str("function CompareText(s, s1: String): Integer",
        [](TksMethodHelper& c) { return Variant(CompareText(Arg(c, 0).ToText(), Arg(c, 1).ToText())); });
    str("function Chr(i: Integer): Char", [](TksMethodHelper& c) { return Variant(Chr(Arg(c, 0).AsInt64())); });
    str("function Ord(ch: Char): Integer", [](TksMethodHelper& c) { return Variant(Ord(Arg(c, 0).ToText())); });
    str("procedure SetLength(var S: Variant; L: Integer)", [](TksMethodHelper& c) {
        c.SetArgumentAt(0, SetLength(Arg(c, 0), Arg(c, 1).AsInt64()));
        return Variant::Null();
    });
}

} // namespace qbx
