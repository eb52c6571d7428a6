// One band through the engine: its objects' data and heights, stretching and shifting, the fit check,
// output to the prepared pages, splitting across pages, and the end of its print.
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Rounding.h"
#include "base/Unicode.h"
#include "base/Units.h"
#include "engine/TqbxAggregate.h"
#include "engine/TqbxEngine.h"
#include "engine/TqbxPreviewPages.h"
#include "report/TqbxBands.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"
#include "views/TqbxDMPViews.h"
#include "views/TqbxMemoView.h"
#include "views/TqbxView.h"

#include <algorithm>
#include <cmath>

namespace qbx {
namespace {

// One dot-matrix text row, added below a dot-matrix memo whose frame has a bottom line.
constexpr long double kDotMatrixRow = 17;

// Only dot-matrix memos count: any other component, or a memo whose Typ lacks the bottom bit,
// gives false.
bool HasBottomFrame(const TqbxComponent& c)
{
    const auto* memo = dynamic_cast<const TqbxDMPMemoView*>(&c);
    return memo && (memo->Frame.Typ & ftBottom);
}

} // namespace

// The cached list is reused only while it names the band's objects one to one and in the same
// order. Splitting and subreports printed on the parent reparent or append objects, so any change
// rebuilds it. The returned reference is valid until a later call rebuilds the list.
const std::vector<TqbxEngine::ObjectKind>& TqbxEngine::Kinds(TqbxBand& band)
{
    std::vector<ObjectKind>& kinds = State(band).Kinds;
    const std::vector<TqbxComponent*>& objects = band.Objects();
    bool current = kinds.size() == objects.size();
    for (std::size_t i = 0; current && i < objects.size(); ++i)
        current = kinds[i].Object == objects[i];
    if (current)
        return kinds;
    kinds.clear();
    for (TqbxComponent* c : objects) {
        ObjectKind kind;
        kind.Object = c;
        kind.Component = dynamic_cast<TqbxReportComponent*>(c);
        kind.Stretcheable = dynamic_cast<TqbxStretcheable*>(c);
        kind.Memo = dynamic_cast<TqbxCustomMemoView*>(c);
        kind.Subreport = dynamic_cast<TqbxSubreport*>(c);
        kind.DotMatrixBottomFrame = HasBottomFrame(*c);
        kinds.push_back(kind);
    }
    return kinds;
}

// The casts run once per band entry in bands_; later calls only read the cached flags, so erasing
// the entry is what makes them run again.
TqbxEngine::BandState& TqbxEngine::KindOf(TqbxBand& band)
{
    BandState& state = State(band);
    if (!state.KindKnown) {
        state.AsData = dynamic_cast<TqbxDataBand*>(&band);
        state.AsGroupHeader = dynamic_cast<TqbxGroupHeader*>(&band);
        state.IsNullBand = dynamic_cast<TqbxNullBand*>(&band) != nullptr;
        state.PrintsWhereItIs = state.IsNullBand || dynamic_cast<TqbxOverlay*>(&band);
        state.KindKnown = true;
    }
    return state;
}

void TqbxEngine::CallHandler(TqbxComponent& sender, const std::string& handler)
{
    report_.RunScriptEvent(sender, handler, false);
}

// BeforePrint runs even for an invisible band. Visible is read only after OnBeforePrint, because
// that handler can hide the object, and a hidden object takes no data.
void TqbxEngine::TakeData(TqbxReportComponent& object, bool bandVisible)
{
    report_.CurrentObjectName = object.Name();
    object.BeforePrint();
    if (!bandVisible)
        return;
    CallHandler(object, object.OnBeforePrint());
    if (object.Visible()) {
        object.GetData();
        CallHandler(object, object.OnAfterData());
    }
}

void TqbxEngine::PrepareBand(TqbxBand& band)
{
    curBand_ = &band;
    // What "Page", "Page#" and "TotalPages" read while the band's objects take their data; they change
    // only with the page or a reset of the numbering.
    if (pages_.CurPage != countersPage_) {
        countersPage_ = pages_.CurPage;
        report_.RunCounters.CurPage = pages_.CurPage;
        report_.RunCounters.LogicalPage = pages_.GetLogicalPageNumber();
        report_.RunCounters.LogicalTotalPages = pages_.GetLogicalTotalPages();
    }
    // The shift tree must exist before any height changes, because ShiftObjects below walks it.
    BuildShiftTree(band);
    bool eventsRan = &band == curHBand_; // a row crossed by vertical bands had its events already
    if (!eventsRan) {
        report_.CurrentObjectName = band.Name();
        band.BeforePrint();
        CallHandler(band, band.OnBeforePrint());
    }
    bool stretched = false, onParent = false;
    const std::vector<ObjectKind>& kinds = Kinds(band);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const ObjectKind& kind = kinds[i];
        TqbxReportComponent* object = kind.Component;
        if (!object)
            continue;
        bool cell = eventsRan; // the row's objects and the cells of vertical bands have their data
        if (kind.Subreport && kind.Subreport->PrintOnParent && kind.Subreport->Visible())
            onParent = true;
        if (!cell)
            TakeData(*object, band.Visible());
        TqbxStretcheable* stretcheable = kind.Stretcheable;
        // ShiftDelta is the object's growth: a memo 20 high whose text needs 35 gets height 35 and
        // ShiftDelta 15, which ShiftObjects passes to the objects below it.
        State(*kind.Object).ShiftDelta = 0;
        // Only growth counts: a CalcHeight below the design height leaves the object as it is.
        if (band.Visible() && object->Visible() && stretcheable && stretcheable->StretchMode != smDontStretch) {
            long double h = stretcheable->CalcHeight();
            if (h > stretcheable->Height()) {
                State(*kind.Object).ShiftDelta = h - stretcheable->Height();
                stretcheable->SetHeight(h);
                stretched = true;
            }
        }
    }
    // An invisible band stops after its objects' BeforePrint, so no stretching, shifting or parent
    // subreports happen for it.
    if (!band.Visible())
        return;
    // The walk starts at the band with no shift of its own; each object's ShiftDelta is then
    // handed down its subtree.
    if (stretched)
        ShiftObjects(band, 0, true);
    if (onParent)
        ShowSubreportsOnParent(band);
    // The lowest bottom, with one 17-pixel dot-matrix row under a bottom-framed dot-matrix memo:
    // such a memo at top 40 and height 20 gives 77.
    long double bottom = 0;
    for (const ObjectKind& kind : Kinds(band)) {
        const TqbxComponent& c = *kind.Object;
        bottom = std::max(bottom, c.Top() + c.Height() + (kind.DotMatrixBottomFrame ? kDotMatrixRow : 0));
    }
    if (band.Stretched)
        band.SetHeight(bottom);
    report_.CurrentObjectName = band.Name();
    // The handler runs after the band's height is set, so it sees the stretched height.
    CallHandler(band, band.OnAfterCalcHeight);
    // smMaxHeight objects reach the final bottom, minus the frame row where one is added, so they
    // don't raise the bottom again.
    for (const ObjectKind& kind : Kinds(band))
        if (TqbxStretcheable* s = kind.Stretcheable; s && s->StretchMode == smMaxHeight)
            s->SetHeight(bottom - s->Top() - (kind.DotMatrixBottomFrame ? kDotMatrixRow : 0));
}

