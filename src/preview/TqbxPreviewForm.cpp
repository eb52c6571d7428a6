// The preview window: toolbar commands, zoom and page boxes, status, full screen and closing.
#include "preview/TqbxPreviewForm.h"

#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Patterns.h"
#include "base/Rounding.h"
#include "engine/TqbxExportFilters.h"
#include "formats/TqbxResources.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "platform/qt/QtConvert_p.h"
#include "preview/TqbxDialog.h"
#include "preview/TqbxPreviewImages.h"
#include "preview/TqbxPreviewWorkspace.h"
#include "report/TqbxBands.h"
#include "report/TqbxReport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace qbx {
namespace {

QString Text(int number)
{
    return TqbxDialog::Text(number);
}

QString Text(const char* key)
{
    return TqbxDialog::Text(key);
}

} // namespace

// The preview is a child of this window, so Qt frees it with the window.
TqbxPreviewForm::TqbxPreviewForm(TqbxReport& report, QWidget* parent)
    : QMainWindow(parent)
    , Preview(new TqbxPreview(this))
    , report_(report)
{
    setObjectName(QStringLiteral("TqbxPreviewForm"));
    setWindowTitle(Text(100));
    resize(800, 600);
    CreateToolBar();
    CreateStatusBar();
    setCentralWidget(Preview);
    Preview->SetBorderStyle(TBorderStyle::bsNone);
    Preview->Owner = this;
    // Each page change refreshes the status panel and the page box.
    Preview->OnPageChanged = [this](TqbxPreview&, int) { ShowPageStatus(); };
    Preview->OnWorkspaceDoubleClick = [this] {
        if (fullScreen_)
            ToggleFullScreen();
    };
    PopupMenu = new QMenu(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu->exec(mapToGlobal(at)); });
    // The keyboard starts on the preview, so its scrolling and shortcut keys work right away.
    Preview->setFocus();
}

TqbxPreviewForm::~TqbxPreviewForm()
{
    // The preview is a child, and QWidget's destructor frees it only after this body has run, so
    // Owner is cleared first and nothing reaches this window while it is partly destroyed.
    Preview->Owner = nullptr;
}

QToolButton* TqbxPreviewForm::AddButton(int caption, int hint, int image, std::function<void()> command)
{
    auto* button = new QToolButton(toolBar_);
    // A caption of 0 leaves the button with an icon only.
    if (caption > 0)
        button->setText(Text(caption));
    button->setToolTip(Text(hint));
    button->setIcon(PreviewButtonIcon(image));
    // NoFocus keeps the keyboard on the preview when a toolbar button is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [command = std::move(command)] { command(); });
    toolBar_->addWidget(button);
    return button;
}

