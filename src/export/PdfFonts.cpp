// Composite fonts with glyph-number encoding, their programs subset with HarfBuzz (glyph numbers kept),
// and fonts drawn from glyph outlines for faces whose tables the toolkit cannot give.
#include "export/PdfFonts.h"

#include "base/Exceptions.h"
#include "export/PdfFile.h"
#include "platform/qt/QtGlyphs.h"

#include <algorithm>
#include <hb-subset.h>
#include <hb.h>

#include <QPainterPath>

namespace qbx {
namespace {

// The tables a PDF renderer can use of a TrueType or OpenType face; layout tables are left behind.
constexpr const char* kEmbeddedTables[] = { "head", "hhea", "hmtx", "maxp", "loca", "glyf", "cvt ", "fpgm", "prep",
    "cmap", "post", "name", "OS/2", "CFF " };

struct HbBlob
{
    // Each wrapper releases its one HarfBuzz reference when it leaves scope, including when an
    // exception passes through.
    hb_blob_t* Blob;
    ~HbBlob() { hb_blob_destroy(Blob); }
};

struct HbFace
{
    hb_face_t* Face;
    ~HbFace() { hb_face_destroy(Face); }
};

// The face's program rebuilt from its tables (the toolkit hands out tables, not files).
hb_face_t* BuildFace(const QRawFont& face)
{
    hb_face_t* builder = hb_face_builder_create();
    for (const char* tag : kEmbeddedTables) {
        QByteArray table = face.fontTable(tag);
        if (table.isEmpty())
            continue;
        // DUPLICATE mode copies the bytes, so the blob does not depend on `table`, which goes away
        // at the end of each pass.
        HbBlob blob { hb_blob_create(
            table.constData(), static_cast<unsigned>(table.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr) };
        hb_face_builder_add_table(builder, hb_tag_from_string(tag, 4), blob.Blob);
    }
    // Asking a builder face for its blob assembles the added tables into one font program. The
    // face created from that program keeps its own reference to it, so both the builder and this
    // wrapper can release theirs.
    HbBlob program { hb_face_reference_blob(builder) };
    hb_face_destroy(builder);
    return hb_face_create(program.Blob, 0);
}

// The program with only the glyphs used; glyph numbers stay as they were, so the page content's
// numbers need no mapping.
std::string SubsetProgram(const QRawFont& face, const std::map<unsigned, double>& glyphs, const std::string& name)
{
    HbFace source { BuildFace(face) };
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input)
        throw EFileError("Cannot embed font " + name + ": out of memory");
    hb_set_t* set = hb_subset_input_glyph_set(input);
    // Glyph 0, the font's fallback glyph, is kept in every subset.
    hb_set_add(set, 0);
    for (const auto& entry : glyphs)
        hb_set_add(set, entry.first);
    // RETAIN_GIDS keeps every glyph at its old number and leaves unused ones empty. NO_HINTING
    // drops the hinting instructions.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_face_t* subset = hb_subset_or_fail(source.Face, input);
    // The input is destroyed before the result is checked, so it is released on failure too.
    hb_subset_input_destroy(input);
    if (!subset)
        throw EFileError("Cannot embed font " + name + ": its program could not be subset");
    HbFace result { subset };
    HbBlob blob { hb_face_reference_blob(result.Face) };
    unsigned length = 0;
    // The bytes are copied into the string before the blob and face wrappers release them.
    const char* data = hb_blob_get_data(blob.Blob, &length);
    return std::string(data, length);
}

std::uint32_t Fnv1a(std::string_view text, std::uint32_t hash = 2166136261u)
{
    // FNV-1a (xor, then multiply by the prime) over the bytes. The seed parameter lets BaseName
    // hash the name first and then continue with the glyph list.
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

int Int16At(const QByteArray& table, int offset)
{
    // A missing or short table reads as 0, meaning no style bits and no weight class. The two
    // bytes are big-endian and read as signed.
    if (table.size() < offset + 2)
        return 0;
    return static_cast<std::int16_t>(
        (static_cast<unsigned char>(table[offset]) << 8) | static_cast<unsigned char>(table[offset + 1]));
}

// The UTF-16 of a character in hexadecimal, as a character map wants it.
std::string Utf16Hex(char32_t c)
{
    std::string out;
    // Characters above the BMP become a surrogate pair: for U+1F600, 0xF600 >> 10 = 0x3D gives
    // D83D and 0xF600 & 0x3FF = 0x200 gives DE00.
    if (c >= 0x10000) {
        AppendHex4(out, 0xD800 + ((c - 0x10000) >> 10));
        AppendHex4(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        AppendHex4(out, c);
    }
    return out;
}

// A character map from codes of `codeBytes` bytes to characters, as text extraction reads it.
std::string ToUnicodeMap(int codeBytes, const std::vector<std::pair<unsigned, char32_t>>& entries)
{
    std::string range = codeBytes == 1 ? "<00><FF>" : "<0000><FFFF>";
    std::string map = "/CIDInit/ProcSet findresource begin 12 dict begin begincmap\n"
                      "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                      "/CMapName/Adobe-Identity-UCS def/CMapType 2 def\n"
                      "1 begincodespacerange\n"
        + range + "\nendcodespacerange\n";
    // Entries go in blocks of at most 100, the most one beginbfchar block may hold: 250 entries
    // give blocks of 100, 100 and 50.
    for (std::size_t start = 0; start < entries.size(); start += 100) {
        std::size_t end = std::min(entries.size(), start + 100);
        map += std::to_string(end - start) + " beginbfchar\n";
        for (std::size_t i = start; i < end; ++i) {
            std::string code;
            AppendHex4(code, entries[i].first);
            // One-byte codes drop the first two of the four digits: code 5 gives "0005" and is
            // written <05>.
            map += "<" + code.substr(codeBytes == 1 ? 2 : 0) + "><" + Utf16Hex(entries[i].second) + ">\n";
        }
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
}

} // namespace

PdfFont::PdfFont(const QRawFont& face, PdfFile& file, int id, std::string resource)
    : face_(face)
    , file_(file)
    , id_(id)
    , resource_(std::move(resource))
{
    // A pixel size of 1000 makes advances, metrics and outlines come out in thousandths of an em,
    // which are PDF glyph-space units, so they need no scaling later.
    face_.setPixelSize(1000);
    head_ = face_.fontTable("head");
    // A glyf table means TrueType outlines, written as CIDFontType2. Without one the face is
    // treated as CFF.
    trueType_ = !face_.fontTable("glyf").isEmpty();
    // Without a head table, or with neither glyf nor a CFF table, the glyphs are drawn from their
    // outlines as Type 3 fonts instead of embedding a program.
    outlines_ = head_.isEmpty() || (!trueType_ && face_.fontTable("CFF ").isEmpty());
    // The face's own style: the head table's style bits and the OS/2 weight class and selection.
    QByteArray os2 = face_.fontTable("OS/2");
    // The offsets are those of the OpenType tables: macStyle at 44 in head, usWeightClass at 4 and
    // fsSelection at 62 in OS/2.
    int macStyle = Int16At(head_, 44), weightClass = Int16At(os2, 4), selection = Int16At(os2, 62);
    // Bold counts as synthesized when the face is asked at DemiBold or heavier but neither sets
    // the bold bit nor has a weight class of 600 or more, such as a 400 face shown bold. Italic is
    // synthesized in the same way, checking the italic bit and fsSelection's italic (bit 0) and
    // oblique (bit 9) bits.
    synthesizedBold_ = face_.weight() >= QFont::DemiBold && !(macStyle & 1) && weightClass < 600;
    synthesizedItalic_ = face_.style() != QFont::StyleNormal && !(macStyle & 2) && !(selection & 1 || selection & 512);
}

const PdfGlyphCode& PdfFont::FirstUse(unsigned glyph, char32_t codePoint)
{
    // A glyph seen before returns its stored code, so only the code point of its first use reaches
    // ToUnicode.
    if (auto found = used_.find(glyph); found != used_.end())
        return found->second.Shown;
    quint32 index = glyph;
    QPointF advance;
    face_.advancesForGlyphIndexes(&index, &advance, 1, QRawFont::UseDesignMetrics);
    UsedGlyph used;
    // The advance is rounded to a thousandth of a glyph-space unit.
    used.Width = std::round(advance.x() * 1000) / 1000;
    used.CodePoint = codePoint;
    if (outlines_) {
        // A Type 3 block holds at most 255 glyphs because its codes are single bytes from 1. The
        // first block uses the font's own object and resource name. Later blocks get new objects
        // and names such as "F2o1", "F2o2".
        if (blocks_.empty() || blocks_.back().Glyphs.size() == 255) {
            bool first = blocks_.empty();
            blocks_.push_back({ first ? id_ : file_.Reserve(),
                first ? resource_ : resource_ + "o" + std::to_string(blocks_.size()), {} });
        }
        blocks_.back().Glyphs.push_back(glyph);
        used.Block = static_cast<int>(blocks_.size()) - 1;
        // The code is the glyph's 1-based place in its block, so the 255th glyph gets code FF.
        used.Code = static_cast<int>(blocks_.back().Glyphs.size());
    }
    const OutlineBlock* block = outlines_ ? &blocks_[static_cast<std::size_t>(used.Block)] : nullptr;
    used.Shown = { block ? &block->Resource : &resource_, block ? block->Id : id_, {}, 4, used.Width };
    // A composite font shows the glyph number as a two-byte code: glyph 300 gives "012C".
    Hex4(outlines_ ? static_cast<unsigned>(used.Code) : glyph, used.Shown.Hex);
    // Code 10 gives "000A" and is kept as "0A".
    if (outlines_) { // one byte: the last two digits
        used.Shown.Hex[0] = used.Shown.Hex[2];
        used.Shown.Hex[1] = used.Shown.Hex[3];
        used.Shown.HexDigits = 2;
    }
    const UsedGlyph* known = &used_.emplace(glyph, used).first->second;
    // Glyph numbers below 0x10000 also get a direct entry in byGlyph_, which grows on demand with
    // null gaps. Higher numbers exist only in used_.
    if (glyph < 0x10000) {
        if (byGlyph_.size() <= glyph)
            byGlyph_.resize(glyph + 1, nullptr);
        byGlyph_[glyph] = known;
    }
    return known->Shown;
}

// "ABCDEF+Family-Style": the tag names this subset, the same for the same glyphs.
std::string PdfFont::BaseName() const
{
    std::string name;
    // Only printable ASCII without blanks is kept from the family and style names, so "Noto
    // Sans-Bold" gives "NotoSans-Bold".
    for (QChar c : face_.familyName() + "-" + face_.styleName())
        if (c.unicode() > 32 && c.unicode() < 127 && c != ' ')
            name += static_cast<char>(c.unicode());
    std::string glyphs;
    // The glyph numbers are joined with commas and hashed after the name, so a different set of
    // glyphs gives a different tag.
    for (const auto& entry : used_)
        glyphs += std::to_string(entry.first) + ",";
    std::uint32_t hash = Fnv1a(glyphs, Fnv1a(name));
    std::string tag;
    // Six letters in base 26 from the 32-bit hash, each letter taking the remainder of the next
    // division.
    for (int i = 0; i < 6; ++i, hash /= 26)
        tag += static_cast<char>('A' + hash % 26);
    return tag + "+" + name;
}

std::string PdfFont::Widths() const
{
    std::string w = "[";
    // Each /W entry gives one glyph and a one-element array: glyph 3 of width 500 gives "3[500]".
    for (const auto& [glyph, used] : used_) {
        AppendNumber(w, static_cast<long long>(glyph));
        w += '[';
        AppendNumber(w, used.Width);
        w += ']';
    }
    return w + "]";
}

std::string PdfFont::ToUnicode() const
{
    std::vector<std::pair<unsigned, char32_t>> entries;
    for (const auto& [glyph, used] : used_)
        if (used.CodePoint != 0)
            entries.emplace_back(glyph, used.CodePoint);
    return ToUnicodeMap(2, entries);
}

// Each glyph a drawing of its outline, filled in the text's colour; codes from 1, one byte each.
void PdfFont::WriteOutlineBlock(const OutlineBlock& block) const
{
    // The character-procedure dictionary and the map are reserved before the glyph procedures, so
    // they get the lower numbers.
    int procs = file_.Reserve(), toUnicode = file_.Reserve();
    std::string names, widths;
    std::vector<std::pair<unsigned, char32_t>> characters;
    for (std::size_t i = 0; i < block.Glyphs.size(); ++i) {
        unsigned glyph = block.Glyphs[i];
        const UsedGlyph& used = used_.at(glyph);
        QPainterPath path = face_.pathForGlyph(glyph);
        QRectF box = path.boundingRect();
        std::string drawing;
        // d1 declares the width and bounding box and leaves the colour to the text, so the glyph
        // fills in the colour in force where it is shown. The y values are negated because Qt's y
        // grows downwards.
        AppendOperation(drawing, { used.Width, 0, box.left(), -box.bottom(), box.right(), -box.top() }, "d1");
        // Qt's y grows downwards; a curve is its control points and end point, three elements.
        for (int e = 0; e < path.elementCount(); ++e) {
            QPainterPath::Element p = path.elementAt(e);
            // A curve element is used only when its two following points exist within the path.
            if (p.isCurveTo() && e + 2 < path.elementCount()) {
                QPainterPath::Element q = path.elementAt(e + 1), r = path.elementAt(e + 2);
                AppendOperation(drawing, { p.x, -p.y, q.x, -q.y, r.x, -r.y }, "c");
                e += 2;
            } else {
                AppendOperation(drawing, { p.x, -p.y }, p.isMoveTo() ? "m" : "l");
            }
        }
        // The path is filled with the nonzero winding rule.
        drawing += "f\n";
        int proc = file_.Reserve();
        file_.WriteStream(proc, "", drawing);
        // The glyph names g1, g2 and so on match the one-byte codes given in FirstUse.
        names += "/g" + std::to_string(i + 1) + " " + Reference(proc);
        AppendNumber(widths, used.Width);
        widths += ' ';
        if (used.CodePoint != 0)
            characters.emplace_back(static_cast<unsigned>(i + 1), used.CodePoint);
    }
    // /Differences starts at code 1 and names g1 to gn in order, so each code selects its own
    // procedure.
    std::string differences = "1";
    for (std::size_t i = 0; i < block.Glyphs.size(); ++i)
        differences += "/g" + std::to_string(i + 1);
    file_.WriteObject(procs, "<<" + names + ">>");
    file_.WriteStream(toUnicode, "", ToUnicodeMap(1, characters));
    // The 0.001 matrix maps the 1000-unit glyph space to text space. The resources stay empty
    // because the procedures use only path operators.
    file_.WriteObject(block.Id,
        "<</Type/Font/Subtype/Type3/FontBBox[0 0 0 0]/FontMatrix[0.001 0 0 0.001 0 0]/CharProcs " + Reference(procs)
            + "/Encoding<</Type/Encoding/Differences[" + differences + "]>>/FirstChar 1/LastChar "
            + std::to_string(block.Glyphs.size()) + "/Widths[" + widths + "]/Resources<<>>/ToUnicode "
            + Reference(toUnicode) + ">>");
}

void PdfFont::Write() const
{
    // Outline fonts consist only of their blocks, with no program to subset.
    if (outlines_) {
        for (const OutlineBlock& block : blocks_)
            WriteOutlineBlock(block);
        return;
    }
    PdfFile& file = file_;
    std::string base = BaseName();
    std::map<unsigned, double> glyphs;
    for (const auto& [glyph, used] : used_)
        glyphs.emplace(glyph, used.Width);
    // The subset is made before any object is reserved, so if it fails the number space is left as
    // it was.
    std::string program = SubsetProgram(face_, glyphs, base);
    // The four objects are reserved in this order, after the font's own number.
    int descendant = file.Reserve(), descriptor = file.Reserve(), programId = file.Reserve(),
        toUnicode = file.Reserve();

    std::string name;
    AppendName(name, base);
    // With Identity-H each two-byte code is the CID. For TrueType, the Identity CIDToGIDMap then
    // makes it the glyph number, which RETAIN_GIDS kept unchanged in the subset.
    file.WriteObject(id_,
        "<</Type/Font/Subtype/Type0/BaseFont" + name + "/Encoding/Identity-H/DescendantFonts[" + Reference(descendant)
            + "]/ToUnicode " + Reference(toUnicode) + ">>");
    file.WriteObject(descendant,
        std::string("<</Type/Font/Subtype/") + (trueType_ ? "CIDFontType2" : "CIDFontType0") + "/BaseFont" + name
            + "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor "
            + Reference(descriptor) + (trueType_ ? "/CIDToGIDMap/Identity" : "") + "/W" + Widths() + ">>");

    const QByteArray& head = head_;
    // `unit` turns font units into thousandths of an em, and max keeps a zero unitsPerEm from
    // dividing by zero: at 2048 units, an xMin of -200 gives round(-97.66) = -98.
    double unit = 1000.0 / std::max(1.0, face_.unitsPerEm());
    std::string box;
    // Offsets 36 to 42 of the head table hold xMin, yMin, xMax and yMax.
    for (int offset : { 36, 38, 40, 42 }) {
        AppendNumber(box, std::round(Int16At(head, offset) * unit));
        box += ' ';
    }
    std::string metrics = "/Ascent ";
    AppendNumber(metrics, std::round(face_.ascent()));
    metrics += "/Descent ";
    // Qt gives the descent as a positive distance, while PDF puts it below the baseline as a
    // negative value.
    AppendNumber(metrics, -std::round(face_.descent()));
    metrics += "/CapHeight ";
    AppendNumber(metrics, std::round(face_.capHeight()));
    file.WriteObject(descriptor,
        "<</Type/FontDescriptor/FontName" + name + "/Flags 4/FontBBox[" + box + "]/ItalicAngle 0" + metrics
            + "/StemV 80" + (trueType_ ? "/FontFile2 " : "/FontFile3 ") + Reference(programId) + ">>");
    // A TrueType program stream carries /Length1, its size before compression. A CFF program is
    // embedded as FontFile3 with the OpenType subtype.
    file.WriteStream(programId,
        trueType_ ? "/Length1 " + std::to_string(program.size()) : std::string("/Subtype/OpenType"), program);
    file.WriteStream(toUnicode, "", ToUnicode());
}

PdfFont& PdfFonts::Of(const QtGlyphs& glyphs, int face)
{
    // Fonts are cached by the glyph table's address and the face index. Only the first lookup of a
    // pair builds the identity below.
    auto key = std::make_pair(&glyphs, face);
    auto cached = byTable_.find(key);
    if (cached != byTable_.end())
        return *cached->second;
    const QRawFont& raw = glyphs.Font(face);
    QByteArray head = raw.fontTable("head");
    // The identity joins the names, weight, style and the raw head table, so the same face reached
    // through different glyph tables shares one PdfFont.
    std::string identity = (raw.familyName() + "\n" + raw.styleName() + "\n").toStdString()
        + std::to_string(raw.weight()) + "\n" + std::to_string(static_cast<int>(raw.style())) + "\n"
        + std::string(head.constData(), static_cast<std::size_t>(head.size()));
    auto found = fonts_.find(identity);
    if (found == fonts_.end()) {
        // Resource names F1, F2 and so on follow the order of creation. The font's object number
        // is reserved at the same moment, so ascending ids follow that order too.
        std::string resource = "F" + std::to_string(fonts_.size() + 1);
        found = fonts_.emplace(identity, std::make_unique<PdfFont>(raw, file_, file_.Reserve(), resource)).first;
    }
    // byTable_ keeps a plain pointer to a font that fonts_ owns.
    byTable_.emplace(key, found->second.get());
    return *found->second;
}

void PdfFonts::WriteAll()
{
    // In the order of first use, so the file does not depend on how faces sort.
    std::vector<const PdfFont*> ordered;
    for (const auto& entry : fonts_)
        ordered.push_back(entry.second.get());
    std::sort(ordered.begin(), ordered.end(), [](const PdfFont* a, const PdfFont* b) { return a->Id() < b->Id(); });
    for (const PdfFont* font : ordered)
        font->Write();
}

} // namespace qbx
