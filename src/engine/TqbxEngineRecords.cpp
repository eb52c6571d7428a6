// Records through the engine: data bands level by level, masters without details, groups and their
// drill-down, headers reprinted on new pages, multi-column rows and blocks kept together.
#include "base/Exceptions.h"
#include "engine/TqbxAggregate.h"
#include "engine/TqbxEngine.h"
#include "engine/TqbxPreviewPages.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "report/TqbxBands.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"

#include <algorithm>
#include <chrono>

namespace qbx {
namespace {

// Values of the same type, or two numbers of any numeric types, are compared as numbers if
// numeric, otherwise as text. Integer 5 and float 5.0 are equal. Values of different types are
// compared by their text.
bool SameValue(const Variant& a, const Variant& b)
{
    if (a.VarType() == b.VarType() || (a.IsNumeric() && b.IsNumeric()))
        return a.IsNumeric() ? a.AsFloat() == b.AsFloat() : a.ToText() == b.ToText();
    return a.ToText() == b.ToText();
}

// Lets the preview and the progress window repaint and take a click, at most every 20 ms: asking the
// window system on every record would cost more than printing it.
void ProcessMessages()
{
    static auto last = std::chrono::steady_clock::time_point();
    auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::milliseconds(20) || !HasPlatform())
        return;
    // The timestamp moves only when the window system is actually asked.
    last = now;
    CurrentPlatform().GetUi().ProcessMessages();
}

} // namespace

void TqbxEngine::RunBands(const std::vector<TqbxBand*>& list)
{
    ProcessMessages();
    if (report_.Terminated)
        return;
    // Bands without a data set and non-data bands in the list are ignored. pageStarting_ is
    // cleared after the first band, so later bands may start keeps.
    for (TqbxBand* b : list) {
        auto* band = dynamic_cast<TqbxDataBand*>(b);
        if (band && State(*band).DataSet)
            RunBandRecords(*band);
        if (report_.Terminated)
            return;
        pageStarting_ = false;
    }
}

void TqbxEngine::RunBandRecords(TqbxDataBand& band)
{
    BandState& state = State(band);
    TqbxDataSet& data = *state.DataSet;
    // keepFooterPos records where the last record shown began, so a kept footer carries that
    // record with it. rowPos is where the current multi-column row began.
    int keepFooterPos = 0, rowPos = 0;
    long double rowY = CurY;
    data.First();
    state.BandLine = state.BandLineThrough = 1;
    band.SetCurColumn(1);
    state.MaxY = 0;
    ResetSuppressValues(band);
    bool first = true, shown = false;
    while (!data.Eof()) {
        // Records whose details are empty are not shown and not counted, unless PrintIfDetailEmpty
        // is set. The per-record footer and keep end below still run for them.
        if (HasData(state.SubBands, true, band.PrintIfDetailEmpty)) {
            if (first) {
                if (band.KeepTogether || (band.KeepHeader && state.HeaderBand))
                    StartKeep(band, 0);
                if (state.HeaderBand) {
                    AddToHeaderList(*state.HeaderBand);
                    ShowBand(state.HeaderBand);
                }
            } else if (!state.GroupBand && band.KeepTogether) {
                StartKeep(band, 0);
            }
            if (state.GroupBand) {
                if (first)
                    ShowGroupHeaders(band, 0, true);
                else
                    CheckGroups(band, rowY, rowPos);
            }
            if (band.KeepFooter)
                keepFooterPos = pages_.GetCurPosition();
            if (band.Columns > 1 && band.CurColumn() == 1)
                rowPos = pages_.GetCurPosition();
            rowY = CurY;
            CurLine = report_.RunCounters.CurLine = state.BandLine;
            CurLineThrough = report_.RunCounters.CurLineThrough = state.BandLineThrough;
            ShowBand(&band);
            // KeepHeader ends the keep after the first record, so the header moves only together
            // with that record.
            if (first && band.KeepHeader && state.HeaderBand)
                EndKeep(band);
            first = false;
            shown = true;
            ++state.BandLine;
            ++state.BandLineThrough;
            CheckColumns(band, rowPos, rowY);
            AddBandOutline(band);
            RunBands(state.SubBands);
            if (!band.OutlineText.empty())
                pages_.Outline().LevelUp();
        }
        pageStarting_ = false;
        if (band.FooterAfterEach)
            ShowBand(state.FooterBand);
        if (!state.GroupBand && band.KeepTogether)
            EndKeep(band);
        data.Next();
        // BandLine counts shown records, so with RowCount 3 the loop stops once BandLine reaches
        // 4.
        if ((band.RowCount() != 0 && band.RowCount() < state.BandLine) || report_.Terminated)
            break;
    }
    // The last, possibly partial, multi-column row is closed as if all its columns were filled.
    band.SetCurColumn(band.Columns);
    CheckColumns(band, rowPos, rowY);
    if (shown) {
        if (state.GroupBand)
            ShowGroupFooters(band, 0);
        if (!band.FooterAfterEach) {
            if (band.KeepFooter)
                StartKeep(band, keepFooterPos);
            // While showingKeptFooter_ is set, NewPage rolls back and re-adds this footer's
            // aggregates when the kept block moves.
            showingKeptFooter_ = true;
            ShowBand(state.FooterBand);
            if (band.KeepFooter)
                EndKeep(band);
            showingKeptFooter_ = false;
        }
        RemoveFromHeaderList(state.HeaderBand);
        if (state.GroupBand && band.KeepTogether)
            EndKeep(band);
    }
}

