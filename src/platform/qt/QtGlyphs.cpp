// Font tables cached per font description; glyph lookup with Qt's fallback fonts.
#include "platform/qt/QtGlyphs.h"

#include "platform/qt/QtConvert_p.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>

namespace qbx {

QtGlyphs& QtGlyphs::Of(const TFontDesc& font)
{
    static std::vector<std::unique_ptr<QtGlyphs>> tables; // a report uses a few fonts
    // Text is measured and drawn run after run in a few fonts (a band's memos in turn): the tables used
    // last answer most calls, compared field by field without making a key.
    static std::array<QtGlyphs*, 8> recent {};
    for (std::size_t i = 0; i < recent.size() && recent[i]; ++i)
        if (recent[i]->IsFor(font)) {
            std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(i),
                recent.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return *recent[0];
        }
    auto found = std::find_if(tables.begin(), tables.end(), [&](const auto& table) { return table->IsFor(font); });
    if (found == tables.end())
        found = tables.insert(tables.end(), std::unique_ptr<QtGlyphs>(new QtGlyphs(font)));
    std::rotate(recent.begin(), recent.end() - 1, recent.end());
    recent[0] = found->get();
    return *recent[0];
}

bool QtGlyphs::IsFor(const TFontDesc& font) const
{
    return font.Height == described_.Height && font.Style == described_.Style && font.Charset == described_.Charset
        && font.Name == described_.Name;
}

QtGlyphs::QtGlyphs(const TFontDesc& font)
    : described_(font)
    , font_(ToQFont(font))
{
    QFontMetrics m(font_);
    int height = m.ascent() + m.descent();
    metrics_ = { height, m.ascent(), m.descent(), std::max(0, height - font_.pixelSize()), m.averageCharWidth() };
    fonts_.push_back(QRawFont::fromFont(font_));
    directAdvances_.assign(kDirectCodes, -1);
    directGlyphs_.assign(kDirectCodes, QtGlyph { -1, 0 });
}

int QtGlyphs::LookUpAdvance(char32_t codePoint)
{
    bool small = codePoint < kDirectCodes;
    if (!small) {
        auto found = advances_.find(codePoint);
        if (found != advances_.end())
            return found->second;
    }
    QFontMetrics m(font_);
    int advance = m.horizontalAdvance(QString::fromUcs4(&codePoint, 1));
    if (small)
        directAdvances_[codePoint] = advance;
    else
        advances_.emplace(codePoint, advance);
    return advance;
}

namespace {

bool IsShapedLetter(char16_t c)
{
    return c >= 0x0900 && c <= 0x0DFF;
}

bool IsJoiner(char16_t c)
{
    return c == 0x200C || c == 0x200D;
}

// A mark that sits on the character before it (an accent written apart, a Thai vowel or tone mark, a
// Hebrew point, an Arabic vowel sign), and the Thai and Lao sara am, whose ring stands over the
// consonant before it.
bool IsMark(char16_t c)
{
    if (c < 0x0300)
        return false;
    if (c == 0x0E33 || c == 0x0EB3)
        return true;
    QChar::Category category = QChar::category(static_cast<char32_t>(c));
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

bool StartsShaping(char16_t c)
{
    return c >= 0x0300 && (IsShapedLetter(c) || IsMark(c));
}

} // namespace

std::vector<int> QtGlyphs::Advances(std::u16string_view text)
{
    std::vector<int> advances(text.size(), 0);
    if (HasJoiningLetters(text)) {
        // Joined letters are as wide as the forms they are drawn in.
        std::vector<char32_t> forms = JoinedForms(text);
        for (std::size_t i = 0; i < text.size(); ++i)
            advances[i] = forms[i] == 0 ? 0 : Advance(forms[i]);
    } else {
        std::size_t units = 1;
        for (std::size_t i = 0; i < text.size(); i += units)
            advances[i] = Advance(CodePointAt(text, i, units));
    }
    if (ShapedWords words(*this, text); !words.Empty()) {
        for (std::size_t i = 0; i < text.size(); ++i)
            words.Covers(i, [&](const ShapedWord& word, std::u16string_view written) {
                SpreadAdvance(word, i, written, advances);
            });
    }
    return advances;
}

// A shaped word's advance over its units, so that a word too long for its line breaks where the
// letters would have gone. A left-to-right word gives each letter a share in proportion to its own
// advance and its marks none (a break never parts a letter from its marks); a right-to-left letter
// keeps it all, as its marks stand before it in visual order.
void QtGlyphs::SpreadAdvance(
    const ShapedWord& word, std::size_t begin, std::u16string_view written, std::vector<int>& advances)
{
    std::size_t end = begin + written.size();
    long long own = 0;
    bool rightToLeft = NeedsVisualOrder(written.substr(0, 1), false);
    for (std::size_t k = begin; k < end; ++k) {
        if (rightToLeft || IsMark(written[k - begin]) || IsJoiner(written[k - begin]))
            advances[k] = 0;
        own += advances[k];
    }
    if (own <= 0) {
        std::fill(advances.begin() + static_cast<std::ptrdiff_t>(begin),
            advances.begin() + static_cast<std::ptrdiff_t>(end), 0);
        advances[begin] = word.Advance;
        return;
    }
    long long before = 0;
    int given = 0;
    for (std::size_t k = begin; k < end; ++k) {
        before += advances[k];
        int upTo = static_cast<int>((before * word.Advance + own / 2) / own);
        advances[k] = upTo - given;
        given = upTo;
    }
}

QtGlyph QtGlyphs::LookUpGlyph(char32_t codePoint)
{
    bool small = codePoint < kDirectCodes;
    auto found = small ? glyphs_.end() : glyphs_.find(codePoint);
    if (found != glyphs_.end())
        return found->second;
    QtGlyph glyph;
    if (fonts_[0].supportsCharacter(codePoint)) {
        QList<quint32> indexes = fonts_[0].glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
        glyph.Index = indexes.isEmpty() ? 0 : indexes.first();
    } else {
        glyph = Fallback(codePoint);
    }
    if (small)
        directGlyphs_[codePoint] = glyph;
    else
        glyphs_.emplace(codePoint, glyph);
    return glyph;
}

// Lays the character out alone and takes the font Qt's text layout chose for it.
QtGlyph QtGlyphs::Fallback(char32_t codePoint)
{
    QTextLayout layout(QString::fromUcs4(&codePoint, 1), font_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty() || runs.first().glyphIndexes().isEmpty())
        return {};
    QRawFont raw = runs.first().rawFont();
    // No installed font has the character (a script without any font, such as Devanagari on a machine
    // with Latin fonts only): the layout falls back to the toolkit's box drawer, which is no font (it has
    // no size, and asking its family crashes): the character draws nothing.
    if (!raw.isValid() || raw.pixelSize() <= 0)
        return {};
    return { FaceIndex(raw), runs.first().glyphIndexes().first() };
}

int QtGlyphs::FaceIndex(const QRawFont& face)
{
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == face)
            return static_cast<int>(i);
    fonts_.push_back(face);
    return static_cast<int>(fonts_.size() - 1);
}

void QtGlyphs::ForgetShapedIfMany()
{
    // A long report in an Indic script has more different words than are worth keeping.
    if (shaped_.size() > kShapedWordsKept)
        shaped_.clear();
}

const ShapedWord& QtGlyphs::Shaped(std::u16string_view word)
{
    std::u16string key(word);
    if (auto found = shaped_.find(key); found != shaped_.end())
        return found->second;
    QTextLayout layout(
        QString(reinterpret_cast<const QChar*>(word.data()), static_cast<qsizetype>(word.size())), font_);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    ShapedWord shaped;
    shaped.Shown = key;
    shaped.Advance = static_cast<int>(std::lround(line.naturalTextWidth()));
    shaped.Indic = IsShapedLetter(word.front());
    for (const QGlyphRun& run : layout.glyphRuns()) {
        QRawFont raw = run.rawFont();
        if (!raw.isValid() || raw.pixelSize() <= 0)
            continue; // no installed font has the script: the toolkit's box drawer is no font to draw with
        int face = FaceIndex(raw);
        QList<quint32> indexes = run.glyphIndexes();
        QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
            shaped.Glyphs.push_back({ { face, indexes[i] }, static_cast<int>(std::lround(positions[i].x() - line.x())),
                static_cast<int>(std::lround(positions[i].y() - line.ascent())) });
    }
    return shaped_.emplace(std::move(key), std::move(shaped)).first->second;
}

bool ShapedWords::HasAny(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), StartsShaping);
}

