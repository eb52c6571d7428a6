// The preview control: its parts, binding to a report, layout at a zoom, navigation and the outline.
#include "preview/TqbxPreview.h"

#include "engine/TqbxPreviewPages.h"
#include "formats/TqbxResources.h"
#include "platform/qt/QtConvert_p.h"
#include "preview/TqbxPreviewImages.h"
#include "preview/TqbxPreviewWorkspace.h"
#include "report/TqbxReport.h"

#include <utility>

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qbx {

// The outline, thumbnails and workspace are created as the splitter's children in that order. This
// puts the workspace at index 2.
TqbxPreview::TqbxPreview(QWidget* parent)
    : QWidget(parent)
    , splitter_(new QSplitter(Qt::Horizontal, this))
    , outline_(new QTreeWidget(splitter_))
    , thumbnails_(new TqbxPreviewWorkspace(*this, true, splitter_))
    , workspace_(new TqbxPreviewWorkspace(*this, false, splitter_))
{
    setFocusPolicy(Qt::StrongFocus);
    // The preview declares that it paints its whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
    splitter_->setHandleWidth(4);
    splitter_->setChildrenCollapsible(false);
    // Only the workspace, at index 2, takes extra width when the splitter grows.
    splitter_->setStretchFactor(2, 1);
    // Moving the splitter changes the workspace's width, so the pages are laid out again.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { UpdatePages(); });
    outline_->setHeaderHidden(true);
    outline_->setFocusPolicy(Qt::NoFocus);
    connect(outline_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OutlineClicked(item); });
    // Thumbnails are laid out at a tenth of full size and stay hidden until shown.
    thumbnails_->Zoom = 0.1L;
    thumbnails_->hide();
    CreateOutlineMenu();
    CreateMessagePanel();
    // The fields' initial values are applied to the widgets they describe.
    SetOutlineWidth(outlineWidth_);
    SetOutlineColor(outlineColor_);
    SetBorderStyle(borderStyle_);
}

TqbxPreview::~TqbxPreview()
{
    // Unbinding clears the report's link to this preview, if the report still holds it.
    Unbind();
}

void TqbxPreview::CreateMessagePanel()
{
    messagePanel_ = new QFrame(this);
    messagePanel_->setFrameShape(QFrame::Box);
    messagePanel_->setAutoFillBackground(true);
    // The panel has a fixed 260 by 75 size, which ShowMessage uses to place it.
    messagePanel_->resize(260, 75);
    auto* layout = new QVBoxLayout(messagePanel_);
    messageLabel_ = new QLabel(messagePanel_);
    messageLabel_->setAlignment(Qt::AlignCenter);
    layout->addWidget(messageLabel_);
    // The Cancel button starts hidden, and HideMessage hides it again. Its click only raises the
    // report's Terminated flag.
    messageCancel_ = new QPushButton(ToQString(TqbxResources::Instance().Get("clCancel")), messagePanel_);
    messageCancel_->hide();
    connect(messageCancel_, &QPushButton::clicked, this, [this] { Cancel(); });
    layout->addWidget(messageCancel_, 0, Qt::AlignHCenter);
    messagePanel_->hide();
}

void TqbxPreview::CreateOutlineMenu()
{
    outline_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(outline_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        TqbxResources& texts = TqbxResources::Instance();
        QMenu menu(outline_);
        menu.addAction(PreviewButtonIcon(13), ToQString(texts.GetByNumber(601)), outline_, &QTreeWidget::collapseAll);
        menu.addAction(PreviewButtonIcon(14), ToQString(texts.GetByNumber(600)), this, [this] {
            outline_->expandAll();
            // After expanding, the tree scrolls back to its first top-level item.
            if (outline_->topLevelItemCount() > 0)
                outline_->scrollToItem(outline_->topLevelItem(0));
        });
        menu.exec(outline_->viewport()->mapToGlobal(at));
    });
}

// Binding.

