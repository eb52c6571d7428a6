// Dialog page windows on QDialog: the page's properties, the modal display with its close query and
// modal result, the events the page bridges to the report script, and the control wrapper.
#include "platform/qt/QtDialogWindows.h"

#include "platform/qt/QtConvert_p.h"
#include "platform/qt/QtKeys.h"

#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVariant>

namespace qbx {
namespace {

// Runs a script event handler only if one is set, so an event with no handler does nothing.
void Call(const std::function<void()>& handler)
{
    if (handler)
        handler();
}

} // namespace

TqbxDialogForm::TqbxDialogForm()
{
    setObjectName(QStringLiteral("TqbxDialogForm"));
    move(200, 108);
    resize(115, 59);
    setWindowTitle(QStringLiteral(" "));
    SetColor(clBtnFace);
    SetFont({ "Tahoma", -11, 0, DEFAULT_CHARSET, clWindowText, 0 });
    // Makes the palette's Window colour, which SetColor sets, paint the form's background.
    setAutoFillBackground(true);
    // Until a page installs its own, every request to close is refused.
    OnCloseQuery = [](bool& canClose) { canClose = false; };
}

TqbxDialogForm::~TqbxDialogForm()
{
    // Removes the application-wide filter that ShowModal installs, so a destroyed form gets no
    // more key events.
    qApp->removeEventFilter(this);
}

std::string TqbxDialogForm::Caption() const
{
    return windowTitle().toStdString();
}

void TqbxDialogForm::SetCaption(const std::string& caption)
{
    setWindowTitle(ToQString(caption));
}

void TqbxDialogForm::SetColor(TColor color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(color));
    setPalette(p);
}

void TqbxDialogForm::SetFont(const TFontDesc& font)
{
    setFont(ToQFont(font));
}

TRect TqbxDialogForm::Bounds() const
{
    // Right and bottom are one past the last pixel: a form at x 200 with width 115 gives Right
    // 315.
    return { x(), y(), x() + width(), y() + height() };
}

void TqbxDialogForm::SetLeft(int left)
{
    move(left, y());
}

void TqbxDialogForm::SetTop(int top)
{
    move(x(), top);
}

void TqbxDialogForm::SetWidth(int width)
{
    // A negative width becomes 0 rather than reaching resize.
    resize(std::max(0, width), height());
}

void TqbxDialogForm::SetHeight(int height)
{
    resize(width(), std::max(0, height));
}

void TqbxDialogForm::SetBorderStyle(int style)
{
    // The style is stored even while the form is shown, because ApplyPositionRule reads it to fix
    // the size at the next ShowModal.
    borderStyle_ = style;
    if (isVisible())
        return; // a visible window would hide while its frame changes
    // Style 0 drops the frame, and styles 4 and 5 make a tool window; any other style clears both
    // flags.
    setWindowFlag(Qt::FramelessWindowHint, style == 0);
    setWindowFlag(Qt::Tool, style == 4 || style == 5);
}

void TqbxDialogForm::SetPositionRule(int rule)
{
    positionRule_ = rule;
}

void TqbxDialogForm::SetWindowState(int state)
{
    windowState_ = state;
}

