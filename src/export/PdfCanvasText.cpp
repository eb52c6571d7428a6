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
    std::span<const int> advances = run.Advances;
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

std::size_t RunHash(const QtGlyphs& glyphs, std::u16string_view text, std::span<const int> advances, bool rtl)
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

// One text object being written: each run of one face (and one distance from the baseline) is a
// positioned array whose adjustments put every glyph on its whole-pixel position, so the measured and
// the drawn text agree exactly. The adjustments are worked out from the run's own start, so a text of
// one run shows as the same array wherever it stands.
class PdfCanvas::TextObject
{
public:
    TextObject(PdfCanvas& canvas, QtGlyphs& glyphs, int baseline)
        : canvas_(canvas)
        , glyphs_(glyphs)
        , baseline_(baseline)
    {
        canvas_.content_ += "BT\n";
    }

    void Put(QtGlyph glyph, char32_t meant, int at, int below = 0);
    void PutShaped(const ShapedWord& word, std::u16string_view written, char32_t shownFirst, int at);
    void Finish();

    // A text of one array, in one face, to keep: its array and where its first glyph stands.
    bool OneArray() const { return runs_ == 1 && !shaped_; }
    KnownRun Known(std::span<const int> advances, bool rightToLeft, std::u16string_view text, int origin) const
    {
        return { &glyphs_, std::u16string(text), { advances.begin(), advances.end() }, rightToLeft, font_,
            first_->Resource, first_->FontId, size_, runStart_ - origin,
            canvas_.content_.substr(arrayStart_, arrayEnd_ - arrayStart_) };
    }

private:
    void Close();
    void StartArray(const PdfGlyphCode& code, int at, int below);

    PdfCanvas& canvas_;
    QtGlyphs& glyphs_;
    int baseline_;
    int runFace_ = -1, runs_ = 0, runStart_ = 0, rise_ = 0;
    PdfFont* font_ = nullptr;
    const PdfGlyphCode* first_ = nullptr;
    const std::string* resource_ = nullptr; // of the open array; null when none is open
    double size_ = 1, expected_ = 0;
    bool thickened_ = false, shaped_ = false;
    std::size_t arrayStart_ = 0, arrayEnd_ = 0;
    std::vector<ShapedGlyph> marks_; // marks of right-to-left letters, drawn after the line
};

void PdfCanvas::TextObject::Close()
{
    if (resource_)
        canvas_.content_ += ">]TJ\n";
    resource_ = nullptr;
}

void PdfCanvas::TextObject::StartArray(const PdfGlyphCode& code, int at, int below)
{
    Close();
    std::string& content = canvas_.content_;
    resource_ = code.Resource;
    rise_ = below;
    canvas_.SelectFont(*font_, resource_, code.FontId, size_);
    if (font_->SynthesizedBold() != thickened_) {
        // Thickened as the toolkit does it: the outline stroked in the text's colour as well.
        thickened_ = font_->SynthesizedBold();
        if (thickened_)
            canvas_.SetStroke(canvas_.Font.Color, size_ / 30, psSolid);
        content += thickened_ ? "2 Tr\n" : "0 Tr\n";
    }
    content += canvas_.selection_;
    AppendNumber(content, static_cast<long long>(at));
    content += ' ';
    AppendNumber(content, static_cast<long long>(baseline_ + below));
    content += " Tm\n[<";
    if (++runs_ == 1) {
        first_ = &code;
        arrayStart_ = content.size();
    }
    runStart_ = at;
    expected_ = 0;
}

// A glyph at `at`, `below` pixels under the baseline; `meant` is the character a reader gets for it.
void PdfCanvas::TextObject::Put(QtGlyph glyph, char32_t meant, int at, int below)
{
    if (glyph.Index == 0)
        return;
    if (glyph.Font != runFace_) {
        runFace_ = glyph.Font;
        font_ = &canvas_.resources_.Fonts.Of(glyphs_, runFace_);
        size_ = std::max(1.0, glyphs_.Font(runFace_).pixelSize());
        Close(); // a new run starts below
    }
    const PdfGlyphCode& code = font_->Use(glyph.Index, meant);
    if (resource_ != code.Resource || below != rise_)
        StartArray(code, at, below);
    // The adjustment in whole thousandths of the em; where it leaves the glyph (within half a
    // thousandth of the pixel) carries into the next one, so rounding never adds up along a line.
    double shift = (expected_ - (at - runStart_)) * 1000 / size_;
    auto adjust = static_cast<long long>(shift < 0 ? shift - 0.5 : shift + 0.5); // to the nearest
    char piece[32];
    char* end = piece;
    if (adjust != 0) {
        *end++ = '>';
        end = std::to_chars(end, piece + sizeof piece, adjust).ptr;
        *end++ = '<';
        expected_ -= static_cast<double>(adjust) * size_ / 1000;
    }
    end = std::copy_n(code.Hex, code.HexDigits, end);
    canvas_.content_.append(piece, static_cast<std::size_t>(end - piece));
    expected_ += code.Width * size_ / 1000;
}