void TqbxPreview::Init(TqbxReport& report)
{
    // Binding the same report again keeps the binding. A different report first releases the old
    // one.
    if (report_ != &report)
        Unbind();
    report_ = &report;
    pages_ = &report.PreviewPages();
    report.SetPreview(this);
    workspace_->Pages = thumbnails_->Pages = pages_;
    // Any earlier search state is reset, so a search in the new report starts from nothing.
    TqbxSearchState& search = SearchState();
    search.Found = false;
    search.LastFoundRecord = -1;
    workspace_->LastSearchedPage = 0;
    searchActive_ = false;
    // The panels change the width the pages are laid out in: one layout after all of them.
    bool locked = std::exchange(locked_, true);
    SetOutlineWidth(report.PreviewOptions.OutlineWidth);
    SetOutlineVisible(report.PreviewOptions.OutlineVisible);
    SetThumbnailVisible(report.PreviewOptions.ThumbnailVisible);
    locked_ = locked;
    UpdatePages();
    UpdateOutline();
    First();
}

void TqbxPreview::Unbind()
{
    // The report's link is cleared only if it still points to this preview.
    if (report_ && report_->Preview() == this)
        report_->SetPreview(nullptr);
    report_ = nullptr;
    pages_ = nullptr;
    workspace_->Pages = thumbnails_->Pages = nullptr;
}

void TqbxPreview::ReportDestroyed()
{
    report_ = nullptr; // the report clears its own reference
    pages_ = nullptr;
    workspace_->Pages = thumbnails_->Pages = nullptr;
    ClearView();
}

void TqbxPreview::ClearView()
{
    workspace_->PageList.Clear();
    thumbnails_->PageList.Clear();
    outline_->clear();
    pageNo_ = 0;
    workspace_->SetPageNo(0);
    thumbnails_->SetPageNo(0);
    // Both workspaces lose their scroll ranges and repaint empty.
    for (TqbxPreviewWorkspace* w : { workspace_, thumbnails_ }) {
        w->SetHorzRange(0);
        w->SetVertRange(0);
        w->viewport()->update();
    }
}

int TqbxPreview::PageCount() const
{
    return pages_ ? pages_->PageCount() : 0;
}

int TqbxPreview::Buttons() const
{
    // Without a report, the default buttons are used.
    return report_ ? report_->PreviewOptions.Buttons : pbDefaultButtons;
}

void TqbxPreview::SetLocked(bool locked)
{
    // The preview and both workspaces are locked and unlocked together.
    locked_ = workspace_->Locked = thumbnails_->Locked = locked;
}

void TqbxPreview::Lock()
{
    SetLocked(true);
}

void TqbxPreview::Unlock()
{
    HideMessage();
    SetLocked(false);
    UpdatePages();
    RepaintWorkspaces();
}

void TqbxPreview::RepaintWorkspaces()
{
    workspace_->viewport()->update();
    thumbnails_->viewport()->update();
}

// Layout.

void TqbxPreview::UpdatePages()
{
    // Nothing is laid out while locked or when there are no pages.
    if (locked_ || PageCount() == 0)
        return;
    searchActive_ = false;
    workspace_->Search.Forget();
    // Before a page is current (while binding), the first page's size stands in.
    TPoint size = pages_->GetPageSize(std::max(pageNo_, 1) - 1);
    if (size.Y == 0)
        return;
    // Whole-page mode fits the page height less a 26-pixel margin. For a workspace 800 high and a
    // page 1123 high, zoom is 774 / 1123, about 0.69.
    if (zoomMode_ == zmWholePage)
        zoom_ = (workspace_->height() - 26) / static_cast<long double>(size.Y);
    else if (zoomMode_ == zmPageWidth)
        zoom_ = (workspace_->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 26)
            / static_cast<long double>(size.X);
    workspace_->Zoom = zoom_;
    thumbnails_->Zoom = 0.1L;
    FillPageLists();
    workspace_->LayOut();
    workspace_->TakeRanges();
    // While running_ is set, the thumbnail strip is neither filled nor laid out.
    if (!running_) {
        thumbnails_->LayOut();
        thumbnails_->TakeRanges();
    }
    workspace_->ClampKeepingPage();
    // In whole-page mode, the current page's top is scrolled into place.
    if (zoomMode_ == zmWholePage)
        SetPosition(pageNo_, 0);
    if (!refreshing_)
        RepaintWorkspaces();
    if (Owner)
        Owner->UpdateZoomBox();
}

