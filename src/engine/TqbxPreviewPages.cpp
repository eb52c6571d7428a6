// The prepared pages store while a run fills it: source pages and short names, pages and objects as
// differences, passes, logical page numbers, anchors, and moving kept objects to the next page.
#include "engine/TqbxPreviewPages.h"

#include "base/FloatText.h"
#include "base/Rounding.h"
#include "base/Unicode.h"
#include "base/Units.h"
#include "formats/TqbxXMLSerializer.h"
#include "report/ClassRegistry.h"
#include "report/PaperSizes.h"
#include "report/TqbxBands.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"
#include "views/TqbxGraphicViews.h"
#include "views/TqbxMemoView.h"

#include <algorithm>
#include <cctype>

namespace qbx {
namespace {

// What an element costs in memory besides its name and attributes (the item record and its bookkeeping).
constexpr std::size_t kItemOverhead = sizeof(TqbxXMLItem) + 16;

} // namespace

TqbxPreviewPages::TqbxPreviewPages(TqbxReport& report)
    : TqbxCustomPreviewPages(report)
    , outline_(*this)
{
    root().Name = "preparedreport";
    document_.KeepDeferredMarkers = true;
}

TqbxPreviewPages::~TqbxPreviewPages()
{
    // Clear runs Finish, so no template object is left pointing at a destroyed copy.
    Clear();
}

int TqbxPreviewPages::PageCount() const
{
    // The const_cast is only because PagesItem is non-const.
    return const_cast<TqbxPreviewPages*>(this)->PagesItem().Count();
}

TqbxXMLItem* TqbxPreviewPages::PageItem(int index)
{
    TqbxXMLItem& pages = PagesItem();
    // Out-of-range indexes, including -1, give nullptr.
    return index >= 0 && index < pages.Count() ? pages.Items(index) : nullptr;
}

void TqbxPreviewPages::Clear()
{
    ClearPageCache();
    Finish(); // no template object may keep pointing at a source copy
    ForgetSources();
    // The outline's current item points into the document, so it is reset before the document is
    // cleared.
    outline_.Reset();
    document_.Clear();
    root().Name = "preparedreport";
    dictionary_.Clear();
    pictureCache_.Clear();
    // CurPage -1 makes the next AddPage create page 0. passStartPage_ -1 means that no pass has
    // started.
    CurPage = -1;
    XMLSize = 0;
    passStartPage_ = -1;
    passStartObject_ = 0;
    logicalCounter_ = 0;
}

void TqbxPreviewPages::Initialize()
{
    document_.TempDir = Report.EngineOptions.TempDir;
    Report.ProgressStart(ptRunning);
}

void TqbxPreviewPages::Finish()
{
    ClearPageCache();
    document_.FinishUnloading();
    for (const auto& page : sourcePages_) {
        page->SetSourceComponent(nullptr);
        for (TqbxComponent* copy : page->AllObjects()) {
            // A template is unlinked only if it still points at this copy.
            if (TqbxComponent* original = copy->SourceComponent(); original && original->SourceComponent() == copy)
                original->SetSourceComponent(nullptr);
            copy->SetSourceComponent(nullptr);
        }
    }
    if (Report.EngineRunning)
        Report.ProgressStop(ptRunning);
}

// Source pages.

int TqbxPreviewPages::SourceIndexOf(const TqbxComponent& templatePage) const
{
    // A linear search by template pointer; -1 means the template was never copied, which gives a
    // page item named "page-1".
    for (std::size_t i = 0; i < sourcePages_.size(); ++i)
        if (sourcePages_[i]->SourceComponent() == &templatePage)
            return static_cast<int>(i);
    return -1;
}

void TqbxPreviewPages::AddSourcePage(TqbxReportPage& templatePage)
{
    auto* copy = static_cast<TqbxReportPage*>(ClassRegistry::Instance().Create(templatePage.ClassName(), nullptr));
    sourcePages_.emplace_back(copy);
    copy->Assign(templatePage);
    copy->SetName(templatePage.Name());
    copy->SetSourceComponent(&templatePage);
    int index = static_cast<int>(sourcePages_.size()) - 1;
    // Each child is copied recursively, in the template's order.
    for (TqbxComponent* child : templatePage.Objects())
        CopySourceObject(*child, *copy, index);
}

void TqbxPreviewPages::CopySourceObject(TqbxComponent& templateObject, TqbxComponent& copyParent, int sourceIndex)
{
    // An object without sfCopyToPreview is skipped together with its whole subtree.
    if (!(templateObject.StyleFlags() & sfCopyToPreview))
        return;
    TqbxComponent* copy = ClassRegistry::Instance().Create(templateObject.ClassName(), &copyParent);
    copy->Assign(templateObject);
    copy->SetName(templateObject.Name());
    if (auto* picture = dynamic_cast<TqbxPictureView*>(copy))
        picture->PictureChanged = false; // the copy's picture is the template's, not a new one to store
    LinkSourceCopy(templateObject, *copy, sourceIndex);
    for (TqbxComponent* child : templateObject.Objects())
        CopySourceObject(*child, *copy, sourceIndex);
}

void TqbxPreviewPages::LinkSourceCopy(TqbxComponent& templateObject, TqbxComponent& copy, int sourceIndex)
{
    templateObject.SetSourceComponent(&copy);
    copy.SetSourceComponent(&templateObject);
    std::string base = copy.BaseName();
    // The short-name prefix is "b" for bands. Otherwise it is the lowercased first letter of the
    // base name, or "x" when that is empty. The dictionary makes the name unique and records
    // "Page<index>.<name>" for it.
    std::string prefix = copy.IsBand()
        ? "b"
        : std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(base.empty() ? 'x' : base[0]))));
    std::string shortName = dictionary_.NextName(prefix);
    dictionary_.Add(shortName, "Page" + std::to_string(sourceIndex) + "." + copy.Name(), &copy);
    if (auto* memo = dynamic_cast<TqbxCustomMemoView*>(&copy)) {
        memo->SetDataSet(nullptr);
        memo->DataField.clear();
    }
    TqbxXMLSerializer serializer(nullptr);
    // The base name is replaced: full-attribute objects take their class name, and every other
    // object takes its serialized text.
    copy.SetBaseName((copy.StyleFlags() & sfFullAttributes) ? copy.ClassName() : serializer.ComponentToText(copy));
    // Both sides carry the short name. AddObjectTo writes it as the item name, and SourceObject
    // resolves it back through the dictionary.
    templateObject.SetAliasName(shortName);
    copy.SetAliasName(shortName);
}

