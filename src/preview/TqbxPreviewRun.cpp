// The preview during a run: filling as pages arrive, and preparing again in place after a drill-down.
#include "engine/TqbxPreviewPages.h"
#include "formats/TqbxResources.h"
#include "preview/TqbxPreview.h"
#include "preview/TqbxPreviewWorkspace.h"
#include "report/TqbxReport.h"

#include <chrono>

namespace qbx {
namespace {

// Steady-clock milliseconds; only differences between two calls are used.
long long TickCount()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void TqbxPreview::RunStart()
{
    // Rebuild sets refreshing_, so a re-preparation in place keeps the view it had instead of
    // emptying it.
    if (refreshing_ || !report_)
        return;
    // The view is emptied; the store keeps what it holds, so a run that adds to earlier pages loses none.
    ClearView();
    report_->DrillDownList.clear();
    running_ = true;
    if (Owner)
        Owner->UpdateControls();
}

void TqbxPreview::RunProgress(int index)
{
    if (refreshing_) {
        if (OnPageChanged)
            OnPageChanged(*this, pageNo_);
        return;
    }
    if (!pages_)
        return;
    bool finalPass = report_->FinalPass;
    // Only the first 50 pages of the final pass are added to the page list and laid out one by one
    // as they arrive.
    if (finalPass && index < 50) {
        TPoint size = pages_->GetPageSize(index);
        workspace_->PageList.AddPage(size.X, size.Y, workspace_->Zoom);
        workspace_->LayOut();
    }
    if (index == 0 || index == 1) {
        if (index == 0) {
            firstPageTick_ = TickCount();
            if (Owner)
                Owner->SetCancelCaption(TqbxResources::Instance().Get("clCancel"));
        } else {
            long long elapsed = TickCount() - firstPageTick_;
            // The gap between the first two pages picks how often later pages refresh the view: 3
            // ms gives every 50th page, 7 ms every 20th, 12 ms every 5th.
            refreshInterval_ = elapsed < 5 ? 50 : elapsed < 10 ? 20 : 5;
        }
        SetPageNo(1);
        if (finalPass)
            UpdatePages();
    } else if (index % refreshInterval_ == 0) {
        if (OnPageChanged)
            OnPageChanged(*this, pageNo_);
        if (finalPass)
            workspace_->TakeRanges();
    }
}

void TqbxPreview::RunStop()
{
    if (refreshing_)
        return;
    running_ = false;
    if (OnPageChanged)
        OnPageChanged(*this, pageNo_);
    // The scroll ranges of both workspaces are taken once more, so they cover every page of the
    // finished run.
    workspace_->TakeRanges();
    thumbnails_->TakeRanges();
    UpdatePages();
    UpdateOutline();
    if (Owner) {
        Owner->SetCancelCaption(TqbxResources::Instance().Get("clClose"));
        Owner->SetStatusMessage("");
        Owner->UpdateControls();
    }
}

void TqbxPreview::Rebuild()
{
    if (!report_)
        return;
    int horz = workspace_->HorzPosition(), vert = workspace_->VertPosition();
    int pageNo = pageNo_;
    Lock();
    // While set, RunStart and RunStop return at once and RunProgress only reports the page number.
    refreshing_ = true;
    try {
        report_->PrepareReport(true);
    } catch (...) {
        refreshing_ = false;
        SetLocked(false);
        throw;
    }
    locked_ = thumbnails_->Locked = false;
    // The old page is kept if it still exists: page 7 of a report now 5 pages long becomes page 1.
    SetPageNoQuietly(pageNo <= PageCount() ? pageNo : 1);
    UpdatePages();
    UpdateOutline();
    refreshing_ = false;
    workspace_->SetHorzPosition(horz);
    workspace_->SetVertPosition(vert);
    workspace_->Locked = false;
    RepaintWorkspaces();
    if (PageCount() < pageNo)
        SetPageNo(1);
}

} // namespace qbx
