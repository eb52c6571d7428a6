// The closing objects of a PDF document, written with the file's own object layer.
#include "export/PdfFinish.h"

#include "base/Digits.h"
#include "export/PdfFile.h"

#include <ctime>

namespace qbx {
namespace {

// Sheet positions are pixels at 96 per inch and PDF user space has 72 points per inch, so one
// pixel is 0.75 point.
constexpr double kPointsPerPixel = 72.0 / 96.0;

std::tm UtcTime(std::int64_t seconds)
{
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts {};
    ::gmtime_r(&t, &parts);
    return parts;
}

std::string PdfDate(std::int64_t seconds)
{
    std::tm parts = UtcTime(seconds);
    char text[40];
    // The PDF date comes already in parentheses, so the information dictionary can append it as a
    // byte string.
    std::strftime(text, sizeof text, "(D:%Y%m%d%H%M%SZ)", &parts);
    return text;
}

std::string XmpDate(std::int64_t seconds)
{
    std::tm parts = UtcTime(seconds);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Element text of the XMP packet. A carriage return is kept as a reference: a reader would fold CR LF
// into LF, and the packet must say what the document information says.
std::string XmpText(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// [page /XYZ 0 top null]: the page scrolled to the height, the zoom kept.
std::string Destination(const std::vector<PdfPageRef>& pages, const PdfTarget& target)
{
    // target.Page indexes `pages` directly. PDF heights grow upwards from the bottom, so the top
    // in pixels is turned into points and taken from the page height: a page 842 points high and a
    // top of 100 px give 842 - 75 = 767.
    const PdfPageRef& page = pages[static_cast<std::size_t>(target.Page)];
    std::string dest = "[" + Reference(page.Object) + "/XYZ 0 ";
    AppendNumber(dest, page.Height - static_cast<double>(target.Top) * kPointsPerPixel);
    return dest + " null]";
}

// A link's address in the 7-bit form PDF readers expect: bytes outside printable ASCII (the UTF-8 of
// other characters, blanks, control characters) written as %XX, which browsers read back as the same.
std::string UriBytes(std::string_view uri)
{
    std::string out;
    for (char c : uri) {
        auto byte = static_cast<unsigned char>(c);
        // The blank (0x20) and DEL are escaped as well. A '%' already in the address passes
        // unchanged: "a b" becomes "a%20b".
        if (byte > 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += '%';
            AppendHexByte(out, byte);
        }
    }
    return out;
}

std::string Annotation(const std::vector<PdfPageRef>& pages, const PdfLink& link)
{
    // The rectangle is turned upside down for PDF's upward y: the area's bottom gives the lower y.
    // On a page 842 high, an area from top 100 to bottom 120 px gives y from 752 to 767.
    double height = pages[static_cast<std::size_t>(link.Page)].Height;
    std::string annot = "<</Type/Annot/Subtype/Link/Rect[";
    for (double value : { link.Area.Left * kPointsPerPixel, height - link.Area.Bottom * kPointsPerPixel,
             link.Area.Right * kPointsPerPixel, height - link.Area.Top * kPointsPerPixel }) {
        AppendNumber(annot, value);
        annot += ' ';
    }
    // Border[0 0 0] draws no frame around the area.
    annot += "]/Border[0 0 0]/F 4"; // printed with the page
    if (!link.Uri.empty()) {
        annot += "/A<</S/URI/URI";
        AppendByteString(annot, UriBytes(link.Uri));
        annot += ">>";
    } else {
        annot += "/Dest" + Destination(pages, link.Target);
    }
    return annot + ">>";
}

void WriteLinks(PdfFile& file, const std::vector<PdfPageRef>& pages, const std::vector<PdfLink>& links)
{
    // Each page's counter tracks how many of its reserved annotation objects have been filled. A
    // link beyond the page's count is skipped, so no object is written twice. A page with fewer
    // links than were counted leaves reserved objects unwritten, and Finish then raises.
    std::vector<int> written(pages.size(), 0);
    for (const PdfLink& link : links) {
        const PdfPageRef& page = pages[static_cast<std::size_t>(link.Page)];
        int& n = written[static_cast<std::size_t>(link.Page)];
        if (n < page.Annotations)
            file.WriteObject(page.FirstAnnotation + n++, Annotation(pages, link));
    }
}

// The items of one level, each written with its links to its parent, its neighbours and its own
// items; returns how many items are visible below the parent (all levels open).
int WriteOutlineLevel(PdfFile& file, const std::vector<PdfPageRef>& pages, const std::vector<PdfOutlineEntry>& entries,
    int parent, int& first, int& last)
{
    // All the numbers of a level are reserved before any item is written, so each item can name
    // its next sibling before that sibling exists. The children reserved inside the recursion get
    // higher numbers.
    std::vector<int> items;
    for (std::size_t i = 0; i < entries.size(); ++i)
        items.push_back(file.Reserve());
    int visible = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PdfOutlineEntry& entry = entries[i];
        std::string item = "<</Title";
        AppendTextString(item, entry.Title);
        item += "/Parent " + Reference(parent);
        if (entry.Target.Page >= 0)
            item += "/Dest" + Destination(pages, entry.Target);
        if (i > 0)
            item += "/Prev " + Reference(items[i - 1]);
        if (i + 1 < items.size())
            item += "/Next " + Reference(items[i + 1]);
        int childFirst = 0, childLast = 0;
        // The recursion writes the children before their parent, and passes the numbers of the
        // first and last child back through childFirst and childLast.
        int below = WriteOutlineLevel(file, pages, entry.Children, items[i], childFirst, childLast);
        if (childFirst > 0)
            item += "/First " + Reference(childFirst) + "/Last " + Reference(childLast);
        // /Count is written only for an item with descendants. A positive count shows the item
        // open.
        if (below > 0)
            item += "/Count " + std::to_string(below);
        file.WriteObject(items[i], item + ">>");
        // `visible` counts each item and all of its descendants: two items with 3 and 0
        // descendants give 5.
        visible += 1 + below;
    }
    first = items.empty() ? 0 : items.front();
    last = items.empty() ? 0 : items.back();
    return visible;
}

std::string WriteOutline(
    PdfFile& file, const std::vector<PdfPageRef>& pages, const std::vector<PdfOutlineEntry>& outline)
{
    // With no bookmarks, nothing is reserved and the catalog gets no entries.
    if (outline.empty())
        return {};
    int root = file.Reserve(), first = 0, last = 0;
    int visible = WriteOutlineLevel(file, pages, outline, root, first, last);
    file.WriteObject(root,
        "<</Type/Outlines/First " + Reference(first) + "/Last " + Reference(last) + "/Count " + std::to_string(visible)
            + ">>");
    // /UseOutlines opens the bookmarks panel when the file is opened.
    return "/Outlines " + Reference(root) + "/PageMode/UseOutlines";
}

int WriteInfo(PdfFile& file, const PdfInfo& info)
{
    std::string dict = "<<";
    // Pointers avoid copying the strings. Empty fields are left out, the same test XmpPacket uses,
    // so the two agree.
    for (auto [key, value] : { std::pair<const char*, const std::string*> { "/Title", &info.Title },
             { "/Author", &info.Author }, { "/Subject", &info.Subject } }) {
        if (!value->empty()) {
            dict += key;
            AppendTextString(dict, *value);
        }
    }
    // The creator and producer are fixed, and both dates come from PdfDate in UTC.
    dict += "/Creator(qbx)/Producer(qbx)/CreationDate" + PdfDate(info.Created) + "/ModDate" + PdfDate(info.Modified)
        + ">>";
    int id = file.Reserve();
    file.WriteObject(id, dict);
    return id;
}

// The XMP packet of a PDF/A-2b file, saying what the document information says.
std::string XmpPacket(const PdfInfo& info)
{
    // The packet header and the PDF/A identification, part 2 with conformance B, are fixed. The dc
    // fields that follow appear only for non-empty information fields, as in WriteInfo.
    std::string xmp = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                      "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
                      "<pdfaid:part>2</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n"
                      "</rdf:Description>\n"
                      "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                      "<dc:format>application/pdf</dc:format>\n";
    if (!info.Title.empty())
        xmp += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmpText(info.Title)
            + "</rdf:li></rdf:Alt></dc:title>\n";
    if (!info.Author.empty())
        xmp += "<dc:creator><rdf:Seq><rdf:li>" + XmpText(info.Author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    if (!info.Subject.empty())
        xmp += "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmpText(info.Subject)
            + "</rdf:li></rdf:Alt></dc:description>\n";
    xmp += "</rdf:Description>\n"
           "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
           "<xmp:CreatorTool>qbx</xmp:CreatorTool>\n"
           "<xmp:CreateDate>"
        + XmpDate(info.Created) + "</xmp:CreateDate>\n<xmp:ModifyDate>" + XmpDate(info.Modified)
        + "</xmp:ModifyDate>\n<xmp:MetadataDate>" + XmpDate(info.Modified)
        + "</xmp:MetadataDate>\n"
          "</rdf:Description>\n"
          "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
          "<pdf:Producer>qbx</pdf:Producer>\n"
          "</rdf:Description>\n"
          "</rdf:RDF>\n"
          "</x:xmpmeta>\n"
          "<?xpacket end=\"w\"?>";
    return xmp;
}

std::string WriteMetadata(PdfFile& file, const PdfInfo& info)
{
    // Without PDF/A nothing is reserved and the catalog gets no /Metadata entry.
    if (!info.PdfA)
        return {};
    int id = file.Reserve();
    // Not compressed, so that tools which look for the packet in the bytes find it.
    file.WriteStream(id, "/Type/Metadata/Subtype/XML", XmpPacket(info), false);
    return "/Metadata " + Reference(id);
}

} // namespace

std::string WriteClosingObjects(
    PdfFile& file, const std::vector<PdfPageRef>& pages, const PdfContent& content, int& info)
{
    // The links go first into the objects reserved while the pages were written. The bookmarks,
    // information and metadata reserve new numbers after them. The information dictionary is
    // always written, so `info` is always set to a positive object number.
    WriteLinks(file, pages, content.Links);
    std::string catalog = WriteOutline(file, pages, content.Outline);
    info = WriteInfo(file, content.Info);
    return catalog + WriteMetadata(file, content.Info);
}

} // namespace qbx
