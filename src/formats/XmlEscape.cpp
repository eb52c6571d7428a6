// Attribute-value escaping.
#include "formats/XmlEscape.h"

#include "base/Exceptions.h"
#include "base/FloatText.h"

namespace qbx {

namespace {

bool NeedsEscape(char c)
{
    return c == '&' || c == '\n' || c == '\r' || c == '"' || c == '<' || c == '>';
}

} // namespace

// One pass that copies the runs between escaped bytes whole: a set search (find_first_of) would
// look each byte up in the set separately, and most values have nothing to escape at all.
void AppendXmlEscaped(std::string& out, std::string_view value)
{
    // Start of the bytes not yet appended; it stays 0 until the first escaped byte is handled, so
    // the reserve below runs only once.
    std::size_t copied = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (!NeedsEscape(c))
            continue;
        if (copied == 0)
            out.reserve(out.size() + value.size() + 8);
        out.append(value.data() + copied, i - copied);
        // A literal "&quot;" counts as one unit and becomes "&#34;" instead of having its
        // ampersand escaped; the loop's increment then lands just after its semicolon.
        if (c == '&' && value.substr(i, 6) == "&quot;") {
            out += "&#34;";
            i += 5;
        } else {
            out += "&#";
            // Each escaped byte has a two-digit code: '<' (60) becomes "&#60;" and CR (13) becomes
            // "&#13;".
            out += static_cast<char>('0' + c / 10);
            out += static_cast<char>('0' + c % 10);
            out += ';';
        }
        copied = i + 1;
    }
    // The tail after the last escape, or the whole value when nothing was escaped.
    out.append(value.data() + copied, value.size() - copied);
}

std::string XmlEscape(std::string_view value)
{
    std::string out;
    AppendXmlEscaped(out, value);
    return out;
}

void AppendXmlAttribute(std::string& out, std::string_view name, std::string_view value)
{
    out.reserve(out.size() + name.size() + value.size() + 4);
    out.append(" ").append(name).append("=\"").append(value).append("\"");
}

void AppendEscapedXmlAttribute(std::string& out, std::string_view name, std::string_view value)
{
    out.append(" ").append(name).append("=\"");
    AppendXmlEscaped(out, value);
    out += '"';
}

std::string XmlAttribute(std::string_view name, std::string_view value)
{
    std::string out;
    AppendXmlAttribute(out, name, value);
    return out;
}

std::string XmlUnescape(std::string_view value)
{
    std::size_t first = value.find('&');
    if (first == std::string_view::npos)
        return std::string(value); // most values: nothing escaped
    std::string out(value.substr(0, first));
    out.reserve(value.size());
    for (std::size_t i = first; i < value.size(); ++i) {
        // There must be at least one byte after "&#"; an "&#" that ends the value is copied as it
        // is.
        if (value[i] == '&' && i + 2 < value.size() && value[i + 1] == '#') {
            std::size_t end = value.find(';', i + 2);
            std::string_view digits
                = value.substr(i + 2, end == std::string_view::npos ? std::string_view::npos : end - i - 2);
            long long code = 0;
            // The text up to the ';' (or to the end) must both parse as an integer and hold only
            // the digits 0-9.
            if (!TryTextToInt64(digits, code) || digits.find_first_not_of("0123456789") != std::string_view::npos)
                throw EConvertError("'" + std::string(digits) + "' is not a valid integer value");
            // Only the low byte is kept: "&#321;" gives 321 & 0xFF = 65, an 'A'.
            out += static_cast<char>(code & 0xFF);
            // Stops on the ';' so the increment steps past it; with no ';' the rest was taken as
            // digits and the loop ends.
            i = end == std::string_view::npos ? value.size() : end;
        } else if (value[i] == '&' && value.substr(i + 1, 5) == "quot;") {
            out += '"';
            i += 5;
        } else {
            out += value[i];
        }
    }
    return out;
}

} // namespace qbx
