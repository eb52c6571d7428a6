// The members scripts reach on host objects: properties (through callbacks or the property registry),
// events bridged to script procedures, and owned components; and what a host object offers for them.
#pragma once

#include "base/ObjectHandles.h"
#include "script/TksHelpers.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qbx {

struct PropInfo;
class TksProcVariable;

// A host object that has a script class name of its own (the report's objects have theirs from the
// property registry).
class TksScriptObject
{
public:
    virtual ~TksScriptObject() = default;
    virtual std::string ScriptClassName() const = 0;
};

// A host object with named events that scripts may handle. An event's arguments travel as values; a
// handler may change those the event reads back (a key, CanClose, an action).
class TksEventSource
{
public:
    using Handler = std::function<void(std::vector<Variant>& arguments)>;
    virtual ~TksEventSource() = default;
    // Sets the event named `upperName`, or clears it with an empty handler; false when there is no
    // such event.
    virtual bool SetEventHandler(const std::string& upperName, Handler handler) = 0;
};

// A host component described for DeclareComponent: forms and data modules become classes whose
// members are the components they own.
struct TksComponentInfo
{
    enum Kinds { Form, DataModule, Other };
    std::string Name, ClassName;
    Kinds Kind = Other;
    HandleTarget* Object = nullptr; // not owned
    std::vector<TksComponentInfo> Owned;
};

class TksPropertyHelper : public TksCustomHelper
{
public:
    TksPropertyHelper(std::string name, TksVarKind kind, std::string typeName);
    void GetValue(Variant& value) override;
    void SetValue(const Variant& value) override;

    TksPropertyGetter Getter;
    TksPropertySetter Setter;
    const PropInfo* Published = nullptr; // read and written through the property registry

private:
    Variant ReadPublished(HandleTarget* object) const;
    void WritePublished(HandleTarget* object, const Variant& value) const;
};

// The bridge between a host event and a script procedure: passes the event's arguments to the
// procedure's parameters, runs it, and hands back what the event reads back. Owned by the program it
// was added to; the host object only keeps the bridge's handle, so a program that is gone is not called.
class TksCustomEvent : public TksItemList, public HandleTarget
{
public:
    // The object whose event it is arrives with every event as its Sender; the bridge keeps only the
    // procedure.
    TksCustomEvent(HandleTarget* object, TksProcVariable& procedure);
    // The handler to give the host object.
    TksEventSource::Handler EntryPoint();
    void Fire(std::vector<Variant>& arguments);

protected:
    // Copies the procedure's parameters back into the event's arguments it reads back.
    virtual void ReadBack(std::vector<Variant>&) { }
    Variant Parameter(int index) const;

private:
    TksProcVariable& procedure_;
};

// Sender
class TksNotifyEvent : public TksCustomEvent
{
public:
    using TksCustomEvent::TksCustomEvent;
};
// Sender, Button, Shift, X, Y
class TksMouseEvent : public TksCustomEvent
{
public:
    using TksCustomEvent::TksCustomEvent;
};
// Sender, Shift, X, Y
class TksMouseMoveEvent : public TksCustomEvent
{
public:
    using TksCustomEvent::TksCustomEvent;
};
// Sender, Key, Shift; Key read back
class TksKeyEvent : public TksCustomEvent
{
public:
    using TksCustomEvent::TksCustomEvent;

protected:
    void ReadBack(std::vector<Variant>& arguments) override;
};
// Sender, Key (one character); Key read back
class TksKeyPressEvent : public TksCustomEvent
{
public:
    using TksCustomEvent::TksCustomEvent;

protected:
    void ReadBack(std::vector<Variant>& arguments) override;
};
// Sender, Action; Action read back
class TksCloseEvent : public TksCustomEvent
{
public:
    using TksCustomEvent::TksCustomEvent;

protected:
    void ReadBack(std::vector<Variant>& arguments) override;
};
// Sender, CanClose; CanClose read back
class TksCloseQueryEvent : public TksCustomEvent
{
public:
    using TksCustomEvent::TksCustomEvent;

protected:
    void ReadBack(std::vector<Variant>& arguments) override;
};
// Sender, NewWidth, NewHeight, Resize; all three read back
class TksCanResizeEvent : public TksCustomEvent
{
public:
    using TksCustomEvent::TksCustomEvent;

protected:
    void ReadBack(std::vector<Variant>& arguments) override;
};

// The factory of a bridge class.
template <typename Bridge> TksEventFactory EventBridge()
{
    return [](HandleTarget* object, TksProcVariable& procedure) -> std::unique_ptr<TksCustomEvent> {
        return std::make_unique<Bridge>(object, procedure);
    };
}

// An event member: written with a procedure's name (or its address), or "0" (nil) to clear it.
class TksEventHelper : public TksCustomHelper
{
public:
    TksEventHelper(std::string name, TksEventFactory bridge);
    void GetValue(Variant& value) override { value = Variant(std::string()); }
    void SetValue(const Variant& value) override;

private:
    TksEventFactory bridge_;
};

// A component owned by a form or data module, reached as a member of its owner's class.
class TksComponentHelper : public TksCustomHelper
{
public:
    TksComponentHelper(const std::string& name, const std::string& className, HandleTarget* component);
    void GetValue(Variant& value) override { value = Value; }
    void SetValue(const Variant&) override { }
};

// Finds the component named `name` owned by `object` (the report's objects by their names), with its
// script class name; the report installs it.
using TksOwnedComponentFinder
    = HandleTarget* (*)(HandleTarget& object, const std::string& name, std::string& className);
void SetOwnedComponentFinder(TksOwnedComponentFinder finder);
HandleTarget* FindOwnedComponent(HandleTarget& object, const std::string& name, std::string& className);

} // namespace qbx
