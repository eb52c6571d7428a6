// Prepared pages read back: pages rebuilt from their differences and cached, page edits, drawing,
// the mouse over a page, and exporting.
#include "base/FloatText.h"
#include "base/PageRange.h"
#include "base/Rounding.h"
#include "base/Unicode.h"
#include "base/Units.h"
#include "engine/TqbxCustomExportFilter.h"
#include "engine/TqbxPagePrefetch.h"
#include "engine/TqbxPreviewPages.h"
#include "formats/TqbxXMLSerializer.h"
#include "platform/Canvas.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "report/ClassRegistry.h"
#include "report/TqbxBands.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"
#include "views/TqbxDMPViews.h"
#include "views/TqbxGraphicViews.h"
#include "views/TqbxMemoView.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace qbx {
namespace {

// The source page index of an element named "page" + index; -1 for any other name.
int SourceIndexOfElement(const std::string& name)
{
    // Matching is case-insensitive on the prefix. "page3" gives 3, while "Page" alone, "pagex" or
    // "memo1" give -1, which means the element is a whole page.
    long long index = 0;
    if (name.size() <= 4 || AsciiUpper(name.substr(0, 4)) != "PAGE" || !TryTextToInt64(name.substr(4), index))
        return -1;
    return static_cast<int>(index);
}

// The page's background: colour, frame and back picture over the printable area.
void DrawPageBackground(TqbxReportPage& page, Canvas& canvas, long double scaleX, long double scaleY,
    long double offsetX, long double offsetY)
{
    // Nothing is drawn when the page has no colour, no back picture and no frame type.
    if (page.Color == clNone && page.BackPicture.empty() && page.Frame.Typ == 0)
        return;
    TqbxPictureView background;
    background.Color = page.Color;
    background.Frame.Assign(page.Frame);
    background.KeepAspectRatio = false;
    background.SetPicture(page.BackPicture);
    // The background covers only the printable area, which is the paper size minus both margins,
    // converted with qb01cm as the margins are.
    background.SetBounds(0, 0, (page.PaperWidth() - page.LeftMargin - page.RightMargin) * qb01cm,
        (page.PaperHeight() - page.TopMargin - page.BottomMargin) * qb01cm);
    // Shifted by the scaled left and top margins, the same origin DrawPage uses for the views, so
    // the background lines up with them.
    background.Draw(canvas, scaleX, scaleY, offsetX + page.LeftMargin * qb01cm * scaleX,
        offsetY + page.TopMargin * qb01cm * scaleY);
}

// The views of a page in drawing order (every descendant that is one).
std::vector<TqbxView*> ViewsOf(const TqbxComponent& page)
{
    // Views come in AllObjects order, which is also the drawing order; objects that are not views
    // are skipped.
    std::vector<TqbxView*> views;
    for (TqbxComponent* c : page.AllObjects())
        if (TqbxView* view = c->AsView())
            views.push_back(view);
    return views;
}

TRect ScaledRect(
    const TqbxComponent& c, long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    // Each edge is rounded separately. For example, AbsLeft 10, width 20, scale 1.5 and offset 3
    // give a left edge of 18 and a right edge of RoundToInt(3 + 45) = 48.
    return { RoundToInt(offsetX + c.AbsLeft() * scaleX), RoundToInt(offsetY + c.AbsTop() * scaleY),
        RoundToInt(offsetX + (c.AbsLeft() + c.Width()) * scaleX),
        RoundToInt(offsetY + (c.AbsTop() + c.Height()) * scaleY) };
}

// Swaps the left and right margins of a page for as long as it lives (mirrored even pages).
class MirroredMargins
{
public:
    // The swap is undone in the destructor, so the margins are restored even when drawing throws.
    MirroredMargins(TqbxReportPage& page, bool mirror)
        : page_(page)
        , mirror_(mirror)
    {
        if (mirror_)
            std::swap(page_.LeftMargin, page_.RightMargin);
    }
    ~MirroredMargins()
    {
        if (mirror_)
            std::swap(page_.LeftMargin, page_.RightMargin);
    }
    // A copy would swap the margins back a second time on destruction.
    MirroredMargins(const MirroredMargins&) = delete;
    MirroredMargins& operator=(const MirroredMargins&) = delete;

private:
    TqbxReportPage& page_;
    bool mirror_;
};

} // namespace