void TqbxPreviewPages::AddToSourcePage(TqbxComponent& object)
{
    // With no source page yet, the object is not recorded.
    if (sourcePages_.empty())
        return;
    TqbxReportPage& page = *sourcePages_.back();
    TqbxComponent* parent = &page;
    // The copy goes under the copy of the object's parent when that parent has one, and under the
    // page otherwise. Unlike CopySourceObject, this path does not check sfCopyToPreview and does
    // not copy children.
    if (TqbxComponent* templateParent = object.Parent(); templateParent && templateParent->SourceComponent())
        parent = templateParent->SourceComponent();
    TqbxComponent* copy = ClassRegistry::Instance().Create(object.ClassName(), parent);
    copy->Assign(object);
    copy->SetName(object.Name());
    LinkSourceCopy(object, *copy, static_cast<int>(sourcePages_.size()) - 1);
}

TqbxComponent* TqbxPreviewPages::SourceObject(const std::string& shortName) const
{
    const TqbxDictionary::Entry* entry = dictionary_.Find(shortName);
    // Unknown names give nullptr, as for items written under a class name.
    return entry ? entry->Object : nullptr;
}

// Pages and objects.

// Past the memory the options allow, the finished pages are unloaded: to the temporary file with the
// file cache, else to a buffer in memory; packed, they take a fraction of the size of their item trees.
void TqbxPreviewPages::CheckMemory()
{
    // Items unloaded earlier are freed first.
    document_.FreeUnloaded();
    // MaxMemSize is in MiB, and a negative value counts as 0. For example, 10 allows 10,485,760
    // bytes.
    if (XMLSize <= static_cast<std::size_t>(std::max(Report.EngineOptions.MaxMemSize, 0)) * 1048576u)
        return;
    document_.UnloadToMemory = !Report.EngineOptions.UseFileCache;
    // The walk runs back from the second-to-last page, so the page being filled stays loaded, and
    // it stops at the first page already unloaded.
    for (int i = PageCount() - 2; i >= 0; --i) {
        TqbxXMLItem& item = *PageItem(i);
        if (!item.Loaded)
            break;
        document_.UnloadItem(item);
    }
    // XMLSize counts only what was added since the last unload.
    XMLSize = 0;
}

