// Text layout on the measuring canvas: wrapping, hyphenation, heights and splitting.
#include "views/TqbxDrawText.h"

#include "base/Exceptions.h"
#include "base/Hash.h"
#include "base/Rounding.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace qbx {
namespace {

// Maps lowercase Cyrillic а to я (U+0430 to U+044F) to uppercase by subtracting 0x20, and maps ё
// (U+0451) to Ё (U+0401). Every other character comes back unchanged, so the set tests below
// ignore case.
char16_t UpperCyrillic(char16_t c)
{
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<char16_t>(c - 0x20);
    return c == 0x451 ? char16_t(0x401) : c;
}

bool In(char16_t c, std::u16string_view set)
{
    return set.find(UpperCyrillic(c)) != std::u16string_view::npos;
}

// The letter sets are written in uppercase only, because In converts to uppercase before it
// searches them.
const std::u16string_view kVowels = u"АЕЁИОУЫЭЮЯ";
const std::u16string_view kConsonants = u"БВГДЖЗЙКЛМНПРСТФХЦЧШЩЬЪ";
const std::u16string_view kSigns = u"ЬЪ";

bool HasVowel(std::u16string_view part)
{
    return std::any_of(part.begin(), part.end(), [](char16_t c) { return In(c, kVowels); });
}

// Cumulative extents of a whole line. A device that keeps extents in 16 bits reports 32767 from the
// character where a long line overflows; measuring restarts there and continues from the last good sum.
std::vector<int> RunningExtents(Canvas& canvas, std::u16string_view text)
{
    // The device reports 32767 in place of an extent that overflowed.
    constexpr int kOverflow = 32767;
    std::vector<int> whole = canvas.CumulativeExtents(text);
    // Index 0 is not checked, and neither a list that is empty nor one of a single extent is
    // re-measured.
    if (whole.size() < 2 || std::find(whole.begin() + 1, whole.end(), kOverflow) == whole.end())
        return whole; // no overflow: the device's sums as they are
    std::vector<int> extents(text.size(), 0);
    std::size_t start = 0;
    int base = 0;
    // Suppose the first overflow is at index 5. Indices 0 to 4 are kept, base takes extents[4],
    // and measuring starts again from character 5 with base added to each result. Each pass moves
    // on by at least one character, since index 0 of a part is never treated as an overflow, so
    // the loop ends.
    while (start < text.size()) {
        std::vector<int> part = canvas.CumulativeExtents(text.substr(start));
        std::size_t j = 0;
        for (; j < part.size() && !(j > 0 && part[j] == kOverflow); ++j)
            extents[start + j] = base + part[j];
        if (j == part.size())
            break;
        base = extents[start + j - 1];
        start += j;
    }
    return extents;
}

// The advance of every character of a whole line: the device's own, unless its running sum reads as
// a 16-bit overflow, when they are taken from the extents measured piece by piece.
std::vector<int> LineAdvances(Canvas& canvas, std::u16string_view text)
{
    // An overflow shows as the running sum landing exactly on 32767 after the first character.
    std::vector<int> advances = canvas.CharAdvances(text);
    int sum = 0;
    bool overflow = false;
    for (std::size_t i = 0; i < advances.size() && !overflow; ++i) {
        sum += advances[i];
        overflow = i > 0 && sum == 32767;
    }
    if (overflow) {
        std::vector<int> extents = RunningExtents(canvas, text);
        // Turns running sums back into single advances; sums 5, 12, 20 give advances 5, 7, 8.
        std::adjacent_difference(extents.begin(), extents.end(), advances.begin());
    }
    return advances;
}

// The style a line starts in: its first character's, or the font's for a line without tags.
TFontStyles LineStyle(const TFontDesc& font, const TqbxHTMLTags& tags)
{
    // A line without tags takes the font's own style.
    return tags.empty() ? font.Style : tags[0].FontStyle;
}

// Whether a line's tags leave its measure to the font alone: one style throughout, nothing reduced.
bool PlainTags(const TqbxHTMLTags& tags)
{
    // An empty tag list counts as plain. A tag counts as plain when it is not reduced and is the
    // first tag, is marked Unchanged, or has the same style as the first.
    return std::all_of(tags.begin(), tags.end(), [&](const TqbxHTMLTag& t) {
        return !t.Reduced && (&t == &tags.front() || t.Unchanged || t.FontStyle == tags.front().FontStyle);
    });
}

} // namespace

