// A PDF document written page by page: each page is drawn on the PDF canvas and written out while
// the next is drawn; the fonts, the page tree, the link annotations, bookmarks, document information
// and the catalog (with an sRGB output intent and XMP metadata for PDF/A) follow the last page.
#pragma once

#include "export/PdfCanvas.h"
#include "export/PdfCompressor.h"
#include "export/PdfFile.h"
#include "export/PdfFinish.h"
#include "export/PdfFonts.h"

#include <optional>
#include <string>
#include <vector>

namespace qbx {

class PdfDocument
{
public:
    // Raises EFileError when the file cannot be created; errors name `shownName` when given (the file
    // asked for, when `fileName` is a temporary one).
    PdfDocument(const std::string& fileName, int dpi, bool pdfA, const std::string& shownName = {});

    // A page of the paper size (millimetres); draw on the canvas returned, then call EndPage with the
    // number of links the content will place on the page.
    PdfCanvas& BeginPage(double widthMm, double heightMm);
    void EndPage(int links = 0);
    // Writes what follows the pages and closes the file; raises EFileError when it could not be written.
    // `content` has as many links on each page as EndPage was told.
    void Finish(const PdfContent& content = {});

private:
    // A page whose content is being compressed while the next one is drawn.
    struct PendingPage
    {
        int Content = 0, Page = 0;
        std::string Dictionary;
    };
    // Writes the pending page (waiting for its content) and its page object.
    void WritePending();

    PdfFile file_;
    PdfFonts fonts_;
    PdfResources resources_;
    PdfCanvas canvas_;
    int dpi_;
    bool pdfA_;
    int pagesId_, catalogId_;
    std::vector<PdfPageRef> pages_;
    std::optional<PendingPage> pending_;
    PdfCompressor compressor_; // after the file: it stops before the file closes
    double pageWidth_ = 0, pageHeight_ = 0; // points
};

} // namespace qbx
