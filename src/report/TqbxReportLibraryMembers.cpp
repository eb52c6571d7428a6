// The extra members the report library gives the report's classes: components and views, wide string
// lists, data sets, variables, the report, the engine and the outline.
#include "base/Exceptions.h"
#include "base/Unicode.h"
#include "engine/TqbxEngine.h"
#include "engine/TqbxPreviewPages.h"
#include "platform/Files.h"
#include "report/TqbxBands.h"
#include "report/TqbxDialogControl.h"
#include "report/TqbxDialogPage.h"
#include "report/TqbxReport.h"
#include "report/TqbxReportLibrary.h"
#include "report/TqbxVariables.h"
#include "script/TksHelpers.h"
#include "script/lib/TksClassesLibrary.h"
#include "script/lib/TksList.h"
#include "script/lib/TksMemberHelpers.h"
#include "script/lib/TksStreams.h"
#include "script/lib/TksStringList.h"
#include "views/TqbxGraphicViews.h"
#include "views/TqbxMemoView.h"

#include <sstream>

namespace qbx {
namespace {

// A wide string list as scripts hold it: a memo's lines (reached again through the memo, so a memo
// that is gone is no object) or a list a script made.
class TksWideStrings : public TksHostObject
{
public:
    // memo_ stays 0, so Lines hands out own_. The TWideStrings factory uses this constructor for
    // lists that scripts create.
    TksWideStrings()
        : TksHostObject("TWideStrings")
    {
    }
    // Only the memo's handle is stored, not a pointer. Every access looks the handle up again, so
    // a memo that has been destroyed is found missing instead of being dereferenced.
    explicit TksWideStrings(TqbxCustomMemoView& memo)
        : TksHostObject("TWideStrings")
        , memo_(memo.Handle())
    {
    }
    // member is the script member being used, so any failure can name it. A handle of 0 selects
    // the list this object owns.
    TWideStrings& Lines(const std::string& member)
    {
        if (memo_ == 0)
            return own_;
        // Both a handle that resolves to nothing and one that resolves to a different type end up
        // as nullptr here.
        auto* memo = dynamic_cast<TqbxCustomMemoView*>(ObjectFromHandle(memo_));
        if (!memo)
            RaiseNoObject(member);
        // This is a reference into the memo itself, so every edit made through this object changes
        // the memo's text directly.
        return memo->Memo;
    }

private:
    // 0 means the list is own_, not a memo's lines.
    std::int32_t memo_ = 0;
    // own_ is used only while memo_ is 0. For a memo-backed object it stays empty.
    TWideStrings own_;
};

template <typename T> T& Self(HandleTarget* object, const std::string& member)
{
    return HostObject<T>(object, member);
}

std::string Text(const TksMethodHelper& call, int index)
{
    return call.ArgumentAt(index).ToText();
}

// The class is looked up by name and dereferenced unchecked, so cls must already be declared
// before this runs.
template <typename T>
void Method(TksScript& s, const char* cls, const char* declaration, std::function<Variant(T&, TksMethodHelper&)> body)
{
    DeclareTypedMethod<T>(s, *s.LookupClass(cls), declaration, std::move(body));
}

// set may be left out. It then passes nullptr on to DeclareTypedProperty.
template <typename T>
void Property(TksScript& s, const char* cls, const char* name, const char* type, std::function<Variant(T&)> get,
    std::function<void(T&, const Variant&)> set = nullptr)
{
    DeclareTypedProperty<T>(s, *s.LookupClass(cls), name, type, std::move(get), std::move(set));
}

// isDefault is forwarded as given. Strings and Variables below pass true; every other indexed
// property keeps false.
template <typename T>
void Indexed(TksScript& s, const char* cls, const char* name, const char* index, const char* type,
    std::function<Variant(T&, const Variant&)> read, std::function<void(T&, const Variant&, const Variant&)> write,
    bool isDefault = false)
{
    DeclareTypedIndexed<T>(s, *s.LookupClass(cls), name, index, type, std::move(read), std::move(write), isDefault);
}

// The key of what a property keeps for an object: its handle (never reused) and which property.
const void* KeyOf(const HandleTarget& object, int which)
{
    // The handle is scaled by 4 and which is added. Handle 7 with which 2 gives key 30. The values
    // of which used in this file are 0 (Objects), 1 (AllObjects) and 2 (Lines), all below 4, so
    // two different pairs never produce the same key.
    return reinterpret_cast<const void*>(
        static_cast<std::uintptr_t>(object.Handle()) * 4 + static_cast<std::uintptr_t>(which));
}

std::string Utf8(const std::u16string& text)
{
    return Utf16ToUtf8(text);
}

// The text of a TStrings or TWideStrings value, for assignments between them.
std::string ListText(const Variant& value, const std::string& member)
{
    // This accepts a wide list, a TStrings list or any other value; plain values fall back to
    // ToText. Assigning a plain string to Lines therefore sets the memo's text from that string.
    HandleTarget* object = ObjectOfValue(value);
    // The wide list is tested first. A null object fails both casts and reaches the ToText
    // fallback.
    if (auto* wide = dynamic_cast<TksWideStrings*>(object))
        return Utf8(wide->Lines(member).Text());
    if (auto* list = dynamic_cast<TksStringList*>(object))
        return list->Text();
    return value.ToText();
}

// The factory lets ConstructHostObject in Create build a TksWideStrings with no memo. Every member
// goes through Lines(name), so each one works the same on script-made lists and on memo lines.
void DeclareWideStrings(TksScript& s)
{
    using W = TksWideStrings;
    RegisterHostFactory(
        "TWideStrings", [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<W>(); });
    TksClassVariable& cls = *s.LookupClass("TWideStrings");
    cls.DeclareConstructor(s, "constructor Create",
        [](HandleTarget*, TksMethodHelper& call, const std::string&) { return ConstructHostObject(call); });
    Method<W>(s, "TWideStrings", "function Add(const S: string): Integer",
        [](W& w, TksMethodHelper& call) { return Variant(w.Lines(call.Name).Add(Utf8ToUtf16(Text(call, 0)))); });
    Method<W>(s, "TWideStrings", "function AddObject(const S: string; AObject: TObject): Integer",
        [](W& w, TksMethodHelper& call) {
            // AObject is stored as the integer from AsInteger, not as a reference to the object.
            return Variant(w.Lines(call.Name).AddObject(Utf8ToUtf16(Text(call, 0)), call.ArgumentAt(1).AsInteger()));
        });
    Method<W>(s, "TWideStrings", "procedure Clear", [](W& w, TksMethodHelper& call) {
        w.Lines(call.Name).Clear();
        return Variant::Null();
    });
    Method<W>(s, "TWideStrings", "procedure Delete(Index: Integer)", [](W& w, TksMethodHelper& call) {
        w.Lines(call.Name).Delete(call.ArgumentAt(0).AsInteger());
        return Variant::Null();
    });
    Method<W>(s, "TWideStrings", "function IndexOf(const S: string): Integer",
        [](W& w, TksMethodHelper& call) { return Variant(w.Lines(call.Name).IndexOf(Utf8ToUtf16(Text(call, 0)))); });
    Method<W>(s, "TWideStrings", "procedure Insert(Index: Integer; const S: string)", [](W& w, TksMethodHelper& call) {
        w.Lines(call.Name).Insert(call.ArgumentAt(0).AsInteger(), Utf8ToUtf16(Text(call, 1)));
        return Variant::Null();
    });
    Method<W>(s, "TWideStrings", "procedure LoadFromFile(const FileName: string)", [](W& w, TksMethodHelper& call) {
        // The whole file is read as UTF-8 text and replaces every line through SetText. Lines that
        // were there before are not kept.
        w.Lines(call.Name).SetText(Utf8ToUtf16(ReadWholeFile(Text(call, 0))));
        return Variant::Null();
    });
    Method<W>(s, "TWideStrings", "procedure LoadFromStream(Stream: TStream)", [](W& w, TksMethodHelper& call) {
        TksStream& stream = HostObject<TksStream>(ObjectOfValue(call.ArgumentAt(0)), call.Name);
        // Only the bytes from the stream's current position to its end are read, so a stream that
        // was partly read already gives just the remainder.
        w.Lines(call.Name).SetText(Utf8ToUtf16(stream.Read(stream.Size() - stream.Position())));
        return Variant::Null();
    });
    Method<W>(s, "TWideStrings", "procedure SaveToFile(const FileName: string)", [](W& w, TksMethodHelper& call) {
        // The whole list is converted to UTF-8 and handed to WriteFileAtomically as one string.
        WriteFileAtomically(Text(call, 0), Utf8(w.Lines(call.Name).Text()));
        return Variant::Null();
    });
    Method<W>(s, "TWideStrings", "procedure SaveToStream(Stream: TStream)", [](W& w, TksMethodHelper& call) {
        // The argument must resolve to a TksStream host object. call.Name goes to HostObject so a
        // wrong argument is reported under this member's name.
        HostObject<TksStream>(ObjectOfValue(call.ArgumentAt(0)), call.Name).Write(Utf8(w.Lines(call.Name).Text()));
        return Variant::Null();
    });
    // Property accessors have no call helper, so each one passes its own name as a literal for
    // Lines to use in errors.
    Property<W>(s, "TWideStrings", "Count", "Integer", [](W& w) { return Variant(w.Lines("Count").Count()); });
    Property<W>(
        s, "TWideStrings", "Text", "string", [](W& w) { return Variant(Utf8(w.Lines("Text").Text())); },
        [](W& w, const Variant& v) { w.Lines("Text").SetText(Utf8ToUtf16(v.ToText())); });
    // Objects reads and writes plain integers, the same values AddObject stored.
    Indexed<W>(
        s, "TWideStrings", "Objects", "Integer", "TObject",
        [](W& w, const Variant& i) { return Variant(w.Lines("Objects").Objects(i.AsInteger())); },
        [](W& w, const Variant& i, const Variant& v) { w.Lines("Objects").SetObjects(i.AsInteger(), v.AsInteger()); });
    // Strings is passed isDefault = true, the only default property of TWideStrings. Both reading
    // and writing convert between UTF-8 and UTF-16.
    Indexed<W>(
        s, "TWideStrings", "Strings", "Integer", "string",
        [](W& w, const Variant& i) { return Variant(Utf8(w.Lines("Strings").Strings(i.AsInteger()))); },
        [](W& w, const Variant& i, const Variant& v) {
            w.Lines("Strings").SetStrings(i.AsInteger(), Utf8ToUtf16(v.ToText()));
        },
        true);
}

} // namespace

// This adds the members of TqbxComponent and its subclasses, then the TWideStrings members at the
// end. The TWideStrings class itself already exists from kClasses, so the memo's Lines property
// can name it before its members are declared.
void DeclareComponentMembers(TksScript& s)
{
    using C = TqbxComponent;
    Method<C>(s, "TqbxComponent", "procedure Clear", [](C& c, TksMethodHelper&) {
        c.Clear();
        return Variant::Null();
    });
    Method<C>(s, "TqbxComponent", "function FindObject(s: String): TqbxComponent",
        [](C& c, TksMethodHelper& call) { return Ref(c.FindObject(Text(call, 0))); });
    Method<C>(s, "TqbxComponent", "procedure LoadFromStream(Stream: TStream)", [](C& c, TksMethodHelper& call) {
        TksStream& stream = HostObject<TksStream>(ObjectOfValue(call.ArgumentAt(0)), call.Name);
        // The rest of the script stream is copied into an in-memory istringstream, and the
        // component parses that copy.
        std::istringstream in(stream.Read(stream.Size() - stream.Position()));
        c.LoadFromStream(in);
        return Variant::Null();
    });
    Method<C>(s, "TqbxComponent", "procedure SaveToStream(Stream: TStream; SaveChildren: Boolean = True)",
        [](C& c, TksMethodHelper& call) {
            // The component writes into a string first, then the whole result goes to the script
            // stream in one Write. SaveChildren defaults to True in the signature, and
            // ArgumentAt(1) delivers it.
            std::ostringstream out;
            c.SaveToStream(out, call.ArgumentAt(1).AsBoolean());
            HostObject<TksStream>(ObjectOfValue(call.ArgumentAt(0)), call.Name).Write(out.str());
            return Variant::Null();
        });
    Method<C>(s, "TqbxComponent", "procedure SetBounds(ALeft, ATop, AWidth, AHeight: Extended)",
        [](C& c, TksMethodHelper& call) {
            c.SetBounds(call.ArgumentAt(0).AsFloat(), call.ArgumentAt(1).AsFloat(), call.ArgumentAt(2).AsFloat(),
                call.ArgumentAt(3).AsFloat());
            return Variant::Null();
        });
    // One list object per component and property, filled anew each time it is read.
    auto list = [&](const char* name, int which, std::function<std::vector<TqbxComponent*>(C&)> objects) {
        s.LookupClass("TqbxComponent")
            ->DeclareProperty(s, name, "TList", [objects, which](HandleTarget* o, const TksCustomHelper& m) {
                C& component = Self<C>(o, m.Name);
                // Keyed builds the TksList on the first request and returns the stored one after
                // that. The static_cast holds because the keys with which 0 and 1 are created only
                // by this lambda.
                auto& kept = static_cast<TksList&>(*HostObjects(*m.Program).Keyed(KeyOf(component, which), [] {
                    return std::make_unique<TksList>();
                }));
                // The list is cleared before it is refilled, so entries from an earlier read do
                // not linger.
                kept.Items.clear();
                for (TqbxComponent* c : objects(component))
                    kept.Items.push_back(Ref(c));
                return Ref(&kept);
            });
    };
    // The direct children are copied into a vector so both properties can share the vector-based
    // helper.
    list("Objects", 0, [](C& c) { return std::vector<TqbxComponent*>(c.Objects().begin(), c.Objects().end()); });
    list("AllObjects", 1, [](C& c) { return c.AllObjects(); });
    Property<C>(
        s, "TqbxComponent", "Parent", "TqbxComponent", [](C& c) { return Ref(c.Parent()); },
        [](C& c, const Variant& v) { c.SetParent(dynamic_cast<TqbxComponent*>(ObjectOfValue(v))); });
    Property<C>(s, "TqbxComponent", "Page", "TqbxPage", [](C& c) { return Ref(c.Page()); });
    Property<C>(
        s, "TqbxComponent", "AbsLeft", "Extended", [](C& c) { return Variant(static_cast<double>(c.AbsLeft())); });
    Property<C>(
        s, "TqbxComponent", "AbsTop", "Extended", [](C& c) { return Variant(static_cast<double>(c.AbsTop())); });

    Method<TqbxDialogControl>(s, "TqbxDialogControl", "procedure SetFocus", [](TqbxDialogControl& c, TksMethodHelper&) {
        c.SetFocus();
        return Variant::Null();
    });
    // TagStr is declared only when TqbxView has no member of that name. An existing member is left
    // as it is.
    if (!s.LookupClass("TqbxView")->FindMember("TagStr", s))
        Property<TqbxView>(
            s, "TqbxView", "TagStr", "String", [](TqbxView& v) { return Variant(v.TagStr); },
            [](TqbxView& v, const Variant& value) { v.TagStr = value.ToText(); });
    Method<TqbxStretcheable>(s, "TqbxStretcheable", "function CalcHeight: Extended",
        [](TqbxStretcheable& v, TksMethodHelper&) { return Variant(static_cast<double>(v.CalcHeight())); });
    using M = TqbxCustomMemoView;
    Method<M>(s, "TqbxCustomMemoView", "function CalcWidth: Extended",
        [](M& m, TksMethodHelper&) { return Variant(static_cast<double>(m.CalcWidth())); });
    // Text reads and writes the memo's own lines, converting UTF-16 to UTF-8 on reading and back
    // on writing.
    Property<M>(
        s, "TqbxCustomMemoView", "Text", "String", [](M& m) { return Variant(Utf8(m.Memo.Text())); },
        [](M& m, const Variant& v) { m.Memo.SetText(Utf8ToUtf16(v.ToText())); });
    s.LookupClass("TqbxCustomMemoView")
        ->DeclareProperty(
            s, "Lines", "TWideStrings",
            [](HandleTarget* o, const TksCustomHelper& m) {
                M& memo = Self<M>(o, m.Name);
                // One lines object per memo, however often a script asks.
                return Ref(HostObjects(*m.Program).Keyed(KeyOf(memo, 2), [&memo] {
                    return std::make_unique<TksWideStrings>(memo);
                }));
            },
            [](HandleTarget* o, const TksCustomHelper& m, const Variant& v) {
                // The assigned object's text is copied into the memo, and the object itself is not
                // kept. Afterwards Lines still returns the memo's own lines object.
                Self<M>(o, m.Name).Memo.SetText(Utf8ToUtf16(ListText(v, m.Name)));
            });
    Property<M>(s, "TqbxCustomMemoView", "Value", "Variant", [](M& m) { return m.Value; });
    Method<TqbxPictureView>(s, "TqbxPictureView", "procedure LoadFromFile(filename: String)",
        [](TqbxPictureView& p, TksMethodHelper& call) {
            p.LoadFromFile(Text(call, 0));
            return Variant::Null();
        });
    Property<TqbxBand>(s, "TqbxBand", "Overflow", "Boolean", [](TqbxBand& b) { return Variant(b.Overflow); });
    Method<TqbxDialogPage>(s, "TqbxDialogPage", "function ShowModal: Integer",
        [](TqbxDialogPage& page, TksMethodHelper&) { return Variant(page.ShowModal()); });
    Property<TqbxDialogPage>(
        s, "TqbxDialogPage", "ModalResult", "Integer", [](TqbxDialogPage& p) { return Variant(p.ModalResult()); },
        [](TqbxDialogPage& p, const Variant& v) { p.SetModalResult(v.AsInteger()); });
    DeclareWideStrings(s);
}

void DeclareDataMembers(TksScript& s)
{
    using D = TqbxDataSet;
    // simple wraps a no-argument dataset action and returns Null. The procedures Open, Close,
    // First, Next and Prior use it.
    auto simple = [&](const char* declaration, std::function<void(D&)> act) {
        Method<D>(s, "TqbxDataSet", declaration, [act](D& d, TksMethodHelper&) {
            act(d);
            return Variant::Null();
        });
    };
    simple("procedure Open", [](D& d) { d.Open(); });
    simple("procedure Close", [](D& d) { d.Close(); });
    simple("procedure First", [](D& d) { d.First(); });
    simple("procedure Next", [](D& d) { d.Next(); });
    simple("procedure Prior", [](D& d) { d.Prior(); });
    Method<D>(s, "TqbxDataSet", "function Eof: Boolean", [](D& d, TksMethodHelper&) { return Variant(d.Eof()); });
    Method<D>(s, "TqbxDataSet", "function FieldsCount: Integer",
        [](D& d, TksMethodHelper&) { return Variant(d.FieldsCount()); });
    Method<D>(s, "TqbxDataSet", "function HasField(const fName: String): Boolean",
        [](D& d, TksMethodHelper& call) { return Variant(d.HasField(Text(call, 0))); });
    Method<D>(s, "TqbxDataSet", "function IsBlobField(const fName: String): Boolean",
        [](D& d, TksMethodHelper& call) { return Variant(d.IsBlobField(Text(call, 0))); });
    Method<D>(s, "TqbxDataSet", "function RecordCount: Integer",
        [](D& d, TksMethodHelper&) { return Variant(d.RecordCount()); });
    // The argument must be a TStrings host object. It is cleared before the field names are added,
    // so anything it held before is lost.
    Method<D>(s, "TqbxDataSet", "procedure GetFieldList(List: TStrings)", [](D& d, TksMethodHelper& call) {
        TksStringList& list = HostObject<TksStringList>(ObjectOfValue(call.ArgumentAt(0)), call.Name);
        std::vector<std::string> fields;
        d.GetFieldList(fields);
        list.Clear();
        for (const std::string& field : fields)
            list.Add(field);
        return Variant::Null();
    });
    Property<D>(s, "TqbxDataSet", "RecNo", "Integer", [](D& d) { return Variant(d.RecNo); });
    // All four indexed dataset members pass nullptr as the writer, and each takes the field name
    // as text.
    Indexed<D>(
        s, "TqbxDataSet", "DisplayText", "String", "String",
        [](D& d, const Variant& f) { return Variant(Utf8(d.GetDisplayText(f.ToText()))); }, nullptr);
    Indexed<D>(
        s, "TqbxDataSet", "DisplayWidth", "String", "Integer",
        [](D& d, const Variant& f) { return Variant(d.GetDisplayWidth(f.ToText())); }, nullptr);
    // The field type is returned as its integer value.
    Indexed<D>(
        s, "TqbxDataSet", "FieldType", "String", "TqbxFieldType",
        [](D& d, const Variant& f) { return Variant(static_cast<int>(d.GetFieldType(f.ToText()))); }, nullptr);
    Indexed<D>(
        s, "TqbxDataSet", "Value", "String", "Variant", [](D& d, const Variant& f) { return d.GetValue(f.ToText()); },
        nullptr);

    // Both classes get the same constructor and the same default Variables property. Keys pass
    // through ToText, so a number and its text form reach the same entry.
    for (const char* cls : { "TqbxVariables", "TqbxArray" }) {
        s.LookupClass(cls)->DeclareConstructor(s, "constructor Create",
            [](HandleTarget*, TksMethodHelper& call, const std::string&) { return ConstructHostObject(call); });
        Indexed<TqbxVariables>(
            s, cls, "Variables", "Variant", "Variant",
            [](TqbxVariables& v, const Variant& key) { return v.Get(key.ToText()); },
            [](TqbxVariables& v, const Variant& key, const Variant& value) { v.Set(key.ToText(), value); }, true);
    }
    // These factories are what ConstructHostObject uses when a script calls Create on either
    // class.
    RegisterHostFactory("TqbxVariables",
        [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<TqbxVariables>(); });
    RegisterHostFactory(
        "TqbxArray", [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<TqbxArray>(); });
}

void DeclareRunMembers(TksScript& s)
{
    using R = TqbxReport;
    Method<R>(s, "TqbxReport", "function Calc(const Expr: String): Variant",
        [](R& r, TksMethodHelper& call) { return r.Calc(Text(call, 0)); });
    Method<R>(s, "TqbxReport", "function GetDataset(const Alias: String): TqbxDataset",
        [](R& r, TksMethodHelper& call) { return Ref(r.GetDataset(Text(call, 0))); });
    Method<R>(s, "TqbxReport", "function LoadFromFile(const FileName: String): Boolean",
        [](R& r, TksMethodHelper& call) { return Variant(r.LoadFromFile(Text(call, 0))); });
    Method<R>(s, "TqbxReport", "procedure SaveToFile(const FileName: String)", [](R& r, TksMethodHelper& call) {
        r.SaveToFile(Text(call, 0));
        return Variant::Null();
    });
    Method<R>(s, "TqbxReport", "procedure ShowReport", [](R& r, TksMethodHelper&) {
        r.ShowReport();
        return Variant::Null();
    });
    // Setting Terminated to true also stops the root script. Setting it to false only clears the
    // flag and does not restart anything.
    Property<R>(
        s, "TqbxReport", "Terminated", "Boolean", [](R& r) { return Variant(r.Terminated); },
        [](R& r, const Variant& v) {
            r.Terminated = v.AsBoolean();
            if (r.Terminated)
                r.Script().Root().Stop(); // the running script ends at its next statement
        });
    // This returns a reference to the report's own Variables member, so edits made by a script
    // change the report's variables.
    Property<R>(s, "TqbxReport", "Variables", "TqbxVariables", [](R& r) { return Ref(&r.Variables); });

    using E = TqbxCustomEngine;
    // engine is a shorthand for declaring a method on TqbxCustomEngine.
    auto engine = [&](const char* declaration, std::function<Variant(E&, TksMethodHelper&)> body) {
        Method<E>(s, "TqbxCustomEngine", declaration, std::move(body));
    };
    engine("procedure AddAnchor(const Text: String)", [](E& e, TksMethodHelper& call) {
        e.AddAnchor(Text(call, 0));
        return Variant::Null();
    });
    engine("procedure NewPage", [](E& e, TksMethodHelper&) {
        e.NewPage();
        return Variant::Null();
    });
    engine("procedure NewColumn", [](E& e, TksMethodHelper&) {
        e.NewColumn();
        return Variant::Null();
    });
    engine("procedure ShowBand(Band: TqbxBand)", [](E& e, TksMethodHelper& call) {
        // An argument that is not a TqbxBand reaches ShowBand as nullptr.
        e.ShowBand(dynamic_cast<TqbxBand*>(ObjectOfValue(call.ArgumentAt(0))));
        return Variant::Null();
    });
    engine("procedure StopReport", [](E& e, TksMethodHelper&) {
        e.StopReport();
        return Variant::Null();
    });
    engine("function FreeSpace: Extended",
        [](E& e, TksMethodHelper&) { return Variant(static_cast<double>(e.FreeSpace())); });
    engine("function GetAnchorPage(const Text: String): Integer",
        [](E& e, TksMethodHelper& call) { return Variant(e.GetAnchorPage(Text(call, 0))); });

    using O = TqbxCustomOutline;
    // The script's AddItem is carried out by AddScriptItem.
    Method<O>(s, "TqbxCustomOutline", "procedure AddItem(const Text: String)", [](O& o, TksMethodHelper& call) {
        o.AddScriptItem(Text(call, 0));
        return Variant::Null();
    });
    Method<O>(s, "TqbxCustomOutline", "procedure LevelRoot", [](O& o, TksMethodHelper&) {
        o.LevelRoot();
        return Variant::Null();
    });
    Method<O>(s, "TqbxCustomOutline", "procedure LevelUp", [](O& o, TksMethodHelper&) {
        o.LevelUp();
        return Variant::Null();
    });
}

} // namespace qbx
