// The canvas that writes PDF page content: the same pixel rules as the screen canvas (it measures text
// with the same font tables), drawn as PDF operators in device pixels of the canvas's resolution. Text
// stays text, one positioned run per line and font; pictures become image objects shared by every page
// that shows them.
#pragma once

#include "base/RepeatCache.h"
#include "platform/Canvas.h"
#include "platform/qt/QtGlyphs.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace qbx {

class PdfFile;
class PdfFont;
class PdfFonts;
class QtGlyphs;

// What pages share: the file, the fonts and the pictures already written.
struct PdfResources
{
    PdfFile& File;
    PdfFonts& Fonts;
    std::unordered_map<std::uint64_t, int> Images; // picture fingerprint -> image object
};

class PdfCanvas : public MeasuredWithQtGlyphs<Canvas>
{
public:
    PdfCanvas(PdfResources& resources, int dpi);

    // Starts a page of the size in device pixels (the height also in points, the page's own unit): the
    // content is cleared and the state reset.
    void BeginPage(int width, int height, double heightPoints);
    // The page's content stream (handed over: asked once per page) and its resource dictionary, once
    // the page is drawn.
    std::string Content();
    std::string ResourceDictionary() const;

    void FillRect(const TRect& rect) override;
    void RoundRect(const TRect& rect, int cornerWidth, int cornerHeight) override;
    void Ellipse(const TRect& rect) override;
    void Polygon(std::span<const TPoint> points) override;
    void TextOut(int x, int y, std::u16string_view text, const TTextOutOptions& options = {}) override;
    void DrawTextWrapped(const TRect& rect, std::u16string_view text, int flags) override;
    int DpiX() const override { return dpi_; }
    int DpiY() const override { return dpi_; }
    bool IsPrinter() const override { return true; }
    void SaveClip() override;
    void IntersectClip(const TRect& rect) override;
    void RestoreClip() override;
    bool RectVisible(const TRect& rect) const override;
    void DrawImage(const TRect& dest, const RasterImage& image) override;

protected:
    void DrawLine(TPoint from, TPoint to) override;

private:
    void AppendColor(TColor color, const char* op);
    void SetFill(TColor color);
    void SetStroke(TColor color, double width, TPenStyle style);
    void ForgetState();
    void AppendRect(const TRect& rect);
    void AppendRoundRect(double left, double top, double right, double bottom, double rx, double ry);
    void FillWithBrush(const std::function<void()>& path, const TRect& bounds, bool evenOdd = false);
    void StrokeWithPen(const std::function<void()>& path);
    void HatchClipped(const TRect& bounds, bool evenOdd);
    void PlotPixels(const std::vector<TPoint>& pixels);
    void WriteGlyphs(QtGlyphs& glyphs, std::u16string_view text, std::span<const int> advances, int x, int baseline,
        int start, bool rightToLeft);
    int ImageObject(const RasterImage& image);

    PdfResources& resources_;
    int dpi_;
    int width_ = 0, height_ = 0;
    std::string content_;
    std::map<std::string, int> fontsUsed_, imagesUsed_; // resource name -> object
    // The last font selection written ("/F1 9 Tf" and the text matrix's start) and what it selects:
    // nearly every text object of a page selects the font of the one before.
    std::string selection_;
    const std::string* selectedResource_ = nullptr;
    double selectedSize_ = 0;
    void SelectFont(const PdfFont& font, const std::string* resource, int fontId, double size);
    // A text of one run as shown before: the glyph array (after "[<", through "]TJ") depends only on the
    // font table, the text and its advances, since its adjustments are worked out from the run's start.
    struct KnownRun
    {
        const QtGlyphs* Glyphs = nullptr;
        std::u16string Text;
        std::vector<int> Advances;
        bool RightToLeft = false;
        const PdfFont* Font = nullptr;
        const std::string* Resource = nullptr;
        int FontId = 0;
        double Size = 0;
        int FirstAt = 0; // the first glyph's place from where the text starts
        std::string Array;
    };
    RepeatCache<KnownRun> knownRuns_ { 4096 };
    const KnownRun* KnownRunOf(std::size_t hash, const QtGlyphs& glyphs, std::u16string_view text,
        std::span<const int> advances, bool rightToLeft);
    void WriteKnownRun(const KnownRun& run, int origin, int baseline);
    class TextObject;
    // Clip rectangles in force, and how many graphics states each SaveClip level opened.
    std::optional<TRect> clip_;
    std::vector<std::pair<std::optional<TRect>, int>> savedClips_;
    int openStates_ = 0;
    // The colours and line of the graphics state, to leave out operators that change nothing.
    std::optional<TColor> fill_, stroke_;
    double lineWidth_ = -1;
    TPenStyle dash_ = psSolid;
};

} // namespace qbx
