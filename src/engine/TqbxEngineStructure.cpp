// The band structure of a run: which bands belong together (groups, headers and footers, masters and
// details), the structure errors, and the shift trees that let stretched objects push others down.
#include "base/Exceptions.h"
#include "base/Units.h"
#include "engine/TqbxAggregate.h"
#include "engine/TqbxEngine.h"
#include "engine/TqbxPreviewPages.h"
#include "formats/TqbxResources.h"
#include "report/TqbxBands.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace qbx {
namespace {

// Band numbers of the kinds that take part in the structure.
constexpr int kHeader = 4, kFooter = 5, kMasterData = 6, kDataBand6 = 11, kGroupHeader = 12, kGroupFooter = 13;

// Looks up a text by key in the shared resources; the structure errors below use it to build their
// messages.
std::string Res(const char* key)
{
    return TqbxResources::Instance().Get(key);
}

// Only the page's direct children that are bands, kept in the page's object order.
std::vector<TqbxBand*> BandsOf(const TqbxReportPage& page)
{
    std::vector<TqbxBand*> bands;
    for (TqbxComponent* c : page.Objects())
        if (auto* band = dynamic_cast<TqbxBand*>(c))
            bands.push_back(band);
    return bands;
}

// Edges are treated as strict with a 0.0001 tolerance, so objects that only touch do not overlap.
// For example, a at left 0 width 10 and b at left 10 give 10 < 9.9999, which is false.
bool OverlapsHorizontally(const TqbxComponent& a, const TqbxComponent& b)
{
    return b.AbsLeft() < a.AbsLeft() + a.Width() - 0.0001L && b.AbsLeft() + b.Width() > a.AbsLeft() + 0.0001L;
}

// Same strict test on a vertical span: two spans that share only an edge do not overlap.
bool OverlapsVertically(long double aTop, long double aBottom, long double bTop, long double bBottom)
{
    return bTop < aBottom - 0.0001L && bBottom > aTop + 0.0001L;
}

// The sentinel of a shift tree: a thin strip just above the band, as wide as the band.
class ShiftSentinel : public TqbxComponent
{
public:
    // The strip's top is the band's top minus 2 and its height is 1. It therefore lies wholly
    // above every object that starts at or below the band's top, and it is as wide as the band, so
    // it can reach any of them.
    explicit ShiftSentinel(const TqbxBand& band) { SetBounds(band.AbsLeft(), band.AbsTop() - 2, band.Width(), 1); }
};

} // namespace

TqbxCustomEngine::TqbxCustomEngine(TqbxReport& report)
    : report_(report)
    , pages_(report.PreviewPages())
{
}

void TqbxCustomEngine::StopReport()
{
    report_.Terminated = true;
}

void TqbxCustomEngine::AddAnchor(const std::string& text)
{
    // The anchor is stored with the engine's current CurY, on the store's current page.
    pages_.AddAnchor(text, CurY);
}

int TqbxCustomEngine::GetAnchorPage(const std::string& text) const
{
    // The page number is 1-based, and it is 1 when no anchor has that text.
    return pages_.GetAnchorPage(text);
}

bool TqbxCustomEngine::DoublePass() const
{
    return report_.EngineOptions.DoublePass;
}