TqbxReportPage* TqbxPreviewPages::GetPage(int index)
{
    TqbxXMLItem* item = PageItem(index);
    if (!item)
        return nullptr;
    // While the engine runs, a page's element can still change, so a cached copy is thrown away
    // and the page is rebuilt.
    bool running = Report.EngineRunning;
    auto cached = CacheEntry(index);
    if (cached != pageCache_.end()) {
        if (!running) {
            // A cache hit is moved to the front, which makes the list least recently used at the
            // back.
            pageCache_.splice(pageCache_.begin(), pageCache_, cached);
            return pageCache_.front().second.get();
        }
        pageCache_.erase(cached); // while a run fills the store, pages are always rebuilt
    }
    // An unloaded element must be read back before the page can be built from it.
    document_.LoadItem(*item);
    pageCache_.emplace_front(index, BuildPage(*item));
    // Eviction runs after the new page is at the front, and it only removes from the back, so the
    // page returned here survives.
    EvictPages();
    return pageCache_.front().second.get();
}

void TqbxPreviewPages::ClearPageCache()
{
    pageCache_.clear();
}

void TqbxPreviewPages::EvictPages()
{
    // PagesInCache below 1 counts as 1. For example, a value of 0 still keeps one page, and the
    // loop never empties the cache.
    std::size_t limit = static_cast<std::size_t>(std::max(Report.PreviewOptions.PagesInCache, 1));
    while (pageCache_.size() > 1 && pageCache_.size() > limit) {
        // The element is looked up before the entry is removed, because the index lives only in
        // that entry.
        TqbxXMLItem* item = PageItem(pageCache_.back().first);
        pageCache_.pop_back();
        // A page unloaded before (or any, with the file cache) goes back where it was.
        if (item && item->Unloadable && (Report.EngineOptions.UseFileCache || item->HasStoredCopy()))
            document_.UnloadItem(*item);
    }
}

TqbxPreviewPages::PageCache::iterator TqbxPreviewPages::CacheEntry(int index)
{
    return std::find_if(pageCache_.begin(), pageCache_.end(), [&](const auto& e) { return e.first == index; });
}

bool TqbxPreviewPages::IsPageCached(int index)
{
    return CacheEntry(index) != pageCache_.end();
}

// Forgets a page the export rebuilt for itself; with `unload` the item's elements, read back only for
// the export, are to be dropped again (its unloaded copy is still the page as it is).
TqbxDrawnPage TqbxPreviewPages::ForgetExportedPage(int index, bool unload)
{
    // The rebuilt page is moved out of the cache into the result, so the caller decides when it is
    // destroyed.
    TqbxDrawnPage done;
    auto found = CacheEntry(index);
    if (found != pageCache_.end()) {
        done.Page = std::move(found->second);
        pageCache_.erase(found);
    }
    TqbxXMLItem* item = PageItem(index);
    // Elements are handed back only when the page may be unloaded and a stored copy exists to
    // reload it from.
    if (unload && item && item->Unloadable && item->HasStoredCopy())
        done.Elements = item;
    return done;
}

// On the prefetch thread: the page's elements read back when unloaded, then the page rebuilt.
TqbxPrefetchedPage TqbxPreviewPages::PrefetchPage(int index)
{
    TqbxPrefetchedPage built;
    TqbxXMLItem* item = PageItem(index);
    if (!item)
        return built;
    // Recorded before LoadItem, so the export can tell whether the elements were read back only
    // for itself.
    built.WasLoaded = item->Loaded;
    document_.LoadItem(*item);
    // Errors are collected in the result instead of the report, because this runs on the prefetch
    // thread.
    built.Page = BuildPage(*item, &built.Errors);
    return built;
}