bool TqbxEngine::HasData(const std::vector<TqbxBand*>& list, bool isBand, bool printIfEmpty)
{
    if (printIfEmpty)
        return true;
    // An empty sub-band list means a band has data. For a page's master list, empty means there is
    // nothing to print.
    if (list.empty())
        return isBand;
    for (TqbxBand* b : list) {
        auto* band = dynamic_cast<TqbxDataBand*>(b);
        TqbxDataSet* data = band ? State(*band).DataSet : nullptr;
        if (!data)
            continue;
        // OnMasterDetail runs before the scan. The scan leaves each cursor where it stopped, and
        // RunBandRecords calls First before running.
        CallHandler(*band, band->OnMasterDetail);
        for (data->First(); !data->Eof(); data->Next())
            if (HasData(State(*band).SubBands, true, band->PrintIfDetailEmpty))
                return true;
    }
    return false;
}

void TqbxEngine::ShowGroupHeaders(TqbxDataBand& band, std::size_t from, bool restart)
{
    std::vector<TqbxBand*>& chain = State(*State(band).GroupBand).SubBands;
    for (std::size_t i = from; i < chain.size(); ++i) {
        BandState& s = State(*chain[i]);
        if (restart) {
            s.BandLine = s.BandLineThrough = 1;
            ResetSuppressValues(*chain[i]);
        } else {
            ++s.BandLine;
            ++s.BandLineThrough;
            // When a level changes, the next level's BandLine is set to 0 and then raised to 1 on
            // the next iteration, while its BandLineThrough keeps counting. For two levels
            // changing at 0, level 1 gets BandLine 1.
            if (i + 1 < chain.size())
                State(*chain[i + 1]).BandLine = 0;
        }
    }
    CheckDrillDown(band);
    for (std::size_t i = from; i < chain.size(); ++i) {
        auto& header = static_cast<TqbxGroupHeader&>(*chain[i]);
        BandState& s = State(header);
        CurLine = report_.RunCounters.CurLine = s.BandLine;
        CurLineThrough = report_.RunCounters.CurLineThrough = s.BandLineThrough;
        report_.CurrentObjectName = header.Name();
        // The condition value is stored for CheckGroups to compare against. DrillDownNumber uses
        // the same counter as the drill-down key.
        s.LastValue = report_.Calc(header.Condition);
        header.DrillDownNumber = s.BandLineThrough;
        if (header.KeepTogether)
            StartKeep(header, 0);
        ShowBand(&header);
        AddBandOutline(header);
        if (header.ReprintOnNewPage)
            AddToHeaderList(header);
    }
}

void TqbxEngine::CheckGroups(TqbxDataBand& band, long double rowY, int rowPos)
{
    CheckDrillDown(band);
    std::vector<TqbxBand*>& chain = State(*State(band).GroupBand).SubBands;
    // Only the outermost changed level is handled, and the footers and headers from that level
    // inward are redone.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        auto& header = static_cast<TqbxGroupHeader&>(*chain[i]);
        report_.CurrentObjectName = header.Name();
        if (SameValue(report_.Calc(header.Condition), State(header).LastValue))
            continue;
        // The open multi-column row is finished before any footer prints.
        band.SetCurColumn(band.Columns);
        CheckColumns(band, rowPos, rowY);
        TqbxDataSet& data = *State(band).DataSet;
        bool stepped = true;
        try {
            // Stepping back one record lets the footers see the last record of the finished group.
            data.Prior();
        } catch (const Exception&) {
            stepped = false; // the cursor did not move: the footers see the next group's first record
        }
        ShowGroupFooters(band, i);
        if (stepped)
            data.Next();
        ShowGroupHeaders(band, i, false);
        State(band).BandLine = 1;
        ResetSuppressValues(band);
        return;
    }
}