void TqbxEngine::BuildBandStructure(TqbxReportPage& page, bool vertical)
{
    // Dimensions are updated first because the paper size and margins read below depend on them.
    page.UpdateDimensions();
    long double printableWidth = (page.PaperWidth() - page.LeftMargin - page.RightMargin) * qb01cm;
    long double printableHeight = (page.PaperHeight() - page.TopMargin - page.BottomMargin) * qb01cm;
    std::vector<TqbxBand*> all = BandsOf(page), bands, verticals;
    // Every band on the page is stretched to the printable area, whichever orientation this call
    // builds. A vertical band runs down to the printable height and a horizontal band runs across
    // to the printable width, each measured from its own position. Only bands of the requested
    // orientation are structured, but every vertical band is gathered as a possible target for
    // cells.
    for (TqbxBand* band : all) {
        if (band->Vertical)
            band->SetHeight(printableHeight - band->Top());
        else
            band->SetWidth(printableWidth - band->Left());
        band->AlignChildren();
        if (band->Vertical == vertical)
            bands.push_back(band);
        if (band->Vertical)
            verticals.push_back(band);
    }
    (vertical ? vMasterBands_ : masterBands_)[&page].clear();
    for (TqbxBand* band : bands) {
        BuildShiftTree(*band);
        // The band's structure links are cleared here and then set again by the passes below, so a
        // repeated build starts from nothing.
        BandState& state = State(*band);
        state.SubBands.clear();
        state.HeaderBand = state.FooterBand = state.GroupBand = nullptr;
        state.HasVBands = false;
        if (auto* data = dynamic_cast<TqbxDataBand*>(band)) {
            state.DataSet = data->DataSet();
            // A data band without a dataset but with a row count uses its own counter as its
            // dataset. One with neither keeps a null DataSet, and such a band is never registered
            // as a master or a detail.
            if (!state.DataSet && data->RowCount() > 0) {
                state.DataSet = &data->Counter();
                data->Counter().Initialize();
            }
        }
        // Cells are moved only in the horizontal pass, and overlays keep their objects.
        if (!vertical && !dynamic_cast<TqbxOverlay*>(band))
            MoveIntoVerticalBands(*band, verticals);
    }

    // Bands 4 to 13 ordered by their position; a second band at the same position takes no part.
    std::map<std::string, TqbxBand*> byTop;
    for (TqbxBand* band : bands) {
        // Only band numbers 4 to 13 (headers through group footers) take part in the pairing and
        // levels below.
        int number = band->BandNumber();
        if (number < kHeader || number > kGroupFooter)
            continue;
        char key[32];
        // The key is the position right-aligned in 9 characters with 2 decimals, so for
        // non-negative positions the map's text order is numeric order. For example, 5 gives "
        // 5.00" and 120.5 gives "   120.50". Two bands at the same hundredth share a key, and
        // emplace keeps the first.
        std::snprintf(key, sizeof key, "%9.2f", static_cast<double>(vertical ? band->Left() : band->Top()));
        byTop.emplace(key, band);
    }
    std::vector<TqbxBand*> list;
    for (const auto& entry : byTop)
        list.push_back(entry.second);
    // Removes a band from the working list; the band must still be in it.
    auto leave = [&](TqbxBand* band) { list.erase(std::find(list.begin(), list.end(), band)); };

    // Groups: a run of group headers belongs to the data band below it; footers pair with headers.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A chain starts only at the first group header of a consecutive run.
        if (list[i]->BandNumber() != kGroupHeader || (i > 0 && list[i - 1]->BandNumber() == kGroupHeader))
            continue;
        std::vector<TqbxBand*> chain;
        std::size_t j = i;
        for (; j < list.size() && list[j]->BandNumber() == kGroupHeader; ++j)
            chain.push_back(list[j]);
        // Headers, footers and group footers are skipped, so the chain attaches to the next data
        // band (numbers 6 to 11). For example, [GH1, GH2, Header, Master] gives Master.GroupBand =
        // GH1 and GH1.SubBands = [GH1, GH2].
        while (j < list.size() && (list[j]->BandNumber() < kMasterData || list[j]->BandNumber() > kDataBand6))
            ++j;
        State(*chain.front()).SubBands = chain;
        if (j < list.size())
            State(*list[j]).GroupBand = chain.front();
        else
            report_.Errors.Add(Res("enUnconnGroup") + " " + chain.front()->Name());
    }
    // Footers pair with headers like brackets: each group footer closes the most recently opened
    // header. With GH1 GH2 Data GF_a GF_b, GF_a goes to GH2 and GF_b to GH1. The loop runs over a
    // copy because leave shrinks the list.
    std::vector<TqbxBand*> openHeaders;
    for (TqbxBand* band : std::vector<TqbxBand*>(list)) {
        if (band->BandNumber() == kGroupHeader) {
            openHeaders.push_back(band);
        } else if (band->BandNumber() == kGroupFooter) {
            if (openHeaders.empty()) {
                report_.Errors.Add(Res("enUnconnGFooter") + " " + band->Name());
            } else {
                State(*openHeaders.back()).FooterBand = band;
                leave(openHeaders.back());
                openHeaders.pop_back();
            }
            leave(band);
        }
    }
    // Headers left without a footer leave silently; their chain links were already set.
    for (TqbxBand* header : openHeaders)
        leave(header);

    // Headers and footers directly around a data band.
    for (std::size_t i = 0; i < list.size(); ++i) {
        int number = list[i]->BandNumber();
        if (number < kMasterData || number > kDataBand6)
            continue;
        TqbxBand* data = list[i];
        // i is stepped back before the erase, so it points at the data band again for the footer
        // check.
        if (i > 0 && list[i - 1]->BandNumber() == kHeader) {
            State(*data).HeaderBand = list[i - 1];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(--i));
        }
        if (i + 1 < list.size() && list[i + 1]->BandNumber() == kFooter) {
            State(*data).FooterBand = list[i + 1];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i + 1));
        }
    }
    // Any header or footer still listed had no data band right next to it.
    for (TqbxBand* band : std::vector<TqbxBand*>(list))
        if (band->BandNumber() == kHeader || band->BandNumber() == kFooter) {
            report_.Errors.Add(Res("enUnconnHeader") + " " + band->Name());
            leave(band);
        }

    // Masters and their details, level by level.
    for (std::size_t i = 0; i < list.size();) {
        // Only master data bands start a level walk; other bands stay for the final error pass.
        if (list[i]->BandNumber() != kMasterData) {
            ++i;
            continue;
        }
        TqbxBand* master = list[i];
        // A master without a dataset is never registered, so it never runs. It still leaves the
        // list and still collects its details, so they raise no position error.
        if (State(*master).DataSet)
            (vertical ? vMasterBands_ : masterBands_)[&page].push_back(master);
        // After the erase, i points at the band that followed the master, which is where its
        // details begin.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        CollectDetails(*master, list, i);
    }
    // Whatever is left is a data band with no master level above it, such as a detail that comes
    // before any master.
    for (TqbxBand* band : list)
        report_.Errors.Add(Res("enBandPos") + " " + band->Name());
}

