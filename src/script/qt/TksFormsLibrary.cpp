// The forms library: modal results, cursors, border styles, key codes, the control and form classes
// over Qt widgets with their properties and events, and the Application object.
#include "script/qt/TksFormsLibrary.h"

#include "base/Exceptions.h"
#include "script/TksHelpers.h"
#include "script/lib/TksClassesLibrary.h"
#include "script/lib/TksStringList.h"
#include "script/qt/TksControls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qbx {
namespace {

// The Application object: the running program.
class TksApplication : public TksHostObject
{
public:
    // Only the script class name is set. The TApplication methods declared in DeclareForms ignore
    // this object and act on QApplication globally.
    TksApplication()
        : TksHostObject("TApplication")
    {
    }
};

// Creates one instance on first use that lasts for the whole program; DeclareForms hands its
// address to every script as the Application object.
TksApplication& TheApplication()
{
    static TksApplication application;
    return application;
}

TksControl& Control(HandleTarget* object, const std::string& member)
{
    // Resolves a script handle to its TksControl; every property and method helper below goes
    // through this.
    return HostObject<TksControl>(object, member);
}

template <typename W> W* As(HandleTarget* object, const std::string& member)
{
    // Yields nullptr when the control's widget is not a W. Widget(member) raises first if the
    // widget was destroyed.
    return dynamic_cast<W*>(&Control(object, member).Widget(member));
}

using Getter = std::function<Variant(TksControl&, QWidget&)>;
using Setter = std::function<void(TksControl&, QWidget&, const Variant&)>;

// Declares a control property whose getter and setter receive both the control and its live
// widget. A null Setter passes an empty TksPropertySetter, as the Lines, Items and SelCount
// properties do.
void Property(TksScript& s, TksClassVariable& cls, const char* name, const char* type, Getter get, Setter set = nullptr)
{
    TksPropertySetter setter;
    if (set)
        setter = [set](HandleTarget* o, const TksCustomHelper& m, const Variant& v) {
            TksControl& c = Control(o, m.Name);
            set(c, c.Widget(m.Name), v);
        };
    cls.DeclareProperty(
        s, name, type,
        [get](HandleTarget* o, const TksCustomHelper& m) {
            // The widget is looked up on every access, so a control whose widget was destroyed
            // raises an error naming this property.
            TksControl& c = Control(o, m.Name);
            return get(c, c.Widget(m.Name));
        },
        setter);
}

void Method(TksScript& s, TksClassVariable& cls, const char* declaration,
    std::function<Variant(TksControl&, TksMethodHelper&)> body)
{
    cls.DeclareMethod(s, declaration, [body](HandleTarget* o, TksMethodHelper& call, const std::string&) {
        // Methods receive the control already resolved from the handle, plus the call for their
        // arguments; the Variant the body returns is the script result.
        return body(Control(o, call.Name), call);
    });
}

QString Q(const Variant& value)
{
    // Converts through the Variant's text form, so numbers and booleans assigned to text
    // properties arrive as their text.
    return QString::fromStdString(value.ToText());
}

Variant V(const QString& text)
{
    return Variant(text.toStdString());
}

// The text a control shows as its caption: a label's, a button's, a group box's title, a window's title.
QString CaptionOf(QWidget& w)
{
    // Checked in this order; a widget matching none yields its window title, which is where a
    // form's caption lives. Combo boxes and memos are not matched, so reading their Caption falls
    // through to the window title.
    if (auto* label = dynamic_cast<QLabel*>(&w))
        return label->text();
    if (auto* button = dynamic_cast<QAbstractButton*>(&w))
        return button->text();
    if (auto* group = dynamic_cast<QGroupBox*>(&w))
        return group->title();
    if (auto* edit = dynamic_cast<QLineEdit*>(&w))
        return edit->text();
    return w.windowTitle();
}

void SetCaption(QWidget& w, const QString& text)
{
    // Writes go to the first matching widget type. Unlike CaptionOf, this also covers combo boxes
    // (their current text) and memos (their whole plain text), and both Caption and Text use this
    // setter.
    if (auto* label = dynamic_cast<QLabel*>(&w))
        label->setText(text);
    else if (auto* button = dynamic_cast<QAbstractButton*>(&w))
        button->setText(text);
    else if (auto* group = dynamic_cast<QGroupBox*>(&w))
        group->setTitle(text);
    else if (auto* edit = dynamic_cast<QLineEdit*>(&w))
        edit->setText(text);
    else if (auto* combo = dynamic_cast<QComboBox*>(&w))
        combo->setCurrentText(text);
    else if (auto* memo = dynamic_cast<QPlainTextEdit*>(&w))
        memo->setPlainText(text);
    else
        w.setWindowTitle(text);
}

QString TextOf(QWidget& w)
{
    // Combo boxes and memos report their content here; every other widget reads the same text as
    // its Caption.
    if (auto* combo = dynamic_cast<QComboBox*>(&w))
        return combo->currentText();
    if (auto* memo = dynamic_cast<QPlainTextEdit*>(&w))
        return memo->toPlainText();
    return CaptionOf(w);
}

void DeclareControl(TksScript& s)
{
    // TControl gathers what every control exposes: showing and hiding, geometry, parent, name,
    // caption, text, hint and the mouse events.
    TksClassVariable& control = *s.DeclareClass("TControl", "TComponent");
    Method(s, control, "procedure Hide", [](TksControl& c, TksMethodHelper& call) {
        c.Widget(call.Name).hide();
        return Variant::Null();
    });
    Method(s, control, "procedure Show", [](TksControl& c, TksMethodHelper& call) {
        c.Widget(call.Name).show();
        return Variant::Null();
    });
    Method(s, control, "procedure SetBounds(ALeft, ATop, AWidth, AHeight: Integer)",
        [](TksControl& c, TksMethodHelper& call) {
            // Arguments map to Qt's x, y, width and height in that order; for example,
            // SetBounds(10, 20, 100, 30) places the widget at (10, 20) with a size of 100 by 30.
            c.Widget(call.Name).setGeometry(call.ArgumentAt(0).AsInteger(), call.ArgumentAt(1).AsInteger(),
                call.ArgumentAt(2).AsInteger(), call.ArgumentAt(3).AsInteger());
            return Variant::Null();
        });
    Property(
        s, control, "Parent", "TWinControl",
        [](TksControl& c, QWidget&) { return Variant(c.ParentControl() ? c.ParentControl()->Handle() : 0); },
        [](TksControl& c, QWidget&, const Variant& v) {
            // A value that is not a control, such as 0 or a non-visual object, casts to nullptr
            // and is passed to SetParentControl unchanged.
            c.SetParentControl(dynamic_cast<TksControl*>(ObjectOfValue(v)));
        });
    Property(
        s, control, "Name", "String", [](TksControl& c, QWidget&) { return Variant(c.Name); },
        [](TksControl& c, QWidget& w, const Variant& v) {
            // Keeps the script-side name and Qt's objectName in step.
            c.Name = v.ToText();
            w.setObjectName(Q(v));
        });
    // Each coordinate setter keeps the other coordinate: setting Left to 50 on a widget at (10,
    // 20) moves it to (50, 20).
    Property(
        s, control, "Left", "Integer", [](TksControl&, QWidget& w) { return Variant(w.x()); },
        [](TksControl&, QWidget& w, const Variant& v) { w.move(v.AsInteger(), w.y()); });
    Property(
        s, control, "Top", "Integer", [](TksControl&, QWidget& w) { return Variant(w.y()); },
        [](TksControl&, QWidget& w, const Variant& v) { w.move(w.x(), v.AsInteger()); });
    // Width and Height likewise resize one dimension and keep the other.
    Property(
        s, control, "Width", "Integer", [](TksControl&, QWidget& w) { return Variant(w.width()); },
        [](TksControl&, QWidget& w, const Variant& v) { w.resize(v.AsInteger(), w.height()); });
    Property(
        s, control, "Height", "Integer", [](TksControl&, QWidget& w) { return Variant(w.height()); },
        [](TksControl&, QWidget& w, const Variant& v) { w.resize(w.width(), v.AsInteger()); });
    // isHidden, unlike isVisible, does not depend on whether ancestors are shown, so the value
    // reflects only this widget's own hidden state.
    Property(
        s, control, "Visible", "Boolean", [](TksControl&, QWidget& w) { return Variant(!w.isHidden()); },
        [](TksControl&, QWidget& w, const Variant& v) { w.setVisible(v.AsBoolean()); });
    Property(
        s, control, "Enabled", "Boolean", [](TksControl&, QWidget& w) { return Variant(w.isEnabled()); },
        [](TksControl&, QWidget& w, const Variant& v) { w.setEnabled(v.AsBoolean()); });
    Property(
        s, control, "Caption", "String", [](TksControl&, QWidget& w) { return V(CaptionOf(w)); },
        [](TksControl&, QWidget& w, const Variant& v) { SetCaption(w, Q(v)); });
    // Text reads through TextOf but writes through SetCaption, the same setter as Caption.
    Property(
        s, control, "Text", "String", [](TksControl&, QWidget& w) { return V(TextOf(w)); },
        [](TksControl&, QWidget& w, const Variant& v) { SetCaption(w, Q(v)); });
    Property(
        s, control, "Hint", "String", [](TksControl&, QWidget& w) { return V(w.toolTip()); },
        [](TksControl&, QWidget& w, const Variant& v) { w.setToolTip(Q(v)); });
    // Pairs each event name with the bridge for its handler signature. Declaring them on TControl
    // lets every subclass inherit them.
    const std::pair<const char*, TksEventFactory> events[] = { { "OnCanResize", EventBridge<TksCanResizeEvent>() },
        { "OnClick", EventBridge<TksNotifyEvent>() }, { "OnDblClick", EventBridge<TksNotifyEvent>() },
        { "OnMouseDown", EventBridge<TksMouseEvent>() }, { "OnMouseMove", EventBridge<TksMouseMoveEvent>() },
        { "OnMouseUp", EventBridge<TksMouseEvent>() }, { "OnResize", EventBridge<TksNotifyEvent>() } };
    for (const auto& [name, bridge] : events)
        control.DeclareEvent(name, bridge);

    // TWinControl adds focus and the keyboard events. TLabel and TGraphicControl derive from
    // TControl, so they get neither.
    TksClassVariable& win = *s.DeclareClass("TWinControl", "TControl");
    Method(s, win, "procedure SetFocus", [](TksControl& c, TksMethodHelper& call) {
        c.Widget(call.Name).setFocus();
        return Variant::Null();
    });
    const std::pair<const char*, TksEventFactory> keys[] = { { "OnEnter", EventBridge<TksNotifyEvent>() },
        { "OnExit", EventBridge<TksNotifyEvent>() }, { "OnKeyDown", EventBridge<TksKeyEvent>() },
        { "OnKeyPress", EventBridge<TksKeyPressEvent>() }, { "OnKeyUp", EventBridge<TksKeyEvent>() } };
    for (const auto& [name, bridge] : keys)
        win.DeclareEvent(name, bridge);
}

// The text list of a control (Items, Lines) as a TStrings object.
Variant ItemsOf(TksControl& c, const std::string& member)
{
    // Controls that keep no text list return nullptr from Items, and reading Lines or Items on
    // them raises the no-object error for that member.
    TksStringList* items = c.Items();
    if (!items)
        RaiseNoObject(member);
    return Variant(items->Handle());
}

void DeclareControls(TksScript& s)
{
    // Classes declared with no members of their own still give scripts their names and the
    // inheritance chain; the factory in RegisterWidgetScriptLibraries builds their widgets.
    s.DeclareClass("TCustomControl", "TWinControl");
    s.DeclareClass("TGraphicControl", "TControl");
    s.DeclareClass("TGroupBox", "TWinControl");
    s.DeclareClass("TLabel", "TControl");
    TksClassVariable& edit = *s.DeclareClass("TEdit", "TWinControl");
    // The static casts here and below are not checked at run time; they rely on MakeControl
    // creating a widget of the matching Qt type for each class.
    Property(
        s, edit, "ReadOnly", "Boolean",
        [](TksControl&, QWidget& w) { return Variant(static_cast<QLineEdit&>(w).isReadOnly()); },
        [](TksControl&, QWidget& w, const Variant& v) { static_cast<QLineEdit&>(w).setReadOnly(v.AsBoolean()); });
    TksClassVariable& memo = *s.DeclareClass("TMemo", "TWinControl");
    Property(s, memo, "Lines", "TStrings", [](TksControl& c, QWidget&) { return ItemsOf(c, "Lines"); });
    TksClassVariable& combo = *s.DeclareClass("TCustomComboBox", "TWinControl");
    // Reading always yields false; writing true opens the popup and writing false closes it.
    Property(
        s, combo, "DroppedDown", "Boolean", [](TksControl&, QWidget&) { return Variant(false); },
        [](TksControl&, QWidget& w, const Variant& v) {
            if (v.AsBoolean())
                static_cast<QComboBox&>(w).showPopup();
            else
                static_cast<QComboBox&>(w).hidePopup();
        });
    // Uses Qt's indexes, where -1 means no current item.
    Property(
        s, combo, "ItemIndex", "Integer",
        [](TksControl&, QWidget& w) { return Variant(static_cast<QComboBox&>(w).currentIndex()); },
        [](TksControl&, QWidget& w, const Variant& v) { static_cast<QComboBox&>(w).setCurrentIndex(v.AsInteger()); });
    Property(s, combo, "Items", "TStrings", [](TksControl& c, QWidget&) { return ItemsOf(c, "Items"); });
    const std::pair<const char*, TksEventFactory> comboEvents[] = { { "OnChange", EventBridge<TksNotifyEvent>() },
        { "OnDropDown", EventBridge<TksNotifyEvent>() }, { "OnCloseUp", EventBridge<TksNotifyEvent>() } };
    for (const auto& [name, bridge] : comboEvents)
        combo.DeclareEvent(name, bridge);
    s.DeclareClass("TComboBox", "TCustomComboBox");
    TksClassVariable& button = *s.DeclareClass("TButton", "TWinControl");
    // The value is kept on the TksControl, not on the widget.
    Property(
        s, button, "ModalResult", "Integer", [](TksControl& c, QWidget&) { return Variant(c.ModalResult); },
        [](TksControl& c, QWidget&, const Variant& v) { c.ModalResult = v.AsInteger(); });
    Property(
        s, button, "Default", "Boolean",
        [](TksControl&, QWidget& w) { return Variant(static_cast<QPushButton&>(w).isDefault()); },
        [](TksControl&, QWidget& w, const Variant& v) { static_cast<QPushButton&>(w).setDefault(v.AsBoolean()); });
    // Check boxes and radio buttons share one Checked property over QAbstractButton.
    for (const char* name : { "TCheckBox", "TRadioButton" }) {
        TksClassVariable& check = *s.DeclareClass(name, "TWinControl");
        Property(
            s, check, "Checked", "Boolean",
            [](TksControl&, QWidget& w) { return Variant(static_cast<QAbstractButton&>(w).isChecked()); },
            [](TksControl&, QWidget& w, const Variant& v) {
                static_cast<QAbstractButton&>(w).setChecked(v.AsBoolean());
            });
    }
    TksClassVariable& list = *s.DeclareClass("TCustomListBox", "TWinControl");
    Property(
        s, list, "ItemIndex", "Integer",
        [](TksControl&, QWidget& w) { return Variant(static_cast<QListWidget&>(w).currentRow()); },
        [](TksControl&, QWidget& w, const Variant& v) { static_cast<QListWidget&>(w).setCurrentRow(v.AsInteger()); });
    // Counts the selected rows, converting Qt's size type to int.
    Property(s, list, "SelCount", "Integer", [](TksControl&, QWidget& w) {
        return Variant(static_cast<int>(static_cast<QListWidget&>(w).selectedItems().size()));
    });
    Property(s, list, "Items", "TStrings", [](TksControl& c, QWidget&) { return ItemsOf(c, "Items"); });
    // One handler serves both reads and writes of the indexed Selected property; the name it is
    // called with tells them apart.
    list.DeclareIndexedProperty(
        s, "Selected", "Integer", "Boolean",
        [](HandleTarget* o, TksMethodHelper& call, const std::string& name) {
            auto& w = *As<QListWidget>(o, call.Name);
            QListWidgetItem* item = w.item(call.ArgumentAt(0).AsInteger());
            // Qt returns no item for an index outside 0 to count-1, and that case becomes an
            // EListError quoting the script's index.
            if (!item)
                throw EListError("List index out of bounds (" + call.ArgumentAt(0).ToText() + ")");
            // A name ending in ".SET" marks a write: for "Selected.SET", the argument after the
            // index is the new state. Any other name reads.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".SET") == 0) {
                item->setSelected(call.ArgumentAt(1).AsBoolean());
                return Variant::Null();
            }
            return Variant(item->isSelected());
        },
        false);
    s.DeclareClass("TListBox", "TCustomListBox");
    s.DeclareClass("TControlScrollBar", "TPersistent");
    s.DeclareClass("TScrollingWinControl", "TWinControl");
    s.DeclareClass("TScrollBox", "TScrollingWinControl");
}