// smAlways objects move by the parent's shift and pass on that shift plus their own growth;
// smDontShift objects stay but still pass it on. Clearing ShiftDelta after use keeps a later call
// from applying it twice.
void TqbxEngine::ShiftObjects(TqbxComponent& parent, long double shift, bool parentIsBand)
{
    for (TqbxComponent* c : State(parent).ShiftList) {
        auto* view = dynamic_cast<TqbxView*>(c);
        TqbxShiftMode mode = view ? view->ShiftMode : smAlways;
        long double delta = State(*c).ShiftDelta;
        switch (mode) {
        case smAlways:
            c->SetTop(c->Top() + shift);
            ShiftObjects(*c, shift + delta, false);
            break;
        case smWhenOverlapped: {
            long double parentBottom = parent.Top() + parent.Height();
            // Nothing sits below a band inside it, so a direct child of the band stays and passes
            // only its own growth.
            if (parentIsBand) {
                ShiftObjects(*c, delta, false);
            } else if (c->Top() < parentBottom) {
                // Parent bottom 60 and child top 55: the child moves to 60 and passes 5 plus its
                // own growth.
                long double overlap = parentBottom - c->Top();
                c->SetTop(parentBottom);
                ShiftObjects(*c, overlap + delta, false);
            } else {
                ShiftObjects(*c, delta, false);
            }
            break;
        }
        case smDontShift:
            ShiftObjects(*c, shift + delta, false);
            break;
        }
        State(*c).ShiftDelta = 0;
    }
}