// Objects of a horizontal band that lie within a vertical band's extent become that band's cells.
void TqbxEngine::MoveIntoVerticalBands(TqbxBand& band, const std::vector<TqbxBand*>& verticals)
{
    // The loop runs over a copy because SetParent moves objects out of band.Objects().
    std::vector<TqbxComponent*> objects(band.Objects().begin(), band.Objects().end());
    for (TqbxComponent* c : objects)
        for (TqbxBand* v : verticals) {
            long double left = c->AbsLeft(), vLeft = v->AbsLeft();
            // An object is moved only when it lies wholly inside the vertical band's horizontal
            // extent, within the tolerance. The first vertical band that contains it wins.
            if (left >= vLeft - 0.0001L && vLeft + v->Width() + 0.0001L >= left + c->Width()) {
                // The origin is how ShowVBand later picks, out of all of a vertical band's cells,
                // the ones that belong to the horizontal band being printed.
                State(*c).OriginBand = &band;
                c->SetParent(v);
                // The left is made relative to the vertical band, its new parent.
                c->SetLeft(left - vLeft);
                State(band).HasVBands = true;
                break;
            }
        }
}

void TqbxEngine::CollectDetails(TqbxBand& parent, std::vector<TqbxBand*>& list, std::size_t from)
{
    // Data bands are levels 6 to 11, and each detail must be exactly one level deeper than its
    // parent.
    int level = parent.BandNumber();
    for (std::size_t i = from; i < list.size();) {
        TqbxBand* band = list[i];
        int number = band->BandNumber();
        // A band at the parent's level or higher ends this parent's details and is left for the
        // caller. For example, with [D7a, D8, D7b, M6], D7a takes D8, the recursion stops at D7b,
        // D7b is taken, and both calls stop at M6.
        if (number <= level)
            return;
        // A band more than one level deeper with no band between is skipped and stays for the
        // position error.
        if (number != level + 1) {
            ++i;
            continue;
        }
        // A detail without a dataset is not attached, but it still leaves the list and its own
        // details are still collected.
        if (State(*band).DataSet)
            State(parent).SubBands.push_back(band);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // Level 11 is the deepest, so there is nothing below it to collect.
        if (number != kDataBand6)
            CollectDetails(*band, list, i);
    }
}