std::unique_ptr<TqbxReportPage> TqbxPreviewPages::BuildPage(TqbxXMLItem& item, std::vector<std::string>* errors)
{
    // The serializer has no owner while objects are read against a source page. The whole-page
    // branch sets the owner to the new page.
    TqbxXMLSerializer serializer(nullptr);
    std::unique_ptr<TqbxReportPage> page;
    int source = SourceIndexOfElement(item.Name);
    if (source >= 0 && source < static_cast<int>(sourcePages_.size())) {
        const TqbxReportPage& copy = *sourcePages_[static_cast<std::size_t>(source)];
        // A fresh instance of the source copy's registered class takes the copy's properties and
        // name; its objects then come only from the element's children.
        page.reset(static_cast<TqbxReportPage*>(ClassRegistry::Instance().Create(copy.ClassName(), nullptr)));
        page->Assign(copy);
        page->SetName(copy.Name());
        // Each child element holds one object's differences from its source object, with its own
        // children nested below it.
        for (int i = 0; i < item.Count(); ++i)
            BuildObjects(*item.Items(i), *page, serializer);
    } else {
        // A page written whole (ModifyPage, AddFrom, a dot-matrix page): its element is the template form.
        bool dotMatrix = SameText(item.Name, TqbxDMPPage::StaticClassInfo().ClassName());
        page.reset(dotMatrix ? new TqbxDMPPage() : new TqbxReportPage());
        serializer.Owner = page.get();
        serializer.ReadRootComponent(*page, item);
    }
    // Dimensions are updated only after every object is in place.
    page->UpdateDimensions();
    for (const std::string& error : serializer.Errors.Items()) {
        if (errors)
            errors->push_back(error);
        else
            Report.Errors.Add(error);
    }
    return page;
}

void TqbxPreviewPages::BuildObjects(TqbxXMLItem& item, TqbxComponent& parent, TqbxXMLSerializer& serializer)
{
    TqbxComponent* object = nullptr;
    try {
        // A short name known to the dictionary is read as differences against that source object's
        // plan; any other element is read as a full component text.
        if (TqbxComponent* source = SourceObject(item.Name)) {
            object = serializer.ReadComponentFromPlan(&parent, PlanOf(*source, serializer), item.Text, true);
            object->SetName(source->Name());
            // A picture whose difference text did not bring its picture takes it from the picture
            // cache by its ImageIndex.
            if (TqbxPictureView* picture = TqbxPictureView::Of(*object); picture && picture->Picture().empty())
                picture->SetPicture(pictureCache_.Get(picture->ImageIndex));
        } else {
            object = serializer.ReadComponentFromText(&parent, item.Name + item.Text, true);
        }
    } catch (const Exception& e) {
        serializer.Errors.Add(e.what()); // an unknown name or class: the object and its children are left out
        return;
    }
    // Children are read into the object just made. Children of an object that failed were already
    // skipped by the return above.
    for (int i = 0; i < item.Count(); ++i)
        BuildObjects(*item.Items(i), *object, serializer);
}

const TqbxXMLSerializer::Plan& TqbxPreviewPages::PlanOf(TqbxComponent& source, TqbxXMLSerializer& serializer)
{
    std::lock_guard lock(plansLock_);
    // operator[] adds an empty entry the first time. The lock covers building the plan too, so two
    // threads never build it twice. The Plan sits behind a unique_ptr, so the returned reference
    // stays valid when the map rehashes, until ForgetSources.
    std::unique_ptr<const TqbxXMLSerializer::Plan>& plan = plans_[&source];
    if (!plan)
        plan = std::make_unique<const TqbxXMLSerializer::Plan>(serializer.MakePlan(source.BaseName(), source));
    return *plan;
}

void TqbxPreviewPages::ForgetSources()
{
    std::lock_guard lock(plansLock_);
    // The plans go before the pages, because their keys point into those pages.
    plans_.clear();
    sourcePages_.clear();
}

TPoint TqbxPreviewPages::GetPageSize(int index)
{
    TqbxXMLItem* item = PageItem(index);
    if (!item)
        return { 0, 0 };
    // Pages built from a source copy take its size without being rebuilt. A whole-page element
    // needs GetPage, which rebuilds and caches the page.
    int source = SourceIndexOfElement(item->Name);
    const TqbxReportPage* page = source >= 0 && source < static_cast<int>(sourcePages_.size())
        ? sourcePages_[static_cast<std::size_t>(source)].get()
        : GetPage(index);
    return page ? TPoint { RoundToInt(page->Width()), RoundToInt(page->Height()) } : TPoint { 0, 0 };
}