// A null band is ignored, so FindBand results can be passed straight in. With KeepChild the band
// and its child chain form one kept block.
void TqbxEngine::ShowBand(TqbxBand* band)
{
    if (!band)
        return;
    if (band->KeepChild)
        StartKeep(*band, 0);
    OutputBand(*band);
    // The child follows recursively, so a chain of children prints in order; an invisible band
    // still passes on when PrintChildIfInvisible is set.
    if (TqbxBand* child = band->Child(); child && (band->Visible() || band->PrintChildIfInvisible))
        ShowBand(child);
    if (band->KeepChild)
        EndKeep(*band);
    // A data band's values reach the aggregates only after its child has printed; vertical bands
    // are left out.
    if (!band->Vertical && KindOf(*band).AsData)
        aggregates_->AddValues(*band, 0);
}

void TqbxEngine::OutputBand(TqbxBand& band)
{
    BandState& state = KindOf(band);
    bool crossed = state.HasVBands;
    std::vector<int> splits;
    if (crossed) {
        // The row and its own objects take their data first, while Line is still the row's.
        report_.CurrentObjectName = band.Name();
        band.BeforePrint();
        CallHandler(band, band.OnBeforePrint());
        for (const ObjectKind& kind : Kinds(band))
            if (kind.Component)
                TakeData(*kind.Component, band.Visible());
        // The vertical run moves CurX and the add mode, so both are put back; its page splits are
        // kept for the row output below.
        RunVerticalBands(band);
        CurX = 0;
        pages_.AddMode = TqbxAddMode::amAdd;
        splits = vPageSplits_;
    }
    // A vertical band becomes cells here and never goes through the fit check.
    if (band.Vertical) {
        ShowVBand(band);
        return;
    }
    TqbxDataBand* data = state.AsData;
    bool multiColumn = data && data->Columns > 1;
    bool recordBand = data || state.AsGroupHeader;
    // A data band or group header breaks only when its BandLine isn't 1, and reprinted headers
    // never break, so they don't start a new page from inside a page start.
    if (!reprintingHeaders_ && band.Visible() && band.StartNewPage && (!recordBand || state.BandLine != 1)) {
        startNewPageBand_ = &band;
        if (TqbxGroupHeader* header = state.AsGroupHeader; header && header->ResetPageNumbers) {
            pages_.ResetLogicalPageNumber();
            // -2 never equals a page index, so the next PrepareBand reads the counters again after
            // the numbering reset.
            countersPage_ = -2;
        }
        NewPage();
        startNewPageBand_ = nullptr;
    }
    PrepareBand(band);
    // Kept before SplitBand can change the height; AddBandOutline uses it to find a stretched
    // band's top.
    state.PreparedHeight = band.Height();
    if (band.Visible()) {
        try {
            // Bands shown while a page starts (reprinted headers, or any band inside a break) print where
            // they are: a new page would start with them again, and break again, without end.
            bool fits = multiColumn || state.PrintsWhereItIs || redirectBand_ || reprintingHeaders_ || breaking_
                || FreeSpace() >= band.Height();
            // A split band ends here: its pieces go out, its aggregates reset, and its subreports
            // don't run.
            if (!fits && band.AllowSplit) {
                SplitBand(band);
                FinishBand(band);
                aggregates_->Reset(band);
                return;
            }
            if (!fits) {
                // Memos that suppress repeated values forget the last value, and the band is
                // prepared again, so it takes its data anew before it moves to the next column or
                // page.
                bool suppressed = false;
                for (TqbxComponent* c : band.Objects())
                    if (auto* memo = dynamic_cast<TqbxCustomMemoView*>(c); memo && memo->SuppressRepeated) {
                        memo->ResetSuppressed();
                        suppressed = true;
                    }
                if (suppressed) {
                    FinishBand(band);
                    PrepareBand(band);
                }
                // breaking_ makes the bands NewColumn shows on the way print where they are; it is
                // cleared on both paths so an exception doesn't leave it set.
                breaking_ = true;
                try {
                    NewColumn();
                } catch (...) {
                    breaking_ = false;
                    throw;
                }
                breaking_ = false;
            }
            // Null bands keep their own position; a multi-column data band adds CurX to its design
            // Left.
            if (!state.IsNullBand) {
                band.SetLeft(multiColumn ? band.Left() + CurX : CurX);
                band.SetTop(CurY);
            }
            // While subreports print on their parent, each band is copied as a child of the
            // collecting band instead of going to the pages.
            if (redirectBand_) {
                auto* copy = new TqbxNullBand(redirectBand_.get());
                copy->AssignAll(band);
            } else if (crossed) {
                vPageSplits_ = splits;
                curHBand_ = &band;
                OutputSplitRow();
            } else if (!(reprintingHeaders_ && pages_.BandExists(band))) {
                pages_.AddObject(band);
            }
            CurY += band.Height();
        } catch (...) {
            FinishBand(band);
            throw;
        }
        FinishBand(band);
        aggregates_->Reset(band);
        // Subreports run only after the band is on the page and CurY is below it.
        ShowSubreports(band);
    } else {
        aggregates_->Reset(band);
    }
    if (crossed)
        curHBand_ = nullptr;
}

