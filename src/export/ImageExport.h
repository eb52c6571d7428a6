// Export to one picture file per page: PNG through the Qt canvas at the asked resolution, SVG in page
// pixels with text kept as text. One page keeps the output name; several become OUT-N.ext (N from 1).
#pragma once

#include "export/PageExportFilter.h"
#include "platform/Files.h"

#include <memory>
#include <vector>

namespace qbx {

class ImageExportFilter : public PageExportFilter
{
public:
    using PageExportFilter::PageExportFilter;
    void OnBeginDoc() override;
    void OnBeginPage(int index, TqbxReportPage& page) override;
    void OnEndDoc() override;

protected:
    virtual std::string PageImage(int index, TqbxReportPage& page) = 0;

private:
    bool several_ = false;
    // Every page waits in a temporary file beside its name until the last is made: an export that
    // fails or is interrupted leaves the files that were there, not some pages new and some old.
    std::vector<std::unique_ptr<AtomicFileWrite>> pending_;
};

class PngExportFilter : public ImageExportFilter
{
public:
    using ImageExportFilter::ImageExportFilter;

protected:
    std::string PageImage(int index, TqbxReportPage& page) override;
};

class SvgExportFilter : public ImageExportFilter
{
public:
    using ImageExportFilter::ImageExportFilter;

protected:
    std::string PageImage(int index, TqbxReportPage& page) override;
};

} // namespace qbx