void TqbxPreviewPages::AddPage(TqbxReportPage& templatePage)
{
    CheckMemory();
    ++CurPage;
    // In write-over mode an existing next page is reused as it is.
    if (CurPage < PageCount() && AddMode != TqbxAddMode::amAdd)
        return;
    TqbxXMLItem* item = PagesItem().Add();
    item->Name = "page" + std::to_string(SourceIndexOf(templatePage));
    // Once this page is added, only the third page onward may be unloaded.
    item->Unloadable = PageCount() > 2;
    Report.Progress(ptRunning, CurPage + 1);
    AddMode = TqbxAddMode::amWriteOver;
    CurPage = PageCount() - 1;
    IncLogicalPageNumber();
}

void TqbxPreviewPages::AddObject(TqbxComponent& band)
{
    if (TqbxXMLItem* page = CurPageItem())
        AddObjectTo(*page, band);
}

void TqbxPreviewPages::AddObjectTo(TqbxXMLItem& parent, TqbxComponent& component)
{
    // Invisible objects and objects without sfCopyToPreview are skipped together with their
    // children.
    if (!component.Visible() || !(component.StyleFlags() & sfCopyToPreview))
        return;
    // A changed picture is stored in the cache once, and the flag is cleared so it is not stored
    // again.
    if (TqbxPictureView* picture = TqbxPictureView::Of(component); picture && picture->PictureChanged) {
        AddPicture(*picture);
        picture->PictureChanged = false;
    }
    TqbxXMLItem* item = parent.Add();
    if (TqbxComponent* source = component.SourceComponent()) {
        item->Name = component.AliasName();
        if (Report.EngineOptions.DoublePass && !Report.FinalPass)
            item->Text = component.TqbxComponent::Diff(*source); // a first pass keeps only geometry
        else if (component.StyleFlags() & sfFullAttributes)
            item->Text = component.FullDiff(source);
        else
            item->Text = component.Diff(*source);
    } else {
        // An object without a source copy is written under its class name, with a difference from
        // nothing.
        item->Name = component.ClassName();
        item->Text = component.FullDiff(nullptr);
    }
    // XMLSize is an estimate that CheckMemory compares with the allowed memory.
    XMLSize += item->Name.size() + item->Text.size() + kItemOverhead;
    item->ReserveItems(component.Objects().size()); // a band's objects, without regrowing the list
    for (TqbxComponent* child : component.Objects())
        AddObjectTo(*item, *child);
}

void TqbxPreviewPages::AddPicture(TqbxPictureView& picture)
{
    // An empty picture gets index 0; any other picture gets its index in the cache.
    picture.ImageIndex = picture.Picture().empty() ? 0 : pictureCache_.Add(picture.Picture());
}

bool TqbxPreviewPages::BandExists(const TqbxComponent& band) const
{
    TqbxXMLItem* page = const_cast<TqbxPreviewPages*>(this)->PageItem(CurPage);
    if (!page)
        return false;
    for (int i = 0; i < page->Count(); ++i) {
        TqbxComponent* source = SourceObject(page->Items(i)->Name);
        if (!source)
            continue;
        if (source->SourceComponent() == &band)
            return true;
        // Any page footer matches any page footer, and likewise for column footers, so each of
        // them is found once per page whichever template it came from.
        bool bothPageFooters = dynamic_cast<const TqbxPageFooter*>(&band) && dynamic_cast<TqbxPageFooter*>(source);
        bool bothColumnFooters
            = dynamic_cast<const TqbxColumnFooter*>(&band) && dynamic_cast<TqbxColumnFooter*>(source);
        if (bothPageFooters || bothColumnFooters)
            return true;
    }
    return false;
}

int TqbxPreviewPages::GetCurPosition() const
{
    TqbxXMLItem* page = const_cast<TqbxPreviewPages*>(this)->PageItem(CurPage);
    // CutObjects takes this count as the position from which it cuts.
    return page ? page->Count() : 0;
}

