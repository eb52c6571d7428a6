// Prepared report files (.qp3): the store's document, completed by the report settings, the source
// pages, the dictionary and the picture cache, and rebuilt from them when read back.
#include "base/FloatText.h"
#include "base/Unicode.h"
#include "engine/TqbxPreviewPages.h"
#include "formats/PropData.h"
#include "formats/TqbxXMLSerializer.h"
#include "formats/XmlEscape.h"
#include "platform/Files.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"
#include "views/TqbxDMPViews.h"

#include <fstream>
#include <sstream>

namespace qbx {
namespace {

// Attribute text for boolean settings: "1" for true, "0" for false.
const char* Flag(bool value)
{
    return value ? "1" : "0";
}

// The object of `page` (or one of its descendants) named `name`; nullptr when there is none.
TqbxComponent* Descendant(const TqbxComponent& page, const std::string& name)
{
    // AllObjects covers nested objects too, and names are compared without regard to case, so the
    // first match in that order wins.
    for (TqbxComponent* c : page.AllObjects())
        if (SameText(c->Name(), name))
            return c;
    return nullptr;
}

} // namespace

void TqbxPreviewPages::CompleteDocument()
{
    // The settings element is rebuilt on each save. RebuildFromDocument reads the first child back
    // through the serializer as the report's own properties.
    TqbxXMLItem& report = *root().FindItem("report");
    report.Clear();
    TqbxXMLItem* settings = report.Add();
    settings->Name = Report.ClassName();
    // The report name is escaped so that quotes or angle brackets in it cannot break the attribute
    // text.
    settings->Text = std::string("DotMatrixReport=\"") + Flag(Report.DotMatrixReport())
        + "\" PreviewOptions.OutlineVisible=\"" + Flag(Report.PreviewOptions.OutlineVisible)
        + "\" PreviewOptions.OutlineWidth=\"" + std::to_string(Report.PreviewOptions.OutlineWidth)
        + "\" ReportOptions.Name=\"" + XmlEscape(Report.ReportOptions.Name) + "\"";

    TqbxXMLItem& pages = *root().FindItem("sourcepages");
    pages.Clear();
    // Each source page is written whole, with its objects, as its own child. RebuildFromDocument
    // reads them back in this order, so their positions are the indices that "page" + index
    // elements and dictionary long names refer to.
    for (const auto& page : sourcePages_) {
        TqbxXMLSerializer serializer(page.get());
        serializer.WriteRootComponent(*page, true, *pages.Add());
    }

    TqbxXMLItem& dictionary = *root().FindItem("dictionary");
    dictionary.Clear();
    // Each entry becomes an element named by its short name that holds only the escaped long name.
    // The object it points to is found again by that name on load.
    for (const auto& [shortName, entry] : dictionary_.Entries()) {
        TqbxXMLItem* item = dictionary.Add();
        item->Name = shortName;
        item->Text = "name=\"" + XmlEscape(entry->LongName) + "\"";
    }

    TqbxXMLItem& pictures = *root().FindItem("picturecache");
    pictures.Clear();
    // Picture cache indices are 1-based, so the first written child is picture 1. On load, Add in
    // the same order restores the same numbering.
    for (int i = 1; i <= pictureCache_.Count(); ++i) {
        TqbxXMLItem* item = pictures.Add();
        item->Name = "item";
        item->Text = "stream=\"" + HexEncode(pictureCache_.Get(i)) + "\"";
    }
}

void TqbxPreviewPages::SaveToStream(std::ostream& out)
{
    // The report, source page, dictionary and picture parts are refreshed before each save; the
    // page elements themselves are already in the document.
    CompleteDocument();
    document_.SaveToStream(out);
}

void TqbxPreviewPages::SaveToFile(const std::string& fileName)
{
    // The whole document is serialized into memory first, so an exception while writing leaves no
    // file written by this call.
    std::ostringstream out;
    SaveToStream(out);
    WriteFileAtomically(fileName, out.str());
}

void TqbxPreviewPages::RebuildFromDocument()
{
    // Called only so that the "previewpages" element exists even when the file has none.
    PagesItem();
    TqbxXMLItem& report = *root().FindItem("report");
    if (report.Count() > 0) {
        TqbxXMLSerializer serializer(&Report);
        serializer.ReadRootComponent(Report, *report.Items(0));
        for (const std::string& error : serializer.Errors.Items())
            Report.Errors.Add(error);
    }

    TqbxXMLItem& pages = *root().FindItem("sourcepages");
    // Plans are keyed by source objects that are about to be replaced, so both are dropped
    // together under the plans lock.
    ForgetSources();
    for (int i = 0; i < pages.Count(); ++i) {
        TqbxXMLItem& item = *pages.Items(i);
        bool dotMatrix = SameText(item.Name, TqbxDMPPage::StaticClassInfo().ClassName());
        // The class is chosen by element name: a dot-matrix page when it matches that class name,
        // otherwise a plain report page.
        sourcePages_.emplace_back(dotMatrix ? new TqbxDMPPage() : new TqbxReportPage());
        TqbxReportPage& page = *sourcePages_.back();
        TqbxXMLSerializer serializer(&page);
        serializer.ReadRootComponent(page, item);
        for (const std::string& error : serializer.Errors.Items())
            Report.Errors.Add(error);
        // Each object's BaseName holds its full serialized text. PlanOf later builds the plan that
        // page differences are read against from this text.
        for (TqbxComponent* object : page.AllObjects())
            object->SetBaseName(serializer.ComponentToText(*object));
    }
    // After reading, the source pages exist only as objects. CompleteDocument writes them into the
    // document again on the next save.
    pages.Clear(); // the source pages live on as objects

    dictionary_.Clear();
    TqbxXMLItem& dictionary = *root().FindItem("dictionary");
    for (int i = 0; i < dictionary.Count(); ++i) {
        const TqbxXMLItem& item = *dictionary.Items(i);
        std::string_view text = TrimBlanks(item.Text); // name="Page0.Memo1"
        if (text.size() < 7)
            throw EConvertError("Invalid dictionary entry " + item.Name);
        // For `name="Page0.Memo1"`, substr(6, size - 7) drops the six characters `name="` and the
        // closing quote, which leaves Page0.Memo1.
        std::string longName = XmlUnescape(text.substr(6, text.size() - 7));
        std::size_t dot = longName.find('.');
        long long index = -1;
        // The page index lies between the four-character prefix and the first dot. For
        // Page0.Memo1, dot is 5 and the digits are "0". A dot before position 5 means there are no
        // digits at all.
        if (dot == std::string::npos || dot < 5 || !TryTextToInt64(longName.substr(4, dot - 4), index))
            throw EConvertError("'" + longName + "' is not a valid integer value");
        if (index < 0 || index >= static_cast<long long>(sourcePages_.size()))
            throw EConvertError("Dictionary entry " + item.Name + " names the missing source page " + longName);
        // A name with no matching object yields nullptr, which is added to the dictionary as it
        // is.
        TqbxComponent* object = Descendant(*sourcePages_[static_cast<std::size_t>(index)], longName.substr(dot + 1));
        dictionary_.Add(item.Name, longName, object);
    }

    pictureCache_.Clear();
    TqbxXMLItem& pictures = *root().FindItem("picturecache");
    for (int i = 0; i < pictures.Count(); ++i)
        pictureCache_.Add(HexDecode(pictures.Items(i)->Prop("stream")));
}

void TqbxPreviewPages::LoadFromStream(std::unique_ptr<std::istream> in, bool allowPartialLoading)
{
    // Loading always starts from an empty store, so nothing of a previous report mixes with the
    // file.
    Clear();
    try {
        document_.LoadFromStream(std::move(in), allowPartialLoading);
        // With partial loading the document may stop inside an element. A truncated document is
        // refused here rather than rebuilt from half a page.
        if (!document_.Complete())
            throw TqbxInvalidXMLException("the file ends inside an element");
        if (!SameText(root().Name, "preparedreport"))
            throw TqbxInvalidXMLException("the document is no prepared report");
        RebuildFromDocument();
    } catch (...) {
        Clear(); // nothing half-read stays visible
        throw;
    }
}

bool TqbxPreviewPages::LoadFromFile(const std::string& fileName, bool raiseIfMissing)
{
    // A missing file is an error only when raiseIfMissing is set. It then fails at the open below.
    if (!FileExists(fileName) && !raiseIfMissing)
        return false;
    auto in = std::make_unique<std::ifstream>(fileName, std::ios::binary);
    if (!*in)
        throw EFileError("Cannot open file " + fileName);
    try {
        LoadFromStream(std::move(in), false);
    } catch (const Exception& e) {
        // Errors derived from Exception are rethrown with the file name added. Other exception
        // types pass through unchanged.
        throw EFileError("Cannot load the prepared report " + fileName + ": " + e.what());
    }
    return true;
}

} // namespace qbx
