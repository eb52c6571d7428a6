// The fonts of a PDF file: each face the pages use becomes a composite font addressed by glyph number,
// with the widths of its glyphs, a map back to the characters (so that text can be searched and
// copied) and, at the end, the subset of the face's program that holds the glyphs used.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QRawFont>

namespace qbx {

class PdfFile;
class QtGlyphs;

// How the page content shows one glyph: the font resource (and its object), the code in hexadecimal
// and the glyph's advance in thousandths of the em.
struct PdfGlyphCode
{
    const std::string* Resource = nullptr;
    int FontId = 0;
    char Hex[4] = {}; // four digits, or two for a font drawn from outlines
    int HexDigits = 4;
    double Width = 0;
};

class PdfFont
{
public:
    // `id` and `resource` name the font's first object; a face drawn from its outlines reserves more
    // objects from `file` as it grows.
    PdfFont(const QRawFont& face, PdfFile& file, int id, std::string resource);

    int Id() const { return id_; }
    const std::string& Resource() const { return resource_; }
    // Styles the toolkit makes up because the face lacks them (a family without a bold or an italic
    // face): the page content thickens or slants the glyphs itself.
    bool SynthesizedBold() const { return synthesizedBold_; }
    bool SynthesizedItalic() const { return synthesizedItalic_; }
    // Marks the glyph used for the character and says how the content shows it.
    const PdfGlyphCode& Use(unsigned glyph, char32_t codePoint)
    {
        if (glyph < byGlyph_.size() && byGlyph_[glyph])
            return byGlyph_[glyph]->Shown;
        return FirstUse(glyph, codePoint);
    }
    // Writes the font's objects (the subset of its program is made here).
    void Write() const;

private:
    struct UsedGlyph
    {
        double Width = 0;
        char32_t CodePoint = 0;
        int Block = 0, Code = 0; // where a face drawn from its outlines keeps the glyph
        PdfGlyphCode Shown; // how the content shows it
    };
    // Use of a glyph not used before (or beyond the index of byGlyph_).
    const PdfGlyphCode& FirstUse(unsigned glyph, char32_t codePoint);
    // A font of up to 255 glyphs drawn from their outlines, for a face whose program cannot be embedded.
    struct OutlineBlock
    {
        int Id = 0;
        std::string Resource;
        std::vector<unsigned> Glyphs; // by code - 1
    };
    std::string BaseName() const;
    std::string ToUnicode() const;
    std::string Widths() const;
    void WriteOutlineBlock(const OutlineBlock& block) const;

    QRawFont face_; // at 1000 pixels, so that design advances come in thousandths of the em
    PdfFile& file_;
    int id_;
    std::string resource_;
    QByteArray head_; // the face's head table: units, bounding box, style bits
    bool trueType_ = false; // TrueType outlines (glyf), else PostScript ones (CFF)
    bool synthesizedBold_ = false, synthesizedItalic_ = false;
    // A face whose font tables the toolkit cannot give (a Type 1 or bitmap font) is drawn from its
    // glyph outlines, in fonts whose glyphs are little drawings.
    bool outlines_ = false;
    std::deque<OutlineBlock> blocks_; // a deque: the content keeps references to the resource names
    std::map<unsigned, UsedGlyph> used_;
    std::vector<const UsedGlyph*> byGlyph_; // the same, found by index (map nodes stay where they are)
};

class PdfFonts
{
public:
    explicit PdfFonts(PdfFile& file)
        : file_(file)
    {
    }
    // The PDF font of one of a font table's faces (0 the font itself, others its fallbacks).
    PdfFont& Of(const QtGlyphs& glyphs, int face);
    // Writes every font used; called once, after the last page.
    void WriteAll();

private:
    PdfFile& file_;
    std::map<std::string, std::unique_ptr<PdfFont>> fonts_; // by the face's identity
    std::map<std::pair<const QtGlyphs*, int>, PdfFont*> byTable_;
};

} // namespace qbx