// Indic words, and each other character with the marks that follow it (a cluster).
ShapedWords::ShapedWords(QtGlyphs& glyphs, std::u16string_view text)
    : text_(text)
{
    if (!HasAny(text))
        return;
    glyphs.ForgetShapedIfMany();
    bool joining = HasJoiningLetters(text);
    std::vector<char32_t> forms; // the letters' joined forms, made when a cluster first needs them
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i + 1;
        if (IsShapedLetter(text[i])) {
            while (end < text.size() && (IsShapedLetter(text[end]) || IsJoiner(text[end]) || IsMark(text[end])))
                ++end;
        } else {
            std::size_t units = 1;
            char32_t base = CodePointAt(text, i, units);
            end = i + units;
            // A control character, a noncharacter or half a surrogate pair draws nothing and carries
            // no marks (the SVG device could not even hold it).
            bool carries = base >= 0x20 && base != 0xFFFE && base != 0xFFFF && (base < 0xD800 || base > 0xDFFF);
            if ((!carries || end == text.size() || !IsMark(text[end])) && !IsMark(text[i])) {
                i = end;
                continue; // a character without marks; a mark with nothing to sit on is shaped alone
            }
            while (end < text.size() && IsMark(text[end]))
                ++end;
        }
        std::u16string_view cluster = text.substr(i, end - i);
        if (joining && forms.empty())
            forms = JoinedForms(text);
        if (!forms.empty() && forms[i] != text[i] && forms[i] <= 0xFFFF) {
            // An Arabic letter carries its marks in the form that joins it to its neighbours.
            std::u16string joined = static_cast<char16_t>(forms[i]) + std::u16string(cluster.substr(1));
            starts_.push_back({ i, end, &glyphs.Shaped(joined) });
        } else {
            starts_.push_back({ i, end, &glyphs.Shaped(cluster) });
        }
        i = end;
    }
}

const ShapedWords::Word* ShapedWords::WordOf(std::size_t i) const
{
    auto after = std::upper_bound(
        starts_.begin(), starts_.end(), i, [](std::size_t at, const Word& word) { return at < word.Begin; });
    if (after == starts_.begin())
        return nullptr;
    const Word& word = *(after - 1);
    return i < word.End ? &word : nullptr;
}

} // namespace qbx
