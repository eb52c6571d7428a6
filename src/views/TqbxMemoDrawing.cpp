// The memo's geometry and drawing: text rectangle and margins, the text engine set up for drawing and
// measuring, auto width, underlines, heights and widths, and splitting across pages.
#include "base/Rounding.h"
#include "base/TWideStrings.h"
#include "base/Unicode.h"
#include "report/TqbxReport.h"
#include "views/TqbxDrawText.h"
#include "views/TqbxMemoView.h"

#include <algorithm>

namespace qbx {
namespace {

const TRectF kUnbounded { 0, 0, 10000, 10000 }; // for measuring text as wide as it wants

// Holds the text engine from construction to destruction, also when drawing fails.
class EngineLock
{
public:
    explicit EngineLock(TqbxDrawText& engine)
        : engine_(engine)
    {
        engine_.Lock();
    }
    ~EngineLock() { engine_.Unlock(); }
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

private:
    TqbxDrawText& engine_;
};

TRectF ToRectF(const TRect& r)
{
    return { static_cast<long double>(r.Left), static_cast<long double>(r.Top), static_cast<long double>(r.Right),
        static_cast<long double>(r.Bottom) };
}

TRect ToRect(const TRectF& r)
{
    return { RoundToInt(r.Left), RoundToInt(r.Top), RoundToInt(r.Right), RoundToInt(r.Bottom) };
}

} // namespace

long double TqbxCustomMemoView::HorizontalMargins() const
{
    long double w = Frame.Width();
    return 2 * GapX + ((Frame.Typ & ftLeft) ? (w - 1) / 2 : 0) + ((Frame.Typ & ftRight) ? w / 2 : 0)
        + (Frame.DropShadow ? Frame.ShadowWidth : 0);
}

long double TqbxCustomMemoView::VerticalMargins() const
{
    long double w = Frame.Width();
    return 2 * GapY + ((Frame.Typ & ftTop) ? (w - 1) / 2 : 0) + ((Frame.Typ & ftBottom) ? w / 2 : 0)
        + (Frame.DropShadow ? Frame.ShadowWidth : 0);
}

TRect TqbxCustomMemoView::ComputeTextRect() const
{
    long double w = Frame.Width();
    int gapX = RoundToInt(scaleX_ * GapX), gapY = RoundToInt(scaleY_ * GapY);
    return { FX + ((Frame.Typ & ftLeft) ? RoundToInt((scaleX_ * w - 1) / 2) : 0) + gapX,
        FY + ((Frame.Typ & ftTop) ? RoundToInt((scaleY_ * w - 1) / 2) : 0) + gapY,
        FX1 - ((Frame.Typ & ftRight) ? RoundToInt(scaleX_ * w / 2) : 0) - gapX + 1,
        FY1 - ((Frame.Typ & ftBottom) ? RoundToInt(scaleY_ * w / 2) : 0) - gapY + 1 };
}

void TqbxCustomMemoView::BeginDraw(
    Canvas& canvas, long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    TqbxStretcheable::BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
    textRect_ = ComputeTextRect();
}

TRect TqbxCustomMemoView::PageUnitTextRect()
{
    SetDeviceRect(1, 1, 0, 0);
    return ComputeTextRect();
}

TqbxDrawText& TqbxCustomMemoView::Engine() const
{
    TqbxReport* report = Report();
    return report ? report->DrawText() : GlobalDrawText();
}

void TqbxCustomMemoView::SetUpEngine(TqbxDrawText& engine) const
{
    engine.SetFont(Highlight.Active ? Highlight.Font : Font());
    engine.SetOptions(WordWrap, AllowHTMLTags, Rotation(), Wysiwyg, Clipped, WordBreak, RTLReading);
    engine.SetGaps(ParagraphGap, CharSpacing, LineSpacing);
}

void TqbxCustomMemoView::LayOut(TqbxDrawText& engine, const TRectF& original, const TRect& scaled,
    long double printScale, long double scaleX, long double scaleY, const TWideStrings& lines) const
{
    engine.SetDimensions(original, scaled, printScale, scaleY, scaleX);
    engine.SetText(lines);
    engine.SetParaBreaks(FirstParaBreak, LastParaBreak);
}

void TqbxCustomMemoView::FitWidth(TqbxDrawText& engine, const TWideStrings& lines)
{
    LayOut(engine, kUnbounded, ToRect(kUnbounded), 1, 1, 1, lines);
    long double oldWidth = Width();
    SetWidth(engine.TextWidth() + HorizontalMargins());
    if (HAlign == haRight)
        SetLeft(Left() + oldWidth - Width());
    else if (HAlign == haCenter)
        SetLeft(Left() + (oldWidth - Width()) / 2);
    if (Parent())
        Parent()->AlignChildren();
}

const TWideStrings& TqbxCustomMemoView::DrawnLines(TWideStrings& expanded) const
{
    if (IsDesigning() && IsDataField()) {
        expanded.Clear();
        expanded.Add(Utf8ToUtf16("[" + DataSet()->UserName() + ".\"" + DataField + "\"]"));
        return expanded;
    }
    if (IsDesigning() || !AllowExpressions)
        return Memo;
    bool marked = false;
    for (int i = 0; i < Memo.Count() && !marked; ++i)
        marked = Memo.Strings(i).find(u'[') != std::u16string::npos;
    if (!marked)
        return Memo; // no marker: every repaint of plain text skips the conversions below
    std::string text = Utf16ToUtf8(Memo.Text());
    ReplaceFirstIgnoringCase(text, "[TOTALPAGES#]", std::to_string(TotalPages));
    std::string copyName = "CopyName" + std::to_string(CopyNo);
    ReplaceFirstIgnoringCase(text, "[COPYNAME#]", qbxGlobalVariables().Get(copyName).ToText()); // "" when absent
    expanded.SetText(Utf8ToUtf16(text));
    return expanded;
}

void TqbxCustomMemoView::Draw(
    Canvas& canvas, long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    TWideStrings expanded;
    const TWideStrings& lines = DrawnLines(expanded);
    TqbxDrawText& engine = Engine();
    EngineLock lock(engine);
    TColor savedColor = Color;
    try {
        if (Highlight.Active)
            Color = Highlight.Color;
        SetUpEngine(engine);
        if (AutoWidth && !IsDesigning())
            FitWidth(engine, lines);
        TRect original = PageUnitTextRect();
        TqbxStretcheable::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
        LayOut(engine, ToRectF(original), textRect_, IsPrinting() ? PrintScale : 1, scaleX, scaleY, lines);
        if (Underlines && Rotation() == 0)
            DrawUnderlines(engine);
        engine.DrawText(canvas, HAlign, VAlign);
    } catch (...) {
        Color = savedColor;
        throw;
    }
    Color = savedColor;
}

void TqbxCustomMemoView::DrawUnderlines(const TqbxDrawText& engine)
{
    Canvas& c = *canvas_;
    c.Pen = { Frame.Color(), FFrameWidth, psSolid };
    long double step = engine.LineHeight() * scaleY_;
    if (step <= 0)
        return;
    for (long double y = FY + step + (GapY - LineSpacing + 1) * scaleY_; y < FY1; y += step) {
        c.MoveTo(FX, RoundToInt(y));
        c.LineTo(FX1, RoundToInt(y));
    }
}

long double TqbxCustomMemoView::CalcHeight()
{
    TqbxDrawText& engine = Engine();
    EngineLock lock(engine);
    SetUpEngine(engine);
    TRectF original = AutoWidth ? kUnbounded : ToRectF(PageUnitTextRect());
    LayOut(engine, original, ToRect(original), 1, 1, 1, Memo);
    return RoundToInt(engine.TextHeight() + VerticalMargins());
}

long double TqbxCustomMemoView::CalcWidth()
{
    TqbxDrawText& engine = Engine();
    EngineLock lock(engine);
    SetUpEngine(engine);
    LayOut(engine, kUnbounded, ToRect(kUnbounded), 1, 1, 1, Memo);
    return RoundToInt(engine.TextWidth() + HorizontalMargins());
}

namespace {

constexpr std::size_t kLeastPartCharacters = 4096;

} // namespace

void TqbxCustomMemoView::InitPart()
{
    partHead_.clear();
    partSource_ = Memo.Text();
    partTailAt_ = 0;
    partParagraphs_ = 64;
    partCharacters_ = kLeastPartCharacters;
    FirstParaBreak = LastParaBreak = false;
}

// The rest as the text engine gives it back: every line ends in CR LF and an empty one holds a blank.
// After a cut inside a paragraph the source's first line goes on with the text left over.
std::u16string TqbxCustomMemoView::PartRest() const
{
    std::u16string rest = partHead_;
    TWideStrings tail;
    tail.SetText(partSource_.substr(partTailAt_));
    bool continues = !rest.empty() && !TWideStrings::IsLineBreak(rest.back());
    for (int i = 0; i < tail.Count(); ++i) {
        const std::u16string& line = tail.Strings(i);
        rest += line.empty() && !(i == 0 && continues) ? u" " : line;
        rest += u"\r\n";
    }
    return rest;
}

// Where the source is cut for a part that ends at `end` (the end of whole paragraphs): there, or, when
// that is beyond the part's budget of characters (the text left over counts too), after the last blank
// or line break within the budget. Every word before a blank is whole, so those words wrap (and are
// hyphenated) as in the whole paragraph.
std::size_t TqbxCustomMemoView::PartCut(std::size_t end) const
{
    std::size_t room = partCharacters_ > partHead_.size() ? partCharacters_ - partHead_.size() : 0;
    std::size_t limit = partTailAt_ + room;
    if (end <= limit)
        return end;
    for (std::size_t at = limit; at > partTailAt_; --at) {
        char16_t c = partSource_[at - 1];
        if (c == u'\r' && partSource_[at] == u'\n')
            return at + 1;
        if (c == u' ' || TWideStrings::IsLineBreak(c))
            return at;
    }
    return partHead_.empty() ? end : partTailAt_; // the text left over fills the budget by itself
}

// A part is decided by the text left over and as many of the next paragraphs as lines fit (each
// paragraph makes one line at least), within a budget of characters; when that does not decide it, twice
// as much is tried. Only what a part can take is laid out, so splitting a long text costs in proportion
// to its length rather than to its length times its parts.
long double TqbxCustomMemoView::DrawPart()
{
    TqbxDrawText& engine = Engine();
    EngineLock lock(engine);
    std::size_t headLines = std::count(partHead_.begin(), partHead_.end(), u'\n');
    for (;;) {
        std::size_t end = partParagraphs_ > headLines
            ? TWideStrings::LinesEnd(partSource_, partTailAt_, partParagraphs_ - headLines)
            : partTailAt_;
        std::size_t cut = PartCut(end);
        std::u16string text = partHead_ + partSource_.substr(partTailAt_, cut - partTailAt_);
        bool inParagraph = cut < partSource_.size() && !text.empty() && !TWideStrings::IsLineBreak(text.back());
        Memo.SetText(std::move(text));
        SetUpEngine(engine);
        TRect original = PageUnitTextRect();
        LayOut(engine, ToRectF(original), original, 1, 1, 1, Memo);
        // Inside a paragraph the cut ends the last line early: the part's lines and the first line after
        // them must all lie before that one.
        if (!inParagraph || engine.Lines.Count() >= engine.LinesInBounds() + 2) {
            bool paragraphBreak = false;
            std::u16string rest = engine.GetOutBoundsText(paragraphBreak);
            if (!rest.empty() || cut == partSource_.size()) {
                if (inParagraph && rest.ends_with(u"\r\n"))
                    rest.resize(rest.size() - 2); // the line break that closed the cut paragraph
                partHead_ = std::move(rest);
                partTailAt_ = cut;
                // The next part most likely takes about as much as this one: a few times that is its budget.
                partCharacters_ = std::max<std::size_t>(kLeastPartCharacters, 4 * engine.GetInBoundsText().size());
                Memo.SetText(engine.GetInBoundsText());
                LastParaBreak = paragraphBreak;
                long double unused = engine.UnusedSpace();
                return unused == 0 ? Height() : unused;
            }
        }
        partParagraphs_ *= 2;
        partCharacters_ *= 2;
    }
}

} // namespace qbx
