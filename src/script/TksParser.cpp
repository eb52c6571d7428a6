// The script lexer's settings and read operations.
#include "script/TksParser.h"

#include "base/Unicode.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace qbx {
namespace {

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(unsigned char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(unsigned char c)
{
    // c | 0x20 folds 'A'..'F' to lower case; only called on characters IsHexDigit accepted.
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Scanned integers stop growing at this value, so a long run of digits cannot overflow long long.
constexpr long long kSaturated = 1LL << 40; // far above any character code, far below overflow

} // namespace

TksParser::TksParser()
{
    ResetSettings();
}

void TksParser::SetSource(std::string_view text)
{
    // Positions are 1-based; the appended NUL is a sentinel that the digit and punctuation tests
    // reject, so scans stop on it.
    text_.assign(text);
    text_.push_back('\0');
    position_ = tokenStart_ = 1;
    // Zero never equals a cursor, which starts at 1, so this empties the SkipBlanks cache left
    // from the previous text.
    skippedFrom_ = skippedTo_ = 0;
    // lineStarts_ gets 0 plus the position of each LF; AppendPositionText and PositionFromText use
    // it to turn positions into line:column and back.
    lineStarts_.assign(1, 0);
    for (int i = 1; i <= Size(); ++i)
        if (At(i) == '\n')
            lineStarts_.push_back(i);
}

void TksParser::ResetSettings()
{
    // The cached blank skip was computed under the old comment and continuation settings.
    skippedFrom_ = skippedTo_ = 0;
    CommentLine1 = "//";
    CommentLine2.clear();
    BlockOpen1 = "{", BlockClose1 = "}";
    BlockOpen2 = "(*", BlockClose2 = "*)";
    Quote = '\'';
    HexPrefix = "$";
    IdentChars.reset();
    // Default identifier bytes are the ASCII letters, digits and underscore; a grammar's
    // identchars replaces this set.
    for (int c = 0; c < 256; ++c)
        IdentChars[static_cast<std::size_t>(c)]
            = IsDigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    CaseSensitive = false;
    SkipEol = true;
    SkipChar = 0;
    SetKeywords({});
}

void TksParser::AddKeyword(const std::string& word)
{
    keywords_.push_back(word);
    // Marks the upper-case lookup set stale so IsKeyword rebuilds it on its next call.
    upperKeywordsMade_ = false;
}

void TksParser::SetKeywords(const std::vector<std::string>& words)
{
    keywords_ = words;
    upperKeywordsMade_ = false;
}

bool TksParser::ApplySetting(std::string_view name, std::string_view value)
{
    skippedFrom_ = skippedTo_ = 0;
    auto block = [&](std::string& open, std::string& close) {
        std::size_t comma = value.find(',');
        open = std::string(value.substr(0, comma));
        close = comma == std::string_view::npos ? std::string() : std::string(value.substr(comma + 1));
    };
    // An unknown name returns false after the cache reset and leaves every setting as it was.
    if (name == "commentline1")
        CommentLine1 = value;
    else if (name == "commentline2")
        CommentLine2 = value;
    else if (name == "commentblock1")
        block(BlockOpen1, BlockClose1);
    else if (name == "commentblock2")
        block(BlockOpen2, BlockClose2);
    else if (name == "stringquotes")
        Quote = value.empty() ? '\'' : value[0];
    else if (name == "hexsequence")
        HexPrefix = value;
    else if (name == "identchars") {
        // The grammar's list replaces the defaults entirely, so it must name letters and digits
        // itself.
        IdentChars.reset();
        for (unsigned char c : value)
            IdentChars[c] = true;
    } else if (name == "casesensitive")
        CaseSensitive = value == "1";
    else if (name == "skipeol")
        SkipEol = value != "0";
    else if (name == "skipchar")
        SkipChar = value.empty() ? 0 : value[0];
    else
        return false;
    return true;
}

void TksParser::AllowNationalChars()
{
    // Lets bytes 128 to 255, such as the bytes of UTF-8 characters, appear in identifiers;
    // ResetSettings takes this back.
    for (int c = 128; c < 256; ++c)
        IdentChars[static_cast<std::size_t>(c)] = true;
}

bool TksParser::StartsAt(int position, std::string_view text) const
{
    // An empty text never matches, so an empty comment setting is switched off; the first
    // character is compared before the length check and the substring.
    if (text.empty() || At(position) != static_cast<unsigned char>(text[0])
        || position - 1 + static_cast<int>(text.size()) > Size())
        return false;
    return std::string_view(text_).substr(static_cast<std::size_t>(position - 1), text.size()) == text;
}

// A comment at the cursor is stepped over: a line comment up to its LF, a block comment past its
// closing text (to the end when it is never closed). Comments do not nest. Where CR is significant
// (line-oriented languages) a line comment stops before it too: swallowing the CR of a CR LF would
// join the line after the comment to the statement before it.
bool TksParser::SkipComment()
{
    if (StartsAt(position_, CommentLine1) || StartsAt(position_, CommentLine2)) {
        // Example with SkipEol false: in "x // c\r\ny" the loop stops on the CR, leaving the whole
        // line end for SkipLineEnds.
        while (position_ <= Size() && At(position_) != '\n' && (SkipEol || At(position_) != '\r'))
            ++position_;
        return true;
    }
    for (auto [open, close] : { std::pair { &BlockOpen1, &BlockClose1 }, std::pair { &BlockOpen2, &BlockClose2 } }) {
        if (!StartsAt(position_, *open))
            continue;
        position_ += static_cast<int>(close->size());
        while (position_ <= Size() && !StartsAt(position_, *close))
            ++position_;
        // An unclosed block leaves the cursor just past the end of the text.
        position_ = std::min(position_ + static_cast<int>(close->size()), Size() + 1);
        return true;
    }
    return false;
}

// Iterative, so that a long run of continuation characters cannot exhaust the stack: each one asks
// for the line end that follows it once the blanks after it are passed.
void TksParser::SkipBlanks()
{
    // The parser asks again at the same place after each failed alternative: the answer is kept.
    if (position_ == skippedFrom_ || position_ == skippedTo_) {
        // The cursor is at the start or the end of the last skipped run; either way the run ends
        // at skippedTo_, so the scan is not repeated.
        position_ = tokenStart_ = skippedTo_;
        return;
    }
    skippedFrom_ = position_;
    int pendingLineEnds = 0;
    for (;;) {
        while (position_ <= Size() && IsBlank(At(position_)))
            ++position_;
        // Each continuation character asks for one following line end to be swallowed, e.g. with
        // SkipChar '_' the text "a _\r\n b" reaches b as if on one line.
        if (SkipChar != 0 && At(position_) == static_cast<unsigned char>(SkipChar)) {
            ++position_;
            ++pendingLineEnds;
            continue;
        }
        // A comment opener on the last character is not looked for.
        if (position_ < Size() && SkipComment())
            continue;
        if (pendingLineEnds > 0) {
            --pendingLineEnds;
            if (At(position_) == '\n' || At(position_) == '\r') {
                // The whole run of CR and LF is taken as the one line end the continuation asked
                // for.
                while (At(position_) == '\n' || At(position_) == '\r')
                    ++position_;
                continue;
            }
            // A continuation not followed by a line end cancels any others still pending.
            pendingLineEnds = 0;
        }
        break;
    }
    // tokenStart_ marks where the next token begins; ReadWord slices its result from there.
    tokenStart_ = skippedTo_ = position_;
}

bool TksParser::SkipLineEnds()
{
    SkipBlanks();
    // Without a line end the cursor stays after the blanks, not where it was before the call.
    if (At(position_) != '\n' && At(position_) != '\r')
        return false;
    while (At(position_) == '\n' || At(position_) == '\r')
        ++position_;
    return true;
}

std::string TksParser::ReadWord()
{
    SkipBlanks();
    unsigned char first = At(position_);
    // A word cannot start with a digit or the NUL sentinel, so numbers are left for ReadNumber.
    if (!IdentChars[first] || IsDigit(first) || first == 0)
        return {};
    while (position_ <= Size() && IdentChars[At(position_)])
        ++position_;
    return text_.substr(static_cast<std::size_t>(tokenStart_ - 1), static_cast<std::size_t>(position_ - tokenStart_));
}

bool TksParser::IsKeyword(std::string_view word) const
{
    // Case-sensitive languages compare against the list as written; the others use an upper-case
    // set built once after each keyword change.
    if (CaseSensitive)
        return std::find(keywords_.begin(), keywords_.end(), word) != keywords_.end();
    if (!upperKeywordsMade_) {
        upperKeywords_.clear();
        for (const std::string& k : keywords_)
            upperKeywords_.insert(AsciiUpper(k));
        upperKeywordsMade_ = true;
    }
    return upperKeywords_.count(AsciiUpper(word)) > 0;
}

std::string TksParser::ReadIdentifier()
{
    std::string word = ReadWord();
    // A keyword is refused as an identifier, but the cursor stays after the word.
    return IsKeyword(word) ? std::string() : word;
}

std::string TksParser::ReadSymbol()
{
    unsigned char c = At(position_);
    // The printable ASCII characters that are neither letters, digits nor space; no blanks are
    // skipped and one character is read, so "<=" comes back as two symbols.
    bool punctuation = (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
    if (!punctuation || position_ > Size())
        return {};
    ++position_;
    return std::string(1, static_cast<char>(c));
}

int TksParser::ScanInteger(int position, long long& value) const
{
    value = 0;
    int p = position;
    // With a hex prefix present only hex digits may follow; a prefix with none, like a lone "$",
    // reads as no number at all rather than as a decimal.
    if (StartsAt(p, HexPrefix)) {
        int digits = p + static_cast<int>(HexPrefix.size());
        int q = digits;
        while (IsHexDigit(At(q)))
            value = std::min(kSaturated, value * 16 + HexValue(At(q++)));
        // Returns the position after the digits, or the starting position when none were read.
        return q > digits ? q : position;
    }
    while (IsDigit(At(p)))
        value = std::min(kSaturated, value * 10 + (At(p++) - '0'));
    return p;
}

std::string TksParser::ReadNumber()
{
    SkipBlanks();
    long long value = 0;
    int p = ScanInteger(position_, value);
    if (p == position_)
        return {};
    // A point must have a digit after it, or the number ends before it (1..5 is 1, then two points).
    if (At(p) == '.' && IsDigit(At(p + 1))) {
        p += 1;
        while (IsDigit(At(p)))
            ++p;
    }
    // An exponent is taken only with digits after its optional sign: "2e" reads as 2, leaving the
    // e for the next token.
    if (At(p) == 'E' || At(p) == 'e') {
        int q = p + 1;
        if (At(q) == '+' || At(q) == '-')
            ++q;
        if (IsDigit(At(q))) {
            while (IsDigit(At(q)))
                ++q;
            p = q;
        }
    }
    std::string number = text_.substr(static_cast<std::size_t>(position_ - 1), static_cast<std::size_t>(p - position_));
    position_ = p;
    // A language's own hex prefix is rewritten to "$", e.g. "0x1F" becomes "$1F", so later stages
    // see one notation; the source text, not a value, is returned.
    if (HexPrefix != "$" && !HexPrefix.empty())
        for (std::size_t at = number.find(HexPrefix); at != std::string::npos; at = number.find(HexPrefix, at + 1))
            number.replace(at, HexPrefix.size(), "$");
    return number;
}

// One quoted piece at the cursor into `value`; false (the cursor unmoved) when it does not end with
// its quote before a control character other than TAB.
bool TksParser::ReadQuotedPiece(std::string& value)
{
    // Backslash escapes apply only when strings use double quotes; other quotes are doubled
    // instead, e.g. 'it''s' reads as it's.
    const bool escapes = Quote == '"';
    const auto quote = static_cast<unsigned char>(Quote);
    std::string piece;
    // q is a local scan position, so a failing piece leaves both the cursor and value untouched.
    int q = position_ + 1;
    auto control = [](unsigned char c) { return c < 32 && c != '\t'; };
    for (;;) {
        unsigned char c = At(q);
        if (control(c) || q > Size())
            return false;
        if (escapes && c == '\\') {
            unsigned char next = At(q + 1);
            if (control(next) || q + 1 > Size())
                return false;
            q += 2;
            if ((next | 0x20) == 'n') {
                piece += '\n';
            } else if ((next | 0x20) == 'r') {
                piece += '\r';
            } else if ((next | 0x20) == 'x') {
                int code = 0;
                bool any = false;
                while (IsHexDigit(At(q))) {
                    // The code is kept to 16 bits while accumulating and only its low byte is
                    // stored, e.g. \x141 gives the byte 0x41.
                    code = (code * 16 + HexValue(At(q++))) & 0xFFFF;
                    any = true;
                }
                if (any)
                    piece += static_cast<char>(code & 0xFF);
            } else {
                // Any other escaped character stands for itself, e.g. \" or \\.
                piece += static_cast<char>(next);
            }
            continue;
        }
        if (c == quote) {
            if (!escapes && At(q + 1) == quote) {
                piece += static_cast<char>(quote);
                q += 2;
                continue;
            }
            value += piece;
            position_ = q + 1;
            return true;
        }
        piece += static_cast<char>(c);
        ++q;
    }
}

std::string TksParser::ReadString()
{
    SkipBlanks();
    std::string value;
    int pieces = 0;
    for (;;) {
        // Quoted pieces and #code characters concatenate, e.g. 'ab'#65'c' reads as abAc.
        if (At(position_) == static_cast<unsigned char>(Quote) && position_ <= Size()) {
            if (!ReadQuotedPiece(value))
                break;
        } else if (At(position_) == '#') {
            long long code = 0;
            int end = ScanInteger(position_ + 1, code);
            // A # without digits ends the string, leaving the # unread.
            if (end == position_ + 1)
                break;
            value += static_cast<char>(code & 0xFF);
            position_ = end;
        } else {
            break;
        }
        ++pieces;
    }
    // The result is wrapped in single quotes whatever the language's quote, so the empty literal
    // '' still yields the non-empty "''", unlike no string at all.
    return pieces > 0 ? "'" + value + "'" : std::string();
}

std::size_t QbReferenceEnd(std::string_view text, std::size_t from)
{
    // Only brackets and quotes change the state: the bytes between them are skipped in one step each.
    static constexpr auto kMarks = [] {
        std::array<bool, 256> marks {};
        for (unsigned char c : std::string_view("<[>]\"'"))
            marks[c] = true;
        return marks;
    }();
    // The scan begins with one bracket already open. Example: from index 1 in "<a[1]>", '[' raises
    // depth to 2, ']' lowers it to 1 and '>' to 0, returning 5.
    int depth = 1;
    bool single = false, doubled = false;
    for (std::size_t p = from; p < text.size(); ++p) {
        char c = text[p];
        if (!kMarks[static_cast<unsigned char>(c)])
            continue;
        // Brackets inside either kind of quote are ignored, and a quote of the other kind inside a
        // quoted run is ordinary text.
        if (!single && !doubled) {
            if (c == '<' || c == '[')
                ++depth;
            else if (c == '>' || c == ']')
                --depth;
            if (depth == 0)
                return p;
        }
        if (c == '"' && !single)
            doubled = !doubled;
        else if (c == '\'' && !doubled)
            single = !single;
    }
    return std::string_view::npos;
}

bool IsLoneReference(std::string_view text)
{
    // True only when the text is a single reference from its opening '<' to its last character,
    // e.g. "<a>" but not "<a>b".
    return text.size() > 2 && text.front() == '<' && QbReferenceEnd(text, 1) == text.size() - 1;
}

std::string TksParser::ReadQbReference()
{
    auto from = static_cast<std::size_t>(position_ - 1);
    std::size_t end = QbReferenceEnd(std::string_view(text_).substr(0, static_cast<std::size_t>(Size())), from);
    // With no closing bracket the reference runs to the end of the text.
    int p = end == std::string_view::npos ? std::max(position_, Size() + 1) : static_cast<int>(end) + 1;
    std::string reference = text_.substr(from, static_cast<std::size_t>(p - position_));
    position_ = p;
    return reference;
}

std::string TksParser::PositionText() const
{
    std::string text;
    AppendPositionText(text);
    return text;
}

void TksParser::AppendPositionText(std::string& out) const
{
    auto below = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), std::max(1, position_));
    int line = static_cast<int>(below - lineStarts_.begin());
    int column = std::max(1, position_) - *(below - 1);
    char buffer[16];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, line).ptr);
    out += ':';
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, column).ptr);
}

int TksParser::PositionFromText(int line, int column) const
{
    if (line < 1 || line > static_cast<int>(lineStarts_.size()))
        return -1;
    return column + lineStarts_[static_cast<std::size_t>(line - 1)];
}

} // namespace qbx
