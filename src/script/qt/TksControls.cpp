// Script controls over Qt widgets: making them, parenting them, and turning Qt's events into the
// events scripts handle.
#include "script/qt/TksControls.h"

#include "base/Exceptions.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "platform/qt/QtKeys.h"
#include "script/lib/TksStringList.h"

#include <type_traits>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace qbx {
namespace {

// Shift state bits as scripts see them (TShiftState).
int ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton)
{
    // Bits: Shift 1, Alt 2, Ctrl 4, left button 8, right 16, middle 32; Ctrl+Shift while the left
    // button is held gives 13.
    int shift = 0;
    shift |= modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0;
    shift |= modifiers.testFlag(Qt::AltModifier) ? 2 : 0;
    shift |= modifiers.testFlag(Qt::ControlModifier) ? 4 : 0;
    shift |= buttons.testFlag(Qt::LeftButton) ? 8 : 0;
    shift |= buttons.testFlag(Qt::RightButton) ? 16 : 0;
    shift |= buttons.testFlag(Qt::MiddleButton) ? 32 : 0;
    return shift;
}

int ButtonOf(Qt::MouseButton button)
{
    // Right is 1 and middle 2; the left button and any other button give 0.
    return button == Qt::RightButton ? 1 : button == Qt::MiddleButton ? 2 : 0;
}

} // namespace

// Hands the widget's Qt events to the control's script events.
class TksControl::Filter : public QObject
{
public:
    // The filter keeps a reference to its control, which owns it through filter_.
    explicit Filter(TksControl& control)
        : control_(control)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    bool Key(QKeyEvent& event, const char* name);
    bool Close(QCloseEvent& event);
    void Mouse(QMouseEvent& event, const char* name, bool withButton);
    TksControl& control_;
    bool resending_ = false; // a key the handler changed goes to the widget without the handlers
};

bool TksControl::Filter::Key(QKeyEvent& event, const char* name)
{
    // The arguments go to Raise by reference and the handler's changes come back, so a handler
    // that sets Key to 0 swallows the event.
    std::vector<Variant> args { Variant(VirtualKey(event.key())), Variant(ShiftOf(event.modifiers())) };
    control_.Raise(name, args);
    if (args[0].AsInteger() == 0)
        return true; // the handler took the key
    // OnKeyPress follows only a key-down that produces text and only when a handler exists;
    // key-ups never raise it.
    if (std::string(name) != "ONKEYDOWN" || event.text().isEmpty() || !control_.HasHandler("ONKEYPRESS"))
        return false;
    std::vector<Variant> press { Variant(event.text().toStdString()) };
    control_.Raise("ONKEYPRESS", press);
    std::string key = press[0].ToText();
    // A handler that empties the character or sets it to #0 swallows the key.
    if (key.empty() || key == std::string(1, '\0'))
        return true;
    if (key != event.text().toStdString()) {
        // A changed character is sent to the widget as a new key event, with resending_ set so the
        // filter lets it through; the original event is consumed.
        QKeyEvent changed(event.type(), event.key(), event.modifiers(), QString::fromStdString(key));
        resending_ = true;
        QCoreApplication::sendEvent(control_.WidgetOrNull(), &changed);
        resending_ = false;
        return true;
    }
    return false;
}

bool TksControl::Filter::Close(QCloseEvent& event)
{
    // CanClose starts true; a handler that sets it false keeps the window open, and ONCLOSE is not
    // raised.
    std::vector<Variant> query { Variant(true) };
    control_.Raise("ONCLOSEQUERY", query);
    if (!query[0].AsBoolean()) {
        event.ignore();
        return true;
    }
    std::vector<Variant> action { Variant(1) }; // caHide
    control_.Raise("ONCLOSE", action);
    // Action starts at 1; only 0 keeps the window open, and any other value lets Qt close it.
    if (action[0].AsInteger() == 0) { // caNone
        event.ignore();
        return true;
    }
    return false;
}

void TksControl::Filter::Mouse(QMouseEvent& event, const char* name, bool withButton)
{
    std::vector<Variant> args;
    // Down and up handlers get Button first; move handlers start with Shift; then X and Y,
    // truncated to whole numbers.
    if (withButton)
        args.push_back(Variant(ButtonOf(event.button())));
    args.push_back(Variant(ShiftOf(event.modifiers(), event.buttons())));
    args.push_back(Variant(static_cast<int>(event.position().x())));
    args.push_back(Variant(static_cast<int>(event.position().y())));
    control_.Raise(name, args);
}