TksForm& Form(TksControl& c, const std::string& member)
{
    // A control that is not a TksForm raises the no-object error for the member that needed a
    // form.
    auto* form = dynamic_cast<TksForm*>(&c);
    if (!form)
        RaiseNoObject(member);
    return *form;
}

void DeclareForms(TksScript& s)
{
    TksClassVariable& form = *s.DeclareClass("TCustomForm", "TScrollingWinControl");
    // Close needs no display check, unlike Show below, which calls RequireDisplayFor first.
    Method(s, form, "procedure Close", [](TksControl& c, TksMethodHelper& call) {
        c.Widget(call.Name).close();
        return Variant::Null();
    });
    // Shadows TControl's Show so that a headless run fails with a message naming the form.
    Method(s, form, "procedure Show", [](TksControl& c, TksMethodHelper& call) {
        RequireDisplayFor("the form " + c.Name);
        c.Widget(call.Name).show();
        return Variant::Null();
    });
    Method(s, form, "function ShowModal: Integer",
        [](TksControl& c, TksMethodHelper& call) { return Variant(Form(c, call.Name).ShowModal()); });
    // Always raises, pointing scripts at a TBitmap's canvas instead.
    Property(s, form, "Canvas", "TCanvas", [](TksControl&, QWidget&) -> Variant {
        throw ENotSupported("A form's canvas cannot be drawn on here; draw on a TBitmap's canvas instead");
    });
    // Forms keep their modal result in TksForm, separately from the ModalResult field that buttons
    // store on TksControl.
    Property(
        s, form, "ModalResult", "Integer",
        [](TksControl& c, QWidget&) { return Variant(Form(c, "ModalResult").ModalResultValue()); },
        [](TksControl& c, QWidget&, const Variant& v) { Form(c, "ModalResult").SetModalResult(v.AsInteger()); });
    const std::pair<const char*, TksEventFactory> events[] = { { "OnActivate", EventBridge<TksNotifyEvent>() },
        { "OnClose", EventBridge<TksCloseEvent>() }, { "OnCloseQuery", EventBridge<TksCloseQueryEvent>() },
        { "OnCreate", EventBridge<TksNotifyEvent>() }, { "OnDestroy", EventBridge<TksNotifyEvent>() },
        { "OnDeactivate", EventBridge<TksNotifyEvent>() }, { "OnHide", EventBridge<TksNotifyEvent>() },
        { "OnPaint", EventBridge<TksNotifyEvent>() }, { "OnShow", EventBridge<TksNotifyEvent>() } };
    for (const auto& [name, bridge] : events)
        form.DeclareEvent(name, bridge);
    s.DeclareClass("TForm", "TCustomForm");
    s.DeclareClass("TDataModule", "TComponent");

    TksClassVariable& application = *s.DeclareClass("TApplication", "TComponent");
    // Wraps a no-argument TApplication procedure. It captures application and s by reference and
    // is used only while DeclareForms runs.
    auto plain = [&](const char* declaration, std::function<void()> body) {
        application.DeclareMethod(s, declaration, [body](HandleTarget*, TksMethodHelper&, const std::string&) {
            body();
            return Variant::Null();
        });
    };
    plain("procedure Minimize", [] {
        // Applies to every top-level widget Qt knows about, not only the forms scripts created.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->showMinimized();
    });
    // Runs pending Qt events once and returns, which lets a long script loop keep its windows
    // responsive.
    plain("procedure ProcessMessages", [] { QCoreApplication::processEvents(); });
    plain("procedure Restore", [] {
        // Restores only minimized windows; windows in any other state keep it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isMinimized())
                w->showNormal();
    });
    application.DeclareProperty(s, "ExeName", "String",
        [](HandleTarget*, const TksCustomHelper&) { return V(QCoreApplication::applicationFilePath()); });
    // Every script sees the same shared TksApplication.
    s.DeclareObject("Application", &TheApplication());
}