void TqbxDialogForm::SetStayOnTop(bool onTop)
{
    // Unlike the border style, this is not stored: a call while the form is shown changes nothing.
    if (!isVisible())
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

int TqbxDialogForm::ControlCount() const
{
    int count = 0;
    // Counts only direct children tagged by the QtDialogControl constructor, so a control parented
    // to another control is not counted.
    for (QObject* child : children())
        if (child->property("qbxDialogControl").toBool())
            ++count;
    return count;
}

void TqbxDialogForm::ApplyPositionRule()
{
    // poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter: centred (there is no owner).
    if (positionRule_ >= 4) {
        // Rule 4 or above centres on the primary screen's available area: with an area 1920 wide
        // at x 0 and a form 115 wide, x is (1920 - 115) / 2 = 902.
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) {
            QRect area = screen->availableGeometry();
            move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
        }
    }
    bool fixed = borderStyle_ == 1 || borderStyle_ == 3;
    // Styles 1 and 3 lock the current size; other styles lift the limits, which also undoes a lock
    // left by an earlier ShowModal.
    if (fixed)
        setFixedSize(size());
    else
        setMinimumSize(0, 0), setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

int TqbxDialogForm::ShowModal()
{
    // Clears the result of an earlier show, so SetModalResult and the close paths start from "no
    // result".
    modalResult_ = 0;
    ApplyPositionRule();
    // State 1 shows the form minimized, state 2 maximized, and any other value in the normal
    // state.
    setWindowState(windowState_ == 1 ? Qt::WindowMinimized
            : windowState_ == 2      ? Qt::WindowMaximized
                                     : Qt::WindowNoState);
    // Key preview runs only while exec() runs the modal loop.
    qApp->installEventFilter(this);
    exec();
    qApp->removeEventFilter(this);
    // A form closed without a result reports 2.
    if (modalResult_ == 0)
        modalResult_ = 2;
    return modalResult_;
}

bool TqbxDialogForm::CloseAllowed()
{
    bool canClose = true;
    // With no handler the close is allowed; the constructor's default handler refuses every close.
    if (OnCloseQuery)
        OnCloseQuery(canClose);
    return canClose;
}

void TqbxDialogForm::SetModalResult(int result)
{
    modalResult_ = result;
    // Result 0, or a form that is not shown, only records the value.
    if (result == 0 || !isVisible())
        return;
    if (CloseAllowed())
        QDialog::done(result);
    else
        modalResult_ = 0;
}

void TqbxDialogForm::reject()
{
    if (!CloseAllowed())
        return;
    // Esc or reject with no result set ends with 2, as ShowModal does.
    if (modalResult_ == 0)
        modalResult_ = 2;
    QDialog::done(modalResult_);
}

void TqbxDialogForm::closeEvent(QCloseEvent* event)
{
    if (!CloseAllowed()) {
        // Ignoring the event keeps the window open when the close query refuses.
        event->ignore();
        return;
    }
    if (modalResult_ == 0)
        modalResult_ = 2;
    event->accept();
    QDialog::done(modalResult_);
}

// Key preview: the keys of every widget in this window come here first.
bool TqbxDialogForm::eventFilter(QObject* watched, QEvent* event)
{
    // resending_ lets the changed event that PreviewKey sends pass through without being previewed
    // a second time.
    if (resending_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter is application-wide, so keys for widgets in other windows pass untouched.
    if (!widget || widget->window() != this)
        return false;
    return PreviewKey(static_cast<QKeyEvent&>(*event), watched);
}

bool TqbxDialogForm::PreviewKey(QKeyEvent& key, QObject* receiver)
{
    bool down = key.type() == QEvent::KeyPress;
    // Handlers get the code by reference; original is kept to tell whether they changed it.
    int original = VirtualKey(key.key()), code = original;
    const auto& handler = down ? OnKeyDown : OnKeyUp;
    if (handler)
        handler(code, ShiftFlags(key.modifiers()));
    QString text = key.text();
    // OnKeyPress runs only on a key press with text and a code that OnKeyDown did not clear, and
    // it may replace the character.
    if (code != 0 && down && !text.isEmpty() && OnKeyPress) {
        char16_t character = text.at(0).unicode();
        OnKeyPress(character);
        // Character 0 types nothing; the key itself still reaches the control.
        text = character == 0 ? QString() : QString(QChar(character));
    }
    // A handler that sets the code to 0 swallows the key: returning true stops its delivery.
    if (code == 0)
        return true;
    if (code == original && text == key.text())
        return false;
    // A handler changed the key: the control gets the changed one in place of the original.
    QKeyEvent changed(key.type(), code == original ? key.key() : QtKeyOfVirtual(code), key.modifiers(), text);
    resending_ = true;
    QCoreApplication::sendEvent(receiver, &changed);
    resending_ = false;
    return true;
}

void TqbxDialogForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        Call(isActiveWindow() ? OnActivate : OnDeactivate);
}

void TqbxDialogForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Call(OnShow);
}

void TqbxDialogForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    Call(OnHide);
}

void TqbxDialogForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Call(OnResize);
    // OnResize fires for every resize, but OnSizeMoveEnd only while shown, so sizes set before
    // ShowModal do not fire it.
    if (isVisible())
        Call(OnSizeMoveEnd);
}

void TqbxDialogForm::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (isVisible())
        Call(OnSizeMoveEnd);
}