void TqbxPreview::FillPageLists()
{
    workspace_->PageList.Clear();
    thumbnails_->PageList.Clear();
    int count = PageCount();
    for (int i = 0; i < count; ++i) {
        TPoint size = pages_->GetPageSize(i);
        workspace_->PageList.AddPage(size.X, size.Y, workspace_->Zoom);
        if (!running_)
            thumbnails_->PageList.AddPage(size.X, size.Y, thumbnails_->Zoom);
    }
}

void TqbxPreview::SetZoom(long double zoom)
{
    // Zoom never goes below 0.25. Switching to the default mode keeps UpdatePages from recomputing
    // it.
    zoom_ = zoom < 0.25L ? 0.25L : zoom;
    zoomMode_ = zmDefault;
    UpdatePages();
    workspace_->ScrollToPage(pageNo_); // the current page stays in view at the new size
}

void TqbxPreview::SetZoomMode(TqbxZoomMode mode)
{
    zoomMode_ = mode;
    UpdatePages();
}

void TqbxPreview::MouseWheel(int delta, bool ctrl)
{
    if (ctrl) {
        // Only the sign of delta counts: each event moves zoom by 0.1. For example, 1.0 with a
        // positive delta becomes 1.1. Ctrl-wheel never goes below 0.3.
        long double zoom = zoom_ + (delta > 0 ? 1 : delta < 0 ? -1 : 0) / 10.0L;
        SetZoom(zoom < 0.3L ? 0.3L : zoom);
        return;
    }
    // A delta of 120 scrolls up 20 pixels. Integer division makes a delta of 60 scroll 10 and a
    // delta of 5 scroll 0.
    workspace_->SetVertPosition(workspace_->VertPosition() - delta * 20 / 120);
}

void TqbxPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (pages_)
        UpdatePages();
}

// Navigation.

void TqbxPreview::SetPageNo(int pageNo)
{
    // With no pages, the second clamp turns 1 into 0.
    if (pageNo < 1)
        pageNo = 1;
    if (pageNo > PageCount())
        pageNo = PageCount();
    if (pageNo != pageNo_) {
        pageNo_ = pageNo;
        workspace_->SetPageNo(pageNo);
        thumbnails_->SetPageNo(pageNo);
    }
    // Both workspaces scroll to the page even when it was already current.
    workspace_->ScrollToPage(pageNo);
    thumbnails_->ScrollToPage(pageNo);
    if (OnPageChanged)
        OnPageChanged(*this, pageNo_);
}

void TqbxPreview::SetPageNoQuietly(int pageNo)
{
    // Unlike SetPageNo, this neither clamps, scrolls nor calls OnPageChanged.
    pageNo_ = pageNo;
    workspace_->SetPageNo(pageNo);
    thumbnails_->SetPageNo(pageNo);
}

void TqbxPreview::First()
{
    SetPageNo(1);
}

void TqbxPreview::Next()
{
    SetPageNo(pageNo_ + 1);
}

void TqbxPreview::Prior()
{
    SetPageNo(pageNo_ - 1);
}

void TqbxPreview::Last()
{
    SetPageNo(PageCount());
}

void TqbxPreview::SetPosition(int pageNo, int top)
{
    // The page is clamped to 1..PageCount(). With no pages, this gives 0.
    pageNo = std::max(1, std::min(pageNo, PageCount()));
    workspace_->SetPosition(pageNo, top);
}

// Panels.

bool TqbxPreview::OutlineVisible() const
{
    return !outline_->isHidden();
}

void TqbxPreview::SetOutlineVisible(bool visible)
{
    ShowSidePanel(*outline_, *thumbnails_, visible);
}

bool TqbxPreview::ThumbnailVisible() const
{
    return !thumbnails_->isHidden();
}

void TqbxPreview::SetThumbnailVisible(bool visible)
{
    ShowSidePanel(*thumbnails_, *outline_, visible);
    if (visible)
        thumbnails_->ClampPositions();
}

// The tree and the strip share the place left of the splitter: showing one hides the other.
void TqbxPreview::ShowSidePanel(QWidget& panel, QWidget& other, bool visible)
{
    // The panel counts as changed when it is to be shown while hidden, or hidden while shown.
    bool changed = visible == panel.isHidden();
    panel.setVisible(visible);
    if (visible)
        other.hide();
    // The split sizes are applied again after the panels' visibility changes.
    SetOutlineWidth(outlineWidth_);
    if (Owner)
        Owner->ShowPanelStates(OutlineVisible(), ThumbnailVisible());
    // Pages are laid out again only when the visible panel actually changed.
    if (changed)
        UpdatePages();
}