// A subreport whose page is already being run (its own page, or one of the pages that print it) would
// run it again without end; the run stops with an error naming it instead.
void TqbxEngine::RunSubreportPage(const TqbxSubreport& subreport)
{
    // subreportPages_ works as a stack, pushed here and popped on both normal and failing exit:
    // page A printing B while B prints A throws on the second A.
    TqbxReportPage& page = *subreport.Page();
    if (std::find(subreportPages_.begin(), subreportPages_.end(), &page) != subreportPages_.end())
        throw Exception("Circular subreport reference: subreport " + subreport.Name() + " prints page " + page.Name()
            + ", which is already being printed");
    subreportPages_.push_back(&page);
    try {
        RunPage(page);
    } catch (...) {
        subreportPages_.pop_back();
        throw;
    }
    subreportPages_.pop_back();
}

// Subreports of a printed band run side by side, each from the band's top, and output goes on below the
// one that reached furthest.
void TqbxEngine::ShowSubreports(TqbxBand& band)
{
    std::vector<TqbxSubreport*> subreports;
    for (const ObjectKind& kind : Kinds(band))
        if (TqbxSubreport* sub = kind.Subreport; sub && sub->Visible() && !sub->PrintOnParent && sub->Page())
            subreports.push_back(sub);
    if (subreports.empty())
        return;
    // Each subreport starts from the same page, column and origin, so they print side by side.
    int savedPage = pages_.CurPage, savedColumn = CurColumn;
    long double savedX = CurX, savedY = CurY, savedOrigin = originX_;
    int furthestPage = -1, furthestColumn = 0;
    long double furthestY = 0;
    for (TqbxSubreport* sub : subreports) {
        pages_.CurPage = savedPage;
        CurColumn = savedColumn;
        originX_ = savedOrigin + sub->Left();
        CurX = savedX + sub->Left();
        // OutputBand has moved CurY past the band, so CurY minus the band height is its top: a
        // band at 100 high 40 leaves CurY 140, and a subreport at Top 10 starts at 110.
        CurY = savedY - band.Height() + sub->Top();
        RunSubreportPage(*sub);
        // Page decides first, then column, then Y: page 3 at Y 50 is further than page 2 at Y 900.
        bool further = pages_.CurPage > furthestPage
            || (pages_.CurPage == furthestPage
                && (CurColumn > furthestColumn || (CurColumn == furthestColumn && CurY > furthestY)));
        if (further) {
            furthestPage = pages_.CurPage;
            furthestColumn = CurColumn;
            furthestY = CurY;
        }
    }
    pages_.CurPage = furthestPage;
    CurColumn = furthestColumn;
    // CurX comes from the column, not from the last subreport's Left, so output goes on at the
    // column's left edge.
    CurX = savedOrigin + (CurColumn > 1 ? ColumnLeft(CurColumn) : 0);
    CurY = furthestY;
    originX_ = savedOrigin;
}

