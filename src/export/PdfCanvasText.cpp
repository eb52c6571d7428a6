// The PDF canvas's text: glyph runs positioned to whole pixels, and word-wrapped text.
#include "base/Hash.h"
#include "export/PdfCanvas.h"
#include "export/PdfFile.h"
#include "export/PdfFonts.h"
#include "platform/qt/QtGlyphs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace qbx {

void PdfCanvas::TextOut(int x, int y, std::u16string_view text, const TTextOutOptions& options)
{
    if (text.empty())
        return;
    QtGlyphs& glyphs = QtGlyphs::Of(Font);
    const TFontMetrics& metrics = glyphs.Metrics();
    TextRunPlacement run = PlaceTextRun(*this, x, y, text, options, metrics.Height);
    const std::vector<int>& advances = run.Advances;
    int total = run.Total;
    bool clipped = run.Clipped;
    bool transformed = clipped || Font.Escapement != 0;
    int ox = x, oy = y;
    if (transformed) {
        content_ += "q\n";
        if (clipped) {
            AppendRect(*options.Clip);
            content_ += "W n\n";
        }
        if (Font.Escapement != 0) {
            double angle = -Font.Escapement / 10.0 * std::numbers::pi / 180;
            double c = std::cos(angle), s = std::sin(angle);
            AppendOperation(content_, { c, s, -s, c, static_cast<double>(x), static_cast<double>(y) }, "cm");
            ox = oy = 0;
        }
    }
    if (BkMode == bkOpaque && Brush.Color != clNone) {
        SetFill(Brush.Color);
        AppendRect({ ox, oy, ox + total, oy + metrics.Height });
        content_ += "f\n";
    }
    SetFill(Font.Color);
    int baseline = oy + metrics.Ascent;
    WriteGlyphs(glyphs, text, advances, ox, baseline, options.RightToLeft ? total : 0, options.RightToLeft);
    const QRawFont& face = glyphs.Font(0);
    int thickness = std::max(1, static_cast<int>(std::lround(face.lineThickness())));
    if (Font.Style & fsUnderline) {
        int top = baseline + static_cast<int>(std::lround(face.underlinePosition()));
        AppendRect({ ox, top, ox + total, top + thickness });
        content_ += "f\n";
    }
    if (Font.Style & fsStrikeOut) {
        int top = baseline - static_cast<int>(std::lround(face.ascent() / 3));
        AppendRect({ ox, top, ox + total, top + thickness });
        content_ += "f\n";
    }
    if (transformed) {
        content_ += "Q\n";
        ForgetState();
    }
}

namespace {

// The character each glyph of a shaped cluster stands for where it is the glyph one of the cluster's
// characters has by itself (the first in the form it is shown in, `shownFirst`), else 0; each
// character answers for one glyph at most.
std::vector<char32_t> GlyphCharacters(
    QtGlyphs& glyphs, const ShapedWord& word, std::u16string_view written, char32_t shownFirst)
{
    std::vector<char32_t> characters;
    std::size_t units = 1;
    for (std::size_t i = 0; i < written.size(); i += units)
        characters.push_back(CodePointAt(written, i, units));
    std::vector<char32_t> meant;
    std::vector<bool> taken(characters.size(), false);
    for (const ShapedGlyph& g : word.Glyphs) {
        std::size_t j = 0;
        for (; j < characters.size(); ++j) {
            QtGlyph own = glyphs.Glyph(j == 0 ? shownFirst : characters[j]);
            if (!taken[j] && own.Font == g.Glyph.Font && own.Index == g.Glyph.Index)
                break;
        }
        meant.push_back(j < characters.size() ? characters[j] : 0);
        if (j < characters.size())
            taken[j] = true;
    }
    return meant;
}

std::size_t RunHash(const QtGlyphs& glyphs, std::u16string_view text, const std::vector<int>& advances, bool rtl)
{
    std::size_t hash = HashCombine(std::hash<std::u16string_view> {}(text), reinterpret_cast<std::uintptr_t>(&glyphs));
    for (int a : advances)
        hash = HashCombine(hash, static_cast<std::size_t>(a));
    return HashCombine(hash, rtl ? 1 : 0);
}

} // namespace

void PdfCanvas::SelectFont(const PdfFont& font, const std::string* resource, int fontId, double size)
{
    if (resource == selectedResource_ && size == selectedSize_)
        return;
    selectedResource_ = resource;
    selectedSize_ = size;
    fontsUsed_[*resource] = fontId;
    selection_ = '/' + *resource + ' ';
    AppendNumber(selection_, size);
    selection_ += font.SynthesizedItalic() ? " Tf 1 0 0.2 -1 " : " Tf 1 0 0 -1 ";
}

