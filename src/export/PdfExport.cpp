// Pages drawn on the PDF canvas at 600 dots per inch, each at its paper size and written as soon as it
// is drawn, to a temporary file beside the output that replaces it when the document is complete;
// links, bookmarks and the document information are collected on the way and close the document.
#include "export/PdfExport.h"

#include "base/DateTime.h"
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Unicode.h"
#include "base/Units.h"
#include "engine/TqbxPreviewPages.h"
#include "export/PdfDocument.h"
#include "formats/TqbxXML.h"
#include "platform/Files.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"
#include "views/TqbxView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace qbx {
namespace {

constexpr int kPdfDpi = 600; // fine enough that whole device pixels do not show

std::int64_t UnixTime(TDateTime serial)
{
    return std::llround((serial - 25569.0) * 86400.0);
}

// SOURCE_DATE_EPOCH, when it holds a whole number of seconds.
bool SourceDateEpoch(std::int64_t& seconds)
{
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    long long value = 0;
    if (!text || !TryTextToInt64(text, value) || value < 0)
        return false;
    seconds = value;
    return true;
}

// The report's title, author and description without the characters XML cannot hold (control
// characters other than tab and line ends, U+FFFE and U+FFFF): a PDF/A file repeats them in its XML
// metadata, which one such character would leave unreadable.
std::string MetadataText(std::string_view text)
{
    std::u16string units = Utf8ToUtf16(text);
    std::erase_if(units,
        [](char16_t c) { return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF; });
    return Utf16ToUtf8(units);
}

// "@N" (a page) and "#name" (an anchor) lead to a place in the report.
bool IsInternal(const std::string& url)
{
    return url[0] == '@' || url[0] == '#';
}

} // namespace

PdfExportFilter::PdfExportFilter(TqbxPreviewPages& pages, const ExportSettings& settings)
    : PageExportFilter(pages, settings)
{
}

PdfExportFilter::~PdfExportFilter()
{
    document_.reset(); // closes the file before an unfinished one is removed
}

void PdfExportFilter::OnBeginDoc()
{
    output_ = std::make_unique<AtomicFileWrite>(settings_.Output);
    document_ = std::make_unique<PdfDocument>(output_->TempName(), kPdfDpi, settings_.PdfA, output_->Target());
    outputPage_.assign(static_cast<std::size_t>(pages_.PageCount()), -1);
    topMargin_.assign(outputPage_.size(), 0);
    int n = 0;
    for (int index : SelectedPages())
        outputPage_[static_cast<std::size_t>(index)] = n++;
}

void PdfExportFilter::OnBeginPage(int index, TqbxReportPage& page)
{
    currentIndex_ = index;
    topMargin_[static_cast<std::size_t>(index)] = page.TopMargin * qb01cm;
    PdfCanvas& canvas
        = document_->BeginPage(static_cast<double>(page.PaperWidth()), static_cast<double>(page.PaperHeight()));
    long double scale = static_cast<long double>(kPdfDpi) / qbxScreenDpi;
    pages_.DrawPage(index, canvas, scale, scale, 0, 0);
    linksOnPage_ = 0;
}

void PdfExportFilter::OnData(TqbxComponent& object)
{
    TqbxView* view = object.AsView();
    if (!view || view->URL.empty())
        return;
    PdfLink link;
    link.Page = outputPage_[static_cast<std::size_t>(currentIndex_)];
    link.Area = pages_.SheetRect(currentIndex_, object, 1);
    link.Uri = view->URL;
    // An internal link to no place in the file is left out; the height of one that has a place is
    // found at the end, when every target page was drawn.
    if (IsInternal(link.Uri) && TargetOfUrl(link.Uri).Page < 0)
        return;
    content_.Links.push_back(link);
    ++linksOnPage_;
}

void PdfExportFilter::OnEndPage()
{
    document_->EndPage(linksOnPage_);
    ++pagesWritten_;
}

void PdfExportFilter::OnEndDoc()
{
    if (pagesWritten_ == 0 && !pages_.Report.Terminated)
        throw EFileError(
            "Cannot write file " + settings_.Output + ": no page is in the range '" + settings_.Pages + "'");
    if (pages_.Report.Terminated)
        return; // an interrupted export leaves no file
    for (PdfLink& link : content_.Links) {
        if (IsInternal(link.Uri)) {
            link.Target = TargetOfUrl(link.Uri);
            link.Uri.clear();
        }
    }
    AddOutline(pages_.OutlineItem(), content_.Outline);
    content_.Info = DocumentInfo();
    document_->Finish(content_);
    document_.reset();
    output_->Commit();
}

// A store page and a height below its top margin, as a place in the file; a page left out of the
// file is no place.
PdfTarget PdfExportFilter::TargetOf(int storeIndex, long double top) const
{
    if (storeIndex < 0 || storeIndex >= static_cast<int>(outputPage_.size()))
        return {};
    auto index = static_cast<std::size_t>(storeIndex);
    return { outputPage_[index], topMargin_[index] + top };
}

// "@N" is page N, from its top; "#name" the last anchor with that name.
PdfTarget PdfExportFilter::TargetOfUrl(const std::string& url) const
{
    if (url[0] == '@') {
        long long number = 0;
        if (!TryTextToInt64(url.substr(1), number) || number < 1 || number > pages_.PageCount())
            return {};
        PdfTarget target = TargetOf(static_cast<int>(number - 1), 0);
        target.Top = 0;
        return target;
    }
    const TqbxXMLItem* anchor = pages_.FindAnchor(url.substr(1));
    if (!anchor)
        return {};
    return TargetOf(anchor->IntProp("page", -1), anchor->IntProp("top", 0));
}

void PdfExportFilter::AddOutline(const TqbxXMLItem& item, std::vector<PdfOutlineEntry>& entries) const
{
    for (int i = 0; i < item.Count(); ++i) {
        const TqbxXMLItem& child = *item.Items(i);
        PdfOutlineEntry entry { child.Prop("text"), TargetOf(child.IntProp("page", -1), child.IntProp("top", 0)), {} };
        AddOutline(child, entry.Children);
        entries.push_back(std::move(entry));
    }
}

// Dates from SOURCE_DATE_EPOCH, else the report's own, else the input file's, so that the same input
// gives the same file.
PdfInfo PdfExportFilter::DocumentInfo() const
{
    const TqbxReportOptions& options = pages_.Report.ReportOptions;
    PdfInfo info;
    info.Title = MetadataText(options.Name);
    info.Author = MetadataText(options.Author);
    info.Subject = MetadataText(TrimBlanks(Utf16ToUtf8(options.Description.Text())));
    info.PdfA = settings_.PdfA;
    std::int64_t epoch = 0;
    if (SourceDateEpoch(epoch)) {
        info.Created = info.Modified = epoch;
        return info;
    }
    struct stat st
    {
    };
    std::int64_t fileTime = ::stat(settings_.Input.c_str(), &st) == 0 ? st.st_mtime : 0;
    // A second of slack: the dates go through float text when the template is snapshotted for the run.
    auto stored = [&](TDateTime date) { return date != 0 && date < settings_.ReportCreated - 1.0 / 86400; };
    info.Created = stored(options.CreateDate) ? UnixTime(options.CreateDate) : fileTime;
    info.Modified = stored(options.LastChange) ? UnixTime(options.LastChange) : info.Created;
    return info;
}

} // namespace qbx