// Subreports printed on their parent: their bands are collected, then their views join this band.
void TqbxEngine::ShowSubreportsOnParent(TqbxBand& band)
{
    if (redirectBand_)
        return; // no nesting
    // The object count before the subreports is recorded, so FinishBand can delete the views added
    // past it.
    State(band).ChildCount = static_cast<int>(band.Objects().size());
    // A non-null redirectBand_ is what makes OutputBand copy bands into it instead of the pages.
    redirectBand_ = std::make_unique<TqbxNullBand>(nullptr);
    long double savedX = CurX, savedY = CurY, savedOrigin = originX_;
    auto restore = [&] {
        CurX = savedX;
        CurY = savedY;
        originX_ = savedOrigin;
    };
    std::vector<TqbxSubreport*> subreports;
    for (TqbxComponent* c : band.Objects())
        if (auto* sub = dynamic_cast<TqbxSubreport*>(c); sub && sub->Visible() && sub->PrintOnParent && sub->Page())
            subreports.push_back(sub);
    try {
        for (TqbxSubreport* sub : subreports) {
            originX_ = savedOrigin + sub->Left();
            CurX = savedX + sub->Left();
            // CurY starts at the subreport's Top, so the collected bands lie relative to this
            // band's top.
            CurY = sub->Top();
            RunSubreportPage(*sub);
        }
    } catch (...) {
        restore();
        redirectBand_.reset();
        throw;
    }
    restore();
    std::vector<TqbxComponent*> collected = redirectBand_->AllObjects();
    // Each collected view joins this band at its absolute position and stops stretching, its
    // height already settled when its own band printed; subreport objects are skipped.
    for (TqbxComponent* c : collected) {
        auto* view = dynamic_cast<TqbxView*>(c);
        if (!view || dynamic_cast<TqbxSubreport*>(c))
            continue;
        long double left = c->AbsLeft(), top = c->AbsTop();
        c->SetParentFont(false);
        c->SetParent(&band);
        c->SetLeft(left);
        c->SetTop(top);
        if (auto* s = dynamic_cast<TqbxStretcheable*>(c))
            s->StretchMode = smDontStretch;
    }
    redirectBand_.reset();
}

// The OnAfterPrint handlers run only for a visible band, but every object's AfterPrint and the
// band's own run regardless, matching the BeforePrint calls made even for invisible bands.
void TqbxEngine::FinishBand(TqbxBand& band)
{
    const std::vector<ObjectKind>& kinds = Kinds(band);
    if (band.Visible()) {
        for (const ObjectKind& kind : kinds)
            if (TqbxReportComponent* object = kind.Component) {
                report_.CurrentObjectName = object->Name();
                CallHandler(*object, object->OnAfterPrint());
            }
    }
    for (const ObjectKind& kind : kinds)
        if (TqbxReportComponent* object = kind.Component)
            object->AfterPrint();
    report_.CurrentObjectName = band.Name();
    if (band.Visible())
        CallHandler(band, band.OnAfterPrint());
    band.AfterPrint();
    // Deleting from the back removes the views ShowSubreportsOnParent appended past the recorded
    // count; -1 means none were added.
    if (int& keep = State(band).ChildCount; keep != -1) {
        while (static_cast<int>(band.Objects().size()) > keep)
            delete band.Objects().back(); // the views subreports printed on this band
        keep = -1;
    }
}

void TqbxEngine::ShowBandOfClass(std::string_view className)
{
    // A page without a band of that class shows nothing, since ShowBand ignores null.
    ShowBand(FindBand(className));
}

// A page footer, column footer or top overlay at the current Y.
void TqbxEngine::ShowFooter(TqbxBand& band)
{
    // Footers go at the current Y and left 0, with no fit check and no column offset.
    PrepareBand(band);
    if (band.Visible()) {
        band.SetLeft(0);
        band.SetTop(CurY);
        auto* footer = dynamic_cast<TqbxPageFooter*>(&band);
        // A page footer is dropped on the first page without PrintOnFirstPage or on the last page
        // without PrintOnLastPage.
        bool dropped
            = footer && ((isFirstPage_ && !footer->PrintOnFirstPage) || (isLastPage_ && !footer->PrintOnLastPage));
        if (!dropped && !pages_.BandExists(band)) {
            pages_.AddObject(band);
            CurY += band.Height();
        }
        // A dropped page footer's totals carry over to the next page.
        if (dropped) {
            FinishBand(band);
            return;
        }
    }
    // Only a footer that printed or was invisible resets its totals.
    FinishBand(band);
    aggregates_->Reset(band);
}

void TqbxEngine::ShowColumnFooter()
{
    // A page without a column footer shows none.
    TqbxBand* footer = FindBand("TqbxColumnFooter");
    if (!footer)
        return;
    PrepareBand(*footer);
    if (footer->Visible()) {
        // Left is measured from originX_, so inside a subreport the footer lies under the
        // subreport's column.
        footer->SetLeft(CurX - originX_);
        footer->SetTop(CurY);
        pages_.AddObject(*footer);
        CurY += footer->Height();
    }
    FinishBand(*footer);
    aggregates_->Reset(*footer);
}