void TqbxEngine::CollectAggregatesOf(TqbxBand& dataBand)
{
    // A cell that was moved into a vertical band out of a summary, page footer, footer or group
    // footer counts as belonging to that original band. Every other object belongs to its current
    // parent band. The const_cast is there only because State takes a non-const component.
    auto parentOf = [this](const TqbxComponent& memo) -> const TqbxBand* {
        const TqbxBand* origin = State(const_cast<TqbxComponent&>(memo)).OriginBand;
        if (origin
            && (dynamic_cast<const TqbxReportSummary*>(origin) || dynamic_cast<const TqbxPageFooter*>(origin)
                || dynamic_cast<const TqbxFooter*>(origin) || dynamic_cast<const TqbxGroupFooter*>(origin)))
            return origin;
        return dynamic_cast<const TqbxBand*>(memo.Parent());
    };
    BandState& state = State(dataBand);
    // The scan covers the band's own footer and the footer of each header in its group chain. A
    // vertical data band is also scanned itself, because its cells hold the calls.
    if (state.FooterBand)
        aggregates_->ScanBand(*state.FooterBand, &dataBand, parentOf);
    if (state.GroupBand)
        for (TqbxBand* header : State(*state.GroupBand).SubBands)
            if (TqbxBand* footer = State(*header).FooterBand)
                aggregates_->ScanBand(*footer, &dataBand, parentOf);
    if (dataBand.Vertical)
        aggregates_->ScanBand(dataBand, &dataBand, parentOf);
    // The recursion covers the details, over a copy of the list.
    for (TqbxBand* detail : std::vector<TqbxBand*>(state.SubBands))
        CollectAggregatesOf(*detail);
}

// Aggregate calls are found in the footers of every master band and its details, in the footers of
// their groups, in vertical data bands, and in the page's footers and summary.
void TqbxEngine::CollectAggregates(TqbxReportPage& page)
{
    for (TqbxBand* master : masterBands_[&page])
        CollectAggregatesOf(*master);
    for (TqbxBand* master : vMasterBands_[&page])
        CollectAggregatesOf(*master);
    // Page-level footers and the summary are scanned only when there is a horizontal master,
    // because they are attached to the first one.
    if (masterBands_[&page].empty())
        return;
    TqbxBand* first = masterBands_[&page].front();
    auto parentOf = [](const TqbxComponent& memo) { return dynamic_cast<const TqbxBand*>(memo.Parent()); };
    // Only the page's direct children of these three classes are scanned.
    for (TqbxComponent* c : page.Objects())
        if (dynamic_cast<TqbxPageFooter*>(c) || dynamic_cast<TqbxColumnFooter*>(c)
            || dynamic_cast<TqbxReportSummary*>(c))
            aggregates_->ScanBand(*static_cast<TqbxBand*>(c), first, parentOf);
}

