// UTF-8 and UTF-16 conversion without locale dependence.
#include "base/Unicode.h"

#include "base/Hash.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace qbx {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of the leading run of ASCII units, which convert unit by unit.
template <typename Char> std::size_t AsciiPrefix(std::basic_string_view<Char> text)
{
    std::size_t length = 0;
    while (length < text.size() && static_cast<std::make_unsigned_t<Char>>(text[length]) < 0x80)
        ++length;
    return length;
}

// Reads one code point starting at text[i] and advances i; malformed input yields U+FFFD and one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) {
        ++i;
        return extra == 0 ? lead : kReplacement;
    }
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t kMinimum[] = { 0, 0x80, 0x800, 0x10000 };
    i += extra + 1;
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    Utf8ToUtf16Into(text, out);
    return out;
}

void Utf8ToUtf16Into(std::string_view text, std::u16string& out)
{
    // The ASCII part (often all of it) widens unit by unit; the rest is decoded.
    std::size_t ascii = AsciiPrefix(text);
    out.resize(ascii); // not assign() from 8-bit iterators, which goes through a temporary string
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(ascii), out.begin());
    if (ascii == text.size())
        return;
    out.reserve(text.size());
    for (std::size_t i = ascii; i < text.size();) {
        char32_t cp = DecodeUtf8(text, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::size_t ascii = AsciiPrefix(text);
    std::string out(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(ascii));
    if (ascii == text.size())
        return out;
    out.reserve(text.size());
    for (std::size_t i = ascii; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::size_t Utf8Length(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count)
        DecodeUtf8(text, i);
    return count;
}

std::size_t Utf8Offset(std::string_view text, std::size_t index)
{
    std::size_t i = 0;
    for (std::size_t n = 0; n < index; ++n) {
        if (i >= text.size())
            return std::string_view::npos;
        DecodeUtf8(text, i);
    }
    return i;
}

std::string AsciiUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = AsciiUpperChar(c);
    return out;
}

std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = AsciiLowerChar(c);
    return out;
}

bool SameText(std::string_view a, std::string_view b)
{
    // Compared letter by letter: names are looked up this way in every expression and property access,
    // nearly always spelled alike, so equal bytes are passed over before any case is folded.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x != y && ((x ^ y) != 0x20 || AsciiUpperChar(x) != AsciiUpperChar(y)))
            return false;
    }
    return true;
}

std::size_t HashIgnoringCase(std::string_view text)
{
    std::size_t hash = kHashStart; // over the upper-case letters
    for (char c : text)
        hash = HashCombine(hash, static_cast<unsigned char>(AsciiUpperChar(c)));
    return hash;
}

std::string_view TrimBlanks(std::string_view text)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool ReplaceFirstIgnoringCase(std::string& text, std::string_view marker, std::string_view by)
{
    // ASCII case mapping keeps every byte where it is, so positions in the upper-cased copy hold.
    std::size_t at = AsciiUpper(text).find(AsciiUpper(marker));
    if (at == std::string::npos)
        return false;
    text.replace(at, marker.size(), by);
    return true;
}

} // namespace qbx
