// Conversions between the two text encodings of qbx: UTF-8 for 8-bit text, UTF-16 for wide text.
#pragma once

#include <string>
#include <string_view>

namespace qbx {

// Decodes UTF-8; a malformed byte sequence becomes U+FFFD so that no input is lost silently.
std::u16string Utf8ToUtf16(std::string_view text);
// The same into `out`, whose storage is reused: for a text converted again and again.
void Utf8ToUtf16Into(std::string_view text, std::u16string& out);

// Encodes UTF-16; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The code point at `i` and the UTF-16 units it takes (2 for a surrogate pair).
inline char32_t CodePointAt(std::u16string_view text, std::size_t i, std::size_t& units)
{
    char16_t c = text[i];
    units = 1;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        units = 2;
        return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    return c;
}

// Number of characters (code points) in UTF-8 text; what script string functions count.
std::size_t Utf8Length(std::string_view text);

// The byte offset at which character `index` (0-based) of UTF-8 text begins; the text's size for the
// index just past the end, std::string_view::npos beyond it.
std::size_t Utf8Offset(std::string_view text, std::size_t index);

// Lower and upper case of ASCII letters only, for names compared without regard to case; other bytes
// (parts of UTF-8 characters among them) stay as they are, whatever the locale.
constexpr char AsciiUpperChar(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char AsciiLowerChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
// Hashing and equality of names without regard to ASCII case, for hash maps looked up by any spelling.
std::size_t HashIgnoringCase(std::string_view text);
struct IgnoringCaseHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return HashIgnoringCase(text); }
};
struct IgnoringCaseEqual
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
};
// Replaces the first occurrence of `marker` (ASCII letters in any case) by `by`; false when there is none.
bool ReplaceFirstIgnoringCase(std::string& text, std::string_view marker, std::string_view by);

// Text with blanks and control characters (code <= 32) removed from both ends.
std::string_view TrimBlanks(std::string_view text);

} // namespace qbx