void TqbxPreviewForm::CreateToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("Tools"));
    toolBar_->setMovable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    TqbxPreview& p = *Preview;
    PrintB = AddButton(101, 102, 2, [&p] { p.Print(); });
    OpenB = AddButton(103, 104, 0, [this] {
        Preview->LoadFromFile();
        TqbxReport* report = Preview->Report();
        setWindowTitle(
            !report || report->ReportOptions.Name.empty() ? Text(100) : ToQString(report->ReportOptions.Name));
    });
    SaveB = AddButton(105, 106, 1, [&p] { p.SaveToFile(); });
    // Export, the hidden PDF and email buttons, Outline and Thumbnails have empty click commands.
    // They act through the drop-down menu built later or through their toggled signals.
    ExportB = AddButton(107, 108, 3, [] {});
    ExportB->setPopupMode(QToolButton::InstantPopup);
    PdfB = AddButton(0, 151, 24, [] {});
    EmailB = AddButton(0, 152, 23, [] {});
    FindB = AddButton(109, 110, 4, [&p] { p.Find(); });
    separators_[0] = toolBar_->addSeparator();
    ZoomPlusB = AddButton(124, 125, 15, [&p] { p.SetZoom(p.Zoom() + 0.25L); });
    ZoomCB = new QComboBox(toolBar_);
    ZoomCB->setEditable(true);
    ZoomCB->setToolTip(Text(119));
    // The order matters: ApplyZoomText treats index 6 as page width and index 7 as whole page, and
    // the other entries as percentages.
    ZoomCB->addItems({ "25%", "50%", "75%", "100%", "150%", "200%", Text("zmPageWidth"), Text("zmWholePage") });
    // Typed values are applied by ApplyZoomText and never added to the list.
    ZoomCB->setInsertPolicy(QComboBox::NoInsert);
    connect(ZoomCB, &QComboBox::activated, this, [this](int index) { ApplyZoomText(index, ZoomCB->itemText(index)); });
    connect(ZoomCB->lineEdit(), &QLineEdit::returnPressed, this, [this] { ApplyZoomText(-1, ZoomCB->currentText()); });
    toolBar_->addWidget(ZoomCB);
    ZoomMinusB = AddButton(126, 127, 16, [&p] { p.SetZoom(p.Zoom() - 0.25L); });
    FullScreenBtn = AddButton(0, 150, 22, [this] { ToggleFullScreen(); });
    separators_[1] = toolBar_->addSeparator();
    OutlineB = AddButton(128, 129, 12, [] {});
    OutlineB->setCheckable(true);
    connect(OutlineB, &QToolButton::toggled, this, [this](bool on) { Preview->SetOutlineVisible(on); });
    ThumbB = AddButton(130, 131, 5, [] {});
    ThumbB->setCheckable(true);
    connect(ThumbB, &QToolButton::toggled, this, [this](bool on) { Preview->SetThumbnailVisible(on); });
    PageSettingsB = AddButton(120, 121, 7, [&p] { p.PageSetupDialog(); });
    DesignerB = AddButton(132, 133, 21, [&p] { p.EditPage(); });
    separators_[2] = toolBar_->addSeparator();
    FirstB = AddButton(134, 135, 8, [&p] { p.First(); });
    PriorB = AddButton(136, 137, 9, [&p] { p.Prior(); });
    PageE = new QLineEdit(toolBar_);
    PageE->setToolTip(Text(142));
    // The page box takes only digits from 0 to 999999999; SetPageNo clamps the number.
    PageE->setValidator(new QIntValidator(0, 999999999, PageE));
    PageE->setMaximumWidth(60);
    connect(PageE, &QLineEdit::returnPressed, this, [this] { GoToTypedPage(); });
    toolBar_->addWidget(PageE);
    NextB = AddButton(138, 139, 10, [&p] { p.Next(); });
    LastB = AddButton(140, 141, 11, [&p] { p.Last(); });
    CancelB = AddButton(0, 0, -1, [this] { CancelClicked(); });
    CancelB->setText(Text("clClose"));
    CancelB->setToolTip({});
    CancelB->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PdfB->hide();
    EmailB->hide();
}

void TqbxPreviewForm::CreateStatusBar()
{
    // Panel 0 has stretch 0 and a fixed width for the page status. Panel 1 has stretch 1 for
    // messages.
    for (int i = 0; i < 2; ++i) {
        StatusPanels[i] = new QLabel(this);
        statusBar()->addWidget(StatusPanels[i], i);
    }
    StatusPanels[0]->setFixedWidth(200);
}

// Set up for the report.

