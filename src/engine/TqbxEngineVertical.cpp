// Vertical bands (cross layout): the cells a horizontal band gets from the vertical bands that cross
// it, record by record across the page, and rows wider than the page continued on the next pages.
#include "engine/TqbxAggregate.h"
#include "engine/TqbxEngine.h"
#include "engine/TqbxPreviewPages.h"
#include "report/ClassRegistry.h"
#include "report/TqbxBands.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"

#include <algorithm>

namespace qbx {

void TqbxEngine::RunVerticalBands(TqbxBand& hband)
{
    // ShowVBand reads curHBand_ to know which horizontal band's cells to make and where to add
    // them.
    curHBand_ = &hband;
    // The object count is recorded before any cells are added to the band.
    State(hband).ChildCount = static_cast<int>(hband.Objects().size());
    hband.AllowSplit = false;
    vHeaderList_.clear();
    // Split indexes are object positions in the horizontal band: a chunk runs from one index up to
    // the next. Suppose the band has 2 objects, gets 5 cells, wraps, then gets 3 more. The splits
    // are {0, 7, 10}, which gives two chunks.
    vPageSplits_ = { 0 };
    CurVColumn = 0;
    // The page's vertical masters run; their details run through the recursion below.
    RunVBands(vMasterBands_[page_]);
    vPageSplits_.push_back(static_cast<int>(hband.Objects().size()));
}

void TqbxEngine::RunVBands(const std::vector<TqbxBand*>& list)
{
    for (TqbxBand* b : list) {
        auto* band = dynamic_cast<TqbxDataBand*>(b);
        // Bands that are not data bands, or that have no dataset, produce no columns.
        if (!band || !State(*band).DataSet)
            continue;
        BandState& state = State(*band);
        TqbxDataSet& data = *state.DataSet;
        data.First();
        state.BandLine = state.BandLineThrough = 1;
        ResetSuppressValues(*band);
        bool first = true;
        while (!data.Eof()) {
            // The header is shown once, before the first record, and kept in vHeaderList_ so it
            // repeats after each wrap to a new page width.
            if (first && state.HeaderBand) {
                ShowBand(state.HeaderBand);
                vHeaderList_.push_back(state.HeaderBand);
            }
            // The first record opens every group header; each later record checks which groups
            // changed.
            if (state.GroupBand) {
                if (first)
                    ShowGroupHeaders(*band, 0, true);
                else
                    CheckGroups(*band, 0, 0);
            }
            first = false;
            // The line counters are set for both the engine and the report, so expressions see the
            // current record.
            CurLine = report_.RunCounters.CurLine = state.BandLine;
            CurLineThrough = report_.RunCounters.CurLineThrough = state.BandLineThrough;
            ShowBand(band);
            ++state.BandLine;
            ++state.BandLineThrough;
            RunVBands(state.SubBands);
            if (band->FooterAfterEach)
                ShowBand(state.FooterBand);
            data.Next();
            // A non-zero RowCount caps the records. For example, with RowCount 3 the third record
            // leaves BandLine at 4, and the loop stops.
            if ((band->RowCount() != 0 && band->RowCount() < state.BandLine) || report_.Terminated)
                break;
        }
        if (state.GroupBand)
            ShowGroupFooters(*band, 0);
        // With no records at all, neither the header nor the footer is shown.
        if (!first) {
            vHeaderList_.erase(
                std::remove(vHeaderList_.begin(), vHeaderList_.end(), state.HeaderBand), vHeaderList_.end());
            if (!band->FooterAfterEach)
                ShowBand(state.FooterBand);
        }
    }
}

// One vertical band's cells for the current horizontal band, placed at CurX.
void TqbxEngine::ShowVBand(TqbxBand& vband)
{
    // CurVColumn counts data columns only, and the aggregate values below are added for that
    // column.
    if (dynamic_cast<TqbxDataBand*>(&vband))
        ++CurVColumn;
    bool footer = dynamic_cast<TqbxFooter*>(&vband) || dynamic_cast<TqbxGroupFooter*>(&vband);
    // A footer's cells are evaluated with the footer as the current band; every other vertical
    // band uses the horizontal band.
    curBand_ = footer ? &vband : curHBand_;
    report_.CurrentObjectName = vband.Name();
    vband.BeforePrint();
    CallHandler(vband, vband.OnBeforePrint());
    if (vband.Visible() && curHBand_) {
        // When the band does not fit, an endless-width page grows by the band's width. Otherwise
        // the row wraps: x returns to 0, the current object count marks a new chunk, and the open
        // headers are shown again first.
        if (CurX + vband.Width() > PageWidth) {
            if (page_->EndlessWidth) {
                PageWidth += vband.Width();
            } else {
                CurX = 0;
                vPageSplits_.push_back(static_cast<int>(curHBand_->Objects().size()));
                for (TqbxBand* header : std::vector<TqbxBand*>(vHeaderList_))
                    ShowVBand(*header);
            }
        }
        std::vector<TqbxComponent*> objects(vband.Objects().begin(), vband.Objects().end());
        for (TqbxComponent* c : objects) {
            auto* object = dynamic_cast<TqbxReportComponent*>(c);
            // Only cells that came out of the current horizontal band are copied.
            if (!object || State(*c).OriginBand != curHBand_)
                continue;
            TakeData(*object, true);
            // Each cell becomes a new object of the same class, added to the horizontal band and
            // shifted by CurX. It keeps the alias and source, so the store writes it as a
            // difference from the same source copy.
            TqbxComponent* cell = ClassRegistry::Instance().Create(object->ClassName(), curHBand_);
            cell->Assign(*object);
            cell->SetAliasName(object->AliasName());
            cell->SetSourceComponent(object->SourceComponent());
            cell->SetLeft(object->Left() + CurX);
            object->AfterPrint();
        }
        // x moves on only when the band was shown; an invisible band takes no width.
        CurX += vband.Width();
        CallHandler(vband, vband.OnAfterPrint());
    }
    // AfterPrint runs whether or not the band was visible.
    vband.AfterPrint();
    if (dynamic_cast<TqbxDataBand*>(&vband) && curHBand_)
        aggregates_->AddValues(*curHBand_, CurVColumn);
}

// A crossed row, chunk by chunk: each chunk goes to the same height of the next page.
void TqbxEngine::OutputSplitRow()
{
    TqbxBand& row = *curHBand_;
    // The snapshot holds the band's own objects and its cells, indexed as in vPageSplits_.
    std::vector<TqbxComponent*> all(row.Objects().begin(), row.Objects().end());
    int savedPage = pages_.CurPage;
    long double savedY = CurY, savedX = CurX;
    // In write-over mode, NewPage moves to the next page that already exists instead of adding
    // one.
    pages_.AddMode = TqbxAddMode::amWriteOver;
    TqbxComponent holder; // keeps the other chunks' cells meanwhile, in the band's font
    holder.SetFont(row.Font());
    auto restore = [&] { RestoreObjects(row, all); };
    try {
        // For each chunk, its objects are given to the row and all the others to the holder, so
        // AddObject writes only that chunk.
        for (std::size_t chunk = 0; chunk + 1 < vPageSplits_.size(); ++chunk) {
            for (std::size_t i = 0; i < all.size(); ++i) {
                bool inChunk
                    = static_cast<int>(i) >= vPageSplits_[chunk] && static_cast<int>(i) < vPageSplits_[chunk + 1];
                all[i]->SetParent(inChunk ? static_cast<TqbxComponent*>(&row) : &holder);
            }
            pages_.AddObject(row);
            // Every chunk but the last starts a new page with the headers hidden, and the row goes
            // back to its original height there.
            if (chunk + 2 < vPageSplits_.size()) {
                hideHeaders_ = true;
                NewPage();
                hideHeaders_ = false;
                row.SetTop(savedY);
            } else {
                EndPage();
            }
        }
    } catch (...) {
        hideHeaders_ = false;
        restore();
        throw;
    }
    restore();
    // Page and position return to where the row began, so the rows that follow go on the first
    // page.
    pages_.CurPage = savedPage;
    CurY = savedY;
    CurX = savedX;
    pages_.AddMode = TqbxAddMode::amAdd; // the rows that follow make new pages again
}

} // namespace qbx
