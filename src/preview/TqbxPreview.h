// TqbxPreview: the control that shows a report's prepared pages with zoom, outline, thumbnails and search.
#pragma once

#include "base/Colors.h"
#include "report/TqbxCustomPreview.h"
#include "report/TqbxOptions.h"

#include <functional>
#include <string>

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace qbx {

class TqbxPreviewPages;
class TqbxPreviewWorkspace;
struct TqbxExportFilterInfo;

// What a preview window around a preview keeps in step with it (TqbxPreviewForm).
class TqbxPreviewOwner
{
public:
    virtual ~TqbxPreviewOwner() = default;
    virtual void UpdateZoomBox() = 0;
    virtual void UpdateControls() = 0;
    virtual void SetCancelCaption(const std::string& text) = 0;
    virtual void SetStatusMessage(const std::string& text) = 0;
    virtual void ShowPanelStates(bool outline, bool thumbnails) = 0;
};

// The control's own border: none or a single one. (Not the dialog page's TqbxBorderStyle, a window's.)
enum class TBorderStyle { bsNone, bsSingle };

// A widget (Qt's parent ownership frees it). It references its report and the report's prepared pages
// while bound; it unbinds itself from the report when destroyed and forgets a report destroyed first.
class TqbxPreview : public QWidget, public TqbxCustomPreview
{
public:
    explicit TqbxPreview(QWidget* parent = nullptr);
    ~TqbxPreview() override;

    // Bound to the report.
    void Init(TqbxReport& report) override;
    void Lock() override;
    void Unlock() override;
    void Rebuild() override;
    void RunStart() override;
    void RunProgress(int index) override;
    void RunStop() override;
    void ProgressMessage(const std::string& text) override;
    void ReportDestroyed() override;

    TqbxReport* Report() const { return report_; }
    TqbxPreviewPages* PreviewPages() const { return pages_; }
    int PageCount() const;

    // Navigation: the page number is clamped to 1 .. PageCount (0 on an empty store).
    int PageNo() const { return pageNo_; }
    void SetPageNo(int pageNo);
    void First();
    void Next();
    void Prior();
    void Last();
    void SetPosition(int pageNo, int top);

    long double Zoom() const { return zoom_; }
    void SetZoom(long double zoom); // at least 0.25; the zoom mode becomes zmDefault
    TqbxZoomMode ZoomMode() const { return zoomMode_; }
    void SetZoomMode(TqbxZoomMode mode);
    void UpdatePages();
    void UpdateOutline();

    // Commands; those that change the store are refused while a run is in progress.
    void Print();
    void Export(const TqbxExportFilterInfo& filter);
    void Export(const TqbxExportFilterInfo& filter, const std::string& fileName);
    void SaveToFile(); // asks for the file
    void SaveToFile(const std::string& fileName);
    void LoadFromFile(); // asks for the file
    void LoadFromFile(const std::string& fileName);
    void PageSetupDialog();
    void EditPage();
    void AddPage();
    void DeletePage();
    void Clear();
    void Find();
    void FindNext();
    void ShowMessage(const std::string& text);
    void HideMessage();
    void Cancel();

    bool OutlineVisible() const;
    void SetOutlineVisible(bool visible);
    bool ThumbnailVisible() const;
    void SetThumbnailVisible(bool visible);
    int OutlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(int width);
    TColor OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(TColor color);
    TColor ActiveFrameColor() const;
    void SetActiveFrameColor(TColor color);
    TColor BackColor() const;
    void SetBackColor(TColor color);
    TColor FrameColor() const;
    void SetFrameColor(TColor color);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

    bool Running() const { return running_; }
    bool Refreshing() const { return refreshing_; }
    bool Locked() const { return locked_; }
    bool SearchActive() const { return searchActive_; }
    int RefreshInterval() const { return refreshInterval_; }

    std::function<void()> OnClick; // every mouse-button release in the main workspace
    std::function<void(TqbxPreview& sender, int pageNo)> OnPageChanged;
    std::function<void()> OnWorkspaceDoubleClick; // the preview window leaves full screen with it
    TqbxPreviewOwner* Owner = nullptr; // the preview window around this control, if any (not owned)

    // The wheel: with Ctrl a zoom step of a tenth per notch, else 20 pixels per notch.
    void MouseWheel(int delta, bool ctrl);
    // The mouse over (or a click on) a page of `workspace`, handed to the store's ObjectOver.
    void ObjectOver(TqbxPreviewWorkspace& workspace, QPoint point, Qt::MouseButton button,
        Qt::KeyboardModifiers modifiers, bool click);

    TqbxPreviewWorkspace& Workspace() { return *workspace_; }
    TqbxPreviewWorkspace& ThumbnailWorkspace() { return *thumbnails_; }
    QTreeWidget& OutlineTree() { return *outline_; }
    QFrame& MessagePanel() { return *messagePanel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CreateMessagePanel();
    void CreateOutlineMenu();
    void Unbind();
    void ClearView();
    void ApplyZoomMode();
    void FillPageLists();
    void AddOutlineItems(QTreeWidgetItem* parent);
    void OutlineClicked(QTreeWidgetItem* item);
    void SetLocked(bool locked);
    void ShowSidePanel(QWidget& panel, QWidget& other, bool visible);
    void RepaintWorkspaces();
    void SetPageNoQuietly(int pageNo);
    void RunSearch();
    bool CommandsRefused() const { return running_; }
    int Buttons() const;

    TqbxReport* report_ = nullptr;
    TqbxPreviewPages* pages_ = nullptr;
    QSplitter* splitter_;
    QTreeWidget* outline_;
    TqbxPreviewWorkspace* thumbnails_;
    TqbxPreviewWorkspace* workspace_;
    QFrame* messagePanel_;
    QLabel* messageLabel_;
    QPushButton* messageCancel_;
    int pageNo_ = 0;
    long double zoom_ = 1;
    TqbxZoomMode zoomMode_ = zmDefault;
    bool running_ = false, refreshing_ = false, locked_ = false, searchActive_ = false;
    int refreshInterval_ = 5;
    long long firstPageTick_ = 0;
    int outlineWidth_ = 120;
    TColor outlineColor_ = clWindow;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
};

} // namespace qbx
