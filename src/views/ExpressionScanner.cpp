// The expression scanner shared by views and memos.
#include "views/ExpressionScanner.h"

namespace qbx {
namespace {

std::size_t CharLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
}

// Whether `delimiter` stands at `at`; the usual one-character delimiters are compared as characters.
bool DelimiterAt(std::string_view text, std::size_t at, std::string_view delimiter)
{
    if (delimiter.size() == 1)
        return text[at] == delimiter[0];
    return text.compare(at, delimiter.size(), delimiter) == 0;
}

} // namespace

ScannedExpression ScanExpression(
    std::string_view text, std::string_view open, std::string_view close, std::size_t start)
{
    ScannedExpression result;
    if (open.empty() || close.empty() || start >= text.size() || text.substr(start, open.size()) != open)
        return result;
    int depth = 0;
    bool inDouble = false, inSingle = false;
    std::size_t exprStart = 0, i = start;
    while (i < text.size()) {
        char c = text[i];
        std::size_t step = CharLength(static_cast<unsigned char>(c));
        if (c == '"' && !inSingle) {
            inDouble = !inDouble;
        } else if (c == '\'' && !inDouble) {
            inSingle = !inSingle;
        } else if (!inDouble && !inSingle) {
            if (DelimiterAt(text, i, open)) {
                if (depth++ == 0)
                    exprStart = i + open.size();
                step = open.size();
            } else if (depth > 0 && DelimiterAt(text, i, close)) {
                step = close.size();
                if (--depth == 0) {
                    result.Expression = std::string(text.substr(exprStart, i - exprStart));
                    result.End = i + close.size() - 1;
                    result.Found = true;
                    return result;
                }
            }
        }
        i += step;
    }
    // No closing delimiter: everything after the opening one, less its last character. An opening
    // delimiter that ends the text starts no expression (the scan ends where it began).
    if (exprStart >= text.size())
        return result;
    result.Expression = std::string(text.substr(exprStart, text.size() > exprStart ? text.size() - exprStart - 1 : 0));
    result.End = text.size() - 1;
    result.Found = true;
    return result;
}

std::vector<DelimitedPart> SplitDelimited(std::string_view text, std::string_view open, std::string_view close)
{
    std::vector<DelimitedPart> parts;
    std::size_t from = 0, p = 0;
    // Text after an expression is never part of one before it: scanning on from its end is scanning the
    // text as ExpandDelimited leaves it, whatever the expressions turn into.
    while (!open.empty() && (p = text.find(open, p)) != std::string_view::npos) {
        ScannedExpression e = ScanExpression(text, open, close, p);
        if (!e.Found)
            break;
        if (p > from)
            parts.push_back({ false, std::string(text.substr(from, p - from)) });
        parts.push_back({ true, std::move(e.Expression) });
        from = p = e.End + 1;
    }
    if (from < text.size())
        parts.push_back({ false, std::string(text.substr(from)) });
    return parts;
}

std::string ExpandDelimited(std::string text, std::string_view open, std::string_view close,
    const std::function<std::string(const std::string& expression)>& expand)
{
    if (open.empty())
        return text;
    std::string out;
    for (const DelimitedPart& part : SplitDelimited(text, open, close))
        out += part.Expression ? expand(part.Text) : part.Text;
    return out;
}

} // namespace qbx
