// The list of registered export filters.
#include "engine/TqbxExportFilters.h"

#include "engine/TqbxCustomExportFilter.h"

#include <algorithm>

namespace qbx {
namespace {

// A function-local static is created on first use, so it is ready even when a filter registers
// from another file's static initializer.
std::vector<TqbxExportFilterInfo>& Filters()
{
    static std::vector<TqbxExportFilterInfo> filters;
    return filters;
}

} // namespace

void RegisterExportFilter(TqbxExportFilterInfo filter)
{
    auto& filters = Filters();
    // Filters are matched by exact, case-sensitive extension. A replacement keeps its position in
    // the list.
    auto same = std::find_if(filters.begin(), filters.end(),
        [&](const TqbxExportFilterInfo& other) { return other.Extension == filter.Extension; });
    if (same != filters.end())
        *same = std::move(filter);
    else
        filters.push_back(std::move(filter));
}

const std::vector<TqbxExportFilterInfo>& ExportFilters()
{
    return Filters();
}

} // namespace qbx
