// Dialog page windows and dialog controls on Qt: TqbxDialogForm, the control wrapper and TParentForm.
#pragma once

#include "platform/DialogWindows.h"

#include <QDialog>
#include <QPointer>

namespace qbx {

// The window of one dialog page (created without an owner, hidden until ShowModal). Key preview: while
// shown it sees the keys of its controls before they do.
class TqbxDialogForm : public QDialog, public DialogWindow
{
public:
    TqbxDialogForm();
    ~TqbxDialogForm() override;

    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    void SetColor(TColor color) override;
    void SetFont(const TFontDesc& font) override;
    TRect Bounds() const override;
    void SetLeft(int left) override;
    void SetTop(int top) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    void SetBorderStyle(int style) override;
    void SetPositionRule(int rule) override;
    void SetWindowState(int state) override;
    void SetStayOnTop(bool onTop) override;
    bool IsShown() const override { return isVisible(); }
    void Hide() override { hide(); }
    int ShowModal() override;
    int ModalResult() const override { return modalResult_; }
    void SetModalResult(int result) override;
    int ControlCount() const override;

    void reject() override; // Esc and the window system's close go through the close query

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool CloseAllowed();
    void ApplyPositionRule();
    bool PreviewKey(QKeyEvent& key, QObject* receiver);

    int modalResult_ = 0;
    int borderStyle_ = 2;
    int positionRule_ = 4;
    int windowState_ = 0;
    bool resending_ = false;
};

// Wraps one widget that a concrete dialog control class made; owns it.
class QtDialogControl : public DialogControl
{
public:
    // `showsCaption`: the widget shows its "text" property as a caption (buttons, labels, check boxes).
    QtDialogControl(QWidget* widget, bool showsCaption);
    ~QtDialogControl() override;

    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    std::string Hint() const override;
    void SetHint(const std::string& hint) override;
    bool ShowsCaption() const override { return showsCaption_; }
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    void SetVisible(bool visible) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetFont(const TFontDesc& font) override;
    void SetParentFont(bool parentFont) override;
    void SetParentWindow(DialogWindow& window) override;
    void SetParentControl(DialogControl& control) override;
    void SetHiddenParent() override;
    bool IsWindowed() const override { return true; }
    void SetFocus() override;
    RasterImage Paint(int width, int height) override;

    QWidget* Widget() const { return widget_; }

private:
    void MoveTo(QWidget* parent);

    QPointer<QWidget> widget_;
    bool showsCaption_;
    bool visible_ = true;
    bool parentFont_ = true;
    TFontDesc font_;
};

// The hidden window that parents the controls of dialog controls not (yet) on a dialog page; one per
// process, freed before the application object.
QWidget& TParentForm();

} // namespace qbx