// One text object; each run of one face is a positioned array whose adjustments put every glyph on
// its whole-pixel position (the measured and the drawn text agree exactly). The adjustments are worked
// out from the run's own start, so a text of one run shows as the same array wherever it stands; such
// arrays are kept (from a text's second showing on) and written again without walking the glyphs.
void PdfCanvas::WriteGlyphs(QtGlyphs& glyphs, std::u16string_view text, const std::vector<int>& advances, int x,
    int baseline, int start, bool rightToLeft)
{
    std::size_t hash = RunHash(glyphs, text, advances, rightToLeft);
    if (const KnownRun* known = KnownRunOf(hash, glyphs, text, advances, rightToLeft)) {
        WriteKnownRun(*known, x + start, baseline);
        return;
    }
    int runFace = -1, runs = 0, runStart = 0;
    PdfFont* font = nullptr;
    const PdfGlyphCode* first = nullptr;
    const std::string* resource = nullptr;
    double size = 1, expected = 0;
    bool open = false, thickened = false;
    std::size_t arrayStart = 0;
    content_ += "BT\n";
    auto close = [&] { // what follows starts an array of its own
        if (open)
            content_ += ">]TJ\n";
        open = false;
        resource = nullptr;
    };
    int rise = 0; // where the open array's glyphs stand below the baseline (marks of a shaped word)
    auto put = [&](QtGlyph glyph, char32_t meant, int at, int below) {
        if (glyph.Index == 0)
            return;
        if (glyph.Font != runFace) {
            runFace = glyph.Font;
            font = &resources_.Fonts.Of(glyphs, runFace);
            size = std::max(1.0, glyphs.Font(runFace).pixelSize());
            resource = nullptr; // a new run starts below
        }
        const PdfGlyphCode& code = font->Use(glyph.Index, meant);
        if (resource != code.Resource || below != rise) {
            close();
            resource = code.Resource;
            rise = below;
            SelectFont(*font, resource, code.FontId, size);
            if (font->SynthesizedBold() != thickened) {
                // Thickened as the toolkit does it: the outline stroked in the text's colour as well.
                thickened = font->SynthesizedBold();
                if (thickened)
                    SetStroke(Font.Color, size / 30, psSolid);
                content_ += thickened ? "2 Tr\n" : "0 Tr\n";
            }
            content_ += selection_;
            AppendNumber(content_, static_cast<long long>(at));
            content_ += ' ';
            AppendNumber(content_, static_cast<long long>(baseline + below));
            content_ += " Tm\n[<";
            open = true;
            if (++runs == 1) {
                first = &code;
                arrayStart = content_.size();
            }
            runStart = at;
            expected = 0;
        }
        // The adjustment in whole thousandths of the em; where it leaves the glyph (within half a
        // thousandth of the pixel) carries into the next one, so rounding never adds up along a line.
        double shift = (expected - (at - runStart)) * 1000 / size;
        auto adjust = static_cast<long long>(shift < 0 ? shift - 0.5 : shift + 0.5); // to the nearest
        char piece[32];
        char* end = piece;
        if (adjust != 0) {
            *end++ = '>';
            end = std::to_chars(end, piece + sizeof piece, adjust).ptr;
            *end++ = '<';
            expected -= static_cast<double>(adjust) * size / 1000;
        }
        end = std::copy_n(code.Hex, code.HexDigits, end);
        content_.append(piece, static_cast<std::size_t>(end - piece));
        expected += code.Width * size / 1000;
    };
    // A cluster whose glyphs are its characters' own maps each glyph back to its character, as plain
    // text does (readers order right-to-left marks by that). Other shaped words' glyphs stand for their
    // letters together: the word is marked with its text, which is what text extraction gives back.
    ShapedWords words(glyphs, text);
    bool keep = true;
    std::vector<ShapedGlyph> marks; // marks of right-to-left letters, drawn after the line
    auto putWord = [&](const ShapedWord& word, std::u16string_view written, char32_t shownFirst, int at) {
        keep = false; // the line is not one array to keep
        std::size_t units = 1;
        char32_t letter = CodePointAt(written, 0, units);
        std::vector<char32_t> meant;
        if (NeedsVisualOrder(written.substr(0, 1), false)) {
            meant = GlyphCharacters(glyphs, word, written, shownFirst);
            // A letter drawn with a mark in one glyph (a Hebrew letter with its dot) is that glyph.
            if (std::find(meant.begin(), meant.end(), letter) == meant.end())
                if (auto merged = std::find(meant.begin(), meant.end(), 0); merged != meant.end())
                    *merged = letter;
        }
        if (std::find(meant.begin(), meant.end(), letter) != meant.end()) {
            // Readers put the marks of a right-to-left letter before it, or take one raised off the
            // baseline for a line of its own: they are drawn after the line's letters and left out of
            // the text read back, which keeps the words whole (as written without points and vowels).
            for (std::size_t k = 0; k < meant.size(); ++k) {
                const ShapedGlyph& g = word.Glyphs[k];
                if (meant[k] == letter)
                    put(g.Glyph, letter, at + g.X, g.Y);
                else
                    marks.push_back({ g.Glyph, at + g.X, g.Y });
            }
            return;
        }
        close();
        content_ += "/Span<</ActualText<FEFF";
        for (char16_t unit : written)
            AppendHex4(content_, unit);
        content_ += ">>>BDC\n";
        for (const ShapedGlyph& g : word.Glyphs)
            put(g.Glyph, 0, at + g.X, g.Y);
        close();
        content_ += "EMC\n";
    };
    ForEachCharacter(
        text, advances, x + start, rightToLeft, [&](std::size_t i, auto, char32_t c, char32_t meant, int at) {
            if (!words.Empty()) {
                if (const ShapedWord* word = words.StartingAt(i))
                    return putWord(*word, words.TextAt(i), c, at);
                if (words.Continues(i))
                    return;
            }
            put(c < 0x20 ? QtGlyph {} : glyphs.Glyph(c), meant, at, 0);
        });
    if (!marks.empty()) {
        close();
        content_ += "/Span<</ActualText()>>BDC\n";
        for (const ShapedGlyph& mark : marks)
            put(mark.Glyph, 0, mark.X, mark.Y);
        close();
        content_ += "EMC\n";
    }
    close();
    std::size_t arrayEnd = content_.size();
    if (thickened)
        content_ += "0 Tr\n";
    content_ += "ET\n";
    if (runs == 1 && keep)
        knownRuns_.Offer(hash, [&] {
            return KnownRun { &glyphs, std::u16string(text), advances, rightToLeft, font, first->Resource,
                first->FontId, size, runStart - (x + start), content_.substr(arrayStart, arrayEnd - arrayStart) };
        });
}