// The word ends at its first space or at any of . , - ; and words of three characters or fewer are
// never split. The result is the last allowed break position below fits, or 0 when none is
// allowed. For МАМА with room to spare: after the first М comes a vowel, so no break; after А
// comes М, which is not Й, and no doubled consonant follows; both halves have two letters and a
// vowel, so the result is 2, giving МА-МА.
std::size_t HyphenationPart(std::u16string_view word, std::size_t fits)
{
    std::size_t end = word.find_first_of(u" .,-;");
    word = word.substr(0, end);
    if (word.size() <= 3)
        return 0;
    std::size_t best = 0;
    for (std::size_t i = 0; i + 1 < word.size(); ++i) {
        char16_t c = word[i], next = word[i + 1];
        bool allowed = false;
        // After a consonant, a break is allowed only when a consonant other than Ь or Ъ follows.
        // After a vowel, a break is refused before Й, and when a doubled consonant followed by a
        // vowel comes next.
        if (In(c, kConsonants))
            allowed = !In(next, kVowels) && !In(next, kSigns);
        else if (In(c, kVowels))
            allowed = UpperCyrillic(next) != u'Й'
                && !(i + 3 < word.size() && UpperCyrillic(word[i + 1]) == UpperCyrillic(word[i + 2])
                    && In(word[i + 1], kConsonants) && In(word[i + 3], kVowels));
        std::u16string_view before = word.substr(0, i + 1), after = word.substr(i + 1);
        if (allowed && before.size() > 1 && after.size() > 1 && HasVowel(before) && HasVowel(after) && i + 1 < fits)
            best = i + 1;
    }
    return best;
}

// Fixed working buffers of 32768 entries each. WrapLine uses measured_ for advances and sums_ for
// running sums, and resizes sums_ to each line.
TqbxDrawText::TqbxDrawText()
    : charWidths_(32768, 0)
    , measured_(32768, 0)
    , sums_(32768, 0)
{
}

TqbxDrawText::~TqbxDrawText() = default;

// Only one user at a time: the loop waits until busy_ is clear. The measuring canvas is created
// once, on first use, at MeasurePPI.
void TqbxDrawText::Lock()
{
    // Another drawing in progress finishes first; pending window messages keep the program alive meanwhile.
    while (busy_ && HasPlatform())
        CurrentPlatform().GetUi().ProcessMessages();
    busy_ = true;
    if (!measure_)
        measure_ = CurrentPlatform().CreateMeasuringCanvas(MeasurePPI);
}

void TqbxDrawText::SetFont(const TqbxFont& font)
{
    FontSize = font.Size();
    measureFont_ = font.ToDesc(MeasurePPI);
    // The height is recomputed from the point size at MeasurePPI and replaces the one ToDesc gave.
    measureFont_.Height = FontHeightForSize(FontSize, MeasurePPI);
}

void TqbxDrawText::SetOptions(
    bool wordWrap, bool allowTags, int rotation, bool wysiwyg, bool clipped, bool wordBreak, bool rtlReading)
{
    WordWrap = wordWrap;
    Tags.AllowTags = allowTags;
    // Brings any angle into 0 to 359; -90 becomes 270, and 450 becomes 90.
    Rotation = ((rotation % 360) + 360) % 360;
    Wysiwyg = wysiwyg;
    Clipped = clipped;
    WordBreak = wordBreak;
    RTLReading = rtlReading;
}

void TqbxDrawText::SetDimensions(
    const TRectF& originalRect, const TRect& scaledRect, long double printScale, long double scaleY, long double scaleX)
{
    OriginalRect = originalRect;
    ScaledRect = scaledRect;
    PrintScale = printScale;
    ScaleY = scaleY;
    ScaleX = scaleX;
}

void TqbxDrawText::SetGaps(long double paragraphGap, long double charSpacing, long double lineSpacing)
{
    ParagraphGap = paragraphGap;
    CharSpacing = charSpacing;
    LineSpacing = lineSpacing;
}