long double TqbxPreviewPages::GetLastY() const
{
    TqbxXMLItem* page = const_cast<TqbxPreviewPages*>(this)->PageItem(CurPage);
    long double lastY = 0;
    for (int i = 0; page && i < page->Count(); ++i) {
        const TqbxXMLItem& item = *page->Items(i);
        TqbxComponent* source = SourceObject(item.Name);
        if (!source || !source->IsBand() || dynamic_cast<TqbxPageFooter*>(source) || dynamic_cast<TqbxOverlay*>(source))
            continue;
        // t and h fall back to the source copy's values when the difference omits them. The result
        // is 0 when no band qualifies.
        long double y = item.FloatProp("t", source->Top()) + item.FloatProp("h", source->Height());
        lastY = std::max(lastY, y);
    }
    return lastY;
}

// Passes.

void TqbxPreviewPages::BeginPass()
{
    // Records the last page and its item count, so ClearFirstPass removes only what this pass
    // added.
    passStartPage_ = PageCount() - 1;
    if (TqbxXMLItem* page = PageItem(passStartPage_))
        passStartObject_ = page->Count();
    ResetLogicalPageNumber();
}

void TqbxPreviewPages::ClearFirstPass()
{
    ClearPageCache();
    // With no starting page, everything except anchors and logical page numbers is removed; those
    // two carry over to the final pass.
    if (passStartPage_ == -1) {
        for (int i = root().Count() - 1; i >= 0; --i) {
            const std::string& name = root().Items(i)->Name;
            if (!SameText(name, "anchors") && !SameText(name, "logicalpagenumbers"))
                delete root().Items(i);
        }
        outline_.Reset();
    } else {
        TqbxXMLItem& pages = PagesItem();
        while (pages.Count() > passStartPage_ + 1)
            delete pages.Items(pages.Count() - 1);
        if (TqbxXMLItem* page = PageItem(passStartPage_)) {
            // The start page is loaded back in before its later items are trimmed.
            document_.LoadItem(*page);
            while (page->Count() > passStartObject_)
                delete page->Items(page->Count() - 1);
        }
    }
    ResetLogicalPageNumber();
    CurPage = passStartPage_;
    XMLSize = 0;
}

// Logical page numbers.

bool TqbxPreviewPages::CountsLogicalPages() const
{
    // In the final pass of a double pass, the numbers from the first pass are used as they are.
    return !(Report.EngineOptions.DoublePass && Report.FinalPass);
}

void TqbxPreviewPages::IncLogicalPageNumber()
{
    if (!CountsLogicalPages())
        return;
    ++logicalCounter_;
    TqbxXMLItem* item = LogicalPagesItem().Add();
    item->Name = "page";
    item->SetProp("n", std::to_string(logicalCounter_));
}

void TqbxPreviewPages::ResetLogicalPageNumber()
{
    if (!CountsLogicalPages())
        return;
    TqbxXMLItem& numbers = LogicalPagesItem();
    // Total t is written backward from the current page down to the item with n = 1, without going
    // before the pass start. For example, with counter 3 and n = 1, 2, 3 on pages 0 to 2, all
    // three get t = 3.
    for (int i = std::min(CurPage, numbers.Count() - 1); i > passStartPage_ && i >= 0; --i) {
        TqbxXMLItem& item = *numbers.Items(i);
        item.SetProp("t", std::to_string(logicalCounter_));
        if (item.Prop("n") == "1")
            break;
    }
    // The counter resets, so the next page is numbered 1.
    logicalCounter_ = 0;
}

const TqbxXMLItem* TqbxPreviewPages::LogicalPageItem() const
{
    TqbxXMLItem& numbers = const_cast<TqbxPreviewPages*>(this)->LogicalPagesItem();
    // The list holds one number item per page, so CurPage indexes it directly.
    return CurPage >= 0 && CurPage < numbers.Count() ? numbers.Items(CurPage) : nullptr;
}

int TqbxPreviewPages::GetLogicalPageNumber() const
{
    const TqbxXMLItem* item = LogicalPageItem();
    // Without an item, the fallback is CurPage - FirstReportPageIndex + 1. For example, CurPage 4
    // with first index 2 gives 3.
    return item ? item->IntProp("n") : CurPage - FirstReportPageIndex + 1;
}

