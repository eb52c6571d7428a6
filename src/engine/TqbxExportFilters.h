// The export filters a program offers (the preview's export button lists them), registered at start-up.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qbx {

class TqbxCustomExportFilter;
class TqbxPreviewPages;

struct TqbxExportFilterInfo
{
    std::string Name; // what the user chooses ("PDF file")
    std::string Extension; // of the files written, with its point (".pdf")
    // A filter that writes the pages to the file; the caller owns it.
    std::function<std::unique_ptr<TqbxCustomExportFilter>(TqbxPreviewPages& pages, const std::string& fileName)> Create;
};

// Adds a filter, or replaces the one with the same extension.
void RegisterExportFilter(TqbxExportFilterInfo filter);
const std::vector<TqbxExportFilterInfo>& ExportFilters();

} // namespace qbx
