// The script lexer: settings of the four languages, each read operation, positions.
#include "script/TksParser.h"

#include <gtest/gtest.h>

namespace qbx {
namespace {

// The lexer with a language's settings, as its grammar gives them.
TksParser Lexer(const std::string& language, std::string_view source)
{
    // Settings go in before SetSource. A block comment setting is the opening and the closing
    // text, separated by a comma.
    TksParser p;
    if (language == "R++Edodod") {
        p.ApplySetting("commentblock1", "/*,*/");
        p.ApplySetting("commentblock2", "/*,*/");
        p.ApplySetting("stringquotes", "\"");
        p.ApplySetting("hexsequence", "0x");
        // casesensitive 1 makes keyword matching case-sensitive, so 'Break' stays an identifier in
        // this language while 'break' does not.
        p.ApplySetting("casesensitive", "1");
        p.SetKeywords({ "break", "if", "while" });
    } else if (language == "VidodAvidov") {
        p.ApplySetting("commentline1", "'");
        p.ApplySetting("commentline2", "rem");
        p.ApplySetting("commentblock1", "/\\,/\\");
        p.ApplySetting("commentblock2", "/\\,/\\");
        p.ApplySetting("stringquotes", "\"");
        p.ApplySetting("hexsequence", "0x");
        // skipeol 0 keeps line ends for SkipLineEnds to report, and skipchar _ lets a blank and an
        // underscore carry a statement onto the next line.
        p.ApplySetting("skipeol", "0");
        p.ApplySetting("skipchar", "_");
    } else {
        // Any other language keeps the default settings, where // starts a line comment and
        // keywords match whatever their case.
        p.SetKeywords({ "begin", "end", "break" });
    }
    p.SetSource(source);
    return p;
}

TEST(TksParser, NumbersKeepTheirTextAndOneHexNotation)
{
    struct Row
    {
        const char* language;
        const char* source;
        const char* number;
        int after; // Position after the number
    } rows[] = {
        { "VeradaZurezi", "1..10", "1", 2 },
        { "VeradaZurezi", "  3.25e-2x", "3.25e-2", 10 },
        { "VeradaZurezi", "7e", "7", 2 }, // an incomplete exponent is left unread
        { "VeradaZurezi", "$FF;", "$FF", 4 },
        { "R++Edodod", "0x1F", "$1F", 5 },
        { "R++Edodod", "0X1F", "0", 2 },
        { "VeradaZurezi", "1abc", "1", 2 },
        { "VeradaZurezi", "abc", "", 1 },
        { "VeradaZurezi", "$", "", 1 },
    };
    // Positions count from 1, so a read that takes nothing, as with 'abc' or a lone '$', leaves
    // Position at 1. '0x1F' comes back as '$1F', the one hex form, while '0X1F' with a capital X
    // is no hex prefix and yields just '0'.
    for (const Row& row : rows) {
        TksParser p = Lexer(row.language, row.source);
        EXPECT_EQ(p.ReadNumber(), row.number) << row.source;
        EXPECT_EQ(p.Position(), row.after) << row.source;
    }
    // After '1' the two dots stay separate symbols, so '1..10' reads as a range and not as a real
    // number.
    TksParser range = Lexer("VeradaZurezi", "1..10");
    range.ReadNumber();
    EXPECT_EQ(range.ReadSymbol(), ".");
    EXPECT_EQ(range.ReadSymbol(), ".");
    EXPECT_EQ(range.ReadNumber(), "10");
    // The capital X and the digits after it are left for the next read, as a word.
    TksParser word = Lexer("R++Edodod", "0X1F");
    word.ReadNumber();
    EXPECT_EQ(word.ReadWord(), "X1F");
}

TEST(TksParser, StringsOfEachLanguage)
{
    struct Row
    {
        const char* language;
        const char* source;
        const char* token;
        int after;
    } rows[] = {
        { "VeradaZurezi", "'it''s'", "'it's'", 8 }, { "VeradaZurezi", "'abc'#13#10'def'", "'abc\r\ndef'", 17 },
        { "VeradaZurezi", "'abc' #13", "'abc'", 6 }, { "VeradaZurezi", "#$41#66", "'AB'", 8 },
        { "VeradaZurezi", "'open\nline'", "", 1 }, { "VeradaZurezi", "'tab\there'", "'tab\there'", 11 },
        { "R++Edodod", R"("say \"hi\" \t\n")", "'say \"hi\" t\n'", 18 },
        { "R++Edodod", R"("\x41\x4a2!\x")", "'A\xA2!'", 15 }, // every hex digit counts, low 8 bits kept
        { "R++Edodod", "\"unterminated", "", 1 },
        { "VidodAvidov", "\"a\"\"b\"", "'ab'", 7 }, // escapes on: two quotes are two pieces
    };
    // ReadString returns the text inside single quotes with escapes already resolved, so doubled
    // quotes come out single. An unterminated string, or one broken by a line end, yields '' and
    // does not move the position. Character codes such as #13#10 join the pieces only when no
    // blank separates them.
    for (const Row& row : rows) {
        TksParser p = Lexer(row.language, row.source);
        EXPECT_EQ(p.ReadString(), row.token) << row.source;
        EXPECT_EQ(p.Position(), row.after) << row.source;
    }
}

TEST(TksParser, BlanksCommentsAndLineContinuations)
{
    TksParser pascal = Lexer("VeradaZurezi", "  // note\n { block } (* more *) begin");
    EXPECT_EQ(pascal.ReadWord(), "begin");
    // TokenStart is 1-based: the line comment, its LF, both block comment styles and the blanks
    // fill 32 characters before 'begin'.
    EXPECT_EQ(pascal.TokenStart(), 33);

    TksParser unclosed = Lexer("VeradaZurezi", "x { never closed");
    unclosed.ReadWord();
    unclosed.SkipBlanks();
    // Size() + 1 is the position one past the last character.
    EXPECT_EQ(unclosed.Position(), unclosed.Size() + 1) << "an unclosed block comment takes the rest";

    TksParser basic = Lexer("VidodAvidov", "a _\r\nb\rrem note\r\nREM");
    EXPECT_EQ(basic.ReadWord(), "a");
    EXPECT_EQ(basic.ReadWord(), "b") << "blank and underscore join the next line";
    EXPECT_TRUE(basic.SkipLineEnds()) << "CR ends a line in a line-oriented language";
    EXPECT_TRUE(basic.SkipLineEnds()) << "the comment stops before the CR, which ends the line";
    EXPECT_EQ(basic.ReadWord(), "REM") << "comment texts are matched with their case";

    TksParser c = Lexer("R++Edodod", "a /* x */ b");
    EXPECT_EQ(c.ReadWord(), "a");
    EXPECT_EQ(c.ReadWord(), "b");
    // The block comment holds no line end, so SkipLineEnds finds nothing to skip.
    EXPECT_FALSE(c.SkipLineEnds());

    std::string continued = "x";
    for (int i = 0; i < 100000; ++i)
        continued += " _\n";
    // One hundred thousand joined lines check that a single read crosses a long run of
    // continuations.
    TksParser many = Lexer("VidodAvidov", continued + "y");
    many.ReadWord();
    EXPECT_EQ(many.ReadWord(), "y") << "a long run of continuations";
}

TEST(TksParser, WordsKeywordsAndSymbols)
{
    TksParser c = Lexer("R++Edodod", "Break break");
    EXPECT_EQ(c.ReadIdentifier(), "Break");
    EXPECT_EQ(c.ReadIdentifier(), "") << "keywords are matched with their case";
    TksParser pascal = Lexer("VeradaZurezi", "Break _x1 ä");
    // Default keyword matching ignores case, so 'Break' counts as a keyword and is refused as an
    // identifier. 'ä' is no word character until AllowNationalChars is called.
    EXPECT_EQ(pascal.ReadIdentifier(), "");
    EXPECT_EQ(pascal.ReadIdentifier(), "_x1");
    EXPECT_EQ(pascal.ReadWord(), "");
    pascal.AllowNationalChars();
    EXPECT_EQ(pascal.ReadWord(), "ä");

    TksParser symbols = Lexer("VeradaZurezi", ":= a");
    EXPECT_EQ(symbols.ReadSymbol(), ":");
    EXPECT_EQ(symbols.ReadSymbol(), "=");
    EXPECT_EQ(symbols.ReadSymbol(), "") << "blanks are not skipped";
    EXPECT_EQ(Lexer("VeradaZurezi", "a").ReadSymbol(), "");

    TksParser only = Lexer("VeradaZurezi", "ab");
    // identchars takes effect even on a parser that already has its source.
    only.ApplySetting("identchars", "a");
    EXPECT_EQ(only.ReadWord(), "a") << "identchars replaces the set";
    EXPECT_FALSE(only.ApplySetting("colour", "red"));
    // ResetSettings drops the keywords and restores defaults such as the // line comment.
    only.ResetSettings();
    EXPECT_TRUE(only.Keywords().empty());
    EXPECT_EQ(only.CommentLine1, "//");
}

TEST(TksParser, ReportReferencesAndPositions)
{
    TksParser ref = Lexer("VeradaZurezi", "<Data.\"Na>me\"[1]> + 1");
    // Position 2 is just after the opening '<'. ReadQbReference stops before the closing '>' and
    // leaves it to ReadSymbol, and a '>' inside double quotes does not end the reference.
    ref.SetPosition(2);
    EXPECT_EQ(ref.ReadQbReference(), "Data.\"Na>me\"[1]");
    EXPECT_EQ(ref.ReadSymbol(), ">");
    TksParser open = Lexer("VeradaZurezi", "<a<b>");
    open.SetPosition(2);
    EXPECT_EQ(open.ReadQbReference(), "a<b>") << "an unclosed reference runs to the end";
    struct Case
    {
        std::string_view text;
        std::size_t end;
    };
    // QbReferenceEnd takes the 0-based offset just after '<' and returns the 0-based index of the
    // closing '>'. It skips any '>' inside single or double quotes or square brackets, and returns
    // npos when nothing closes the reference. In the fourth case the single quotes enclose a
    // double quote, which opens nothing, so the '>' at 5 closes.
    for (const Case& c : { Case { "<a>", 2 }, Case { "<Data.\"Na>me\">", 13 }, Case { "<F('x>y')>", 9 },
             Case { "<a'\"'>x>", 5 }, Case { "<a[b>c]>", 6 }, Case { "<abc", std::string_view::npos } })
        EXPECT_EQ(QbReferenceEnd(c.text, 1), c.end) << c.text;

    // This text has 0-based line starts 0, 4 and 7. Positions are 1-based, so position 5 is 'c'
    // and PositionFromText(3, 2) is 9, the 'f', while a line past the last gives -1.
    TksParser p = Lexer("VeradaZurezi", "ab\r\ncd\nef");
    EXPECT_EQ(p.PositionText(), "1:1");
    p.SetPosition(4);
    EXPECT_EQ(p.PositionText(), "1:4") << "an LF belongs to the line it ends";
    p.SetPosition(5);
    EXPECT_EQ(p.PositionText(), "2:1");
    p.SetPosition(8);
    EXPECT_EQ(p.PositionText(), "3:1");
    EXPECT_EQ(p.PositionFromText(2, 1), 5);
    EXPECT_EQ(p.PositionFromText(3, 2), 9);
    EXPECT_EQ(p.PositionFromText(4, 1), -1);
    EXPECT_EQ(p.LineStarts(), (std::vector<int> { 0, 4, 7 }));
}

} // namespace
} // namespace qbx