void TqbxPreviewForm::Init()
{
    const TqbxPreviewOptions& options = report_.PreviewOptions;
    // The preview is bound to the report before zoom is set, so zoom applies to that report's
    // pages.
    Preview->Init(report_);
    if (options.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    // SetZoom resets the mode to zmDefault, so the saved mode is applied after it and a page-width
    // or whole-page mode wins.
    Preview->SetZoom(options.Zoom);
    Preview->SetZoomMode(options.ZoomMode);
    DesignerB->setEnabled(options.AllowEdit);
    // Buttons must be shown or hidden before BuildPopupMenu, which copies only visible buttons.
    ApplyButtons();
    toolBar_->setToolButtonStyle(options.ShowCaptions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    // Changing the toolbar style also changes the Cancel button, so it is set back to text only.
    CancelB->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BuildExportMenu();
    BuildPopupMenu();
    if (!report_.ReportOptions.Name.empty())
        setWindowTitle(ToQString(report_.ReportOptions.Name));
    UpdateControls();
    ShowPageStatus();
}

void TqbxPreviewForm::ApplyButtons()
{
    int b = report_.PreviewOptions.Buttons;
    // A widget on a toolbar shows and hides through the action that holds it.
    auto showAction = [this](QWidget* widget, bool visible) {
        // Finds the action that holds the widget, since toolbar widgets are shown and hidden
        // through their actions.
        for (QAction* action : toolBar_->actions())
            if (toolBar_->widgetForAction(action) == widget)
                action->setVisible(visible);
    };
    const std::pair<QWidget*, bool> visibility[] = {
        { PrintB, (b & pbPrint) != 0 },
        { OpenB, (b & pbLoad) != 0 },
        { SaveB, (b & pbSave) != 0 },
        { ExportB, (b & pbExport) != 0 && !ExportFilters().empty() },
        { PdfB, (b & pbExportQuick) != 0 && PdfFilter() },
        { EmailB, false },
        { FindB, (b & pbFind) != 0 },
        { ZoomPlusB, (b & pbZoom) != 0 },
        { ZoomCB, (b & pbZoom) != 0 },
        { ZoomMinusB, (b & pbZoom) != 0 },
        { FullScreenBtn, (b & pbZoom) != 0 && (b & pbNoFullScreen) == 0 },
        { OutlineB, (b & pbOutline) != 0 },
        { ThumbB, (b & pbOutline) != 0 },
        { PageSettingsB, (b & pbPageSetup) != 0 },
        { DesignerB, (b & pbEdit) != 0 },
        { FirstB, (b & pbNavigator) != 0 },
        { PriorB, (b & pbNavigator) != 0 },
        { PageE, (b & pbNavigator) != 0 },
        { NextB, (b & pbNavigator) != 0 },
        { LastB, (b & pbNavigator) != 0 },
        { CancelB, (b & pbNoClose) == 0 },
    };
    for (const auto& [widget, visible] : visibility)
        showAction(widget, visible);
    // Each separator follows its group's option bits. The second one shows when either page setup
    // or edit is allowed.
    separators_[0]->setVisible((b & pbZoom) != 0);
    separators_[1]->setVisible((b & (pbPageSetup | pbEdit)) != 0);
    separators_[2]->setVisible((b & pbNavigator) != 0);
}

const TqbxExportFilterInfo* TqbxPreviewForm::PdfFilter() const
{
    // Returns the first filter whose extension is ".pdf", or null when there is none.
    for (const TqbxExportFilterInfo& filter : ExportFilters())
        if (filter.Extension == ".pdf")
            return &filter;
    return nullptr;
}

void TqbxPreviewForm::BuildExportMenu()
{
    auto* menu = new QMenu(ExportB);
    for (const TqbxExportFilterInfo& filter : ExportFilters())
        menu->addAction(ToQString(filter.Name), this, [this, filter] { Preview->Export(filter); });
    ExportB->setMenu(menu);
}

void TqbxPreviewForm::BuildPopupMenu()
{
    PopupMenu->clear();
    // The drill-down actions come first; UpdateControls shows them only for reports that have a
    // drill-down group.
    collapseAllA_ = PopupMenu->addAction(PreviewButtonIcon(13), Text(601), this, [this] { SetAllDrillDowns(false); });
    expandAllA_ = PopupMenu->addAction(PreviewButtonIcon(14), Text(600), this, [this] { SetAllDrillDowns(true); });
    drillSeparatorA_ = PopupMenu->addSeparator();
    int separators = 0;
    // Copies the visible command buttons that come before the second visible separator, with one
    // menu separator at the first. With everything shown this gives Print, Open, Save, Export and
    // Find, then ZoomPlus, ZoomMinus and FullScreen. The zoom box is not a tool button. Checkable
    // buttons and buttons with no tooltip, such as Close, are left out.
    for (QAction* action : toolBar_->actions()) {
        if (action->isSeparator()) {
            if (!action->isVisible())
                continue;
            if (++separators == 2)
                break;
            PopupMenu->addSeparator();
            continue;
        }
        auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(action));
        if (!button || !action->isVisible() || button->isCheckable() || button->toolTip().isEmpty())
            continue;
        QAction* item = PopupMenu->addAction(button->icon(), button->toolTip(), button, &QToolButton::click);
        // Export's drop-down list of filters becomes a submenu of its menu item.
        if (QMenu* dropDown = button->menu()) {
            item->setMenu(dropDown);
        }
    }
}

// Kept in step with the preview.

void TqbxPreviewForm::UpdateZoomBox()
{
    if (applyingZoomText_)
        return; // the box still holds the text being applied; it shows the result afterwards
    // A zoom of 1.5 shows as "150%".
    ZoomCB->setEditText(QString::number(RoundToInt(Preview->Zoom() * 100)) + "%");
}

bool TqbxPreviewForm::ReportHasDrillDown() const
{
    if (!Preview->Report())
        return false;
    for (TqbxComponent* object : Preview->Report()->AllObjects())
        if (auto* header = dynamic_cast<TqbxGroupHeader*>(object); header && header->DrillDown)
            return true;
    return false;
}

void TqbxPreviewForm::UpdateControls()
{
    bool running = Preview->Running();
    // Commands are enabled only when no run is in progress and the store holds at least one page.
    bool ready = !running && Preview->PageCount() > 0;
    for (QToolButton* button : { PrintB, OpenB, SaveB, ExportB, PdfB, EmailB, FindB, PageSettingsB }) {
        button->setEnabled(ready);
        button->setDown(false);
    }
    for (QAction* item : PopupMenu->actions())
        if (item != expandAllA_ && item != collapseAllA_ && !item->isSeparator())
            item->setEnabled(ready || item->text() == DesignerB->toolTip());
    DesignerB->setEnabled(!running && Preview->Report() && Preview->Report()->PreviewOptions.AllowEdit);
    bool drill = !running && ReportHasDrillDown();
    expandAllA_->setVisible(drill);
    collapseAllA_->setVisible(drill);
    drillSeparatorA_->setVisible(drill);
}

void TqbxPreviewForm::SetCancelCaption(const std::string& text)
{
    CancelB->setText(ToQString(text));
}

void TqbxPreviewForm::SetStatusMessage(const std::string& text)
{
    StatusPanels[1]->setText(ToQString(text));
    // Pending events are processed so the message is painted during a long run that does not
    // return to the event loop.
    CurrentPlatform().GetUi().ProcessMessages();
}

void TqbxPreviewForm::ShowPanelStates(bool outline, bool thumbnails)
{
    // The signals are blocked so setting the check does not send toggled back into the preview,
    // which already knows the panel state.
    QSignalBlocker blockOutline(OutlineB), blockThumbnails(ThumbB);
    OutlineB->setChecked(outline);
    ThumbB->setChecked(thumbnails);
}

void TqbxPreviewForm::ShowPageStatus()
{
    int count = Preview->PageCount();
    // During the first pass only the number of pages so far is shown; otherwise the resource
    // pattern is filled with the current page and the count.
    if (Preview->Running() && Preview->Report() && !Preview->Report()->FinalPass)
        StatusPanels[0]->setText(Text("clFirstPass") + " " + QString::number(count));
    else
        StatusPanels[0]->setText(ToQString(FillPattern(
            TqbxResources::Instance().Get("clPageOf"), { std::to_string(Preview->PageNo()), std::to_string(count) })));
    PageE->setText(QString::number(Preview->PageNo()));
}

// Commands of the window itself.

void TqbxPreviewForm::ApplyZoomText(int index, const QString& text)
{
    Preview->setFocus();
    applyingZoomText_ = true;
    // Indexes 6 and 7 are the page-width and whole-page entries. Typed text gives an index of -1.
    if (index == 6) {
        Preview->SetZoomMode(zmPageWidth);
    } else if (index == 7) {
        Preview->SetZoomMode(zmWholePage);
    } else {
        QString number = text;
        // "150 %" becomes "150", which gives a zoom of 1.5. "12,5%" becomes "12.5", which gives
        // 0.125, and SetZoom raises that to 0.25. Text that does not parse leaves the zoom
        // unchanged.
        number.replace('%', ' ').remove(' ').replace(',', '.');
        long double value = 0;
        if (!number.isEmpty() && TryTextToFloat(number.toStdString(), value))
            Preview->SetZoom(value / 100);
    }
    applyingZoomText_ = false;
    // The box shows the zoom reached once the choice has been handled.
    QTimer::singleShot(0, this, [this] { UpdateZoomBox(); });
}

void TqbxPreviewForm::GoToTypedPage()
{
    long long number = 0;
    std::string text = PageE->text().toStdString();
    if (!TryTextToInt64(text, number)) {
        CurrentPlatform().GetUi().MessageBox(
            "'" + text + "' is not a valid integer value", TqbxResources::Instance().Get("mbError"), mtError);
        return;
    }
    // Out-of-range numbers are clamped by SetPageNo.
    Preview->SetPageNo(static_cast<int>(number));
    Preview->setFocus();
}

void TqbxPreviewForm::SetAllDrillDowns(bool expand)
{
    TqbxReport* report = Preview->Report();
    if (!report)
        return;
    Preview->Lock();
    // Every drill-down group header is set to the same state, and the per-item drill-down list is
    // emptied so no earlier single toggle overrides it before the rebuild.
    for (TqbxComponent* object : report->AllObjects())
        if (auto* header = dynamic_cast<TqbxGroupHeader*>(object); header && header->DrillDown)
            header->ExpandDrillDown = expand;
    report->DrillDownList.clear();
    Preview->Rebuild();
}

void TqbxPreviewForm::ToggleFullScreen()
{
    fullScreen_ = !fullScreen_;
    toolBar_->setVisible(!fullScreen_);
    statusBar()->setVisible(!fullScreen_);
    if (fullScreen_) {
        // The maximized state is remembered so leaving full screen can restore it rather than the
        // normal size.
        wasMaximized_ = isMaximized();
        showFullScreen();
    } else if (wasMaximized_) {
        showMaximized();
    } else {
        showNormal();
    }
}

void TqbxPreviewForm::CancelClicked()
{
    if (Preview->Running())
        Preview->Cancel();
    else
        close();
}

void TqbxPreviewForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape goes through the Cancel button, so it cancels a run in progress and otherwise
        // closes the window.
        CancelB->click();
        break;
    case Qt::Key_F11:
        ToggleFullScreen();
        break;
    case Qt::Key_F1:
        TqbxResources::Instance().Help("TqbxPreviewForm");
        break;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

void TqbxPreviewForm::closeEvent(QCloseEvent* event)
{
    // The window refuses to close during a run.
    if (Preview->Running()) {
        event->ignore();
        return;
    }
    event->accept();
    if (TqbxReport* report = Preview->Report(); report && report->OnClosePreview)
        report->OnClosePreview(*report);
    // A window shown by ShowModal also ends its local event loop here.
    if (modalLoop_)
        modalLoop_->quit();
}

// Showing.

void TqbxPreviewForm::SetDesignedPosition()
{
    // The window stays where it was placed: it is never centred on this platform.
}

void TqbxPreviewForm::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    // The loop lives on this stack frame, so the pointer is cleared as soon as exec returns.
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
}

void TqbxPreviewForm::ShowAndFreeOnClose()
{
    // Qt deletes the window once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    show();
}

void RegisterPreviewWindow()
{
    // Each preview window the library asks for is a new TqbxPreviewForm for the given report,
    // owned by the caller.
    SetPreviewWindowFactory([](TqbxReport& report) -> std::unique_ptr<TqbxCustomPreviewWindow> {
        return std::make_unique<TqbxPreviewForm>(report);
    });
}

} // namespace qbx
