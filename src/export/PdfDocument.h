// A PDF document written page by page: each page is drawn on the PDF canvas and written out while
// the next few are drawn; the fonts, the page tree, the link annotations, bookmarks, document information
// and the catalog (with an sRGB output intent and XMP metadata for PDF/A) follow the last page.
#pragma once

#include "export/PdfCanvas.h"
#include "export/PdfCompressor.h"
#include "export/PdfFile.h"
#include "export/PdfFinish.h"
#include "export/PdfFonts.h"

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
    // A drawn page: its content waits to be compressed, then to be written with its page object.
    struct PendingPage
    {
        int Content = 0, Page = 0;
        std::string Dictionary;
        std::string Drawn; // the content, uncompressed, until its batch goes to the compressor
    };
    static constexpr std::size_t kBatch = 4; // pages handed to the compressor at once
    // Hands the drawn pages to the compressor, after writing those it has.
    void SubmitDrawn();
    // Writes the pages being compressed (waiting for their content) and their page objects.
    void WritePending();

    PdfFile file_;
    PdfFonts fonts_;
    PdfResources resources_;
    PdfCanvas canvas_;
    int dpi_;
    bool pdfA_;
    int pagesId_, catalogId_;
    std::vector<PdfPageRef> pages_;
    std::vector<PendingPage> drawn_, pending_;
    PdfCompressor compressor_; // after the file: it stops before the file closes
    double pageWidth_ = 0, pageHeight_ = 0; // points
};

} // namespace qbx
