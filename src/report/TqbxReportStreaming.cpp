// The report root's template streams: option restore, password, data page, collections, inheritance.
#include "base/Exceptions.h"
#include "base/Rounding.h"
#include "formats/PropData.h"
#include "formats/TqbxXML.h"
#include "formats/TqbxXMLSerializer.h"
#include "platform/Files.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"

#include <algorithm>
#include <sstream>

namespace qbx {
namespace {

// Templates store the password with every character code moved by `delta`, modulo 256.
std::string ShiftPassword(const std::string& password, int delta)
{
    // Shifts each byte by delta modulo 256; the added 256 keeps the sum from going negative. Code
    // 5 shifted by -10 gives 251, and shifting 251 by +10 gives 5 again. Saving shifts by -10 and
    // loading by +10.
    std::string out = password;
    for (char& c : out)
        c = static_cast<char>((static_cast<unsigned char>(c) + delta + 256) % 256);
    return out;
}

// Writes a list of one-element lists, each holding one item's XML as a long string; ReadCollection
// expects exactly this shape.
void WriteCollection(PropDataWriter& out, TqbxXMLSerializer& serializer, const char* name, const TqbxCollection& items)
{
    out.Name(name);
    out.BeginList();
    for (int i = 0; i < items.Count(); ++i) {
        out.BeginList();
        out.LongString(serializer.ObjToXML(*items.Items(i), "", nullptr));
        out.EndList();
    }
    out.EndList();
}

// Clears the collection first. Every part with bytes, or with a string type even when empty, adds
// one item and fills it from that XML.
void ReadCollection(const BinValue& value, TqbxXMLSerializer& serializer, TqbxCollection& items)
{
    items.Clear();
    for (const BinValue& entry : value.Items)
        for (const BinValue& part : entry.Items)
            if (!part.Bytes.empty() || part.Type == vaLString || part.Type == vaString)
                serializer.XMLToObj(part.Bytes, *items.Add());
}

} // namespace

// Left and Top are written only when they round to a nonzero integer; Left 0.4 rounds to 0 and is
// not written. Reading then leaves the current value unchanged.
void TqbxReport::WriteExtraData(PropDataWriter& out, TqbxXMLSerializer& serializer) const
{
    // The report's placement on its host window, then its three collections.
    if (RoundToInt(Left()) != 0) {
        out.Name("Left");
        out.Integer(RoundToInt(Left()));
    }
    if (RoundToInt(Top()) != 0) {
        out.Name("Top");
        out.Integer(RoundToInt(Top()));
    }
    WriteCollection(out, serializer, "Datasets", DataSets);
    WriteCollection(out, serializer, "Variables", Variables);
    WriteCollection(out, serializer, "Style", Styles);
}

// Returns false for any other name so that the caller can treat it in another way.
bool TqbxReport::ReadExtraData(const std::string& name, const BinValue& value, TqbxXMLSerializer& serializer)
{
    if (name == "Left")
        SetLeft(value.Scalar.AsInteger());
    else if (name == "Top")
        SetTop(value.Scalar.AsInteger());
    else if (name == "Datasets")
        ReadCollection(value, serializer, DataSets);
    else if (name == "Variables")
        ReadCollection(value, serializer, Variables);
    else if (name == "Style")
        ReadCollection(value, serializer, Styles);
    else
        return false;
    return true;
}

// Host-side options are copied before the base load and put back afterwards. Only ConvertNulls,
// DoublePass and the four outline and cache preview fields are taken from the template. A load
// error is added to Errors and does not propagate.
void TqbxReport::LoadFromStream(std::istream& in)
{
    Errors.Clear();
    if (parentLoads_ == 0) { // a parent's own load adds to the outcome of the template that names it
        MissingParents.clear();
        ReadInPart = false;
    }
    TqbxEngineOptions engine;
    engine.Assign(EngineOptions);
    TqbxPreviewOptions preview;
    preview.Assign(PreviewOptions);
    std::string iniFile = IniFile();
    TqbxCustomPreview* previewControl = Preview();
    bool oldStyle = OldStyleProgress(), showProgress = ShowProgress(), storeInDFM = StoreInDFM();
    try {
        TqbxComponent::LoadFromStream(in);
    } catch (const TqbxInvalidXMLException& e) {
        Errors.Add(e.what()); // objects read before the break stay in the tree
        ReadInPart = true;
    } catch (const std::exception& e) {
        Errors.Add(e.what()); // objects read before the fault stay in the tree
    }
    // Runs after a partial read as well, so every loaded report ends up with a data page.
    EnsureDataPage();
    // Only these options come from the template; the others are the host's.
    bool convertNulls = EngineOptions.ConvertNulls, doublePass = EngineOptions.DoublePass;
    EngineOptions.Assign(engine);
    EngineOptions.ConvertNulls = convertNulls;
    EngineOptions.DoublePass = doublePass;
    TqbxPreviewOptions read;
    read.Assign(PreviewOptions);
    PreviewOptions.Assign(preview);
    PreviewOptions.OutlineVisible = read.OutlineVisible;
    PreviewOptions.OutlineWidth = read.OutlineWidth;
    PreviewOptions.OutlineExpand = read.OutlineExpand;
    PreviewOptions.PagesInCache = read.PagesInCache;
    SetIniFile(iniFile);
    SetPreview(previewControl);
    SetOldStyleProgress(oldStyle);
    SetShowProgress(showProgress);
    SetStoreInDFM(storeInDFM);
    ReportOptions.Password = ShiftPassword(ReportOptions.Password, +10);
    // Reloading skips the password check, which lets an in-memory copy be reloaded with no prompt.
    if (Reloading || ReportOptions.CheckPassword()) {
        if (!Errors.Empty() && parentLoads_ == 0)
            ShowErrors(); // a parent template's errors are shown with those of the template reading it
    } else {
        Clear(); // a wrong or cancelled password discards the template without a word
    }
}

void TqbxReport::SaveToStream(std::ostream& out, bool saveChildren, bool saveDefaultValues)
{
    // PrevPassword keeps the plain password. The shifted form exists only while the stream is
    // written, and the plain password and the preview are restored whether the write succeeds or
    // throws.
    ReportOptions.PrevPassword = ReportOptions.Password;
    std::string password = ReportOptions.Password;
    ReportOptions.Password = ShiftPassword(password, -10);
    TqbxCustomPreview* previewControl = Preview();
    SetPreview(nullptr);
    try {
        TqbxComponent::SaveToStream(out, saveChildren, saveDefaultValues);
    } catch (...) {
        ReportOptions.Password = password;
        SetPreview(previewControl);
        throw;
    }
    ReportOptions.Password = password;
    SetPreview(previewControl);
}

// The whole template is built in memory first, so an exception from SaveToStream writes nothing to
// fileName.
void TqbxReport::SaveToFile(const std::string& fileName)
{
    std::ostringstream out;
    SaveToStream(out, true, false);
    WriteFileAtomically(fileName, out.str());
}

// Returns as soon as any data page exists. Otherwise a new page is named "Data", or given a unique
// name when "Data" is already taken, and moved to child index 0. Dialog components are then moved
// onto it in one row at y 20 and x 60, 124, 188 and so on.
void TqbxReport::EnsureDataPage()
{
    // Collected before the page is created, so the new page never appears in this list.
    std::vector<TqbxComponent*> all = AllObjects();
    for (TqbxComponent* c : all)
        if (dynamic_cast<TqbxDataPage*>(c))
            return;
    auto* page = new TqbxDataPage(this);
    if (FindObject("Data"))
        page->CreateUniqueName();
    else
        page->SetName("Data");
    MoveChild(page, 0);
    int left = 60;
    for (TqbxComponent* c : all) {
        if (!c->IsDialogComponent())
            continue;
        c->SetParent(page);
        c->SetBounds(left, 20, c->Width(), c->Height());
        left += 64;
    }
}

// A name not starting with '/' is tried beside the file being loaded, or beside reportFileName
// when nothing is loading. Otherwise it falls back to the program's folder.
void TqbxReport::LoadParentTemplate(const std::string& fileName, const std::string& reportFileName)
{
    // A relative name is looked for beside the template being read, then beside the program.
    std::string name = fileName;
    if (name.front() != '/') {
        std::string besideTemplate = BesideFile(loadingFrom_.empty() ? reportFileName : loadingFrom_, name);
        name = FileExists(besideTemplate) ? besideTemplate : ExecutableFolder() + "/" + name;
    }
    std::string resolved = ResolveLinks(name);
    // A resolved name already in the chain means a cycle. The message lists the chain from that
    // name's first appearance, so a chain [a, b] that reaches a again reports "a -> b -> a".
    auto loading = std::find(templateChain_.begin(), templateChain_.end(), resolved);
    if (loading != templateChain_.end()) {
        std::string chain;
        for (auto it = loading; it != templateChain_.end(); ++it)
            chain += *it + " -> ";
        throw EConvertError("Circular template inheritance: " + chain + resolved);
    }
    // A parent that fails to load is recorded under the name the template gives, not the resolved
    // path.
    if (!LoadFromFile(name, false))
        MissingParents.push_back(fileName); // as the template names it: beside it, or beside the program
}

// An empty name clears the ancestor flag on the report and every object. Otherwise parentLoads_
// stays above zero for the whole parent load, and it is decremented on failure too, so the nested
// LoadFromStream keeps MissingParents and leaves its errors unshown.
void TqbxReport::SetParentReport(const std::string& fileName)
{
    parentReport_ = fileName;
    AncestorReport.reset();
    if (fileName.empty()) {
        SetAncestor(false);
        for (TqbxComponent* c : AllObjects())
            c->SetAncestor(false);
        return;
    }
    std::string savedFileName = FileName;
    TqbxXMLSerializer* savedSerializer = ActiveSerializer;
    ++parentLoads_;
    try {
        if (OnLoadTemplate)
            OnLoadTemplate(*this, fileName);
        else
            LoadParentTemplate(fileName, savedFileName);
    } catch (...) {
        --parentLoads_;
        throw;
    }
    --parentLoads_;
    if (savedSerializer)
        savedSerializer->ForgetAll(); // the tree it had indexed is gone
    FileName = savedFileName;
    // The ancestor is a snapshot of the tree after the parent has loaded, copied through a stream.
    // Reloading is set so that the copy's load skips the password check and does not clear it.
    AncestorReport = std::make_unique<TqbxReport>();
    std::stringstream copy;
    SaveToStream(copy, true, false);
    AncestorReport->Reloading = true;
    AncestorReport->LoadFromStream(copy);
    AncestorReport->Reloading = false;
    SetAncestor(true);
    for (TqbxComponent* c : AllObjects())
        c->SetAncestor(true);
    parentReport_ = fileName;
    ActiveSerializer = savedSerializer;
}

} // namespace qbx