bool TksControl::Filter::eventFilter(QObject*, QEvent* event)
{
    // The key event sent from Key while resending_ is set reaches the widget without running the
    // handlers again.
    if (resending_)
        return false;
    std::vector<Variant> none;
    switch (event->type()) {
    case QEvent::KeyPress:
        return Key(static_cast<QKeyEvent&>(*event), "ONKEYDOWN");
    case QEvent::KeyRelease:
        return Key(static_cast<QKeyEvent&>(*event), "ONKEYUP");
    case QEvent::MouseButtonPress:
        Mouse(static_cast<QMouseEvent&>(*event), "ONMOUSEDOWN", true);
        break;
    case QEvent::MouseButtonRelease:
        Mouse(static_cast<QMouseEvent&>(*event), "ONMOUSEUP", true);
        // Buttons get ONCLICK from their clicked signal in the constructor; this keeps them from
        // getting it twice.
        if (!dynamic_cast<QAbstractButton*>(control_.WidgetOrNull()))
            control_.Raise("ONCLICK", none);
        break;
    case QEvent::MouseButtonDblClick:
        control_.Raise("ONDBLCLICK", none);
        break;
    case QEvent::MouseMove:
        Mouse(static_cast<QMouseEvent&>(*event), "ONMOUSEMOVE", false);
        break;
    case QEvent::Resize:
        control_.Raise("ONRESIZE", none);
        break;
    case QEvent::FocusIn:
        control_.Raise("ONENTER", none);
        break;
    case QEvent::FocusOut:
        control_.Raise("ONEXIT", none);
        break;
    case QEvent::Show:
        control_.Raise("ONSHOW", none);
        break;
    case QEvent::Hide:
        control_.Raise("ONHIDE", none);
        break;
    case QEvent::WindowActivate:
        control_.Raise("ONACTIVATE", none);
        break;
    case QEvent::WindowDeactivate:
        control_.Raise("ONDEACTIVATE", none);
        break;
    case QEvent::Close:
        // Close returns true when it ignored the event, so Qt stops handling the event here.
        return Close(static_cast<QCloseEvent&>(*event));
    default:
        break;
    }
    // Returning false lets the widget handle the event normally after the script's handlers.
    return false;
}

TksControl::TksControl(std::string className, QWidget* widget)
    : TksHostObject(std::move(className))
    , widget_(widget)
    , ownedWidget_(widget)
    , filter_(std::make_unique<Filter>(*this))
{
    widget->installEventFilter(filter_.get());
    // The connection uses the filter as its context, so it goes away with the filter.
    if (auto* button = dynamic_cast<QAbstractButton*>(widget))
        QObject::connect(button, &QAbstractButton::clicked, filter_.get(), [this] {
            std::vector<Variant> none;
            Raise("ONCLICK", none);
            // A nonzero ModalResult on a button ends the nearest QDialog among its parents with
            // that code.
            if (ModalResult != 0)
                for (QWidget* w = widget_; w; w = w->parentWidget())
                    if (auto* dialog = dynamic_cast<QDialog*>(w)) {
                        dialog->done(ModalResult);
                        break;
                    }
        });
}

TksControl::~TksControl()
{
    // A widget with a Qt parent belongs to it (which may have deleted it already); only a top-level
    // one is this control's.
    if (!widget_ || widget_->parentWidget()) {
        (void)ownedWidget_.release();
        return;
    }
    // A top-level widget is deleted through ownedWidget_ after this body; the filter comes off
    // first, so that deletion reaches no script handlers.
    widget_->removeEventFilter(filter_.get());
}

bool TksControl::SetEventHandler(const std::string& upperName, Handler handler)
{
    // An empty handler removes the entry, so HasHandler reports false again.
    if (handler)
        handlers_[upperName] = std::move(handler);
    else
        handlers_.erase(upperName);
    return true;
}

bool TksControl::HasHandler(const std::string& upperName) const
{
    return handlers_.count(upperName) != 0;
}

void TksControl::Raise(const std::string& upperName, std::vector<Variant>& arguments)
{
    auto it = handlers_.find(upperName);
    if (it == handlers_.end())
        return;
    // Handlers get the control's handle first and then the arguments: [key, shift] becomes
    // [handle, key, shift]. Values from position 1 on are copied back, so var parameters reach the
    // caller.
    std::vector<Variant> all { Variant(Handle()) };
    all.insert(all.end(), arguments.begin(), arguments.end());
    Handler handler = it->second; // the handler may replace itself
    handler(all);
    std::copy(all.begin() + 1, all.end(), arguments.begin());
}

QWidget& TksControl::Widget(const std::string& member) const
{
    // Without a widget, RaiseNoObject reports the error with the name of the member being used.
    if (!widget_)
        RaiseNoObject(member);
    return *widget_;
}

void TksControl::SetParentControl(TksControl* parent)
{
    QWidget& widget = Widget("Parent");
    // The parent is kept as a handle; ParentControl looks it up again and gets null when the
    // handle no longer gives a control.
    parentHandle_ = parent ? parent->Handle() : 0;
    QPoint at = widget.pos();
    bool visible = !widget.isHidden();
    // Removing Qt::Window makes the widget a child; position and visibility are put back because
    // setParent changes them. A widget that gets a parent is always shown.
    widget.setParent(parent ? &parent->Container() : nullptr, widget.windowFlags() & ~Qt::Window);
    widget.move(at);
    widget.setVisible(visible || parent);
}