// Starts the line in its opening style. At each character whose tag changes style, it measures the
// whole line again in the new style and keeps those advances from that character on. Every advance
// gets the spacing added, and reduced characters take two thirds of that, rounded: an advance of
// 10 with spacing 2 becomes 12 / 1.5 = 8. Characters beyond the end of the tag list keep the
// current style.
int TqbxDrawText::MeasureLine(Canvas& canvas, TFontDesc font, const std::u16string& text, const TqbxHTMLTags& tags,
    int spacing, std::vector<int>& advances)
{
    font.Style = LineStyle(font, tags);
    canvas.Font = font;
    advances = LineAdvances(canvas, text);
    int total = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && i < tags.size() && !tags[i].Unchanged && tags[i].FontStyle != canvas.Font.Style) {
            canvas.Font.Style = tags[i].FontStyle; // the rest of the line is measured in the new style
            std::vector<int> restyled = LineAdvances(canvas, text);
            std::copy(restyled.begin() + static_cast<long>(i), restyled.end(), advances.begin() + static_cast<long>(i));
        }
        int advance = advances[i] + spacing;
        if (i < tags.size() && tags[i].Reduced)
            advance = RoundToInt(advance / 1.5L);
        advances[i] = advance;
        total += advance;
    }
    return total;
}

int TqbxDrawText::MeasureLine(
    const std::u16string& text, const TqbxHTMLTags& tags, int spacing, std::vector<int>& advances)
{
    int total = MeasureLine(*measure_, measureFont_, text, tags, spacing, advances);
    // Only plain lines are remembered, since their advances depend on nothing but the font, the
    // text and the spacing.
    lastMeasured_.Valid = PlainTags(tags);
    if (lastMeasured_.Valid) {
        lastMeasured_.Text = text;
        lastMeasured_.Font = measureFont_;
        lastMeasured_.Font.Style = LineStyle(measureFont_, tags);
        lastMeasured_.Spacing = spacing;
        lastMeasured_.Total = total;
        lastMeasured_.Advances.assign(advances.begin(), advances.begin() + static_cast<long>(text.size()));
    }
    return total;
}

// Points into lastMeasured_, so the result lasts only until the next measurement or layout
// replaces it.
const TqbxDrawText::LastMeasured* TqbxDrawText::Remembered(
    const TFontDesc& font, const std::u16string& text, const TqbxHTMLTags& tags, int spacing) const
{
    // Equal glyph tables (name, height, style, character set) give a plain line the same advances.
    const LastMeasured& last = lastMeasured_;
    bool same = last.Valid && last.Spacing == spacing && last.Font.Height == font.Height
        && last.Font.Charset == font.Charset && last.Font.Style == LineStyle(font, tags) && last.Font.Name == font.Name
        && last.Text == text && PlainTags(tags);
    return same ? &last : nullptr;
}

int TqbxDrawText::MeasureOnDevice(Canvas& canvas, const TFontDesc& font, const std::u16string& text,
    const TqbxHTMLTags& tags, int spacing, std::vector<int>& advances)
{
    // Reuses the measuring canvas's advances only when the device reports a nonzero measuring
    // family equal to the measuring canvas's; otherwise the line is measured on the device itself.
    int family = canvas.MeasuringFamily();
    const LastMeasured* last
        = family != 0 && family == measure_->MeasuringFamily() ? Remembered(font, text, tags, spacing) : nullptr;
    if (!last)
        return MeasureLine(canvas, font, text, tags, spacing, advances);
    advances.assign(last->Advances.begin(), last->Advances.end());
    return last->Total;
}

// A miss measures into the shared measured_ buffer and overwrites what it held.
int TqbxDrawText::MeasuredWidth(const std::u16string& text, const TqbxHTMLTags& tags, int spacing)
{
    const LastMeasured* last = Remembered(measureFont_, text, tags, spacing);
    return last ? last->Total : MeasureLine(text, tags, spacing, measured_);
}

// Lines and Tags.Lines grow together, and entry i of one belongs to entry i of the other;
// GetOutBoundsText trims both together.
void TqbxDrawText::AddLine(std::u16string text, TqbxHTMLTags tags)
{
    Lines.Add(std::move(text));
    Tags.Lines.push_back(std::move(tags));
}