void TqbxPreview::SetOutlineWidth(int width)
{
    outlineWidth_ = width;
    outline_->resize(width, outline_->height());
    thumbnails_->resize(width, thumbnails_->height());
    // Both side panels get the width, and the workspace gets the rest, never less than 0.
    splitter_->setSizes({ width, width, std::max(0, this->width() - width) });
}

void TqbxPreview::SetOutlineColor(TColor color)
{
    outlineColor_ = color;
    QPalette palette = outline_->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    outline_->setPalette(palette);
}

TColor TqbxPreview::ActiveFrameColor() const
{
    return workspace_->ActiveFrameColor;
}

void TqbxPreview::SetActiveFrameColor(TColor color)
{
    workspace_->ActiveFrameColor = color;
    workspace_->viewport()->update();
}

TColor TqbxPreview::BackColor() const
{
    return workspace_->BackColor;
}

void TqbxPreview::SetBackColor(TColor color)
{
    workspace_->BackColor = color;
    workspace_->viewport()->update();
}

TColor TqbxPreview::FrameColor() const
{
    return workspace_->FrameColor;
}

void TqbxPreview::SetFrameColor(TColor color)
{
    workspace_->FrameColor = color;
    workspace_->viewport()->update();
}

void TqbxPreview::SetBorderStyle(TBorderStyle style)
{
    borderStyle_ = style;
    // Only a single border adds a 1-pixel margin around the splitter.
    int margin = style == TBorderStyle::bsSingle ? 1 : 0;
    layout()->setContentsMargins(margin, margin, margin, margin);
}

// The outline.

void TqbxPreview::UpdateOutline()
{
    // Updates are off while the tree is rebuilt, so it repaints once at the end.
    outline_->setUpdatesEnabled(false);
    outline_->clear();
    if (pages_) {
        TqbxCustomOutline& outline = pages_->Outline();
        // The outline is reset to its root level before items are read from it.
        outline.LevelRoot();
        AddOutlineItems(nullptr);
        if (report_ && report_->PreviewOptions.OutlineExpand)
            outline_->expandAll();
        if (outline_->topLevelItemCount() > 0)
            outline_->scrollToItem(outline_->topLevelItem(0));
    }
    outline_->setUpdatesEnabled(true);
}

void TqbxPreview::AddOutlineItems(QTreeWidgetItem* parent)
{
    TqbxCustomOutline& outline = pages_->Outline();
    for (int i = 0; i < outline.Count(); ++i) {
        std::string text;
        int page = 0, top = 0;
        outline.GetItem(i, text, page, top);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(outline_);
        item->setText(0, ToQString(text));
        // The page is stored 0-based; OutlineClicked adds 1.
        item->setData(0, Qt::UserRole, page);
        item->setData(0, Qt::UserRole + 1, top);
        // LevelDown and LevelUp bracket the recursion, so the outline is back at this level before
        // item i + 1 is read.
        outline.LevelDown(i);
        AddOutlineItems(item);
        outline.LevelUp();
    }
}

void TqbxPreview::OutlineClicked(QTreeWidgetItem* item)
{
    SetPosition(item->data(0, Qt::UserRole).toInt() + 1, item->data(0, Qt::UserRole + 1).toInt());
    // Focus returns to the preview so that keys reach it after a click in the tree.
    setFocus();
}

// The message panel.

void TqbxPreview::ShowMessage(const std::string& text)
{
    // The panel is centred horizontally and placed a third of the way down.
    messagePanel_->move((width() - 260) / 2, (height() - 75) / 3);
    messageLabel_->setText(ToQString(text));
    messagePanel_->show();
    messagePanel_->raise();
    // The panel repaints at once rather than at the next event-loop pass.
    messagePanel_->repaint();
}

void TqbxPreview::HideMessage()
{
    messagePanel_->hide();
    messageCancel_->hide();
}

void TqbxPreview::Cancel()
{
    // Without a bound report, Cancel does nothing.
    if (report_)
        report_->Terminated = true;
}

void TqbxPreview::ProgressMessage(const std::string& text)
{
    // Without an Owner, the progress text is dropped.
    if (Owner)
        Owner->SetStatusMessage(text);
}

} // namespace qbx