// Page edits.

void TqbxPreviewPages::AddEmptyPage(int index)
{
    TqbxXMLItem* at = PageItem(index);
    if (!at)
        return;
    // The new element is empty and has the name of the page at index, so it builds as that page's
    // source copy with no objects. It is inserted at index, moving the old page back by one.
    auto item = std::make_unique<TqbxXMLItem>();
    item->Name = at->Name;
    PagesItem().InsertItem(index, std::move(item));
    // Cached pages are keyed by index, which has just shifted, so the whole cache is dropped.
    ClearPageCache();
}

void TqbxPreviewPages::DeletePage(int index)
{
    TqbxXMLItem* item = PageItem(index);
    // The last remaining page is never deleted.
    if (!item || PageCount() < 2)
        return;
    delete item;
    ClearPageCache();
}

void TqbxPreviewPages::ModifyPage(int index, TqbxReportPage& page)
{
    TqbxXMLItem* item = PageItem(index);
    if (!item)
        return;
    // An unloaded element is read back first, so Clear and the rewrite work on its real content.
    document_.LoadItem(*item);
    item->Clear();
    TqbxXMLSerializer serializer(&page);
    serializer.WriteRootComponent(page, true, *item);
    // The element now holds a whole page that exists only in memory, so EvictPages never unloads
    // it.
    item->Unloadable = false;
    ClearPageCache();
}

void TqbxPreviewPages::AddFrom(TqbxReport& other)
{
    TqbxPreviewPages& theirs = other.PreviewPages();
    for (int i = 0; i < theirs.PageCount(); ++i) {
        TqbxReportPage* page = theirs.GetPage(i);
        if (!page)
            continue;
        // The new element takes the name of the last element when there is one, otherwise the
        // page's class name. That name replaces whatever WriteRootComponent set.
        std::string name = PageCount() > 0 ? PageItem(PageCount() - 1)->Name : page->ClassName();
        TqbxXMLItem* item = PagesItem().Add();
        TqbxXMLSerializer serializer(page);
        serializer.WriteRootComponent(*page, true, *item);
        item->Name = name;
    }
    ClearPageCache();
}

// Drawing.

void TqbxPreviewPages::DrawPage(
    int index, Canvas& canvas, long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    TqbxReportPage* page = GetPage(index);
    if (!page)
        return;
    // Index 1 is the second page, so odd indices are the even page numbers whose margins are
    // mirrored.
    MirroredMargins mirror(*page, page->MirrorMargins && index % 2 == 1);
    // Only screen canvases are clipped to the paper, whose right and bottom edges are pulled in by
    // one pixel. Printer canvases are left unclipped.
    bool printer = canvas.IsPrinter();
    if (!printer) {
        canvas.SaveClip();
        canvas.IntersectClip(
            { RoundToInt(offsetX), RoundToInt(offsetY), RoundToInt(page->PaperWidth() * qb01cm * scaleX + offsetX - 1),
                RoundToInt(page->PaperHeight() * qb01cm * scaleY + offsetY - 1) });
    }
    try {
        DrawPageBackground(*page, canvas, scaleX, scaleY, offsetX, offsetY);
        // Views are positioned from the page's top-left margin corner.
        long double x = offsetX + page->LeftMargin * qb01cm * scaleX;
        long double y = offsetY + page->TopMargin * qb01cm * scaleY;
        int pageCount = PageCount();
        for (TqbxView* view : ViewsOf(*page)) {
            TRect r = ScaledRect(*view, scaleX, scaleY, x, y);
            // A view is skipped only when even its rectangle grown by 20 pixels on each side is
            // not visible.
            if (!canvas.RectVisible({ r.Left - 20, r.Top - 20, r.Right + 20, r.Bottom + 20 }))
                continue;
            // Views marked not printable still show on screen and are skipped only on a printer.
            if (printer && !view->Printable)
                continue;
            // Memos are given the total page count, the copy number and the print scale before
            // they are drawn.
            if (auto* memo = view->AsMemo()) {
                memo->TotalPages = pageCount;
                memo->CopyNo = CopyNo;
                memo->PrintScale = PrintScale;
            }
            view->SetPrinting(printer);
            view->Draw(canvas, scaleX, scaleY, x, y);
            view->SetPrinting(false);
        }
    } catch (...) {
        // The clip is restored on failure too, so the canvas is left as the caller gave it.
        if (!printer)
            canvas.RestoreClip();
        throw;
    }
    if (!printer)
        canvas.RestoreClip();
}