void TqbxDrawText::WrapLine(const std::u16string& paragraph, int nextWidth, int spacing, int firstWidth)
{
    TqbxHTMLTags tags;
    std::u16string text = Tags.Parse(paragraph, tags);
    // Without word wrap, and for single-character lines, the line is kept whole. The next check
    // also keeps it whole when it is narrower than the first-line width, with no equality allowed.
    if (!WordWrap || text.size() == 1) {
        AddLine(std::move(text), std::move(tags));
        return;
    }
    std::vector<int>& advances = measured_;
    int total = MeasureLine(text, tags, spacing, advances);
    if (total < firstWidth) {
        AddLine(std::move(text), std::move(tags));
        return;
    }
    // Running sums are 64-bit, so long lines cannot overflow. consumed is the sum up to the start
    // of the current line, so sums[i] - consumed is that line's width up to and including
    // character i.
    std::vector<long long>& sums = sums_;
    sums.resize(text.size());
    long long running = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        sums[i] = running += advances[i];
    auto cut = [&](std::size_t from, std::size_t to) { // [from, to)
        return TqbxHTMLTags(tags.begin() + static_cast<long>(from), tags.begin() + static_cast<long>(to));
    };
    std::size_t lineStart = 0, lastSpace = 0;
    // The first line gets firstWidth, which leaves room for the paragraph gap; each later line
    // gets nextWidth.
    long long consumed = 0, limit = firstWidth;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u' ')
            lastSpace = i;
        if (sums[i] - consumed <= limit)
            continue;
        std::size_t next = 0;
        // A space sitting exactly at the line start does not count, since breaking there would
        // make an empty line.
        if (lastSpace != lineStart) {
            std::size_t wordStart = lastSpace + 1, part = 0;
            if (WordBreak && wordStart < text.size()) {
                // Counts the characters of the next word that still fit on this line, which limits
                // how far hyphenation may go.
                std::size_t fits = 0;
                while (wordStart + fits < text.size() && sums[wordStart + fits] - consumed <= limit)
                    ++fits;
                part = HyphenationPart(std::u16string_view(text).substr(wordStart), fits);
            }
            if (part > 0) {
                TqbxHTMLTags lineTags = cut(lineStart, wordStart + part);
                // The added hyphen copies the last character's tag, so the tag count keeps
                // matching the character count.
                lineTags.push_back(lineTags.back());
                AddLine(text.substr(lineStart, wordStart + part - lineStart) + u"-", lineTags);
                next = wordStart + part;
            } else {
                AddLine(text.substr(lineStart, lastSpace - lineStart), cut(lineStart, lastSpace));
                next = lastSpace + 1; // the space itself is consumed
            }
        } else if (i == lineStart) {
            AddLine(text.substr(i, 1), cut(i, i + 1)); // a character wider than the line stands alone
            next = i + 1;
        } else {
            // No space on this line: hyphenate the run if possible, otherwise cut it hard just
            // before the character that overflowed.
            std::size_t part
                = WordBreak ? HyphenationPart(std::u16string_view(text).substr(lineStart), i - lineStart) : 0;
            if (part > 0) {
                TqbxHTMLTags lineTags = cut(lineStart, lineStart + part);
                lineTags.push_back(lineTags.back());
                AddLine(text.substr(lineStart, part) + u"-", lineTags);
                next = lineStart + part;
            } else {
                AddLine(text.substr(lineStart, i - lineStart), cut(lineStart, i));
                next = i;
            }
        }
        // Suppose every advance is 10, firstWidth is 35 and the text is "ab cd". Character 3
        // reaches 40 > 35, and the last space is at 2, so the line "ab" is emitted, next becomes 3
        // and consumed becomes sums[2] = 30.
        consumed = next > 0 ? sums[next - 1] : 0;
        lineStart = lastSpace = next;
        limit = nextWidth;
        if (next >= text.size())
            return;
        // The loop's ++i then continues at next.
        i = next - 1; // the walk resumes with the character after the break
    }
    if (lineStart < text.size())
        AddLine(text.substr(lineStart), cut(lineStart, text.size()));
}

