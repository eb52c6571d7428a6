// Lines with right-to-left runs in their visual order, brackets mirrored among them, Arabic letters in
// their joined forms, joined letters measured as they are drawn, and Indic words shaped whole.
#include "platform/qt/VisualText.h"

#include "platform/qt/QtGlyphs.h"

#include <numeric>
#include <string>
#include <vector>

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace qbx {
namespace {

TEST(VisualText, RightToLeftRunsStandInVisualOrder)
{
    struct Row
    {
        const char* name;
        std::u16string text;
        bool rightToLeft;
        std::vector<std::size_t> indexes; // of the characters from left to right
    } rows[] = {
        { "Hebrew in a left-to-right line", u"\u05D0\u05D1\u05D2", false, { 2, 1, 0 } },
        { "a Hebrew word among Latin ones", u"ab \u05D0\u05D1 cd", false, { 0, 1, 2, 4, 3, 5, 6, 7 } },
        { "Latin in a right-to-left line keeps its order", u"abc", true, { 0, 1, 2 } },
        { "numbers in a right-to-left line read left to right", u"\u05D0\u05D1 12", true, { 3, 4, 2, 1, 0 } },
        { "a surrogate pair turns round as one character", u"\u05D0\U0001F600\u05D1", false, { 3, 1, 0 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(NeedsVisualOrder(row.text, row.rightToLeft));
        std::vector<std::size_t> indexes;
        for (const VisualCharacter& c : VisualOrder(row.text, row.rightToLeft))
            indexes.push_back(c.Index);
        EXPECT_EQ(indexes, row.indexes);
    }
    EXPECT_FALSE(NeedsVisualOrder(u"Plain text, \u00C9mile \u041F\u0440\u0438\u0432\u0435\u0442", false))
        << "Latin, Cyrillic: drawn as written";
}

TEST(VisualText, BracketsMirrorAndArabicLettersJoin)
{
    std::vector<VisualCharacter> brackets = VisualOrder(u"(\u05D0)", true);
    ASSERT_EQ(brackets.size(), 3u);
    EXPECT_EQ(brackets[0].Index, 2u);
    EXPECT_EQ(brackets[0].Shown, U'(') << "the closing bracket, leftmost, opens the run on the page";
    EXPECT_EQ(brackets[0].Meant, U'(');
    EXPECT_EQ(brackets[2].Shown, U')');

    // Beh beh: an initial and a final form, drawn right to left, each read back as the letter.
    std::vector<VisualCharacter> beh = VisualOrder(u"\u0628\u0628", false);
    ASSERT_EQ(beh.size(), 2u);
    EXPECT_EQ(beh[0].Index, 1u);
    EXPECT_EQ(beh[0].Shown, U'\uFE90');
    EXPECT_EQ(beh[1].Shown, U'\uFE91');
    EXPECT_EQ(beh[0].Meant, U'\u0628');
    EXPECT_EQ(beh[1].Meant, U'\u0628');
    EXPECT_EQ(JoinedForms(u"\u0628\u0628 x"), (std::vector<char32_t> { U'\uFE91', U'\uFE90', U' ', U'x' }));
}

TEST(VisualText, JoinedLettersMeasureAsTheirForms)
{
    QtGlyphs& glyphs = QtGlyphs::Of({ "DejaVu Sans", -40, 0, 0, 0 });
    std::vector<int> advances = glyphs.Advances(u"\u0628\u0628\u0628");
    EXPECT_EQ(advances,
        (std::vector<int> { glyphs.Advance(U'\uFE91'), glyphs.Advance(U'\uFE92'), glyphs.Advance(U'\uFE90') }));
    EXPECT_NE(advances[0], glyphs.Advance(U'\u0628')) << "the initial form is narrower than the letter alone";
}

// A Devanagari word is laid out by the shaper, not letter by letter: the vowel sign before its consonant,
// the conjunct of two consonants as one shape, no visible virama. It measures as the toolkit lays it out,
// the width spread over its letters (its vowel signs and virama take none, so a break keeps them).
TEST(VisualText, IndicWordsAreShapedWhole)
{
    QtGlyphs& glyphs = QtGlyphs::Of({ "Liberation Sans", -40, 0, 0, 0 });
    std::u16string word = u"\u0928\u092E\u0938\u094D\u0924\u0947"; // namaste: na, ma, sa-virama-ta, e
    std::vector<int> advances = glyphs.Advances(u"ab " + word + u" c");
    int shown = QFontMetrics(glyphs.Font()).horizontalAdvance(QString::fromStdU16String(word));
    EXPECT_NEAR(std::accumulate(advances.begin() + 3, advances.begin() + 9, 0), shown, 1);
    for (int sign : { 6, 8 }) // the virama and the vowel sign e
        EXPECT_EQ(advances[static_cast<std::size_t>(sign)], 0) << sign;
    EXPECT_GT(advances[3], 0);
    EXPECT_GT(advances[9], 0) << "the space after the word";
    const ShapedWord& shaped = glyphs.Shaped(word);
    ASSERT_FALSE(shaped.Glyphs.empty()) << "no font for Devanagari (fonts-noto-core)";
    EXPECT_LT(shaped.Glyphs.size(), word.size()) << "the conjunct and the vowel sign join their consonants";
    EXPECT_NE(shaped.Glyphs.front().Glyph.Font, 0) << "from the fallback font that has the script";
}

// Which units are laid out together: Indic words, a character with the marks that follow it (Latin
// accents written apart, Thai vowels and tone marks, the Thai sara am, Hebrew points, Arabic vowel
// signs), a mark with nothing before it. "[" and "]" bound each group.
TEST(VisualText, MarksAreShapedWithTheCharacterTheySitOn)
{
    struct Row
    {
        const char* name;
        std::u16string text;
        const char* groups;
    } rows[] = {
        { "plain", u"no marks", "no marks" },
        { "accent", u"ae\u0301b", "a[e\u0301]b" },
        { "two accents", u"o\u0323\u0302!", "[o\u0323\u0302]!" },
        { "thai", u"\u0E17\u0E35\u0E48 \u0E19\u0E49\u0E33", "[\u0E17\u0E35\u0E48] [\u0E19\u0E49\u0E33]" },
        { "indic word", u"x \u0939\u093F\u0928\u094D\u0926\u0940 y", "x [\u0939\u093F\u0928\u094D\u0926\u0940] y" },
        { "mark first", u"\u0301a", "[\u0301]a" },
        { "mark after a control character", u"\u0001\u0301", "\u0001[\u0301]" },
        { "hebrew points", u"\u05E9\u05B8\u05DC", "[\u05E9\u05B8]\u05DC" },
        { "arabic vowel signs", u"\u0628\u0650\u0633\u0652", "[\u0628\u0650][\u0633\u0652]" },
    };
    QtGlyphs& glyphs = QtGlyphs::Of({ "Liberation Sans", -20, 0, 0, 0 });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShapedWords words(glyphs, row.text);
        std::u16string groups;
        bool inWord = false;
        for (std::size_t i = 0; i < row.text.size(); ++i) {
            bool starts = false;
            bool covered = words.Covers(i, [&](const ShapedWord&, std::u16string_view) { starts = true; });
            if (inWord && (starts || !covered))
                groups += u']';
            if (starts)
                groups += u'[';
            groups += row.text[i];
            inWord = covered;
        }
        if (inWord)
            groups += u']';
        EXPECT_EQ(groups, Utf8ToUtf16(row.groups));
    }
    const ShapedWord* beh = nullptr;
    ShapedWords(glyphs, u"\u0628\u0650\u0633").Covers(0, [&](const ShapedWord& word, auto) { beh = &word; });
    ASSERT_NE(beh, nullptr);
    EXPECT_EQ(beh->Shown, u"\uFE91\u0650") << "an Arabic letter with its mark is laid out in its joined form";
}

} // namespace
} // namespace qbx
