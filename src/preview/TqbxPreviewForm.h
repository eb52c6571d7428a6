// TqbxPreviewForm: the preview window with its toolbar, the preview control and the status bar.
#pragma once

#include "preview/TqbxPreview.h"
#include "report/TqbxCustomPreview.h"

#include <QMainWindow>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QEventLoop;

namespace qbx {

// A top-level window. Modal, it is destroyed by the report after it closes; non-modal, it frees itself
// when closed. It owns its preview control through Qt's parent ownership.
class TqbxPreviewForm : public QMainWindow, public TqbxCustomPreviewWindow, public TqbxPreviewOwner
{
public:
    explicit TqbxPreviewForm(TqbxReport& report, QWidget* parent = nullptr);
    ~TqbxPreviewForm() override;

    // The window for the report.
    TqbxCustomPreview& PreviewControl() override { return *Preview; }
    void Init() override;
    void SetDesignedPosition() override;
    void ShowModal() override;
    void ShowAndFreeOnClose() override;

    // Kept in step with the preview.
    void UpdateZoomBox() override;
    void UpdateControls() override;
    void SetCancelCaption(const std::string& text) override;
    void SetStatusMessage(const std::string& text) override;
    void ShowPanelStates(bool outline, bool thumbnails) override;

    void ToggleFullScreen();
    bool FullScreen() const { return fullScreen_; }
    // The zoom box's text applied (a list choice or a typed percentage).
    void ApplyZoomText(int index, const QString& text);
    // The page box's number made current; raises EConvertError for text that is no number.
    void GoToTypedPage();
    // Expands (or collapses) every drill-down group and prepares the report again.
    void SetAllDrillDowns(bool expand);

    TqbxPreview* Preview;
    QToolButton *PrintB, *OpenB, *SaveB, *ExportB, *PdfB, *EmailB, *FindB;
    QToolButton *ZoomPlusB, *ZoomMinusB, *FullScreenBtn, *OutlineB, *ThumbB, *PageSettingsB, *DesignerB;
    QToolButton *FirstB, *PriorB, *NextB, *LastB, *CancelB;
    QComboBox* ZoomCB;
    QLineEdit* PageE;
    QLabel* StatusPanels[2];
    QMenu* PopupMenu;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateToolBar();
    void CreateStatusBar();
    QToolButton* AddButton(int caption, int hint, int image, std::function<void()> command);
    void ShowPageStatus();
    void ApplyButtons();
    void BuildExportMenu();
    // The registered PDF filter, which PdfB exports through; nullptr when there is none.
    const TqbxExportFilterInfo* PdfFilter() const;
    void BuildPopupMenu();
    void CancelClicked();
    bool ReportHasDrillDown() const;

    TqbxReport& report_; // for Init only: afterwards the preview's report, which it forgets when it goes
    class QToolBar* toolBar_;
    QAction* separators_[3];
    QAction *expandAllA_, *collapseAllA_, *drillSeparatorA_;
    bool fullScreen_ = false;
    bool wasMaximized_ = false;
    bool applyingZoomText_ = false;
    QEventLoop* modalLoop_ = nullptr;
};

// Makes reports open a TqbxPreviewForm when they have no preview control; called once at start-up.
void RegisterPreviewWindow();

} // namespace qbx
