// A PDF document written page by page: each page is drawn on the PDF canvas and written out while
// the next is drawn; the fonts, the page tree and the catalog (with an sRGB output intent for PDF/A)
// follow the last page.
#pragma once

#include "export/PdfCanvas.h"
#include "export/PdfCompressor.h"
#include "export/PdfFile.h"
#include "export/PdfFonts.h"

#include <optional>
#include <string>
#include <vector>

namespace qbx {

class PdfDocument
{
public:
    // Raises EFileError when the file cannot be created.
    PdfDocument(const std::string& fileName, int dpi, bool pdfA);

    // A page of the paper size (millimetres); draw on the canvas returned, then call EndPage.
    PdfCanvas& BeginPage(double widthMm, double heightMm);
    void EndPage();
    // Writes what follows the pages and closes the file; raises EFileError when it could not be written.
    void Finish();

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
    std::vector<int> pages_;
    std::optional<PendingPage> pending_;
    PdfCompressor compressor_; // after the file: it stops before the file closes
    double pageWidth_ = 0, pageHeight_ = 0; // points
};

} // namespace qbx
