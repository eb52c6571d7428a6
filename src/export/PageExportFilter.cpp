// Page selection and the table of page export filters by output extension.
#include "export/PageExportFilter.h"

#include "base/PageRange.h"
#include "engine/TqbxExportFilters.h"
#include "engine/TqbxPreviewPages.h"
#include "export/ImageExport.h"
#include "export/PdfExport.h"
#include "platform/Files.h"

#include <functional>
#include <map>

namespace qbx {

PageExportFilter::PageExportFilter(TqbxPreviewPages& pages, ExportSettings settings)
    : pages_(pages)
    , settings_(std::move(settings))
{
}

// ParsePageRange turns the range text into spans. Each page is then tested by its 1-based number
// and stored 0-based: with 3 pages and the text "2-3", the result is 1 and 2.
std::vector<int> PageExportFilter::SelectedPages() const
{
    std::vector<PageSpan> spans;
    ParsePageRange(settings_.Pages, spans);
    std::vector<int> selected;
    int count = pages_.PageCount();
    for (int i = 0; i < count; ++i)
        if (PageInRange(spans, i + 1, count))
            selected.push_back(i);
    return selected;
}

namespace {

using FilterMaker = std::function<std::unique_ptr<PageExportFilter>(TqbxPreviewPages&, const ExportSettings&)>;

// Gives each table entry a factory that constructs Filter, so the entries do not repeat the
// construction.
template <typename Filter> FilterMaker Maker()
{
    return [](TqbxPreviewPages& pages, const ExportSettings& settings) {
        return std::make_unique<Filter>(pages, settings);
    };
}

const std::map<std::string, FilterMaker>& Filters()
{
    // Built once on first call. The keys carry the leading dot and are compared exactly with the
    // string Extension returns.
    static const std::map<std::string, FilterMaker> filters = {
        { ".pdf", Maker<PdfExportFilter>() },
        { ".png", Maker<PngExportFilter>() },
        { ".svg", Maker<SvgExportFilter>() },
    };
    return filters;
}

} // namespace

std::unique_ptr<PageExportFilter> CreateExportFilter(TqbxPreviewPages& pages, const ExportSettings& settings)
{
    // Any other extension gives nullptr, which callers must check before use.
    auto found = Filters().find(Extension(settings.Output));
    return found == Filters().end() ? nullptr : found->second(pages, settings);
}

void RegisterPageExportFilters()
{
    const std::pair<const char*, const char*> filters[] = {
        { "PDF file", ".pdf" },
        { "PNG images", ".png" },
        { "SVG pictures", ".svg" },
    };
    for (const auto& [name, extension] : filters) {
        // Each registered factory fills in only Output, so Pages keeps ExportSettings's default. A
        // null filter from an unknown extension passes through as a null base pointer.
        RegisterExportFilter({ name, extension, [](TqbxPreviewPages& pages, const std::string& fileName) {
                                  ExportSettings settings;
                                  settings.Output = fileName;
                                  return std::unique_ptr<TqbxCustomExportFilter>(CreateExportFilter(pages, settings));
                              } });
    }
}

} // namespace qbx