// The mouse over a prepared page.

TRect TqbxPreviewPages::SheetRect(
    int index, const TqbxComponent& object, long double scale, long double offsetX, long double offsetY)
{
    TqbxReportPage* page = GetPage(index);
    // The margins are chosen here instead of swapped, matching the layout DrawPage gives mirrored
    // even pages.
    bool mirror = page->MirrorMargins && index % 2 == 1;
    long double left = mirror ? page->RightMargin : page->LeftMargin;
    return ScaledRect(
        object, scale, scale, offsetX + left * qb01cm * scale, offsetY + page->TopMargin * qb01cm * scale);
}

TqbxObjectOverResult TqbxPreviewPages::ObjectOver(int index, int x, int y, bool click, long double scale,
    long double offsetX, long double offsetY, int button, int shift)
{
    TqbxObjectOverResult result;
    // Nothing reacts while a run is filling the store or when the index has no page.
    if ((Report.EngineRunning) || !PageItem(index))
        return result;
    TqbxReportPage* page = GetPage(index);
    // A URL shown on an earlier hover is cleared unless the object under the mouse sets it again.
    Report.ProgressMessage("");
    std::vector<TqbxComponent*> objects = page->AllObjects();
    // Objects are tested in reverse drawing order, so the topmost object under the mouse wins.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        TqbxComponent& c = **it;
        TRect r = SheetRect(index, c, scale, offsetX, offsetY);
        if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom)
            continue;
        // A click on a group header, or on any direct child of one, counts as a click on that
        // header.
        auto* header = dynamic_cast<TqbxGroupHeader*>(&c);
        if (!header)
            header = dynamic_cast<TqbxGroupHeader*>(c.Parent());
        if (header && header->DrillDown) {
            result.Cursor = crHandPoint;
            if (click) {
                // The key is the header's name and tag joined by a dot. Clicking adds it to
                // DrillDownList or removes it when already there, and Rebuild tells the caller to
                // rebuild.
                std::string key = header->Name() + "." + std::to_string(header->Tag());
                auto& list = Report.DrillDownList;
                auto found = std::find(list.begin(), list.end(), key);
                if (found == list.end())
                    list.push_back(key);
                else
                    list.erase(found);
                result.Rebuild = true;
            }
            return result;
        }
        auto* view = dynamic_cast<TqbxView*>(&c);
        if (!view)
            continue;
        if (view->Cursor != 0)
            result.Cursor = view->Cursor;
        if (!view->URL.empty()) {
            Report.ProgressMessage(view->URL);
            if (view->Cursor == 0)
                result.Cursor = crHandPoint;
        }
        if (!click) {
            if (Report.OnMouseOverObject)
                Report.OnMouseOverObject(*view);
            return result;
        }
        const std::string& url = view->URL;
        // "@5" asks to show page 5. Text after "@" that is not a number leaves ShowPage unset.
        if (!url.empty() && url[0] == '@') {
            long long pageNo = 0;
            if (TryTextToInt64(url.substr(1), pageNo))
                result.ShowPage = static_cast<int>(pageNo);
        } else if (!url.empty() && url[0] == '#') {
            const TqbxXMLItem* anchor = FindAnchor(url.substr(1));
            // Anchors store 0-based pages, hence the +1. A missing anchor shows page 1 at top 0.
            result.ShowPage = anchor ? anchor->IntProp("page") + 1 : 1;
            result.ShowTop = anchor ? anchor->IntProp("top") : 0;
        } else if (!url.empty()) {
            result.OpenURL = url;
        }
        bool modified = false;
        if (!view->OnPreviewClick().empty()) {
            // The handler gets the view, the button, the shift state and whether it modified the view.
            Variant args = Variant::CreateArray({ { 0, 3 } });
            args.Element(0) = Variant(view->Handle());
            args.Element(1) = Variant(button);
            args.Element(2) = Variant(shift);
            args.Element(3) = Variant(false);
            try {
                Report.RunScriptEventWithParams(view->OnPreviewClick(), args, true);
                modified = args.Element(3).AsBoolean();
            } catch (const std::exception& e) {
                // A failing script is reported, and the click still goes on to OnClickObject.
                Report.Errors.Add(e.what());
                Report.ShowErrors();
            }
        }
        if (Report.OnClickObject)
            Report.OnClickObject(*view, button, shift, modified);
        if (modified) {
            // The edited page is written back whole into its element. ModifyPage also clears the
            // cache.
            ModifyPage(index, *page);
            result.Repaint = true;
        }
        return result;
    }
    return result;
}

