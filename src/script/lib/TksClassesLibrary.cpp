// The classes library: TObject and TPersistent, collections and lists, string lists, streams,
// components and XML items and documents, as scripts see them.
#include "script/lib/TksClassesLibrary.h"

#include "base/Exceptions.h"
#include "base/Unicode.h"
#include "report/PropertyRegistry.h"
#include "report/TqbxCollection.h"
#include "report/TqbxComponent.h"
#include "report/TqbxReport.h"
#include "script/TksHelpers.h"
#include "script/TksXMLDocument.h"
#include "script/lib/TksList.h"
#include "script/lib/TksMemberHelpers.h"
#include "script/lib/TksStreams.h"
#include "script/lib/TksStringList.h"

#include <map>
#include <mutex>
#include <sstream>

namespace qbx {
namespace {

// Guards the factory map: RegisterHostFactory writes to it under this lock, and
// ConstructHostObject copies a factory out under the lock and calls it only after the lock is
// released.
std::mutex factoriesMutex;
// The map is a function-local static, so it exists on first use from any registration or lookup.
// Its keys are class names in ASCII upper case.
std::map<std::string, TksHostFactory>& Factories()
{
    static std::map<std::string, TksHostFactory> factories;
    return factories;
}

// A component made by a script that is not one of the report's (TComponent.Create).
class TksComponent : public TksHostObject
{
public:
    // A script component takes the name of the class its constructor was called through, so a
    // script class derived from TComponent keeps its own name. The TComponent factory passes the
    // AOwner argument, or Variant(0) when the call has no arguments.
    explicit TksComponent(std::string className, Variant owner)
        : TksHostObject(std::move(className))
        , Owner(std::move(owner))
    {
    }
    // Returned unchanged by the Owner property. Unlike a report component's parent, nothing here
    // owns or frees this object.
    Variant Owner;
};

// A document made by a script.
class TksXMLDocumentObject : public TksHostObject
{
public:
    // Every script-made document reports the fixed class name "TksXMLDocument", whatever class the
    // constructor was called through.
    TksXMLDocumentObject()
        : TksHostObject("TksXMLDocument")
    {
    }
    // The document's root item is a member of this object, so a Root handle given to a script is
    // valid only while this object lives.
    TksXMLDocument Document;
};

// The small helpers below read the argument at `index` as a raw Variant, as text through ToText,
// or as an integer through AsInteger.
Variant Arg(const TksMethodHelper& call, int index)
{
    return call.ArgumentAt(index);
}

std::string Text(const TksMethodHelper& call, int index)
{
    return call.ArgumentAt(index).ToText();
}

int Int(const TksMethodHelper& call, int index)
{
    return call.ArgumentAt(index).AsInteger();
}

// Resolves the object a method was called on to the host type T through HostObject, passing the
// method's name along.
template <typename T> T& Self(HandleTarget* object, const TksMethodHelper& call)
{
    return HostObject<T>(object, call.Name);
}

// The stream an argument refers to.
TksStream& StreamArg(const TksMethodHelper& call, int index)
{
    // Turns the argument's value into its object with ObjectOfValue, then requires that object to
    // be a TksStream through HostObject.
    return HostObject<TksStream>(ObjectOfValue(call.ArgumentAt(index)), call.Name);
}

using Body = std::function<Variant(HandleTarget*, TksMethodHelper&)>;

// Adapts a two-argument body to the three-argument callback that DeclareMethod takes; the trailing
// string is ignored. The body is copied into the wrapping lambda.
void Method(TksScript& s, TksClassVariable& cls, const char* declaration, Body body)
{
    cls.DeclareMethod(s, declaration,
        [body](HandleTarget* object, TksMethodHelper& call, const std::string&) { return body(object, call); });
}

// Declares a read-write property; `get` receives the host object as T&.
template <typename T, typename Get, typename Set>
void Property(TksScript& s, TksClassVariable& cls, const char* name, const char* type, Get get, Set set)
{
    DeclareTypedProperty<T>(s, cls, name, type, get, set);
}

// The same as Property, but no setter is passed, so scripts can only read the value.
template <typename T, typename Get>
void ReadOnly(TksScript& s, TksClassVariable& cls, const char* name, const char* type, Get get)
{
    DeclareTypedProperty<T>(s, cls, name, type, get);
}

// Declares an indexed property. A null `write` makes it read-only. `isDefault` is true only for
// TCollection.Items, TList.Items, TStrings.Strings and TksXMLItem.Items.
template <typename T>
void Indexed(TksScript& s, TksClassVariable& cls, const char* name, const char* index, const char* type,
    std::function<Variant(T&, const Variant&)> read, std::function<void(T&, const Variant&, const Variant&)> write,
    bool isDefault)
{
    DeclareTypedIndexed<T>(s, cls, name, index, type, read, write, isDefault);
}

// Declares TObject, TPersistent, TCollectionItem, TCollection and TComponent, in ancestor order,
// so each class's ancestor already exists when it is declared.
void DeclareObjectClasses(TksScript& s)
{
    TksClassVariable& object = *s.DeclareClass("TObject", "");
    // TObject.Create goes through the shared ConstructHostObject, which searches the calling class
    // and its ancestors for a registered factory.
    object.DeclareConstructor(s, "constructor Create",
        [](HandleTarget*, TksMethodHelper& call, const std::string&) { return ConstructHostObject(call); });
    // Free handles the cases in this order: a nil self does nothing, and an object in the
    // program's pool is released and destroyed. A report component other than the report root is
    // deleted unless the engine runs, and an XML item is detached. Any other object, including the
    // report root and a document's embedded root, is left as it is.
    Method(s, object, "procedure Free", [](HandleTarget* self, TksMethodHelper& call) {
        if (!self)
            return Variant::Null();
        // Release hands back the pooled object as a unique_ptr. That temporary is destroyed at the
        // end of this condition, which is what frees a script-created object.
        if (HostObjects(*call.Program).Release(self))
            return Variant::Null(); // destroyed with the released pointer
        // A report root fails this test and also is not an XML item, so freeing it has no effect.
        if (auto* component = dynamic_cast<TqbxComponent*>(self); component && !component->IsReportRoot()) {
            // The engine keeps the report's objects while it runs; one freed under it would be used after.
            if (TqbxReport* report = component->Report(); report && report->EngineRunning)
                throw EListError("The report object " + component->Name() + " cannot be freed while the report runs");
            delete component; // removes itself from its parent
        } else if (auto* item = dynamic_cast<TksXMLItem*>(self))
            item->Detach(); // destroyed with the detached pointer
        return Variant::Null();
    });
    // Returns the script-visible class name; Self raises through HostObject when there is no
    // object.
    Method(s, object, "function ClassName: String", [](HandleTarget* self, TksMethodHelper& call) {
        return Variant(ScriptClassNameOf(Self<HandleTarget>(self, call)));
    });

    TksClassVariable& persistent = *s.DeclareClass("TPersistent", "TObject");
    // Two persistents are assigned through TqbxPersistent::Assign. Otherwise two string lists are
    // copied through TksStringList::Assign. Any other pair raises, for example assigning a TList
    // to a TStringList gives "Cannot assign a TList to a TStringList", and a missing side is named
    // "nil".
    Method(s, persistent, "procedure Assign(Source: TPersistent)", [](HandleTarget* self, TksMethodHelper& call) {
        HandleTarget* source = ObjectOfValue(Arg(call, 0));
        TqbxPersistent* from = source ? source->AsPersistent() : nullptr;
        if (TqbxPersistent* target = self ? self->AsPersistent() : nullptr; target && from)
            target->Assign(*from);
        else if (auto* list = dynamic_cast<TksStringList*>(self); list && dynamic_cast<TksStringList*>(source))
            list->Assign(*dynamic_cast<TksStringList*>(source));
        else
            throw EConvertError("Cannot assign a " + (source ? ScriptClassNameOf(*source) : std::string("nil"))
                + " to a " + (self ? ScriptClassNameOf(*self) : std::string("nil")));
        return Variant::Null();
    });
    // TCollectionItem adds no members of its own; it exists as the declared type of
    // TCollection.Items.
    s.DeclareClass("TCollectionItem", "TPersistent");
    TksClassVariable& collection = *s.DeclareClass("TCollection", "TPersistent");
    Method(s, collection, "procedure Clear", [](HandleTarget* self, TksMethodHelper& call) {
        Self<TqbxCollection>(self, call).Clear();
        return Variant::Null();
    });
    ReadOnly<TqbxCollection>(s, collection, "Count", "Integer", [](TqbxCollection& c) { return Variant(c.Count()); });
    // Items has no setter, so scripts can read collection items but not replace them. Ref wraps
    // the item pointer as a handle value.
    Indexed<TqbxCollection>(
        s, collection, "Items", "Integer", "TCollectionItem",
        [](TqbxCollection& c, const Variant& i) { return Ref(c.Items(i.AsInteger())); }, nullptr, true);

    TksClassVariable& component = *s.DeclareClass("TComponent", "TPersistent");
    component.DeclareConstructor(s, "constructor Create(AOwner: TComponent)",
        [](HandleTarget*, TksMethodHelper& call, const std::string&) { return ConstructHostObject(call); });
    // A report component answers with its parent component. Any other object must be a script-made
    // TksComponent, whose stored Owner argument is returned as it was passed.
    component.DeclareProperty(s, "Owner", "TComponent", [](HandleTarget* self, const TksCustomHelper& m) {
        if (auto* c = dynamic_cast<TqbxComponent*>(self))
            return Ref(c->Parent());
        return HostObject<TksComponent>(self, m.Name).Owner;
    });
}

// TList holds plain Variants, so adding an object does not make the list own it.
void DeclareList(TksScript& s)
{
    TksClassVariable& list = *s.DeclareClass("TList", "TObject");
    // Returns the new item's index, for example 1 after the second Add.
    Method(s, list, "function Add(Item: TObject): Integer", [](HandleTarget* self, TksMethodHelper& call) {
        TksList& l = Self<TksList>(self, call);
        l.Items.push_back(Arg(call, 0));
        return Variant(static_cast<int>(l.Items.size()) - 1);
    });
    Method(s, list, "procedure Clear", [](HandleTarget* self, TksMethodHelper& call) {
        Self<TksList>(self, call).Items.clear();
        return Variant::Null();
    });
    Method(s, list, "procedure Delete(Index: Integer)", [](HandleTarget* self, TksMethodHelper& call) {
        TksList& l = Self<TksList>(self, call);
        // At is called before erase and its result is discarded, so At's handling of an
        // out-of-range index takes place before the vector is changed.
        l.At(Int(call, 0));
        l.Items.erase(l.Items.begin() + Int(call, 0));
        return Variant::Null();
    });
    Method(s, list, "function IndexOf(Item: TObject): Integer", [](HandleTarget* self, TksMethodHelper& call) {
        return Variant(Self<TksList>(self, call).IndexOf(Arg(call, 0)));
    });
    Method(s, list, "procedure Insert(Index: Integer; Item: TObject)", [](HandleTarget* self, TksMethodHelper& call) {
        TksList& l = Self<TksList>(self, call);
        int index = Int(call, 0);
        // An index equal to the count appends: with 3 items, index 3 adds at the end and index 4
        // raises.
        if (index < 0 || index > static_cast<int>(l.Items.size()))
            throw EListError("List index out of bounds (" + std::to_string(index) + ")");
        l.Items.insert(l.Items.begin() + index, Arg(call, 1));
        return Variant::Null();
    });
    Method(s, list, "function Remove(Item: TObject): Integer", [](HandleTarget* self, TksMethodHelper& call) {
        TksList& l = Self<TksList>(self, call);
        // A missing item leaves the list unchanged and returns IndexOf's negative result as it is.
        int index = l.IndexOf(Arg(call, 0));
        if (index >= 0)
            l.Items.erase(l.Items.begin() + index);
        return Variant(index);
    });
    ReadOnly<TksList>(
        s, list, "Count", "Integer", [](TksList& l) { return Variant(static_cast<int>(l.Items.size())); });
    // Items is the default property. Reads go through At, and writes assign through the reference
    // that At returns.
    Indexed<TksList>(
        s, list, "Items", "Integer", "TObject", [](TksList& l, const Variant& i) { return l.At(i.AsInteger()); },
        [](TksList& l, const Variant& i, const Variant& v) { l.At(i.AsInteger()) = v; }, true);
}

// Each TStrings method casts self to TksStringList, which is also what the TStrings and
// TStringList factories create.
void DeclareStrings(TksScript& s)
{
    TksClassVariable& strings = *s.DeclareClass("TStrings", "TPersistent");
    using L = TksStringList;
    Method(s, strings, "function Add(const S: string): Integer",
        [](HandleTarget* self, TksMethodHelper& call) { return Variant(Self<L>(self, call).Add(Text(call, 0))); });
    Method(s, strings, "function AddObject(const S: string; AObject: TObject): Integer",
        [](HandleTarget* self, TksMethodHelper& call) {
            return Variant(Self<L>(self, call).Add(Text(call, 0), Arg(call, 1)));
        });
    Method(s, strings, "procedure Clear", [](HandleTarget* self, TksMethodHelper& call) {
        Self<L>(self, call).Clear();
        return Variant::Null();
    });
    Method(s, strings, "procedure Delete(Index: Integer)", [](HandleTarget* self, TksMethodHelper& call) {
        Self<L>(self, call).Delete(Int(call, 0));
        return Variant::Null();
    });
    Method(s, strings, "function IndexOf(const S: string): Integer",
        [](HandleTarget* self, TksMethodHelper& call) { return Variant(Self<L>(self, call).IndexOf(Text(call, 0))); });
    Method(
        s, strings, "function IndexOfName(const Name: string): Integer", [](HandleTarget* self, TksMethodHelper& call) {
            return Variant(Self<L>(self, call).IndexOfName(Text(call, 0)));
        });
    Method(
        s, strings, "function IndexOfObject(AObject: TObject): Integer", [](HandleTarget* self, TksMethodHelper& call) {
            return Variant(Self<L>(self, call).IndexOfObject(Arg(call, 0)));
        });
    Method(
        s, strings, "procedure Insert(Index: Integer; const S: string)", [](HandleTarget* self, TksMethodHelper& call) {
            Self<L>(self, call).Insert(Int(call, 0), Text(call, 1));
            return Variant::Null();
        });
    Method(s, strings, "procedure InsertObject(Index: Integer; const S: string; AObject: TObject)",
        [](HandleTarget* self, TksMethodHelper& call) {
            Self<L>(self, call).Insert(Int(call, 0), Text(call, 1), Arg(call, 2));
            return Variant::Null();
        });
    Method(s, strings, "procedure LoadFromFile(const FileName: string)", [](HandleTarget* self, TksMethodHelper& call) {
        Self<L>(self, call).LoadFromFile(Text(call, 0));
        return Variant::Null();
    });
    Method(s, strings, "procedure LoadFromStream(Stream: TStream)", [](HandleTarget* self, TksMethodHelper& call) {
        TksStream& stream = StreamArg(call, 0);
        // Reads from the stream's current position to its end and replaces the whole list. For
        // example, with Size 100 and Position 40, 60 bytes are read.
        Self<L>(self, call).SetText(stream.Read(stream.Size() - stream.Position()));
        return Variant::Null();
    });
    Method(s, strings, "procedure SaveToFile(const FileName: string)", [](HandleTarget* self, TksMethodHelper& call) {
        Self<L>(self, call).SaveToFile(Text(call, 0));
        return Variant::Null();
    });
    Method(s, strings, "procedure Move(CurIndex, NewIndex: Integer)", [](HandleTarget* self, TksMethodHelper& call) {
        Self<L>(self, call).Move(Int(call, 0), Int(call, 1));
        return Variant::Null();
    });
    Method(s, strings, "procedure SaveToStream(Stream: TStream)", [](HandleTarget* self, TksMethodHelper& call) {
        // Writes the list's Text at the stream's current position; the stream is not rewound
        // first.
        StreamArg(call, 0).Write(Self<L>(self, call).Text());
        return Variant::Null();
    });
    Property<L>(
        s, strings, "CommaText", "string", [](L& l) { return Variant(l.CommaText()); },
        [](L& l, const Variant& v) { l.SetCommaText(v.ToText()); });
    ReadOnly<L>(s, strings, "Count", "Integer", [](L& l) { return Variant(l.Count()); });
    Property<L>(
        s, strings, "Text", "string", [](L& l) { return Variant(l.Text()); },
        [](L& l, const Variant& v) { l.SetText(v.ToText()); });
    // Names has no setter.
    Indexed<L>(
        s, strings, "Names", "Integer", "string",
        [](L& l, const Variant& i) { return Variant(l.Names(i.AsInteger())); }, nullptr, false);
    Indexed<L>(
        s, strings, "Objects", "Integer", "TObject", [](L& l, const Variant& i) { return l.Objects(i.AsInteger()); },
        [](L& l, const Variant& i, const Variant& v) { l.SetObjects(i.AsInteger(), v); }, false);
    // Values is indexed by a name string rather than a position; reads and writes go through
    // Values and SetValues.
    Indexed<L>(
        s, strings, "Values", "String", "string", [](L& l, const Variant& n) { return Variant(l.Values(n.ToText())); },
        [](L& l, const Variant& n, const Variant& v) { l.SetValues(n.ToText(), v.ToText()); }, false);
    // Strings is the default property of TStrings, read through Strings and written through
    // SetStrings.
    Indexed<L>(
        s, strings, "Strings", "Integer", "string",
        [](L& l, const Variant& i) { return Variant(l.Strings(i.AsInteger())); },
        [](L& l, const Variant& i, const Variant& v) { l.SetStrings(i.AsInteger(), v.ToText()); }, true);

    TksClassVariable& list = *s.DeclareClass("TStringList", "TStrings");
    // The found-or-insert index is written back to the var argument whether or not the string was
    // found.
    Method(s, list, "function Find(s: String; var Index: Integer): Boolean",
        [](HandleTarget* self, TksMethodHelper& call) {
            int index = 0;
            bool found = Self<L>(self, call).Find(Text(call, 0), index);
            call.SetArgumentAt(1, Variant(index));
            return Variant(found);
        });
    Method(s, list, "procedure Sort", [](HandleTarget* self, TksMethodHelper& call) {
        Self<L>(self, call).Sort();
        return Variant::Null();
    });
    // The value is clamped to the three TDuplicates members in their declared order (dupIgnore,
    // dupAccept, dupError). For example, 5 becomes 2 (dupError) and -1 becomes 0 (dupIgnore).
    Property<L>(
        s, list, "Duplicates", "TDuplicates", [](L& l) { return Variant(static_cast<int>(l.Duplicates)); },
        [](L& l, const Variant& v) { l.Duplicates = static_cast<TksDuplicates>(std::clamp(v.AsInteger(), 0, 2)); });
    Property<L>(
        s, list, "Sorted", "Boolean", [](L& l) { return Variant(l.Sorted()); },
        [](L& l, const Variant& v) { l.SetSorted(v.AsBoolean()); });
}

void DeclareStreams(TksScript& s)
{
    TksClassVariable& stream = *s.DeclareClass("TStream", "TObject");
    // Count is read as a 64-bit value, and the bytes read are stored into the var Buffer. The
    // return value is the actual number of bytes, which can be less than Count near the end.
    Method(s, stream, "function Read(var Buffer: string; Count: Longint): Longint",
        [](HandleTarget* self, TksMethodHelper& call) {
            std::string bytes = Self<TksStream>(self, call).Read(Arg(call, 1).AsInt64());
            call.SetArgumentAt(0, Variant(bytes));
            return Variant(static_cast<int>(bytes.size()));
        });
    Method(s, stream, "function Write(Buffer: string; Count: Longint): Longint",
        [](HandleTarget* self, TksMethodHelper& call) {
            // Count is clamped to the buffer's length. For example, a buffer "abc" with Count 10
            // writes 3 bytes, and Count -1 writes nothing. The result is whatever the stream's
            // Write returns.
            std::string buffer = Text(call, 0);
            std::int64_t count
                = std::clamp<std::int64_t>(Arg(call, 1).AsInt64(), 0, static_cast<std::int64_t>(buffer.size()));
            return Variant(Self<TksStream>(self, call).Write(buffer.substr(0, static_cast<std::size_t>(count))));
        });
    Method(s, stream, "function Seek(Offset: Longint; Origin: Word): Longint",
        [](HandleTarget* self, TksMethodHelper& call) {
            // Origin is passed as an integer and matches the soFromBeginning, soFromCurrent and
            // soFromEnd constants declared in the module's constructor.
            return Variant(Self<TksStream>(self, call).Seek(Arg(call, 0).AsInt64(), Int(call, 1)));
        });
    Method(s, stream, "function CopyFrom(Source: TStream; Count: Longint): Longint",
        [](HandleTarget* self, TksMethodHelper& call) {
            return Variant(Self<TksStream>(self, call).CopyFrom(StreamArg(call, 0), Arg(call, 1).AsInt64()));
        });
    // Setting Position is a Seek from origin 0, the beginning of the stream.
    Property<TksStream>(
        s, stream, "Position", "Longint", [](TksStream& st) { return Variant(st.Position()); },
        [](TksStream& st, const Variant& v) { st.Seek(v.AsInt64(), 0); });
    ReadOnly<TksStream>(s, stream, "Size", "Longint", [](TksStream& st) { return Variant(st.Size()); });

    TksClassVariable& file = *s.DeclareClass("TFileStream", "TStream");
    file.DeclareConstructor(s, "constructor Create(Filename: String; Mode: Word)",
        [](HandleTarget*, TksMethodHelper& call, const std::string&) { return ConstructHostObject(call); });
    // The factory opens the file from the constructor's Filename and Mode arguments, for example
    // fmCreate or fmOpenRead.
    RegisterHostFactory("TFileStream", [](TksMethodHelper& call) -> std::unique_ptr<HandleTarget> {
        return std::make_unique<TksFileStream>(Text(call, 0), Int(call, 1));
    });

    TksClassVariable& memory = *s.DeclareClass("TMemoryStream", "TStream");
    using M = TksMemoryStream;
    Method(s, memory, "procedure Clear", [](HandleTarget* self, TksMethodHelper& call) {
        Self<M>(self, call).Clear();
        return Variant::Null();
    });
    Method(s, memory, "procedure LoadFromStream(Stream: TStream)", [](HandleTarget* self, TksMethodHelper& call) {
        Self<M>(self, call).LoadFrom(StreamArg(call, 0));
        return Variant::Null();
    });
    Method(s, memory, "procedure LoadFromFile(Filename: String)", [](HandleTarget* self, TksMethodHelper& call) {
        Self<M>(self, call).LoadFromFile(Text(call, 0));
        return Variant::Null();
    });
    Method(s, memory, "procedure SaveToStream(Stream: TStream)", [](HandleTarget* self, TksMethodHelper& call) {
        StreamArg(call, 0).Write(Self<M>(self, call).Bytes());
        return Variant::Null();
    });
    Method(s, memory, "procedure SaveToFile(Filename: String)", [](HandleTarget* self, TksMethodHelper& call) {
        Self<M>(self, call).SaveToFile(Text(call, 0));
        return Variant::Null();
    });
}

// Puts `item` (a script's own item, or one moved from another parent) at `index` under `parent`.
void AdoptItem(TksXMLItem& parent, int index, TksMethodHelper& call, int argument)
{
    auto* item = dynamic_cast<TksXMLItem*>(ObjectOfValue(call.ArgumentAt(argument)));
    if (!item)
        RaiseNoObject(call.Name);
    // The test also refuses adding an item to itself, since IsInside is true for the item itself.
    if (parent.IsInside(*item))
        throw EListError("An XML item cannot be put inside itself");
    // Detach returns nullptr only when the item has no parent, so the branch below deals with
    // loose items.
    std::unique_ptr<TksXMLItem> owned = item->Detach();
    if (!owned) {
        // Releasing moves ownership from the pool to the new parent, so Free and the pool no
        // longer destroy the item. A parentless item that is not pooled, such as a document's
        // root, is refused.
        std::unique_ptr<HandleTarget> pooled = HostObjects(*call.Program).Release(item);
        if (!pooled)
            throw EListError("The XML item '" + item->Name + "' belongs to a document and cannot move");
        // The static_cast is sound because the dynamic_cast above already showed that the object
        // is a TksXMLItem.
        owned.reset(static_cast<TksXMLItem*>(pooled.release()));
    }
    // Index -1 appends; no other range check is made here before Insert.
    parent.Insert(index, std::move(owned));
}

// Declares the item and document classes and registers their factories, so that scripts can create
// them with Create.
void DeclareXML(TksScript& s)
{
    using X = TksXMLItem;
    TksClassVariable& item = *s.DeclareClass("TksXMLItem", "TObject");
    item.DeclareConstructor(s, "constructor Create",
        [](HandleTarget*, TksMethodHelper& call, const std::string&) { return ConstructHostObject(call); });
    RegisterHostFactory(
        "TksXMLItem", [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<X>(); });
    Method(s, item, "procedure AddItem(Item: TksXMLItem)", [](HandleTarget* self, TksMethodHelper& call) {
        AdoptItem(Self<X>(self, call), -1, call, 0);
        return Variant::Null();
    });
    Method(s, item, "procedure Clear", [](HandleTarget* self, TksMethodHelper& call) {
        Self<X>(self, call).Clear();
        return Variant::Null();
    });
    Method(s, item, "procedure InsertItem(Index: Integer; Item: TksXMLItem)",
        [](HandleTarget* self, TksMethodHelper& call) {
            AdoptItem(Self<X>(self, call), Int(call, 0), call, 1);
            return Variant::Null();
        });
    // The new child is owned by self, not by the program, so freeing self destroys it too.
    Method(s, item, "function Add: TksXMLItem",
        [](HandleTarget* self, TksMethodHelper& call) { return Ref(Self<X>(self, call).Add()); });
    Method(s, item, "function Find(const Name: String): Integer",
        [](HandleTarget* self, TksMethodHelper& call) { return Variant(Self<X>(self, call).Find(Text(call, 0))); });
    // FindItem never returns nil: when no child has the name, it adds one and returns it.
    Method(s, item, "function FindItem(const Name: String): TksXMLItem",
        [](HandleTarget* self, TksMethodHelper& call) { return Ref(Self<X>(self, call).FindItem(Text(call, 0))); });
    Method(s, item, "function Root: TksXMLItem",
        [](HandleTarget* self, TksMethodHelper& call) { return Ref(Self<X>(self, call).Root()); });
    // Data carries a script integer in the pointer field by converting through intptr_t in both
    // directions, so storing 42 and reading it back returns 42.
    Property<X>(
        s, item, "Data", "Integer",
        [](X& x) { return Variant(static_cast<int>(reinterpret_cast<std::intptr_t>(x.Data))); },
        [](X& x, const Variant& v) { x.Data = reinterpret_cast<void*>(static_cast<std::intptr_t>(v.AsInteger())); });
    ReadOnly<X>(s, item, "Count", "Integer", [](X& x) { return Variant(x.Count()); });
    Property<X>(
        s, item, "Name", "String", [](X& x) { return Variant(x.Name); },
        [](X& x, const Variant& v) { x.Name = v.ToText(); });
    ReadOnly<X>(s, item, "Parent", "TksXMLItem", [](X& x) { return Ref(x.Parent()); });
    Property<X>(
        s, item, "Text", "String", [](X& x) { return Variant(x.Text); },
        [](X& x, const Variant& v) { x.Text = v.ToText(); });
    Indexed<X>(
        s, item, "Prop", "String", "String", [](X& x, const Variant& n) { return Variant(x.Prop(n.ToText())); },
        [](X& x, const Variant& n, const Variant& v) { x.SetProp(n.ToText(), v.ToText()); }, false);
    Indexed<X>(
        s, item, "Items", "Integer", "TksXMLItem",
        [](X& x, const Variant& i) {
            // Checked here because TksXMLItem::Items indexes its vector directly. With 2 children,
            // indexes 0 and 1 are valid, while -1 and 2 raise.
            if (i.AsInteger() < 0 || i.AsInteger() >= x.Count())
                throw EListError("List index out of bounds (" + i.ToText() + ")");
            return Ref(x.Items(i.AsInteger()));
        },
        nullptr, true);

    using D = TksXMLDocumentObject;
    TksClassVariable& document = *s.DeclareClass("TksXMLDocument", "TObject");
    document.DeclareConstructor(s, "constructor Create",
        [](HandleTarget*, TksMethodHelper& call, const std::string&) { return ConstructHostObject(call); });
    RegisterHostFactory(
        "TksXMLDocument", [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<D>(); });
    // The document is serialized into a string first, with the default XML header, and then
    // written at the stream's current position.
    Method(s, document, "procedure SaveToStream(Stream: TStream)", [](HandleTarget* self, TksMethodHelper& call) {
        std::ostringstream out;
        Self<D>(self, call).Document.SaveToStream(out);
        StreamArg(call, 0).Write(out.str());
        return Variant::Null();
    });
    Method(s, document, "procedure LoadFromStream(Stream: TStream)", [](HandleTarget* self, TksMethodHelper& call) {
        TksStream& stream = StreamArg(call, 0);
        // Only the bytes from the current position to the end are parsed. Malformed content raises
        // the document's "Invalid file format" exception.
        std::istringstream in(stream.Read(stream.Size() - stream.Position()));
        Self<D>(self, call).Document.LoadFromStream(in);
        return Variant::Null();
    });
    Method(s, document, "procedure SaveToFile(const FileName: String)", [](HandleTarget* self, TksMethodHelper& call) {
        Self<D>(self, call).Document.SaveToFile(Text(call, 0));
        return Variant::Null();
    });
    Method(
        s, document, "procedure LoadFromFile(const FileName: String)", [](HandleTarget* self, TksMethodHelper& call) {
            Self<D>(self, call).Document.LoadFromFile(Text(call, 0));
            return Variant::Null();
        });
    // Root hands out the document's embedded root. It has no parent and is not pooled, so Free
    // leaves it alone and AdoptItem refuses to move it.
    ReadOnly<D>(s, document, "Root", "TksXMLItem", [](D& d) { return Ref(&d.Document.Root()); });
}

} // namespace

// Keys are stored in upper case, so lookups ignore ASCII case. Registering the same name again
// replaces the earlier factory.
void RegisterHostFactory(const std::string& className, TksHostFactory factory)
{
    std::lock_guard lock(factoriesMutex);
    Factories()[AsciiUpper(className)] = std::move(factory);
}

// The class comes from the call's ParentItem when that is a class variable, else from its
// OwnerClass. With neither, the call is not a constructor and raises.
Variant ConstructHostObject(TksMethodHelper& call)
{
    auto* cls = dynamic_cast<TksClassVariable*>(call.ParentItem);
    if (!cls)
        cls = call.OwnerClass;
    if (!cls)
        throw EConvertError(call.Name + " is no constructor of a class");
    TksScript& program = *call.Program;
    // The first argument is read as an owner object here, but only the report-class branch below
    // uses it.
    HandleTarget* ownerObject = call.Count() > 0 ? ObjectOfValue(call.ArgumentAt(0)) : nullptr;
    // The report's classes make their objects through the class registry; the owner takes them.
    if (auto* info = static_cast<const ClassInfo*>(cls->ClassRef); info && info->IsCreatable()) {
        auto* parent = dynamic_cast<TqbxComponent*>(ownerObject);
        TqbxComponent* made = info->Create(parent);
        if (!parent)
            HostObjects(program).Adopt(std::unique_ptr<HandleTarget>(made));
        return Variant(made->Handle());
    }
    // The loop walks from the class up its ancestor names until one has a factory. For example, a
    // script class derived from TStringList finds the factory registered under "TSTRINGLIST".
    for (const TksClassVariable* c = cls; c;
         c = c->AncestorName.empty() ? nullptr : program.LookupClass(c->AncestorName)) {
        TksHostFactory factory;
        {
            std::lock_guard lock(factoriesMutex);
            auto it = Factories().find(AsciiUpper(c->Name));
            if (it != Factories().end())
                factory = it->second;
        }
        // The factory runs outside factoriesMutex, and the object it makes is adopted by the
        // program's pool before its handle is returned.
        if (factory)
            return Variant(HostObjects(program).Adopt(factory(call))->Handle());
    }
    // Reached when no class in the chain has a factory and the class is not a creatable report
    // class.
    throw EConvertError("Cannot create an object of class " + cls->Name);
}

classes_library::TFunctions::TFunctions(TksScript& s)
    : TksRTTIModule(s)
{
    // These constants are declared as Integers; the file modes serve the TFileStream constructor
    // and the soFrom values serve Seek.
    const std::pair<const char*, int> constants[] = { { "fmCreate", 65535 }, { "fmOpenRead", 0 }, { "fmOpenWrite", 1 },
        { "fmOpenReadWrite", 2 }, { "fmShareExclusive", 16 }, { "fmShareDenyWrite", 32 }, { "fmShareDenyNone", 64 },
        { "soFromBeginning", 0 }, { "soFromCurrent", 1 }, { "soFromEnd", 2 } };
    for (const auto& [name, value] : constants)
        s.DeclareConst(name, "Integer", Variant(value));
    // The member order sets the values 0 to 2 that the Duplicates property clamps to.
    s.DeclareEnum("TDuplicates", "dupIgnore, dupAccept, dupError");
    s.DeclareEnum("TPrinterOrientation", "poPortrait, poLandscape");
    // Classes are declared before the factories below are registered. Lookups happen only when a
    // constructor runs, so this order does not affect construction.
    DeclareObjectClasses(s);
    DeclareList(s);
    DeclareStrings(s);
    DeclareStreams(s);
    DeclareXML(s);
    RegisterHostFactory(
        "TList", [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<TksList>(); });
    // TStrings gets a TksStringList that carries the name "TStrings", so ClassName reports the
    // class it was created as.
    RegisterHostFactory("TStrings",
        [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<TksStringList>("TStrings"); });
    RegisterHostFactory("TStringList",
        [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<TksStringList>(); });
    RegisterHostFactory("TMemoryStream",
        [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<TksMemoryStream>(); });
    // The class name comes from the calling class when there is one. A missing AOwner argument is
    // stored as Variant(0).
    RegisterHostFactory("TComponent", [](TksMethodHelper& call) -> std::unique_ptr<HandleTarget> {
        auto* cls = dynamic_cast<TksClassVariable*>(call.ParentItem);
        return std::make_unique<TksComponent>(
            cls ? cls->Name : "TComponent", call.Count() > 0 ? call.ArgumentAt(0) : Variant(0));
    });
}

} // namespace qbx