// Objects placed directly on the page print once per page instance, at their page position.
void TqbxEngine::ShowPageObjects()
{
    // Bands are left out; only objects placed straight on the page are gathered.
    std::vector<TqbxComponent*> loose;
    for (TqbxComponent* c : page_->Objects())
        if (!c->IsBand())
            loose.push_back(c);
    if (loose.empty())
        return;
    long double savedY = CurY;
    // A temporary null band the size of the page lends them a parent, so ShowBand prints them like
    // any band; they go back to the page afterwards, on failure too.
    TqbxNullBand band(nullptr);
    band.SetBounds(0, 0, PageWidth, PageHeight);
    for (TqbxComponent* c : loose)
        c->SetParent(&band);
    try {
        band.AlignChildren();
        ShowBand(&band);
    } catch (...) {
        for (TqbxComponent* c : loose)
            c->SetParent(page_);
        throw;
    }
    for (TqbxComponent* c : loose)
        c->SetParent(page_);
    // The temporary band's side-table entries are erased, since a later band at the same address
    // would otherwise inherit its state.
    bands_.erase(&band);
    objects_.erase(&band);
    // CurY is put back, so page objects take no room from the bands.
    CurY = savedY;
}

void TqbxEngine::AddBandOutline(TqbxBand& band)
{
    if (band.OutlineText.empty() || !band.Visible())
        return;
    report_.CurrentObjectName = band.Name();
    // CurY is already below the band, so its top is CurY minus its height: CurY 300 after a band
    // of 60 gives position 240. A stretched band uses its prepared height.
    long double h = band.Stretched ? State(band).PreparedHeight : band.Height();
    pages_.Outline().AddItem(report_.Calc(band.OutlineText).ToText(), RoundToInt(CurY - h));
}

void TqbxEngine::AddPageOutline()
{
    if (page_->OutlineText.empty())
        return;
    // Page items start from the outline's root, at position 0, the page's top.
    pages_.Outline().LevelRoot();
    report_.CurrentObjectName = page_->Name();
    pages_.Outline().AddItem(report_.Calc(page_->OutlineText).ToText(), 0);
}

void TqbxEngine::ResetSuppressValues(TqbxBand& band)
{
    for (const ObjectKind& kind : Kinds(band))
        if (kind.Memo)
            kind.Memo->ResetSuppressed();
}

void TqbxEngine::RestoreObjects(TqbxBand& band, const std::vector<TqbxComponent*>& objects)
{
    // Reparenting and then moving each object to its index puts the band's children back in the
    // order of the list.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        objects[i]->SetParent(&band);
        band.MoveChild(objects[i], static_cast<int>(i));
    }
}