// Exporting.

bool TqbxPreviewPages::Export(TqbxCustomExportFilter& filter)
{
    // A cancelled dialog exports nothing.
    if (!filter.ShowModal())
        return false;
    Report.Terminated = false;
    std::vector<PageSpan> spans;
    // Current page only becomes a one-page range holding CurPreviewPage.
    std::string range = filter.CurrentPageOnly() ? std::to_string(CurPreviewPage) : filter.PageRange();
    if (!ParsePageRange(range, spans)) {
        Report.Errors.Add("Invalid page range '" + range + "'");
        Report.ShowErrors();
        return false;
    }
    bool ok = true;
    Report.ProgressStart(ptExporting);
    try {
        filter.OnBeginDoc();
        int count = PageCount();
        std::vector<int> rebuilt;
        for (int i = 0; i < count; ++i)
            if (PageInRange(spans, i + 1, count) && !IsPageCached(i))
                rebuilt.push_back(i);
        std::optional<TqbxPagePrefetch> prefetch;
        // The prefetch thread is started only for more than one page, and never while the engine
        // is running.
        if (rebuilt.size() > 1 && !Report.EngineRunning)
            prefetch.emplace(rebuilt, [this](int index) { return PrefetchPage(index); });
        // Each page is visited once: one rebuilt only for the export is dropped when the next is done
        // (the last stays, as drawn), so that an export does not fill the cache the preview keeps.
        int dropNext = -1;
        bool unloadNext = false;
        for (int i = 0; i < count && !Report.Terminated; ++i) {
            if (!PageInRange(spans, i + 1, count))
                continue;
            bool wasCached = IsPageCached(i), wasLoaded = true;
            if (prefetch && prefetch->Builds(i)) {
                TqbxPrefetchedPage built = prefetch->Take(i); // the element is the prefetch's until then
                for (const std::string& error : built.Errors)
                    Report.Errors.Add(error);
                wasLoaded = built.WasLoaded;
                // Put at the front of the cache so GetPage below finds it instead of building it
                // again.
                if (built.Page)
                    pageCache_.emplace_front(i, std::move(built.Page));
            } else {
                wasLoaded = PageItem(i)->Loaded;
            }
            // A page that was neither prefetched nor cached is rebuilt here on this thread.
            TqbxReportPage* page = GetPage(i);
            filter.OnBeginPage(i, *page);
            for (TqbxView* view : ViewsOf(*page)) {
                if (auto* memo = view->AsMemo())
                    memo->TotalPages = count;
                filter.OnData(*view);
            }
            filter.OnEndPage();
            // The previous page is dropped only now, after the next one is done. It is handed to
            // the prefetch when there is one, otherwise released.
            if (dropNext >= 0) {
                TqbxDrawnPage done = ForgetExportedPage(dropNext, unloadNext);
                if (prefetch)
                    prefetch->Recycle(std::move(done));
                else
                    done.Release();
            }
            // A page that was cached before the export stays in the cache.
            dropNext = wasCached ? -1 : i;
            // Elements that were unloaded before the export go back to being unloaded when the
            // page is dropped.
            unloadNext = !wasLoaded;
            Report.Progress(ptExporting, i + 1);
            // Processing messages keeps the UI responsive and lets Terminated be set to stop the
            // loop.
            CurrentPlatform().GetUi().ProcessMessages();
        }
        filter.OnEndDoc();
    } catch (const Exception& e) {
        Report.Errors.Add(e.what());
        ok = false;
    }
    Report.ProgressStop(ptExporting);
    if (!ok)
        Report.ShowErrors();
    return ok;
}

} // namespace qbx
