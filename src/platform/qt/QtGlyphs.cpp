// Font tables cached per font description; glyph lookup with Qt's fallback fonts.
#include "platform/qt/QtGlyphs.h"

#include "platform/qt/QtConvert_p.h"

#include <algorithm>
#include <array>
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

std::vector<int> QtGlyphs::Advances(std::u16string_view text)
{
    std::vector<int> advances(text.size(), 0);
    if (HasJoiningLetters(text)) {
        // Joined letters are as wide as the forms they are drawn in.
        std::vector<char32_t> forms = JoinedForms(text);
        for (std::size_t i = 0; i < text.size(); ++i)
            advances[i] = forms[i] == 0 ? 0 : Advance(forms[i]);
        return advances;
    }
    std::size_t units = 1;
    for (std::size_t i = 0; i < text.size(); i += units)
        advances[i] = Advance(CodePointAt(text, i, units));
    return advances;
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
    // no size, and asking its family crashes), and the requested font's missing-glyph stands in.
    if (!raw.isValid() || raw.pixelSize() <= 0)
        return {};
    QtGlyph glyph { 0, runs.first().glyphIndexes().first() };
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == raw)
            glyph.Font = static_cast<int>(i);
    if (glyph.Font == 0 && !(fonts_[0] == raw)) {
        fonts_.push_back(raw);
        glyph.Font = static_cast<int>(fonts_.size() - 1);
    }
    return glyph;
}

} // namespace qbx
