// Pages, page tree and catalog of a PDF document.
#include "export/PdfDocument.h"

#include <algorithm>
#include <cmath>

#include <QColorSpace>

namespace qbx {
namespace {

// 72 points per inch divided by 25.4 millimetres per inch.
constexpr double kPointsPerMm = 72 / 25.4;

} // namespace

// The page tree and catalog numbers are reserved here, so that every page dictionary can name its
// parent before the tree is written.
PdfDocument::PdfDocument(const std::string& fileName, int dpi, bool pdfA, const std::string& shownName)
    : file_(fileName, shownName)
    , fonts_(file_)
    , resources_ { file_, fonts_, {} }
    , canvas_(resources_, dpi)
    , dpi_(dpi)
    , pdfA_(pdfA)
    , pagesId_(file_.Reserve())
    , catalogId_(file_.Reserve())
    , compressor_(file_.FileName())
{
}

PdfCanvas& PdfDocument::BeginPage(double widthMm, double heightMm)
{
    // Whole points, as printers and viewers name paper sizes (A4 is 595 x 842).
    pageWidth_ = std::max(1.0, std::round(widthMm * kPointsPerMm));
    // For example, A4's 210 x 297 mm gives 595.28 x 841.89, which rounds to 595 x 842. Each side
    // is at least 1 point.
    pageHeight_ = std::max(1.0, std::round(heightMm * kPointsPerMm));
    // The canvas size is in device pixels: 595 points at 600 dpi is 595*600/72 = 4958.3, which
    // rounds to 4958.
    canvas_.BeginPage(static_cast<int>(std::lround(pageWidth_ * dpi_ / 72)),
        static_cast<int>(std::lround(pageHeight_ * dpi_ / 72)), pageHeight_);
    return canvas_;
}

void PdfDocument::EndPage(int links)
{
    int content = file_.Reserve(), page = file_.Reserve();
    PdfPageRef ref { page, pageHeight_, 0, links };
    std::string box;
    AppendNumber(box, pageWidth_);
    box += ' ';
    AppendNumber(box, pageHeight_);
    std::string dictionary = "<</Type/Page/Parent " + Reference(pagesId_) + "/MediaBox[0 0 " + box + "]/Resources"
        + canvas_.ResourceDictionary() + "/Contents " + Reference(content);
    if (links > 0) {
        // Consecutive objects, written at the end, when every page a link may lead to has its object.
        dictionary += "/Annots[";
        for (int i = 0; i < links; ++i) {
            int annotation = file_.Reserve();
            // Only the first annotation's number is kept; FirstAnnotation stays 0 on a page
            // without links.
            if (i == 0)
                ref.FirstAnnotation = annotation;
            dictionary += Reference(annotation) + ' ';
        }
        dictionary += ']';
    }
    dictionary += ">>";
    // The page waits here with its uncompressed content, and every kBatch (4) pages go to the
    // compressor.
    drawn_.push_back({ content, page, std::move(dictionary), canvas_.Content() });
    pages_.push_back(ref);
    if (drawn_.size() == kBatch)
        SubmitDrawn();
}

void PdfDocument::SubmitDrawn()
{
    // The previous batch is written first, which waits on Take, so at most one batch is
    // compressing while the next one is drawn, as Submit requires.
    WritePending();
    std::vector<std::string> streams;
    streams.reserve(drawn_.size());
    for (PendingPage& page : drawn_)
        streams.push_back(std::move(page.Drawn));
    compressor_.Submit(std::move(streams));
    // After the swap, drawn_ holds the vector that WritePending emptied.
    pending_.swap(drawn_);
    drawn_.clear();
}

void PdfDocument::WritePending()
{
    if (pending_.empty())
        return;
    std::vector<std::string> deflated = compressor_.Take();
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // deflated[i] belongs to pending_[i] because Take returns the streams in the order they
        // were submitted.
        file_.WriteDeflatedStream(pending_[i].Content, "", deflated[i]);
        file_.WriteObject(pending_[i].Page, pending_[i].Dictionary);
    }
    pending_.clear();
}

void PdfDocument::Finish(const PdfContent& content)
{
    // A final batch smaller than kBatch is submitted here, and WritePending then waits for it.
    if (!drawn_.empty())
        SubmitDrawn();
    WritePending();
    fonts_.WriteAll();
    std::string kids;
    for (const PdfPageRef& page : pages_)
        kids += Reference(page.Object) + ' ';
    file_.WriteObject(pagesId_, "<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(pages_.size()) + ">>");
    std::string intents;
    if (pdfA_) {
        // For PDF/A, the sRGB ICC profile is written as a three-component stream and named by the
        // output intent.
        QByteArray icc = QColorSpace(QColorSpace::SRgb).iccProfile();
        int profile = file_.Reserve();
        file_.WriteStream(profile, "/N 3", std::string_view(icc.constData(), static_cast<std::size_t>(icc.size())));
        intents = "/OutputIntents[<</Type/OutputIntent/S/GTS_PDFA1/OutputConditionIdentifier(sRGB IEC61966-2.1)"
                  "/Info(sRGB IEC61966-2.1)/DestOutputProfile "
            + Reference(profile) + ">>]";
    }
    // WriteClosingObjects fills info, and it goes to the file's Finish with the catalog.
    int info = 0;
    std::string closing = WriteClosingObjects(file_, pages_, content, info);
    file_.WriteObject(catalogId_, "<</Type/Catalog/Pages " + Reference(pagesId_) + intents + closing + ">>");
    file_.Finish(catalogId_, info);
}

} // namespace qbx
