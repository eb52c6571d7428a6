// What the Qt canvas knows of a font, asked of the toolkit once per font and character: the QFont, its
// metrics, each character's whole-pixel advance and glyph (from the font itself, or from the fallback
// font Qt's own text layout picks for a character the font lacks).
#pragma once

#include "base/Unicode.h"
#include "platform/Fonts.h"
#include "platform/qt/VisualText.h"

#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QRawFont>

namespace qbx {

struct QtGlyph
{
    int Font = 0; // index into QtGlyphs::Font(); 0 is the requested font itself
    quint32 Index = 0;
};

// A word of a script whose letters change form and order with their neighbours (the scripts of India
// and Sri Lanka), or a character with its marks: the toolkit's shaper lays it out whole, and its glyphs
// stand at whole pixels from the word's start on the baseline (Y below it).
struct ShapedGlyph
{
    QtGlyph Glyph;
    int X = 0, Y = 0;
};
struct ShapedWord
{
    std::u16string Shown; // the text laid out: as written, or an Arabic letter in its joined form
    int Advance = 0;
    std::vector<ShapedGlyph> Glyphs;
    // An Indic word, whose glyphs may merge its letters or stand in another order; a character with
    // its marks has a glyph per character, unless the font gives a mark a form of its own.
    bool Indic = false;
};

class QtGlyphs
{
public:
    // The measuring family (Canvas::MeasuringFamily) of the canvases that measure with these tables.
    static constexpr int kMeasuringFamily = 1;

    // The table of a font description (colour and escapement aside), shared by every canvas for the
    // life of the process.
    static QtGlyphs& Of(const TFontDesc& font);

    const QFont& Font() const { return font_; }
    const TFontMetrics& Metrics() const { return metrics_; }
    // The advance of a character (a code point; one above U+FFFF advances as its surrogate pair).
    int Advance(char32_t codePoint)
    {
        if (codePoint < kDirectCodes && directAdvances_[codePoint] >= 0)
            return directAdvances_[codePoint];
        return LookUpAdvance(codePoint);
    }
    // The whole-pixel advance of each UTF-16 unit of the text (0 for the second unit of a pair).
    std::vector<int> Advances(std::u16string_view text);
    QtGlyph Glyph(char32_t codePoint)
    {
        if (codePoint < kDirectCodes && directGlyphs_[codePoint].Font >= 0)
            return directGlyphs_[codePoint];
        return LookUpGlyph(codePoint);
    }
    const QRawFont& Font(int index) const { return fonts_[static_cast<std::size_t>(index)]; }
    // The layout of a shaped word (see ShapedWords), asked of the toolkit once per font and word; it
    // stays until ForgetShapedIfMany, which only ShapedWords calls, before it asks for any word.
    const ShapedWord& Shaped(std::u16string_view word);
    void ForgetShapedIfMany();

private:
    explicit QtGlyphs(const TFontDesc& font);
    // Whether this is the table of the font (its name, height, style and charset).
    bool IsFor(const TFontDesc& font) const;
    // Advance and Glyph beyond the direct tables, or the first time a character is asked for.
    int LookUpAdvance(char32_t codePoint);
    QtGlyph LookUpGlyph(char32_t codePoint);
    QtGlyph Fallback(char32_t codePoint);
    // The index of a face among fonts_, added when it is new.
    int FaceIndex(const QRawFont& face);
    static void SpreadAdvance(
        const ShapedWord& word, std::size_t begin, std::u16string_view written, std::vector<int>& advances);

    // Characters below U+0800 (Latin, Greek, Cyrillic, Hebrew, Arabic) find their advance and glyph by
    // index.
    static constexpr char32_t kDirectCodes = 0x800;
    static constexpr std::size_t kShapedWordsKept = 4096;

    TFontDesc described_;
    QFont font_;
    TFontMetrics metrics_;
    std::vector<int> directAdvances_; // -1 until measured
    std::vector<QtGlyph> directGlyphs_; // Font -1 until looked up
    std::vector<QRawFont> fonts_;
    std::unordered_map<char32_t, QtGlyph> glyphs_;
    std::unordered_map<char32_t, int> advances_;
    std::unordered_map<std::u16string, ShapedWord> shaped_;
};

// Where a line's shaped words are: runs of letters of the scripts of India and Sri Lanka (U+0900 to
// U+0DFF, with the zero-width joiners between them), and every other character followed by marks that
// sit on it (an accent written apart, Thai vowels and tone marks, Hebrew points, Arabic vowel signs).
// Their characters are not drawn one by one: the first unit of a word draws its glyphs, and the word's
// advance is spread over its letters (see QtGlyphs::Advances). An Arabic letter is shaped in its joined
// form.
class ShapedWords
{
public:
    ShapedWords(QtGlyphs& glyphs, std::u16string_view text);
    // Whether the text holds no shaped word (most text: nothing else is worked out then).
    bool Empty() const { return starts_.empty(); }
    // Whether unit `i` belongs to a shaped word; when it is the word's first unit, `first(word, written)`
    // is called with the word's layout and its text as written. A unit a word covers is drawn with it.
    template <typename F> bool Covers(std::size_t i, F first) const
    {
        const Word* word = starts_.empty() ? nullptr : WordOf(i);
        if (!word)
            return false;
        if (word->Begin == i)
            first(*word->Layout, text_.substr(word->Begin, word->End - word->Begin));
        return true;
    }

    static bool HasAny(std::u16string_view text);

private:
    struct Word
    {
        std::size_t Begin = 0, End = 0;
        const ShapedWord* Layout = nullptr;
    };
    const Word* WordOf(std::size_t i) const;

    std::u16string_view text_;
    std::vector<Word> starts_;
};

// The text measuring of a canvas drawn with these tables (the Qt canvas, the PDF canvas): one
// measuring family, so a line measured on one is measured on the others.
template <typename Base> class MeasuredWithQtGlyphs : public Base
{
public:
    TFontMetrics FontMetrics() override { return QtGlyphs::Of(this->Font).Metrics(); }
    std::vector<int> CharAdvances(std::u16string_view text) override { return QtGlyphs::Of(this->Font).Advances(text); }
    int MeasuringFamily() const override { return QtGlyphs::kMeasuringFamily; }
};

// Calls `f(index, units, shown, meant, x)` for each character at its whole-pixel position, from the
// left: `shown` is the character whose glyph is drawn, `meant` the one it stands for (they differ for an
// Arabic letter's joined form). The line starts at `pos`, or ends there when it reads right to left;
// right-to-left runs within it stand in their visual order, and a surrogate pair advances as one.
template <typename F>
void ForEachCharacter(std::u16string_view text, std::span<const int> advances, int pos, bool rightToLeft, F f)
{
    if (!NeedsVisualOrder(text, rightToLeft)) {
        std::size_t units = 1;
        for (std::size_t i = 0; i < text.size(); i += units) {
            char32_t c = CodePointAt(text, i, units);
            f(i, units, c, c, pos);
            pos += advances[i] + (units == 2 ? advances[i + 1] : 0);
        }
        return;
    }
    if (rightToLeft)
        for (int a : advances)
            pos -= a;
    for (const VisualCharacter& c : VisualOrder(text, rightToLeft)) {
        f(c.Index, c.Units, c.Shown, c.Meant, pos);
        pos += advances[c.Index] + (c.Units == 2 ? advances[c.Index + 1] : 0);
    }
}

} // namespace qbx