std::size_t TqbxDrawText::HashOf(const LayoutKey& key)
{
    // The font name, height, style and both widths feed the hash. The other key fields are
    // compared only through Key == key, which also settles collisions.
    std::size_t hash = std::hash<std::u16string> {}(key.Lines);
    for (std::size_t part : { std::hash<std::string> {}(key.Font.Name), static_cast<std::size_t>(key.Font.Height),
             static_cast<std::size_t>(key.Font.Style), static_cast<std::size_t>(key.FirstWidth),
             static_cast<std::size_t>(key.NextWidth) })
        hash = HashCombine(hash, part);
    return hash;
}

void TqbxDrawText::SetText(const TWideStrings& lines)
{
    // For rotations of 90 to 179 and 270 to 359 the text runs along the rectangle's height, so the
    // height is the width to wrap to.
    bool sideways = (Rotation >= 90 && Rotation <= 179) || (Rotation >= 270 && Rotation <= 359);
    long double width = sideways ? OriginalRect.Bottom - OriginalRect.Top : OriginalRect.Right - OriginalRect.Left;
    LayoutKey& key = lookup_; // filled in place: its text and font name keep their room from call to call
    key.Lines.clear();
    for (int i = 0; i < lines.Count(); ++i) {
        const std::u16string& line = lines.Strings(i);
        // Each line's length goes in first, as two 16-bit units, so the lines "ab","c" and
        // "a","bc" give different keys.
        key.Lines += static_cast<char16_t>(line.size() & 0xFFFF);
        key.Lines += static_cast<char16_t>(line.size() >> 16);
        key.Lines += line;
    }
    key.Font = measureFont_;
    key.FontSize = static_cast<int>(FontSize);
    key.FirstWidth = RoundToInt((width - ParagraphGap) * kUnit);
    key.NextWidth = RoundToInt(width * kUnit);
    key.Spacing = RoundToInt(CharSpacing * kUnit);
    key.AllowTags = Tags.AllowTags;
    key.WordWrap = WordWrap;
    key.WordBreak = WordBreak;
    key.Hash = HashOf(key);
    // A cached layout with an equal key restores the lines, tags, plain text and remembered
    // measurement without wrapping again.
    if (const Layout* known = layouts_.Find(key.Hash); known && known->Key == key) {
        Lines = known->Lines;
        Tags = known->Tags;
        plainText_ = known->PlainText;
        lastMeasured_ = known->Measured;
        return;
    }
    Lines.Clear();
    plainText_.clear();
    Tags.Reset(Tags.AllowTags, measureFont_.Color, key.FontSize, measureFont_.Style);
    for (int i = 0; i < lines.Count(); ++i) {
        static const std::u16string blank = u" ";
        // An empty line is laid out as one space, so it still takes a line.
        const std::u16string& line = lines.Strings(i).empty() ? blank : lines.Strings(i);
        plainText_ += line;
        plainText_ += u"\r\n";
        int before = Lines.Count();
        WrapLine(line, key.NextWidth, key.Spacing, key.FirstWidth);
        int made = Lines.Count() - before;
        // Bit 1 marks the first line of a paragraph and bit 2 its last line, so an unwrapped
        // paragraph gets 3. TextWidth adds the paragraph gap to lines with bit 1.
        if (made == 1)
            Lines.SetObjects(before, 3);
        else if (made > 1) {
            Lines.SetObjects(before, 1);
            Lines.SetObjects(Lines.Count() - 1, 2);
        }
    }
    // The copies are made inside the lambda, so they happen only if Offer calls it.
    layouts_.Offer(key.Hash, [&] { return Layout { key, Lines, Tags, plainText_, lastMeasured_ }; });
}

// When true, firstParaBreak clears bit 1 on the first line, and lastParaBreak clears bit 2 on the
// last line.
void TqbxDrawText::SetParaBreaks(bool firstParaBreak, bool lastParaBreak)
{
    if (Lines.Count() == 0)
        return;
    if (firstParaBreak)
        Lines.SetObjects(0, Lines.Objects(0) & ~1);
    if (lastParaBreak)
        Lines.SetObjects(Lines.Count() - 1, Lines.Objects(Lines.Count() - 1) & ~2);
}