int TqbxPreviewPages::GetLogicalTotalPages() const
{
    const TqbxXMLItem* item = LogicalPageItem();
    if (item)
        return item->IntProp("t");
    return Report.RunCounters.TotalPages - FirstReportPageIndex;
}

// Keeping blocks together: objects cut from a page and pasted on the next, anchors moved with them.

void TqbxPreviewPages::CutObjects(int position)
{
    TqbxXMLItem* page = CurPageItem();
    if (!page)
        return;
    TqbxXMLItem& cut = *root().FindItem("cutted");
    // The loop ends only because AddItem takes each item out of the page. A negative position cuts
    // nothing.
    while (page->Count() > position && position >= 0)
        cut.AddItem(*page->Items(position));
}

void TqbxPreviewPages::PasteObjects(long double x, long double y)
{
    int at = root().Find("cutted");
    if (at < 0)
        return;
    TqbxXMLItem* cut = root().Items(at);
    TqbxXMLItem* page = CurPageItem();
    if (cut->Count() > 0 && page) {
        const TqbxXMLItem& first = *cut->Items(0);
        // Cut items are shifted so the first one lands at (x, y) and the others keep their
        // offsets. For example, a first item at t 500 pasted at y 40 gives dy = -460.
        long double dx = x - first.FloatProp("l"), dy = y - first.FloatProp("t");
        while (cut->Count() > 0) {
            TqbxXMLItem& item = *cut->Items(0);
            item.SetProp("l", FloatToText(item.FloatProp("l") + dx));
            item.SetProp("t", FloatToText(item.FloatProp("t") + dy));
            page->AddItem(item);
        }
    }
    // The cut element is always deleted, even when nothing was pasted.
    delete cut;
}

// Anchors.

void TqbxPreviewPages::AddAnchor(const std::string& text, long double top)
{
    TqbxXMLItem* item = AnchorsItem().Add();
    item->Name = "item";
    item->SetProp("text", text);
    // The page is stored 0-based and the top is rounded to a whole number.
    item->SetProp("page", std::to_string(CurPage));
    item->SetProp("top", std::to_string(RoundToInt(top)));
}

const TqbxXMLItem* TqbxPreviewPages::FindAnchor(const std::string& text) const
{
    TqbxXMLItem& anchors = const_cast<TqbxPreviewPages*>(this)->AnchorsItem();
    // The search goes from the last anchor back and ignores case, so the latest anchor with a text
    // wins.
    for (int i = anchors.Count() - 1; i >= 0; --i)
        if (SameText(anchors.Items(i)->Prop("text"), text))
            return anchors.Items(i);
    return nullptr;
}

int TqbxPreviewPages::GetAnchorPage(const std::string& text) const
{
    const TqbxXMLItem* anchor = FindAnchor(text);
    return anchor ? anchor->IntProp("page") + 1 : 1;
}

int TqbxPreviewPages::GetAnchorCursor() const
{
    // The index of the last anchor, or -1 when there are none. ShiftAnchors moves the anchors
    // after it.
    return const_cast<TqbxPreviewPages*>(this)->AnchorsItem().Count() - 1;
}

void TqbxPreviewPages::ShiftAnchors(int after, int top)
{
    TqbxXMLItem& anchors = AnchorsItem();
    if (after + 1 < 0 || after + 1 >= anchors.Count())
        return;
    // Every anchor after `after` moves by the same dy, which is taken from the first of them. For
    // example, a top of 700 moved to 30 gives dy = -670.
    int dy = top - anchors.Items(after + 1)->IntProp("top");
    for (int i = after + 1; i < anchors.Count(); ++i)
        MoveToNextPage(*anchors.Items(i), dy);
}

void TqbxPreviewPages::ModifyPageSize(const TqbxReportPage& templatePage, long double height, long double width)
{
    int index = SourceIndexOf(templatePage);
    // A template with no source copy is ignored.
    if (index < 0)
        return;
    TqbxReportPage& copy = *sourcePages_[static_cast<std::size_t>(index)];
    copy.SetPaperSize(kCustomPaperSize);
    copy.SetPaperWidth(width / qb01cm);
    copy.SetPaperHeight(height / qb01cm);
    // The page cache is cleared so that no cached page keeps the old size.
    ClearPageCache();
}

} // namespace qbx