TksControl* TksControl::ParentControl() const
{
    return dynamic_cast<TksControl*>(ObjectFromHandle(parentHandle_));
}

TksForm::TksForm(std::string className)
    : TksControl(std::move(className), new QDialog)
{
}

QDialog& TksForm::Dialog(const std::string& member) const
{
    return static_cast<QDialog&>(Widget(member));
}

int TksForm::ShowModal()
{
    // Without a display this throws ENotSupported before any window is opened.
    RequireDisplayFor("the form " + (Name.empty() ? ScriptClassName() : Name));
    QDialog& dialog = Dialog("ShowModal");
    modalResult_ = 0;
    int result = dialog.exec();
    // exec gives Rejected (0) when the window closes without a result, and this becomes 2; a code
    // passed to done is returned as it is.
    modalResult_ = result == QDialog::Rejected && modalResult_ == 0 ? 2 : result;
    return modalResult_;
}

void TksForm::SetModalResult(int result)
{
    modalResult_ = result;
    // A nonzero result ends the shown dialog at once; 0 is only recorded.
    if (result != 0 && WidgetOrNull())
        Dialog("ModalResult").done(result);
}

void RequireDisplayFor(const std::string& what)
{
    if (!CanShowModalWindows())
        throw ENotSupported("The script asks for input in " + what + " and cannot run without a display");
}

namespace {

// A control whose widget shows a text list (combo box and list box items, memo lines).
template <typename W> class TksListControl : public TksControl
{
public:
    explicit TksListControl(std::string className)
        : TksControl(std::move(className), new W)
    {
        // Every change to the items rebuilds the widget's contents through ItemsChanged.
        items_.OnChange = [this] { ItemsChanged(); };
    }
    TksStringList* Items() override { return &items_; }
    void ItemsChanged() override
    {
        auto* widget = static_cast<W*>(WidgetOrNull());
        if (!widget)
            return;
        if constexpr (std::is_same_v<W, QPlainTextEdit>) {
            // Text ends every line with CR LF; the last pair is cut so the memo shows no empty
            // line at the end, and an empty list shows no text.
            widget->setPlainText(
                QString::fromStdString(items_.Count() ? items_.Text().substr(0, items_.Text().size() - 2) : ""));
        } else {
            // Combo boxes and list boxes are refilled in full on every change.
            widget->clear();
            for (int i = 0; i < items_.Count(); ++i)
                widget->addItem(QString::fromStdString(items_.Strings(i)));
        }
    }

private:
    TksStringList items_ { "TStrings" };
};

// A scroll box puts its children into the widget it scrolls.
class TksScrollBox : public TksControl
{
public:
    explicit TksScrollBox(std::string className)
        : TksControl(std::move(className), new QScrollArea)
    {
        auto* area = static_cast<QScrollArea*>(WidgetOrNull());
        // Children are put into this inner widget, which is resizable so it follows the size of
        // the scroll area.
        area->setWidget(new QWidget);
        area->setWidgetResizable(true);
    }
    // SetParentControl puts children into Container, so for a scroll box they land inside the
    // scrolled widget.
    QWidget& Container() override { return *static_cast<QScrollArea&>(Widget("Parent")).widget(); }
};

} // namespace

std::unique_ptr<TksControl> MakeControl(const std::string& className)
{
    const std::string& c = className;
    if (c == "TForm" || c == "TCustomForm")
        return std::make_unique<TksForm>(c);
    if (c == "TLabel")
        return std::make_unique<TksControl>(c, new QLabel);
    if (c == "TEdit")
        return std::make_unique<TksControl>(c, new QLineEdit);
    if (c == "TMemo")
        return std::make_unique<TksListControl<QPlainTextEdit>>(c);
    if (c == "TButton")
        return std::make_unique<TksControl>(c, new QPushButton);
    if (c == "TCheckBox")
        return std::make_unique<TksControl>(c, new QCheckBox);
    if (c == "TRadioButton")
        return std::make_unique<TksControl>(c, new QRadioButton);
    if (c == "TComboBox" || c == "TCustomComboBox")
        return std::make_unique<TksListControl<QComboBox>>(c);
    if (c == "TListBox" || c == "TCustomListBox")
        return std::make_unique<TksListControl<QListWidget>>(c);
    if (c == "TGroupBox")
        return std::make_unique<TksControl>(c, new QGroupBox);
    if (c == "TScrollBox" || c == "TScrollingWinControl")
        return std::make_unique<TksScrollBox>(c);
    // An unknown class name still gets a control, with a plain QWidget.
    return std::make_unique<TksControl>(c, new QWidget);
}

} // namespace qbx