void TqbxEngine::ShowGroupFooters(TqbxDataBand& band, std::size_t from)
{
    std::vector<TqbxBand*>& chain = State(*State(band).GroupBand).SubBands;
    // Footers close from the innermost level out to from.
    for (std::size_t i = chain.size(); i-- > from;) {
        auto& header = static_cast<TqbxGroupHeader&>(*chain[i]);
        if (auto* footer = dynamic_cast<TqbxGroupFooter*>(State(header).FooterBand)) {
            // BandLine is raised after each shown record, so 2 or less means at most one record
            // was shown in the group.
            if (!(footer->HideIfSingleDataRecord && State(band).BandLine <= 2))
                ShowBand(footer);
        }
        if (!header.OutlineText.empty())
            pages_.Outline().LevelUp();
        RemoveFromHeaderList(&header);
        if (header.KeepTogether)
            EndKeep(header);
    }
}

void TqbxEngine::CheckDrillDown(TqbxDataBand& band)
{
    std::vector<TqbxBand*>& chain = State(*State(band).GroupBand).SubBands;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        auto& header = static_cast<TqbxGroupHeader&>(*chain[i]);
        if (!header.DrillDown)
            continue;
        // A header named G1 on its 3rd instance gets the key "G1.3". A listed key means expanded,
        // and ExpandDrillDown turns that around.
        std::string key = header.Name() + "." + std::to_string(State(header).BandLineThrough);
        const auto& list = report_.DrillDownList;
        bool visible = std::find(list.begin(), list.end(), key) != list.end();
        if (header.ExpandDrillDown)
            visible = !visible;
        for (std::size_t j = i + 1; j < chain.size(); ++j) {
            chain[j]->SetVisible(visible);
            if (TqbxBand* footer = State(*chain[j]).FooterBand)
                footer->SetVisible(visible);
        }
        band.SetVisible(visible);
        if (TqbxBand* footer = State(header).FooterBand; footer && !header.ShowFooterIfDrillDown)
            footer->SetVisible(visible);
        // Once a level is collapsed, deeper levels keep the hidden state set here.
        if (!visible)
            return;
    }
}

void TqbxEngine::CheckColumns(TqbxDataBand& band, int rowPos, long double rowY)
{
    if (band.Columns <= 1)
        return;
    BandState& state = State(band);
    state.MaxY = std::max(state.MaxY, CurY);
    // Between columns CurY goes back to the row's top. After the last column it moves below the
    // tallest column if that fits. Otherwise the row is cut and pasted into the next column or
    // page: rowY 900, MaxY 1040, paste at CurY 80 gives CurY 220.
    if (band.CurColumn() < band.Columns) {
        CurY = rowY;
    } else if (state.MaxY <= PageHeight - FooterHeight()) {
        CurY = state.MaxY;
    } else if (keeping_) {
        NewColumn();
    } else {
        pages_.CutObjects(rowPos);
        NewColumn();
        pages_.PasteObjects(CurX, CurY);
        CurY += state.MaxY - rowY;
    }
    // The column counter steps only for visible bands, and MaxY resets when the step leaves it at
    // 1.
    if (band.Visible()) {
        band.SetCurColumn(band.CurColumn() + 1);
        if (band.CurColumn() == 1)
            state.MaxY = 0;
    }
}

void TqbxEngine::AddToHeaderList(TqbxBand& band)
{
    if (band.Vertical)
        vHeaderList_.push_back(&band);
    else
        headerList_.push_back({ &band, originX_, keeping_ });
}

void TqbxEngine::RemoveFromHeaderList(TqbxBand* band)
{
    if (band && band->Vertical) {
        auto v = std::find(vHeaderList_.begin(), vHeaderList_.end(), band);
        if (v != vHeaderList_.end())
            vHeaderList_.erase(v);
        return;
    }
    // Only the first matching entry is removed, and a null band removes nothing.
    auto it
        = std::find_if(headerList_.begin(), headerList_.end(), [&](const HeaderEntry& e) { return e.Band == band; });
    if (band && it != headerList_.end())
        headerList_.erase(it);
}

void TqbxEngine::StartKeep(TqbxBand& band, int position)
{
    // Keeps do not nest: only the outermost one counts. None starts while a page is starting. A
    // position of 0 means the current output position.
    if (keeping_ || pageStarting_)
        return;
    keeping_ = true;
    keepBand_ = &band;
    aggregates_->StartKeep();
    keepPosition_ = position != 0 ? position : pages_.GetCurPosition();
    // The outline and anchor positions are saved so NewPage can shift what follows them when the
    // block moves.
    keepOutline_ = pages_.Outline().GetCurPosition();
    keepAnchor_ = pages_.GetAnchorCursor();
}

void TqbxEngine::EndKeep(TqbxBand& band)
{
    // Only the band that started the keep can end it. Calls for any other band do nothing.
    if (keepBand_ != &band)
        return;
    keeping_ = false;
    keepBand_ = nullptr;
    aggregates_->EndKeep();
}

} // namespace qbx