long double TqbxDrawText::LineHeight() const
{
    if (Lines.Count() == 0 || !measure_)
        return 0;
    // Lines are placed by the font's nominal pixel height, not by its ascent and descent, which vary
    // between font files of one family: the same template gives the same pages with any of them.
    return std::abs(measureFont_.Height) / kUnit + LineSpacing;
}

long double TqbxDrawText::TextHeight() const
{
    return Lines.Count() * LineHeight();
}

long double TqbxDrawText::TextWidth()
{
    long double widest = 0;
    for (int i = 0; i < Lines.Count(); ++i) {
        const TqbxHTMLTags& tags = Tags.Lines[static_cast<std::size_t>(i)];
        // Measured without spacing, then the spacing is added once per character and rounded as a
        // whole, plus the paragraph gap on a paragraph's first line.
        long double w = MeasuredWidth(Lines.Strings(i), tags, 0)
            + RoundToInt(Lines.Strings(i).size() * CharSpacing * kUnit)
            + ((Lines.Objects(i) & 1) ? RoundToInt(ParagraphGap * kUnit) : 0);
        widest = std::max(widest, w / kUnit);
    }
    return widest;
}

long double TqbxDrawText::UnusedSpace() const
{
    long double h = Height(), lh = LineHeight();
    if (lh <= 0)
        return 0;
    // Suppose the height is 50 and the line height 12. Four lines fit and 2 is left. An exact fit
    // returns 0.0001 rather than 0.
    long double n = std::trunc(h / lh);
    if (n <= 0)
        return 0; // not one whole line fits (the text rectangle may even lie below zero)
    long double rest = h - n * lh;
    return rest == 0 ? 0.0001L : rest;
}

int TqbxDrawText::LinesInBounds() const
{
    long double lh = LineHeight();
    // A text rectangle lower than one line, or of negative height, holds no line at all.
    return static_cast<int>(lh > 0 ? std::clamp<long double>(std::trunc(Height() / lh), 0, Lines.Count()) : 0);
}

std::u16string TqbxDrawText::GetOutBoundsText(bool& paragraphBreak)
{
    paragraphBreak = false;
    int n = LinesInBounds();
    if (n >= Lines.Count())
        return {};
    // True when no line fits, or when the last line kept does not end its paragraph.
    paragraphBreak = n == 0 || (Lines.Objects(n - 1) & 2) == 0;
    const TqbxHTMLTag first = Tags.Lines[static_cast<std::size_t>(n)].front(); // a copy: the lines go below
    // The first dropped line's first tag gives its start in plainText_, counted from 1. The text
    // from there on is returned, and plainText_ is cut to what stays.
    std::size_t at = static_cast<std::size_t>(first.TextPos - 1);
    std::u16string rest = plainText_.substr(std::min(at, plainText_.size()));
    plainText_.resize(std::min(at, plainText_.size()));
    while (Lines.Count() > n) {
        Lines.Delete(Lines.Count() - 1);
        Tags.Lines.pop_back();
    }
    // A continuation that starts mid-paragraph loses one leading space.
    if (paragraphBreak && !rest.empty() && rest.front() == u' ')
        rest.erase(0, 1);
    if (Tags.AllowTags) {
        // The continuation keeps the look in effect at the split.
        std::u16string prefix;
        if (first.FontColor != Tags.DefColor) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "#%02X%02X%02X", RedOf(first.FontColor), GreenOf(first.FontColor),
                BlueOf(first.FontColor));
            // The colour is written as seven characters, # followed by two hex digits each for
            // red, green and blue, and only when it differs from the default colour.
            prefix += u"<font color=\"" + std::u16string(hex, hex + 7) + u"\">";
        }
        if (first.FontStyle & fsUnderline)
            prefix += u"<u>";
        if (first.FontStyle & fsItalic)
            prefix += u"<i>";
        if (first.FontStyle & fsBold)
            prefix += u"<b>";
        rest = prefix + rest;
    }
    return rest;
}

TqbxDrawText& GlobalDrawText()
{
    // One shared instance, created on first use; callers take turns through Lock's busy_ flag.
    static TqbxDrawText instance;
    return instance;
}

} // namespace qbx
