// Drawing laid-out text on a device: font heights, rotation, alignment, justification and spreading.
#include "base/Rounding.h"
#include "platform/Fonts.h"
#include "views/TqbxDrawText.h"

#include <cmath>
#include <numbers>

namespace qbx {
namespace {

// A direction along a rotated baseline: DrawTextLine moves x by Cos and y by minus Sin for each
// pixel of advance, because device y grows downwards.
struct Turn
{
    long double Cos, Sin;
};

// The cosine and sine of a rotation in degrees; exact, and not computed, for the unrotated text of
// nearly every memo.
Turn TurnOf(int degrees)
{
    if (degrees == 0)
        return { 1, 0 };
    // Degrees to radians; 30 degrees gives pi/6, so Cos is about 0.866 and Sin is 0.5.
    long double rho = degrees * std::numbers::pi_v<long double> / 180;
    return { std::cos(rho), std::sin(rho) };
}

// The ordinals DrawText and DrawTextLine compare hAlign and vAlign with.
enum { haLeft, haRight, haCenter, haBlock };
enum { vaTop, vaBottom, vaCenter };

// Adds `step` `amount` times over values[first, first + count) by halving: one unit goes to the last value
// of the first half, more split between the halves.
void Spreading(std::vector<int>& values, std::size_t first, std::size_t count, int step, int amount)
{
    if (amount <= 0 || count == 0)
        return;
    // Half is at least 1, so a one-value range still takes its unit instead of recursing without
    // end. Example: count 4, amount 3 gives +1, 0, +1, +1 over the four values.
    std::size_t half = std::max<std::size_t>(1, count / 2);
    if (amount == 1) {
        values[first + half - 1] += step;
        return;
    }
    Spreading(values, first, half, step, amount / 2);
    Spreading(values, first + half, count - half, step, amount - amount / 2);
}

// Spreads any amount: whole multiples of the count to every value, the rest by halving.
void Distribute(std::vector<int>& values, std::size_t first, std::size_t count, int extra)
{
    if (count == 0 || extra == 0)
        return;
    // Example: extra -7 over count 3 gives each 2, so every value drops by 2; the remainder 1 goes
    // to the first value, so -3, -2, -2 in all.
    int step = extra < 0 ? -1 : 1, magnitude = std::abs(extra);
    int each = magnitude / static_cast<int>(count);
    for (std::size_t i = 0; i < count; ++i)
        values[first + i] += step * each;
    Spreading(values, first, count, step, magnitude % static_cast<int>(count));
}

} // namespace

int TqbxDrawText::TargetHeight(Canvas& canvas, long double points) const
{
    // Printers size fonts from their own vertical dpi times PrintScale; screens use 96 ppi times
    // ScaleY, so zoom changes the pixel height.
    return FontHeightForSize(points, canvas.IsPrinter() ? canvas.DpiY() * PrintScale : ScaleY * ScreenPPI);
}

void TqbxDrawText::DrawText(Canvas& canvas, int hAlign, int vAlign)
{
    int n = Lines.Count();
    if (n == 0)
        return;
    // DrawTextLine changes the font only for runs that start after a line's first character, so
    // the first run of the first line takes its style, colour and size from here.
    TFontDesc font = measureFont_;
    font.Height = TargetHeight(canvas, FontSize);
    TqbxHTMLTag& firstTag = Tags.Lines[0][0];
    if (!firstTag.Unchanged) {
        font.Style = firstTag.FontStyle;
        font.Color = firstTag.FontColor;
        font.Height = TargetHeight(canvas, firstTag.PointSize);
        firstTag.Unchanged = true;
    }
    // The escapement is in tenths of a degree.
    font.Escapement = Rotation * 10;
    canvas.Font = font;
    // Line advances use the nominal pixel heights of the target and the measuring font, as LineHeight does.
    int advance = RoundToInt(LineSpacing * ScaleY) + std::abs(font.Height);
    long double h = std::abs(measureFont_.Height);
    // Ideal is the block height laid out at 600 dpi, converted to device pixels. Example on
    // screen: LineSpacing 2, a measuring height of 100, 3 lines and ScaleY 1 give (37.5 + 300) /
    // 6.25 = 54. With device advances of 17, the 3 pixels short are spread over the 2 gaps as 19
    // and 18. The entry after the last line stays unused.
    int ideal = canvas.IsPrinter()
        ? RoundToInt((LineSpacing * ScaleY * (600.0L / canvas.DpiY() / PrintScale) * n + h * n)
            / (600.0L / canvas.DpiY() / PrintScale))
        : RoundToInt((LineSpacing * kUnit * n + h * n) / kUnit * ScaleY);
    std::vector<int>& advances = lineAdvances_;
    advances.assign(static_cast<std::size_t>(n), advance);
    if (Wysiwyg && n > 1)
        Distribute(advances, 0, static_cast<std::size_t>(n - 1), ideal - n * advance);

    // The start point, the line length and the height left for vertical alignment, by rotation.
    const Turn turn = TurnOf(Rotation);
    long double c = std::fabs(turn.Cos), s = std::fabs(turn.Sin);
    int L = ScaledRect.Left, T = ScaledRect.Top, R = ScaledRect.Right, B = ScaledRect.Bottom, Hb = ideal;
    int len = 0, x = L, y = T, available = B - T;
    // The oblique length lets the rotated block fit the width: len * cos + Hb * sin = R - L.
    int oblique = Rotation % 90 != 0 ? RoundToInt((R - L - s * Hb) / c) : 0; // cos(90) is not quite 0
    // The start is the corner where the first line's baseline begins: top-left at 0, bottom-left
    // at 90, bottom-right at 180 and top-right at 270. `available` is the room across the lines.
    if (Rotation == 0) {
        len = R - L;
    } else if (Rotation < 90) {
        len = oblique;
        y = T + RoundToInt(s * len);
        available = Hb + B - y - RoundToInt(c * Hb);
    } else if (Rotation == 90) {
        y = B, len = B - T, available = R - L;
    } else if (Rotation < 180) {
        len = oblique;
        x = L + RoundToInt(c * len), y = B;
        available = Hb + B - T - RoundToInt(c * Hb + s * len);
    } else if (Rotation == 180) {
        x = R, y = B, len = R - L;
    } else if (Rotation < 270) {
        len = oblique;
        x = R, y = B - RoundToInt(s * len);
        available = Hb + y - T - RoundToInt(c * Hb);
    } else if (Rotation == 270) {
        x = R, len = B - T, available = R - L;
    } else {
        len = oblique;
        x = L + RoundToInt(s * Hb);
        available = Hb + B - T - RoundToInt(s * len + c * Hb);
    }
    long double cosA = turn.Cos, sinA = turn.Sin;
    // Oblique blocks are aligned vertically only. The sign flips for angles between 90 and 270,
    // where the lines run upside down.
    if (Rotation % 90 != 0) // oblique: vertical alignment along the page axis only
        cosA = Rotation > 90 && Rotation < 270 ? -1 : 1, sinA = 0;
    // Example: available 100 and Hb 54 leave 46, so the block moves 46 for vaBottom and 23 for
    // vaCenter, across the lines.
    int freeSpace = available - Hb;
    if (vAlign == vaBottom || vAlign == vaCenter) {
        long double part = vAlign == vaBottom ? freeSpace : freeSpace / 2.0L;
        y += RoundToInt(part * cosA);
        x += RoundToInt(part * sinA);
    }
    cosA = turn.Cos;
    sinA = turn.Sin;
    canvas.BkMode = bkTransparent;
    for (int i = 0; i < n; ++i) {
        int flags = Lines.Objects(i);
        // Flag 1 marks a paragraph's first line. It is indented only when text starts from the
        // left edge.
        int indent = (flags & 1) && (hAlign == haLeft || hAlign == haBlock) ? RoundToInt(ParagraphGap * ScaleX) : 0;
        // Flag 2 marks a paragraph's last line. In a justified paragraph it is not stretched; it
        // sits at the reading side.
        int align = hAlign == haBlock && (flags & 2) ? (RTLReading ? haRight : haLeft) : hAlign;
        DrawTextLine(canvas, i, align, len - indent, y, x + indent);
        // Each line steps across the rotated baseline by its spread advance.
        y += RoundToInt(advances[static_cast<std::size_t>(i)] * cosA);
        x += RoundToInt(advances[static_cast<std::size_t>(i)] * sinA);
    }
}

void TqbxDrawText::DrawTextLine(Canvas& canvas, int line, int hAlign, int width, int y, int x)
{
    const std::u16string& text = Lines.Strings(line);
    const TqbxHTMLTags& tags = Tags.Lines[static_cast<std::size_t>(line)];
    // Both totals count spacing after every character, including the last, so one spacing is taken
    // off.
    int spacing600 = RoundToInt(CharSpacing * kUnit);
    int w600 = MeasuredWidth(text, tags, spacing600) - spacing600;
    TFontDesc font = canvas.Font;
    int spacing = RoundToInt(CharSpacing * ScaleX);
    int wt = MeasureOnDevice(canvas, font, text, tags, spacing, charWidths_) - spacing;
    canvas.Font = font;
    // The target width on the device. Example: 1250 measuring pixels become 200 on screen at
    // ScaleX 1, or 625 on a 300 dpi printer at PrintScale 1.
    int m = !Wysiwyg         ? wt
        : canvas.IsPrinter() ? RoundToInt(w600 * PrintScale / (600.0L / canvas.DpiX()))
                             : RoundToInt(w600 / kUnit * ScaleX);
    // The pixels by which device advances must change so the line keeps its measured width.
    int extra = m - wt;
    const auto [cosR, sinR] = TurnOf(Rotation);
    int a = width - m;
    if (hAlign == haRight) {
        x += RoundToInt((a + 1) * cosR) - 1;
        y -= RoundToInt((a + 1) * sinR);
        if (Rotation == 0 && (font.Style & (fsBold | fsItalic)))
            x -= 1;
    } else if (hAlign == haCenter) {
        x += RoundToInt(a / 2.0L * cosR);
        y -= RoundToInt(a / 2.0L * sinR);
    }
    // Only haBlock lines collect space and no-break space positions.
    std::vector<std::size_t>& spaces = spaces_; // only justified lines spread their extra over spaces
    spaces.clear();
    if (hAlign == haBlock)
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == u' ' || text[i] == u'\u00A0')
                spaces.push_back(i);
    if (!spaces.empty()) {
        // Justified lines stretch or shrink to the whole box width, not to the measured width.
        // Example: width 300, device width 280 and 3 spaces give 7, 7 and 6 extra pixels.
        extra = std::abs(width) - wt;
        int step = extra < 0 ? -1 : 1, magnitude = std::abs(extra);
        int each = magnitude / static_cast<int>(spaces.size()), rest = magnitude % static_cast<int>(spaces.size());
        for (std::size_t k = 0; k < spaces.size(); ++k)
            charWidths_[spaces[k]] += step * (each + (static_cast<int>(k) < rest ? 1 : 0));
    } else {
        // Other lines spread the rounding difference over their characters.
        Distribute(charWidths_, 0, text.size(), extra);
    }
    // Runs of characters that look alike, each drawn with its own font.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start + 1;
        // Characters beyond the tags continue the current run.
        while (end < text.size() && (end >= tags.size() || tags[end].Unchanged))
            ++end;
        const TqbxHTMLTag& tag = start < tags.size() ? tags[start] : TqbxHTMLTag {};
        if (start > 0 && start < tags.size()) {
            canvas.Font.Height = TargetHeight(canvas, tag.PointSize);
            canvas.Font.Style = tag.FontStyle;
            canvas.Font.Color = tag.FontColor;
        }
        // A lowered run shifts across its baseline in proportion to its size. Lowered 0.3 at 10
        // points and ScaleY 1 gives 3 pixels, straight down when unrotated.
        int d = RoundToInt(tag.Lowered * tag.PointSize * ScaleY);
        TTextOutOptions options;
        if (Clipped)
            options.Clip = ScaledRect;
        options.RightToLeft = RTLReading;
        // Explicit advances make the device place each character where the spread widths put it.
        if (Wysiwyg)
            options.Advances = std::span<const int>(charWidths_.data() + start, end - start);
        std::u16string_view run = std::u16string_view(text).substr(start, end - start);
        canvas.TextOut(x + RoundToInt(d * sinR), y + RoundToInt(d * cosR), run, options);
        // The pen moves by the run's adjusted advances along the rotated baseline.
        long long sum = 0;
        for (std::size_t i = start; i < end; ++i)
            sum += charWidths_[i];
        x += Rotation == 0 ? static_cast<int>(sum) : RoundToInt(sum * cosR);
        y -= Rotation == 0 ? 0 : RoundToInt(sum * sinR);
        start = end;
    }
}

} // namespace qbx
