// Properties, events and owned components of host objects as script members.
#include "script/TksHostHelpers.h"

#include "base/Exceptions.h"
#include "base/ObjectHandles.h"
#include "base/Unicode.h"
#include "report/TqbxPersistent.h"
#include "script/TksMessages.h"
#include "script/TksProcedure.h"

namespace qbx {
namespace {

HandleTarget* ObjectOf(const Variant& value)
{
    // Integers go through AsObject as well as objects; any other value gives no object.
    return value.IsObject() || value.IsInteger() ? value.AsObject() : nullptr;
}

// The first character of a value's text.
std::string FirstCharacter(const Variant& value)
{
    std::string text = value.ToText();
    // Empty text gives empty text; a multi-byte first character is kept whole.
    return text.substr(0, Utf8Offset(text, 1));
}

// Until the report installs a finder, FindOwnedComponent finds nothing.
TksOwnedComponentFinder ownedComponentFinder = nullptr;

} // namespace

TksPropertyHelper::TksPropertyHelper(std::string name, TksVarKind kind, std::string typeName)
    : TksCustomHelper(std::move(name), kind, std::move(typeName))
{
}

void TksPropertyHelper::GetValue(Variant& value)
{
    HandleTarget* object = ObjectOf(ParentValue);
    // Registry properties skip RequireObject: with no object ReadPublished yields Null rather than
    // raising.
    if (Published) {
        value = ReadPublished(object);
    } else {
        RequireObject(*this, object);
        value = Getter ? Getter(object, *this) : Variant::Null();
    }
    // A Boolean property turns a non-Boolean value into its truth: 5 gives True, 0 gives False.
    if (Kind == vkBoolean && !value.IsNull() && value.VarType() != varBoolean)
        value = Variant(value.AsInt64() != 0);
}

void TksPropertyHelper::SetValue(const Variant& value)
{
    // Writes to read-only properties are dropped without an error.
    if (ReadOnly)
        return;
    HandleTarget* object = ObjectOf(ParentValue);
    if (Published) {
        // A registry write with no object, or with no setter in the registry, is dropped; a
        // callback property needs its object.
        WritePublished(object, value);
    } else if (Setter) {
        RequireObject(*this, object);
        Setter(object, *this, value);
    }
}

Variant TksPropertyHelper::ReadPublished(HandleTarget* object) const
{
    TqbxPersistent* persistent = object ? object->AsPersistent() : nullptr;
    // Objects outside the property registry have no published properties, so the value is Null.
    if (!persistent)
        return Variant::Null();
    switch (Published->Kind) {
    case TPropKind::Object: {
        TqbxPersistent* nested = Published->Nested ? Published->Nested(*persistent) : nullptr;
        return Variant::FromObject(nested);
    }
    case TPropKind::Picture:
    case TPropKind::Event:
        return Variant::Null();
    case TPropKind::Reference:
        // A reference yields the referenced object's handle as the value.
        return Variant(Published->Get(*persistent).AsHandle());
    case TPropKind::Integer:
    case TPropKind::Enum:
    case TPropKind::Set:
        // Integer, enumeration and set values are widened to 64 bits.
        return Variant(Published->Get(*persistent).AsInt64());
    case TPropKind::Boolean:
    case TPropKind::Float:
    case TPropKind::String:
    case TPropKind::Lines:
    case TPropKind::Variant:
        return Published->Get(*persistent);
    }
    // Reached only by a kind the switch does not list.
    return Variant::Null();
}

void TksPropertyHelper::WritePublished(HandleTarget* object, const Variant& value) const
{
    TqbxPersistent* persistent = object ? object->AsPersistent() : nullptr;
    if (!persistent || !Published->Set)
        return;
    switch (Published->Kind) {
    case TPropKind::Boolean:
        // Non-Boolean values count as True when non-zero.
        Published->Set(*persistent, Variant(value.VarType() == varBoolean ? value.AsBoolean() : value.AsInt64() != 0));
        return;
    case TPropKind::Reference:
        Published->Set(
            *persistent, Variant::FromHandle(value.IsNull() ? 0 : static_cast<std::int32_t>(value.AsInt64())));
        return;
    case TPropKind::Integer:
    case TPropKind::Enum:
    case TPropKind::Set:
    case TPropKind::Float:
    case TPropKind::Variant:
        Published->Set(*persistent, value);
        return;
    case TPropKind::String:
    case TPropKind::Lines:
        // A Char property keeps only the first character of the text.
        Published->Set(*persistent, Variant(Kind == vkChar ? FirstCharacter(value) : value.ToText()));
        return;
    case TPropKind::Object:
    case TPropKind::Picture:
    case TPropKind::Event:
        return;
    }
}

// The object is not kept; it reaches the procedure as Sender with each event.
TksCustomEvent::TksCustomEvent(HandleTarget*, TksProcVariable& procedure)
    : procedure_(procedure)
{
}

TksEventSource::Handler TksCustomEvent::EntryPoint()
{
    // Only the handle is captured, so a bridge destroyed with its program is not called.
    std::int32_t handle = Handle();
    return [handle](std::vector<Variant>& arguments) {
        // When the handle no longer finds a bridge, the event does nothing.
        if (auto* bridge = dynamic_cast<TksCustomEvent*>(ObjectFromHandle(handle)))
            bridge->Fire(arguments);
    };
}

void TksCustomEvent::Fire(std::vector<Variant>& arguments)
{
    // An event raised while its handler runs (a handler that moves the window it handles) is dropped.
    if (procedure_.IsExecuting)
        return;
    // Parameters are filled up to the smaller of the two counts; missing arguments leave
    // parameters with their earlier values.
    for (int i = 0; i < procedure_.Count() && i < static_cast<int>(arguments.size()); ++i)
        procedure_.Param(i)->SetValue(arguments[static_cast<std::size_t>(i)]);
    Variant unused;
    // Runs the procedure; its result is discarded, and what the handler changed is read back
    // afterwards.
    procedure_.GetValue(unused);
    ReadBack(arguments);
}

Variant TksCustomEvent::Parameter(int index) const
{
    // An index past the procedure's parameters gives Null.
    if (index >= procedure_.Count())
        return Variant::Null();
    Variant value;
    procedure_.Param(index)->GetValue(value);
    return value;
}

namespace {

void ReadBackInteger(std::vector<Variant>& arguments, std::size_t index, const Variant& value)
{
    // A Null parameter or a missing argument leaves the event's argument unchanged.
    if (index < arguments.size() && !value.IsNull())
        arguments[index] = Variant(value.AsInteger());
}

void ReadBackBoolean(std::vector<Variant>& arguments, std::size_t index, const Variant& value)
{
    if (index < arguments.size() && !value.IsNull())
        arguments[index] = Variant(value.AsBoolean());
}

} // namespace

void TksKeyEvent::ReadBack(std::vector<Variant>& arguments)
{
    // Element 0 is the Sender, so Key is element 1.
    ReadBackInteger(arguments, 1, Parameter(1));
}

void TksKeyPressEvent::ReadBack(std::vector<Variant>& arguments)
{
    // Unlike the integer read-backs, this writes even a Null parameter, as the first character of
    // its text.
    if (arguments.size() > 1)
        arguments[1] = Variant(FirstCharacter(Parameter(1)));
}

void TksCloseEvent::ReadBack(std::vector<Variant>& arguments)
{
    ReadBackInteger(arguments, 1, Parameter(1));
}

void TksCloseQueryEvent::ReadBack(std::vector<Variant>& arguments)
{
    ReadBackBoolean(arguments, 1, Parameter(1));
}

void TksCanResizeEvent::ReadBack(std::vector<Variant>& arguments)
{
    // NewWidth, NewHeight and Resize are elements 1 to 3.
    ReadBackInteger(arguments, 1, Parameter(1));
    ReadBackInteger(arguments, 2, Parameter(2));
    ReadBackBoolean(arguments, 3, Parameter(3));
}

TksEventHelper::TksEventHelper(std::string name, TksEventFactory bridge)
    : TksCustomHelper(std::move(name), vkString, "")
    , bridge_(std::move(bridge))
{
}

void TksEventHelper::SetValue(const Variant& value)
{
    auto* source = dynamic_cast<TksEventSource*>(ObjectOf(ParentValue));
    std::string text = value.ToText();
    // "0" stands for nil and clears the handler; without an event source nothing happens.
    if (text == "0") {
        if (source)
            source->SetEventHandler(UpperName, nullptr);
        return;
    }
    // An unknown procedure name raises before the object is checked, so a bad name raises even
    // without an event source.
    auto* procedure = Program ? dynamic_cast<TksProcVariable*>(Program->Lookup(text)) : nullptr;
    if (!procedure)
        throw Exception(ScriptMessage(SEventError));
    if (!source)
        return;
    std::unique_ptr<TksCustomEvent> bridge = bridge_(ObjectOf(ParentValue), *procedure);
    // The entry point is taken before the bridge moves to the program, which then owns it.
    TksEventSource::Handler entry = bridge->EntryPoint();
    Program->Root().AddItem("", std::move(bridge));
    // The result of SetEventHandler is not checked; the bridge stays in the program even when the
    // object has no such event.
    source->SetEventHandler(UpperName, std::move(entry));
}

TksComponentHelper::TksComponentHelper(const std::string& name, const std::string& className, HandleTarget* component)
    : TksCustomHelper(name, vkClass, className)
{
    // The component is fixed when the member is made; SetValue ignores writes.
    Value = Variant::FromObject(component);
    ReadOnly = true;
}

void SetOwnedComponentFinder(TksOwnedComponentFinder finder)
{
    ownedComponentFinder = finder;
}

HandleTarget* FindOwnedComponent(HandleTarget& object, const std::string& name, std::string& className)
{
    return ownedComponentFinder ? ownedComponentFinder(object, name, className) : nullptr;
}

} // namespace qbx