bool TqbxEngine::CheckDataSets()
{
    TqbxDataSet* reportData = report_.DataSet();
    for (int i = 0; i < report_.PagesCount(); ++i) {
        auto* page = dynamic_cast<TqbxReportPage*>(report_.Pages(i));
        if (!page)
            continue;
        // This conflict stops the whole check at once with false.
        if (reportData && reportData == page->DataSet()) {
            report_.Errors.Add("Cannot use the same dataset for Report.DataSet and Page.DataSet");
            return false;
        }
        // Only the first band conflict on each page is reported; then the check moves on to the
        // next page.
        for (TqbxBand* band : masterBands_[page]) {
            TqbxDataSet* data = State(*band).DataSet;
            if (reportData && data == reportData) {
                report_.Errors.Add("Cannot use the same dataset for Report.DataSet and Band.DataSet");
                break;
            }
            if (page->DataSet() && data == page->DataSet()) {
                report_.Errors.Add("Cannot use the same dataset for Page.DataSet and Band.DataSet");
                break;
            }
        }
    }
    // The result is true only when the report's error list is empty, and that list also holds
    // errors added earlier, such as the structure errors.
    return report_.Errors.Empty();
}

// Each object's shift list holds the objects directly below it that it pushes down when it grows.
void TqbxEngine::BuildShiftTree(TqbxBand& band)
{
    // Built once per band; the flag stays set after that.
    if (State(band).ShiftTreeBuilt)
        return;
    State(band).ShiftTreeBuilt = true;
    ShiftSentinel sentinel(band);
    std::vector<TqbxComponent*> order(band.Objects().begin(), band.Objects().end());
    // Objects are ordered by top rounded to hundredths, and stable_sort keeps the original order
    // for ties. For example, tops 1.004 and 1.001 both give 100.
    std::stable_sort(order.begin(), order.end(), [](const TqbxComponent* a, const TqbxComponent* b) {
        return std::round(a->Top() * 100) < std::round(b->Top() * 100);
    });
    // Putting the sentinel first lets it pair with the band's topmost objects like any other
    // object above them.
    order.insert(order.begin(), &sentinel);
    for (TqbxComponent* c : order)
        State(*c).ShiftList.clear();
    auto top = [](const TqbxComponent* c) { return c->AbsTop(); };
    auto bottom = [](const TqbxComponent* c) { return c->AbsTop() + c->Height(); };
    for (std::size_t a = 0; a < order.size(); ++a) {
        TqbxComponent& A = *order[a];
        for (std::size_t b = a + 1; b < order.size(); ++b) {
            TqbxComponent& B = *order[b];
            // B is a candidate for A only when B starts strictly below A's top, does not overlap A
            // vertically, and shares some horizontal span with A.
            if (OverlapsVertically(top(&A), bottom(&A), top(&B), bottom(&B)) || !(top(&A) < top(&B))
                || !OverlapsHorizontally(A, B))
                continue;
            long double left = std::max(A.AbsLeft(), B.AbsLeft());
            long double right = std::min(A.AbsLeft() + A.Width(), B.AbsLeft() + B.Width());
            bool screened = false;
            // Between A and B in top order, an object C that overlaps neither of them vertically
            // lies between them. If C also covers part of their shared span [left, right], then A
            // pushes C and C pushes B, so B is not in A's list. For example, A at 0 to 10, C at 20
            // to 25 and B at 30 give B to C only.
            for (std::size_t c = a + 1; c < b && !screened; ++c) {
                const TqbxComponent& C = *order[c];
                screened = !OverlapsVertically(top(&A), bottom(&A), top(&C), bottom(&C))
                    && !OverlapsVertically(top(&B), bottom(&B), top(&C), bottom(&C)) && C.AbsLeft() < right - 0.0001L
                    && C.AbsLeft() + C.Width() > left + 0.0001L;
            }
            if (!screened)
                State(A).ShiftList.push_back(&B);
        }
    }
    // The band's own list is the sentinel's: the objects with nothing else above them within their
    // horizontal span.
    State(static_cast<TqbxComponent&>(band)).ShiftList = State(static_cast<TqbxComponent&>(sentinel)).ShiftList;
    // The sentinel's entry in objects_ is erased before the sentinel is destroyed, so no state
    // stays keyed by its address.
    objects_.erase(&sentinel);
}

} // namespace qbx