void TqbxDialogForm::mouseReleaseEvent(QMouseEvent* event)
{
    QDialog::mouseReleaseEvent(event);
    Call(OnClick);
}

// Controls.

QtDialogControl::QtDialogControl(QWidget* widget, bool showsCaption)
    : widget_(widget)
    , showsCaption_(showsCaption)
{
    // This tag is what ControlCount counts.
    widget_->setProperty("qbxDialogControl", true);
    // A new control sits on the hidden TParentForm until it is placed on a page or control.
    MoveTo(&TParentForm());
}

QtDialogControl::~QtDialogControl()
{
    // QPointer is null if Qt already deleted the widget with its parent, and deleting null does
    // nothing.
    delete widget_.data();
}

bool QtDialogControl::Enabled() const
{
    return widget_ && widget_->isEnabled();
}

void QtDialogControl::SetEnabled(bool enabled)
{
    if (widget_)
        widget_->setEnabled(enabled);
}

std::string QtDialogControl::Hint() const
{
    return widget_ ? widget_->toolTip().toStdString() : std::string();
}

void QtDialogControl::SetHint(const std::string& hint)
{
    if (widget_)
        widget_->setToolTip(ToQString(hint));
}

std::string QtDialogControl::Caption() const
{
    // Uses the widget's "text" property; a widget without one gives an empty string.
    return widget_ ? widget_->property("text").toString().toStdString() : std::string();
}

void QtDialogControl::SetCaption(const std::string& caption)
{
    if (widget_)
        widget_->setProperty("text", ToQString(caption));
}

void QtDialogControl::SetVisible(bool visible)
{
    visible_ = visible;
    if (widget_)
        widget_->setVisible(visible);
}

void QtDialogControl::SetBounds(int left, int top, int width, int height)
{
    if (widget_)
        widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

void QtDialogControl::SetFont(const TFontDesc& font)
{
    // The font is always stored, so a later SetParentFont(false) can apply it.
    font_ = font;
    if (widget_ && !parentFont_)
        widget_->setFont(ToQFont(font));
}

void QtDialogControl::SetParentFont(bool parentFont)
{
    parentFont_ = parentFont;
    if (widget_)
        widget_->setFont(parentFont ? QFont() : ToQFont(font_));
}

void QtDialogControl::MoveTo(QWidget* parent)
{
    if (!widget_)
        return;
    QRect bounds = widget_->geometry();
    // setParent hides the widget, so the stored visibility and the saved geometry are put back
    // afterwards.
    widget_->setParent(parent);
    widget_->setGeometry(bounds);
    widget_->setVisible(visible_);
}

void QtDialogControl::SetParentWindow(DialogWindow& window)
{
    MoveTo(dynamic_cast<TqbxDialogForm*>(&window));
}

void QtDialogControl::SetParentControl(DialogControl& control)
{
    auto* other = dynamic_cast<QtDialogControl*>(&control);
    // A control with no Qt widget leaves this one on the hidden form.
    MoveTo(other ? other->Widget() : &TParentForm());
}

void QtDialogControl::SetHiddenParent()
{
    MoveTo(&TParentForm());
}

void QtDialogControl::SetFocus()
{
    if (widget_)
        widget_->setFocus();
}

RasterImage QtDialogControl::Paint(int width, int height)
{
    // The image is at least 1 by 1 pixels and is filled with the button-face colour; only
    // DrawChildren is passed, so the widget's own background is not drawn over it.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
    image.fill(ToQColor(clBtnFace));
    if (widget_) {
        QPainter painter(&image);
        widget_->render(&painter, {}, {}, QWidget::DrawChildren);
    }
    return ToRasterImage(image);
}

QWidget& TParentForm()
{
    // The static makes one hidden form per process, created on the first call.
    static QWidget* form = [] {
        auto* hidden = new QWidget;
        hidden->setObjectName(QStringLiteral("TParentForm"));
        // Freed before the application object; controls still on it are given no parent first.
        qAddPostRoutine([] {
            QWidget& self = TParentForm();
            // Detaching the children before the delete keeps their widgets alive, so each
            // QtDialogControl can still delete its own.
            for (QWidget* child : self.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                child->setParent(nullptr);
            delete &self;
        });
        return hidden;
    }();
    return *form;
}

} // namespace qbx
