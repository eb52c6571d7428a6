// The preview's commands (print, export, save, load, page edits, search), its keys and its clicks.
#include "base/Exceptions.h"
#include "engine/TqbxCustomExportFilter.h"
#include "engine/TqbxExportFilters.h"
#include "engine/TqbxPreviewPages.h"
#include "formats/TqbxResources.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "platform/qt/QtConvert_p.h"
#include "platform/qt/QtKeys.h"
#include "preview/TqbxPageSettingsForm.h"
#include "preview/TqbxPreview.h"
#include "preview/TqbxPreviewWorkspace.h"
#include "preview/TqbxSearchDialog.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUrl>

namespace qbx {
namespace {

// Looks up a text in the shared resource table by its key.
std::string Res(const char* key)
{
    return TqbxResources::Instance().Get(key);
}

QString PreparedReportFilter()
{
    return ToQString(Res("clQP3files") + " (*.qp3)");
}

// Turns the cursor code returned by the store's ObjectOver into a Qt cursor; any code not listed
// here gives the open hand.
Qt::CursorShape CursorShape(int cursor)
{
    switch (cursor) {
    case crHandPoint:
        return Qt::PointingHandCursor;
    case -2:
        return Qt::ArrowCursor;
    case -3:
        return Qt::CrossCursor;
    case -4:
        return Qt::IBeamCursor;
    case -11:
        return Qt::WaitCursor;
    default:
        return Qt::OpenHandCursor; // the preview's own hand
    }
}

} // namespace

void TqbxPreview::Print()
{
    if (CommandsRefused() || !pages_)
        return;
    // The store is told which page is current before it prints, so a print of the current page
    // uses the page on screen.
    pages_->CurPreviewPage = pageNo_;
    try {
        // Unlock runs whether the print succeeds or throws, and the exception is passed on to the
        // caller.
        pages_->Print();
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

void TqbxPreview::Export(const TqbxExportFilterInfo& filter)
{
    if (CommandsRefused() || !pages_)
        return;
    QString caption = ToQString(filter.Name);
    QString pattern = caption + " (*" + ToQString(filter.Extension) + ")";
    QString name = QFileDialog::getSaveFileName(this, caption, {}, pattern);
    if (name.isEmpty())
        return;
    std::string fileName = name.toStdString();
    // The filter's extension is appended, not swapped in, when the chosen name's extension
    // differs: "report" with ".pdf" becomes "report.pdf".
    if (Extension(fileName) != filter.Extension)
        fileName += filter.Extension;
    Export(filter, fileName);
}

void TqbxPreview::Export(const TqbxExportFilterInfo& filter, const std::string& fileName)
{
    if (CommandsRefused() || !pages_)
        return;
    pages_->CurPreviewPage = pageNo_;
    // The exporter lives only for this call and is freed on return, even if Export throws.
    std::unique_ptr<TqbxCustomExportFilter> exporter = filter.Create(*pages_, fileName);
    pages_->Export(*exporter);
    Unlock();
}

void TqbxPreview::SaveToFile()
{
    if (CommandsRefused() || !pages_)
        return;
    QString name = QFileDialog::getSaveFileName(this, {}, {}, PreparedReportFilter());
    if (name.isEmpty())
        return;
    // The workspace is repainted at once, so the area under the closed dialog is drawn before the
    // blocking save starts.
    workspace_->viewport()->repaint();
    // Whatever extension was typed, the file is saved as .qp3.
    SaveToFile(ChangeExtension(name.toStdString(), ".qp3"));
}

void TqbxPreview::SaveToFile(const std::string& fileName)
{
    if (CommandsRefused() || !pages_)
        return;
    Lock();
    ShowMessage(Res("clSaving"));
    try {
        pages_->SaveToFile(fileName);
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

void TqbxPreview::LoadFromFile()
{
    if (CommandsRefused() || !pages_)
        return;
    QString name = QFileDialog::getOpenFileName(this, {}, {}, PreparedReportFilter());
    if (name.isEmpty())
        return;
    workspace_->viewport()->repaint();
    LoadFromFile(name.toStdString());
}

void TqbxPreview::LoadFromFile(const std::string& fileName)
{
    if (CommandsRefused() || !pages_)
        return;
    Lock();
    ShowMessage(Res("clLoading"));
    // Runs on success and on failure alike: it rebuilds the outline from the loaded pages, unlocks
    // the control and goes back to page 1.
    auto finish = [this] {
        UpdateOutline();
        Unlock();
        SetPageNo(1);
    };
    try {
        pages_->LoadFromFile(fileName, false);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TqbxPreview::PageSetupDialog()
{
    if (CommandsRefused() || !pages_)
        return;
    // Page numbers are 1-based and store indexes 0-based, so page 3 is index 2.
    TqbxReportPage* page = pages_->GetPage(pageNo_ - 1);
    if (!page)
        return;
    TqbxPageSettingsForm dialog(*page, *report_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Orientation, paper size and margins are copied to every design page of the report that is a
    // TqbxReportPage, and the report is then prepared again; otherwise only the current prepared
    // page is changed in the store.
    if (dialog.ApplyToAll()) {
        for (int i = 0; i < report_->PagesCount(); ++i) {
            auto* target = dynamic_cast<TqbxReportPage*>(report_->Pages(i));
            if (!target)
                continue;
            target->SetOrientation(page->Orientation());
            target->SetPaperWidth(page->PaperWidth());
            target->SetPaperHeight(page->PaperHeight());
            target->SetPaperSize(page->PaperSize());
            target->LeftMargin = page->LeftMargin;
            target->RightMargin = page->RightMargin;
            target->TopMargin = page->TopMargin;
            target->BottomMargin = page->BottomMargin;
        }
        report_->PrepareReport(true);
        return;
    }
    Lock();
    pages_->ModifyPage(pageNo_ - 1, *page);
    Unlock();
}

void TqbxPreview::EditPage()
{
    // Editing a page needs a report designer, and none is part of this program.
}

void TqbxPreview::AddPage()
{
    if (CommandsRefused() || !pages_)
        return;
    // The empty page goes in at the current page's index; SetPageNo then clamps the number again
    // and refreshes the view.
    pages_->AddEmptyPage(pageNo_ - 1);
    UpdatePages();
    SetPageNo(pageNo_);
}

void TqbxPreview::DeletePage()
{
    if (CommandsRefused() || !pages_ || PageCount() == 0)
        return;
    pages_->DeletePage(pageNo_ - 1);
    // When the last page is deleted the view moves back one: on page 5 of 5 the count drops to 4
    // and the page becomes 4. Deleting the only page leaves 0.
    int pageNo = pageNo_ >= PageCount() ? pageNo_ - 1 : pageNo_;
    SetPageNoQuietly(std::max(0, std::min(pageNo, PageCount())));
    UpdatePages();
    SetPageNo(pageNo_);
}

void TqbxPreview::Clear()
{
    if (CommandsRefused() || !pages_)
        return;
    Lock();
    // The store is emptied under the lock. The outline, the view and the page number (0 on an
    // empty store) are reset afterwards.
    pages_->Clear();
    Unlock();
    UpdateOutline();
    ClearView();
    SetPageNo(0);
}

// Search.

void TqbxPreview::Find()
{
    if (!pages_)
        return;
    TqbxSearchDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        TqbxSearchState& state = SearchState();
        state.Text = dialog.TextE->text().toStdString();
        state.CaseSensitive = dialog.CaseCB->isChecked();
        // With "from top" the search starts at index 0, otherwise at the current page's index
        // (page 4 gives 3, page 0 gives 0).
        workspace_->LastSearchedPage = dialog.TopCB->isChecked() ? 0 : std::max(0, pageNo_ - 1);
        // -1 makes the search start from the beginning of that page, not after an earlier hit.
        state.LastFoundRecord = -1;
        RunSearch();
    }
    // Set even when the dialog is cancelled, so F3 then repeats the search with the previous
    // search state.
    searchActive_ = true;
}

void TqbxPreview::FindNext()
{
    if (searchActive_ && pages_)
        RunSearch();
}

void TqbxPreview::RunSearch()
{
    // The search resumes from LastSearchedPage, which this call advances. The result is shown only
    // when something was found.
    workspace_->Search.Continue(*pages_, workspace_->LastSearchedPage);
    if (SearchState().Found)
        workspace_->ShowFound();
}

// Keys and clicks.

bool TqbxPreview::focusNextPrevChild(bool)
{
    return false; // the arrow and tab keys stay with the preview
}

void TqbxPreview::keyPressEvent(QKeyEvent* event)
{
    bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    // Each shortcut below works only when the report's preview options include the matching
    // button.
    int buttons = Buttons();
    TqbxPreviewWorkspace& w = *workspace_;
    switch (event->key()) {
    case Qt::Key_Up:
        // The arrow keys scroll 8 pixels a press.
        w.SetVertPosition(w.VertPosition() - 8);
        break;
    case Qt::Key_Down:
        w.SetVertPosition(w.VertPosition() + 8);
        break;
    case Qt::Key_Left:
        w.SetHorzPosition(w.HorzPosition() - 8);
        break;
    case Qt::Key_Right:
        w.SetHorzPosition(w.HorzPosition() + 8);
        break;
    case Qt::Key_PageUp:
        // Ctrl+PageUp and Ctrl+PageDown change the page, and SetPageNo clamps at the ends; without
        // Ctrl the keys scroll 300 pixels.
        ctrl ? SetPageNo(pageNo_ - 1) : w.SetVertPosition(w.VertPosition() - 300);
        break;
    case Qt::Key_PageDown:
        ctrl ? SetPageNo(pageNo_ + 1) : w.SetVertPosition(w.VertPosition() + 300);
        break;
    case Qt::Key_Home:
        First();
        break;
    case Qt::Key_End:
        Last();
        break;
    case Qt::Key_F3:
        if (buttons & pbFind)
            FindNext();
        break;
    case Qt::Key_P:
        if (ctrl && (buttons & pbPrint))
            Print();
        break;
    case Qt::Key_S:
        if (ctrl && (buttons & pbSave))
            SaveToFile();
        break;
    case Qt::Key_F:
        if (ctrl && (buttons & pbFind))
            Find();
        break;
    case Qt::Key_O:
        if (ctrl && (buttons & pbLoad))
            LoadFromFile();
        break;
    default:
        // Keys not handled here go on to QWidget's normal handling.
        QWidget::keyPressEvent(event);
    }
}

void TqbxPreview::ObjectOver(
    TqbxPreviewWorkspace& workspace, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool click)
{
    if (!pages_)
        return;
    // A point that is not over any page does nothing, and the cursor is left as it is.
    int index = workspace.PageAtClientPoint(point.x(), point.y());
    if (index < 0)
        return;
    TRect page = workspace.PageRect(index);
    // The store's button code: 1 for right, 2 for middle, 0 for left and any other button.
    int mouseButton = button == Qt::RightButton ? 1 : button == Qt::MiddleButton ? 2 : 0;
    // The page's top-left corner minus the scroll positions gives where the page starts in the
    // viewport, so the store can find the object under the point at this zoom.
    TqbxObjectOverResult result = pages_->ObjectOver(index, point.x(), point.y(), click, workspace.Zoom,
        page.Left - workspace.HorzPosition(), page.Top - workspace.VertPosition(), mouseButton, ShiftFlags(modifiers));
    // The cursor is updated while hovering too; everything below happens only on a click.
    workspace.viewport()->setCursor(CursorShape(result.Cursor));
    if (!click)
        return;
    if (!result.OpenURL.empty())
        QDesktopServices::openUrl(QUrl::fromUserInput(ToQString(result.OpenURL)));
    if (result.ShowPage > 0) {
        // A target with a vertical offset scrolls to that spot on the page; a zero offset just
        // opens the page.
        if (result.ShowTop != 0)
            SetPosition(result.ShowPage, result.ShowTop);
        else
            SetPageNo(result.ShowPage);
    }
    if (result.Repaint)
        workspace.viewport()->update();
    if (result.Rebuild)
        Rebuild();
}

} // namespace qbx