const PdfCanvas::KnownRun* PdfCanvas::KnownRunOf(std::size_t hash, const QtGlyphs& glyphs, std::u16string_view text,
    const std::vector<int>& advances, bool rightToLeft)
{
    const KnownRun* run = knownRuns_.Find(hash);
    bool same = run && run->Glyphs == &glyphs && run->RightToLeft == rightToLeft && run->Text == text
        && run->Advances == advances;
    return same ? run : nullptr;
}

void PdfCanvas::WriteKnownRun(const KnownRun& run, int origin, int baseline)
{
    content_ += "BT\n";
    SelectFont(*run.Font, run.Resource, run.FontId, run.Size);
    bool thickened = run.Font->SynthesizedBold();
    if (thickened) {
        SetStroke(Font.Color, run.Size / 30, psSolid);
        content_ += "2 Tr\n";
    }
    content_ += selection_;
    AppendNumber(content_, static_cast<long long>(origin + run.FirstAt));
    content_ += ' ';
    AppendNumber(content_, static_cast<long long>(baseline));
    content_ += " Tm\n[<";
    content_ += run.Array;
    if (thickened)
        content_ += "0 Tr\n";
    content_ += "ET\n";
}

// Lines broken at line ends and, with tfWordBreak, between words, aligned in the rectangle.
void PdfCanvas::DrawTextWrapped(const TRect& rect, std::u16string_view text, int flags)
{
    std::vector<std::u16string_view> lines;
    auto width = [&](std::u16string_view part) {
        int total = 0;
        for (int a : CharAdvances(part))
            total += a;
        return total;
    };
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = (flags & tfSingleLine) ? text.size() : text.find(u'\n', begin);
        std::u16string_view line = text.substr(begin, end == std::u16string_view::npos ? end : end - begin);
        while ((flags & tfWordBreak) && width(line) > rect.Width()) {
            std::size_t cut = line.size();
            while (cut > 0 && (line[cut - 1] != u' ' || width(line.substr(0, cut - 1)) > rect.Width()))
                --cut;
            if (cut == 0)
                break;
            lines.push_back(line.substr(0, cut - 1));
            line = line.substr(cut);
        }
        lines.push_back(line);
        if (end == std::u16string_view::npos)
            break;
        begin = end + 1;
    }
    int lineHeight = FontMetrics().Height, height = lineHeight * static_cast<int>(lines.size());
    int top = (flags & tfVCenter) ? rect.Top + (rect.Height() - height) / 2
        : (flags & tfBottom)      ? rect.Bottom - height
                                  : rect.Top;
    TTextOutOptions options;
    if (!(flags & tfNoClip))
        options.Clip = rect;
    for (std::u16string_view line : lines) {
        int w = width(line);
        int left = (flags & tfCenter) ? rect.Left + (rect.Width() - w) / 2
            : (flags & tfRight)       ? rect.Right - w
                                      : rect.Left;
        TextOut(left, top, line, options);
        top += lineHeight;
    }
}

} // namespace qbx