void DeclareConstants(TksScript& s)
{
    // Modal results mrNone to mrYesToAll run from 0 to 10; the later groups are cursor, border
    // style, alignment and virtual key codes.
    const std::pair<const char*, int> constants[] = { { "mrNone", 0 }, { "mrOk", 1 }, { "mrCancel", 2 },
        { "mrAbort", 3 }, { "mrRetry", 4 }, { "mrIgnore", 5 }, { "mrYes", 6 }, { "mrNo", 7 }, { "mrAll", 8 },
        { "mrNoToAll", 9 }, { "mrYesToAll", 10 }, { "crDefault", 0 }, { "crNone", -1 }, { "crArrow", -2 },
        { "crCross", -3 }, { "crIBeam", -4 }, { "crSize", -22 }, { "crSizeNESW", -6 }, { "crSizeNS", -7 },
        { "crSizeNWSE", -8 }, { "crSizeWE", -9 }, { "crUpArrow", -10 }, { "crHourGlass", -11 }, { "crDrag", -12 },
        { "crNoDrop", -13 }, { "crHSplit", -14 }, { "crVSplit", -15 }, { "crMultiDrag", -16 }, { "crSQLWait", -17 },
        { "crNo", -18 }, { "crAppStart", -19 }, { "crHelp", -20 }, { "crHandPoint", -21 }, { "crSizeAll", -22 },
        { "bsNone", 0 }, { "bsSingle", 1 }, { "bsSizeable", 2 }, { "bsDialog", 3 }, { "bsToolWindow", 4 },
        { "bsSizeToolWin", 5 }, { "taLeftJustify", 0 }, { "taRightJustify", 1 }, { "taCenter", 2 }, { "VK_RBUTTON", 2 },
        { "VK_CANCEL", 3 }, { "VK_MBUTTON", 4 }, { "VK_BACK", 8 }, { "VK_TAB", 9 }, { "VK_RETURN", 13 },
        { "VK_SHIFT", 16 }, { "VK_CONTROL", 17 }, { "VK_MENU", 18 }, { "VK_PAUSE", 19 }, { "VK_CAPITAL", 20 },
        { "VK_ESCAPE", 27 }, { "VK_SPACE", 32 }, { "VK_PRIOR", 33 }, { "VK_NEXT", 34 }, { "VK_END", 35 },
        { "VK_HOME", 36 }, { "VK_LEFT", 37 }, { "VK_UP", 38 }, { "VK_RIGHT", 39 }, { "VK_DOWN", 40 },
        { "VK_INSERT", 45 }, { "VK_DELETE", 46 }, { "VK_HELP", 47 }, { "VK_LWIN", 91 }, { "VK_RWIN", 92 },
        { "VK_APPS", 93 }, { "VK_MULTIPLY", 106 }, { "VK_ADD", 107 }, { "VK_SEPARATOR", 108 }, { "VK_SUBTRACT", 109 },
        { "VK_DECIMAL", 110 }, { "VK_DIVIDE", 111 }, { "VK_NUMLOCK", 144 }, { "VK_SCROLL", 145 } };
    for (const auto& [name, value] : constants)
        s.DeclareConst(name, "Integer", Variant(value));
    // Keypad digits start at 96: VK_NUMPAD0 is 96 and VK_NUMPAD9 is 105.
    for (int i = 0; i <= 9; ++i)
        s.DeclareConst("VK_NUMPAD" + std::to_string(i), "Integer", Variant(96 + i));
    // Function keys are 111 + i: VK_F1 is 112 and VK_F12 is 123.
    for (int i = 1; i <= 12; ++i)
        s.DeclareConst("VK_F" + std::to_string(i), "Integer", Variant(111 + i));
    // These types are plain integers, so the bs and ta constants above can be assigned to them.
    for (const char* type : { "TFormBorderStyle", "TBorderStyle", "TAlignment", "TLeftRight" })
        s.DeclareType(type, vkInteger);
    s.DeclareEnumSet("TShiftState", "ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble");
    s.DeclareEnumSet("TAnchors", "akLeft, akTop, akRight, akBottom");
    s.DeclareEnumSet("TBorderIcons", "biSystemMenu, biMinimize, biMaximize, biHelp");
    const std::pair<const char*, const char*> enums[] = { { "TAlign",
                                                              "alNone, alTop, alBottom, alLeft, alRight, alClient" },
        { "TMouseButton", "mbLeft, mbRight, mbMiddle" }, { "TBevelCut", "bvNone, bvLowered, bvRaised, bvSpace" },
        { "TTextLayout", "tlTop, tlCenter, tlBottom" }, { "TEditCharCase", "ecNormal, ecUpperCase, ecLowerCase" },
        { "TScrollStyle", "ssNone, ssHorizontal, ssVertical, ssBoth" },
        { "TComboBoxStyle", "csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable" },
        { "TCheckBoxState", "cbUnchecked, cbChecked, cbGrayed" },
        { "TListBoxStyle", "lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable" },
        { "TWindowState", "wsNormal, wsMinimized, wsMaximized" },
        { "TFormStyle", "fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop" },
        { "TPosition", "poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter" },
        { "TCloseAction", "caNone, caHide, caFree, caMinimize" } };
    for (const auto& [type, names] : enums)
        s.DeclareEnum(type, names);
}

} // namespace