// A shaped word's glyphs stand for its letters together, not one by one: the word is marked with its
// text, which is what text extraction gives back for it. Readers put the marks of a right-to-left
// letter before it, or take one raised off the baseline for a line of its own: such a letter's glyph
// reads back as the letter, and its marks are drawn after the line's letters, outside the text read
// back, which keeps the words whole (as written without points and vowel signs).
void PdfCanvas::TextObject::PutShaped(const ShapedWord& word, std::u16string_view written, char32_t shownFirst, int at)
{
    shaped_ = true;
    std::size_t units = 1;
    char32_t letter = CodePointAt(written, 0, units);
    std::vector<char32_t> meant;
    if (NeedsVisualOrder(written.substr(0, 1), false)) {
        meant = GlyphCharacters(glyphs_, word, written, shownFirst);
        // A letter drawn with a mark in one glyph (a Hebrew letter with its dot) is that glyph.
        if (std::find(meant.begin(), meant.end(), letter) == meant.end())
            if (auto merged = std::find(meant.begin(), meant.end(), 0); merged != meant.end())
                *merged = letter;
    }
    if (std::find(meant.begin(), meant.end(), letter) != meant.end()) {
        for (std::size_t k = 0; k < meant.size(); ++k) {
            const ShapedGlyph& g = word.Glyphs[k];
            if (meant[k] == letter)
                Put(g.Glyph, letter, at + g.X, g.Y);
            else
                marks_.push_back({ g.Glyph, at + g.X, g.Y });
        }
        return;
    }
    Close();
    std::string& content = canvas_.content_;
    content += "/Span<</ActualText<FEFF";
    for (char16_t unit : written)
        AppendHex4(content, unit);
    content += ">>>BDC\n";
    for (const ShapedGlyph& g : word.Glyphs)
        Put(g.Glyph, 0, at + g.X, g.Y);
    Close();
    content += "EMC\n";
}

void PdfCanvas::TextObject::Finish()
{
    std::string& content = canvas_.content_;
    if (!marks_.empty()) {
        Close();
        content += "/Span<</ActualText()>>BDC\n";
        for (const ShapedGlyph& mark : marks_)
            Put(mark.Glyph, 0, mark.X, mark.Y);
        Close();
        content += "EMC\n";
    }
    Close();
    arrayEnd_ = content.size();
    if (thickened_)
        content += "0 Tr\n";
    content += "ET\n";
}

// Arrays of texts shown before are kept (from a text's second showing on) and written again without
// walking the glyphs.
void PdfCanvas::WriteGlyphs(QtGlyphs& glyphs, std::u16string_view text, std::span<const int> advances, int x,
    int baseline, int start, bool rightToLeft)
{
    std::size_t hash = RunHash(glyphs, text, advances, rightToLeft);
    if (const KnownRun* known = KnownRunOf(hash, glyphs, text, advances, rightToLeft)) {
        WriteKnownRun(*known, x + start, baseline);
        return;
    }
    TextObject object(*this, glyphs, baseline);
    ShapedWords words(glyphs, text);
    ForEachCharacter(
        text, advances, x + start, rightToLeft, [&](std::size_t i, auto, char32_t c, char32_t meant, int at) {
            bool shaped = words.Covers(i,
                [&](const ShapedWord& word, std::u16string_view written) { object.PutShaped(word, written, c, at); });
            if (!shaped)
                object.Put(c < 0x20 ? QtGlyph {} : glyphs.Glyph(c), meant, at);
        });
    object.Finish();
    if (object.OneArray())
        knownRuns_.Offer(hash, [&] { return object.Known(advances, rightToLeft, text, x + start); });
}

const PdfCanvas::KnownRun* PdfCanvas::KnownRunOf(
    std::size_t hash, const QtGlyphs& glyphs, std::u16string_view text, std::span<const int> advances, bool rightToLeft)
{
    const KnownRun* run = knownRuns_.Find(hash);
    bool same = run && run->Glyphs == &glyphs && run->RightToLeft == rightToLeft && run->Text == text
        && std::ranges::equal(run->Advances, advances);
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