// A band with AllowSplit taller than the free space goes out in pieces, one per column or page.
void TqbxEngine::SplitBand(TqbxBand& band)
{
    constexpr long double kWholeRest = 1e12L; // a split below everything: all that is left fits
    // initial keeps every object in order for the restore; subreports stay in the band and go out
    // with the first piece.
    std::vector<TqbxComponent*> initial(band.Objects().begin(), band.Objects().end());
    std::vector<TqbxComponent*> remaining;
    TqbxComponent holder; // keeps the objects while they are out of the band, in the band's font
    holder.SetFont(band.Font());
    for (TqbxComponent* c : initial) {
        if (dynamic_cast<TqbxSubreport*>(c))
            continue;
        if (auto* s = dynamic_cast<TqbxStretcheable*>(c)) {
            // The full height is saved so it can be given back when no part of an object fits.
            s->InitPart();
            State(*c).SavedHeight = s->Height();
        }
        c->SetParent(&holder);
        remaining.push_back(c);
    }
    auto restore = [&] { RestoreObjects(band, initial); };
    try {
        // space is the height left in the current column; each object's Top and bottom are
        // measured against it.
        long double space = FreeSpace();
        bool fresh = false; // whether this piece starts a column or page of its own
        while (!remaining.empty()) {
            std::vector<TqbxComponent*> shifted, still;
            // Pushes down by d each remaining object wholly below o that overlaps it horizontally,
            // each at most once per piece: d 30 moves such an object from 120 to 150.
            auto shiftBelow = [&](TqbxComponent& o, long double d) {
                for (TqbxComponent* q : remaining) {
                    if (q == &o || std::find(shifted.begin(), shifted.end(), q) != shifted.end())
                        continue;
                    bool below = q->Top() >= o.Top() + o.Height();
                    bool apart = q->Left() >= o.Left() + o.Width() || o.Left() >= q->Left() + q->Width();
                    if (below && !apart) {
                        q->SetTop(q->Top() + d);
                        shifted.push_back(q);
                    }
                }
            };
            for (TqbxComponent* o : remaining) {
                auto* s = dynamic_cast<TqbxStretcheable*>(o);
                // An object whose bottom is within space goes wholly into this piece.
                if (o->Top() + o->Height() <= space) {
                    o->SetParent(&band); // wholly in this piece
                    if (s)
                        s->DrawPart();
                    continue;
                }
                // A stretchable object cut by the boundary gets the height left above it and draws
                // a part; DrawPart returns the unused part of that height, and the objects below
                // move down by it.
                if (s && o->Top() < space) {
                    s->SetHeight(space - o->Top());
                    long double unused = s->DrawPart();
                    shiftBelow(*o, unused);
                    // All of the given height unused means nothing was drawn.
                    if (std::fabs(unused - s->Height()) < 0.0001L) {
                        o->SetTop(space); // nothing fitted: all of it goes to the next piece
                        s->SetHeight(State(*o).SavedHeight);
                    } else {
                        o->SetParent(&band); // a part in this piece, the rest in the next
                        // Saved 200, given 80 with 10 unused, leaves 200 - 80 + 10 = 130 for the
                        // next pieces.
                        State(*o).SavedHeight = State(*o).SavedHeight - s->Height() + unused;
                    }
                } else if (o->Top() < space) {
                    shiftBelow(*o, space - o->Top());
                    o->SetTop(space);
                }
                still.push_back(o);
            }
            // The piece's height is the lowest bottom among the objects placed in it, 0 when none
            // are.
            long double height = 0;
            for (TqbxComponent* c : band.Objects())
                height = std::max(height, c->Top() + c->Height());
            // Only the last piece's bottom-aligned and smMaxHeight objects follow its height;
            // earlier pieces end at the column bottom.
            if (still.empty())
                for (TqbxComponent* c : band.Objects()) {
                    if (auto* v = dynamic_cast<TqbxView*>(c); v && v->Align == baBottom)
                        c->SetTop(height - c->Height());
                    if (auto* s = dynamic_cast<TqbxStretcheable*>(c); s && s->StretchMode == smMaxHeight)
                        c->SetHeight(height - c->Top());
                }
            band.SetHeight(height);
            band.SetLeft(CurX);
            band.SetTop(CurY);
            pages_.AddObject(band);
            std::vector<TqbxComponent*> piece(band.Objects().begin(), band.Objects().end());
            // Printed objects go back to the holder, so the band holds nothing when the next piece
            // starts.
            for (TqbxComponent* c : piece)
                c->SetParent(&holder);
            // Nothing fitted a column or page of its own (a page header taller than the page, room for
            // less than a line): no later one will take more, and breaking again would add pages without
            // end. The rest goes out whole right here, below the bottom if need be, as a band taller than
            // a page without AllowSplit does.
            bool stalled = piece.empty() && fresh;
            // More to print starts a new column or page; the last piece moves CurY below it. A
            // stalled piece does neither, and the next round, with kWholeRest as space, prints
            // everything left.
            if (!still.empty() && !stalled)
                NewColumn();
            else if (still.empty())
                CurY += height;
            // What is left moves up by space to the next piece's top: with space 500, an object at
            // 520 goes to 20. A part-drawn object, still at its old top, would land above 0 and
            // starts at 0 with its remaining height.
            for (TqbxComponent* c : still) {
                c->SetTop(c->Top() - space);
                if (auto* s = dynamic_cast<TqbxStretcheable*>(c); s && c->Top() < 0) {
                    c->SetTop(0);
                    s->SetHeight(State(*c).SavedHeight);
                }
            }
            remaining = still;
            // fresh tells the next round whether its piece has a column or page of its own, which
            // is what a stall is judged by.
            space = stalled ? kWholeRest : FreeSpace();
            fresh = !stalled;
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

} // namespace qbx
