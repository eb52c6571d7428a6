// The controls and forms scripts build (TLabel, TEdit, TButton, TForm, ...) over Qt widgets, with
// their events bridged to script procedures.
#pragma once

#include "script/lib/TksHostObjects.h"

#include <map>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

class QDialog;

namespace qbx {

class TksStringList;

// A control: its Qt widget (owned by its parent widget, or by this object when it has none), its
// events, and the owner and parent scripts gave it.
class TksControl : public TksHostObject, public TksEventSource
{
public:
    TksControl(std::string className, QWidget* widget);
    ~TksControl() override;

    bool SetEventHandler(const std::string& upperName, Handler handler) override;
    // Raises the event when a handler is set; `arguments` after Sender, which comes first.
    void Raise(const std::string& upperName, std::vector<Variant>& arguments);
    bool HasHandler(const std::string& upperName) const;

    // The widget, or an error naming the member when it was destroyed.
    QWidget& Widget(const std::string& member) const;
    QWidget* WidgetOrNull() const { return widget_.data(); }
    void SetParentControl(TksControl* parent);
    TksControl* ParentControl() const;
    // The container child widgets are put into (a scroll box's viewport widget, a form itself).
    virtual QWidget& Container() { return Widget("Parent"); }

    std::string Name;
    Variant Owner = Variant(0);
    int ModalResult = 0; // a button's: given to its form when it is clicked
    // The text list a control keeps (a combo box's or list box's items, a memo's lines), or nullptr.
    virtual TksStringList* Items() { return nullptr; }
    // Copies a changed text list into the widget.
    virtual void ItemsChanged() { }

private:
    class Filter;
    QPointer<QWidget> widget_;
    std::unique_ptr<QWidget> ownedWidget_; // while the control has no parent widget
    std::unique_ptr<Filter> filter_;
    std::map<std::string, Handler> handlers_;
    std::int32_t parentHandle_ = 0;
};

// A form: a dialog window with a modal result.
class TksForm : public TksControl
{
public:
    explicit TksForm(std::string className = "TForm");
    QDialog& Dialog(const std::string& member) const;
    // Shows the form and waits; the modal result it closed with.
    int ShowModal();
    void SetModalResult(int result);
    int ModalResultValue() const { return modalResult_; }

private:
    int modalResult_ = 0;
};

// Raises the error of a window that needs a display, unless one may be shown (CanShowModalWindows).
void RequireDisplayFor(const std::string& what);

// Makes the control of a class (TButton, TEdit, ...) for a constructor call.
std::unique_ptr<TksControl> MakeControl(const std::string& className);

} // namespace qbx