forms_library::TFunctions::TFunctions(TksScript& s)
    : TksRTTIModule(s)
{
    // Constants come first, and each class is declared before its subclasses: DeclareControl
    // declares TControl and TWinControl, and DeclareControls declares TScrollingWinControl before
    // DeclareForms derives TCustomForm from it.
    DeclareConstants(s);
    DeclareControl(s);
    DeclareControls(s);
    DeclareForms(s);
}

void RegisterWidgetScriptLibraries()
{
    // A function-local static runs the registration only once, however often this is called; C++
    // also guarantees that this initialization happens once when callers run concurrently.
    static const bool registered = [] {
        // Every control and form class gets the same factory; the name of the class being
        // constructed picks the widget through MakeControl.
        for (const char* name : { "TControl", "TWinControl", "TCustomControl", "TGraphicControl", "TGroupBox", "TLabel",
                 "TEdit", "TMemo", "TCustomComboBox", "TComboBox", "TButton", "TCheckBox", "TRadioButton",
                 "TCustomListBox", "TListBox", "TScrollingWinControl", "TScrollBox", "TCustomForm", "TForm" })
            RegisterHostFactory(name, [](TksMethodHelper& call) -> std::unique_ptr<HandleTarget> {
                auto* cls = dynamic_cast<TksClassVariable*>(call.ParentItem);
                std::unique_ptr<TksControl> control = MakeControl(cls ? cls->Name : "TControl");
                // The first constructor argument becomes the owner, or 0 when none is passed, as
                // in TButton.Create(Form1) versus TButton.Create.
                control->Owner = call.Count() > 0 ? call.ArgumentAt(0) : Variant(0);
                // A control owned by another control is also placed inside it, so
                // TButton.Create(Form1) puts the button's widget on the form. A form is never
                // parented this way, and an owner that is not a control, such as Application,
                // leaves the parent unset.
                if (auto* owner = dynamic_cast<TksControl*>(ObjectOfValue(control->Owner));
                    owner && !dynamic_cast<TksForm*>(control.get()))
                    control->SetParentControl(owner);
                return control;
            });
        // Registers the Forms and Dialogs modules by name; each builds its TFunctions against the
        // script it is given.
        RegisterScriptModule("Forms", [](TksScript& s) { return std::make_unique<forms_library::TFunctions>(s); });
        RegisterScriptModule("Dialogs", [](TksScript& s) { return std::make_unique<dialogs_library::TFunctions>(s); });
        return true;
    }();
    (void)registered;
}

} // namespace qbx
