// Host objects in scripts: a test class with properties (read-only, indexed, default), methods with
// optional and by-reference parameters, events bridged to procedures, ancestors, published properties
// through the property registry, late binding, components, and the errors.
#include "ScriptRun.h"
#include "report/ClassRegistry.h"
#include "script/TksHostHelpers.h"
#include "views/TqbxMemoView.h"

#include <map>

#include <gtest/gtest.h>

namespace qbx {
namespace {

using test::Outcome;

// The host object the tests register: a named counter with a list of texts and one event.
class Counter : public HandleTarget, public TksScriptObject, public TksEventSource
{
public:
    std::string ScriptClassName() const override { return "TCounter"; }
    // Only the upper-cased names ONCHANGE and ONKEY are accepted; any other name returns false and
    // stores nothing. Setting a name again replaces its earlier handler.
    bool SetEventHandler(const std::string& upperName, Handler handler) override
    {
        if (upperName != "ONCHANGE" && upperName != "ONKEY")
            return false;
        handlers[upperName] = std::move(handler);
        return true;
    }
    // Raises OnChange with the new value; the handler may veto through the read-back argument.
    bool Step(int by)
    {
        // The arguments follow the shape of a procedure (Sender; var CanClose: Boolean): the
        // counter itself, then a Boolean that starts true, which the handler may overwrite in
        // place.
        std::vector<Variant> args { Variant::FromObject(this), Variant(true) };
        // operator[] adds an empty entry when none is stored, so the test checks whether the
        // handler is callable; an absent or empty handler is skipped and the step goes ahead
        // because args[1] stays true.
        if (handlers["ONCHANGE"])
            handlers["ONCHANGE"](args);
        // The value moves only if the handler left the flag true, and the same flag is returned,
        // so the script sees whether the step was vetoed.
        if (args[1].AsBoolean())
            value += by;
        return args[1].AsBoolean();
    }

    // Starts at 0 and is set by the constructor, by Add, by Step and by the Value property.
    int value = 0;
    // Items and Lengths index these three texts with 0 to 2; at() throws for any index beyond
    // them.
    std::vector<std::string> items { "zero", "one", "two" };
    // Keyed by the upper-cased event name that SetEventHandler accepted.
    std::map<std::string, Handler> handlers;
};

// dynamic_cast returns null for any target that is not a Counter; the callbacks below use the
// result directly.
Counter* AsCounter(HandleTarget* object)
{
    return dynamic_cast<Counter*>(object);
}

// The counters scripts made and have not freed; a script that stops early leaves its counter here.
std::vector<std::unique_ptr<Counter>>& Counters()
{
    // A function-local static shared by every test in this file; HostClassesInScripts clears it
    // when its rows are done.
    static std::vector<std::unique_ptr<Counter>> counters;
    return counters;
}

// Registers TBase (a default property Items) and TCounter derived from it.
void RegisterCounter(TksScript& script)
{
    script.LoadLibraries();
    TksClassVariable* base = script.DeclareClass("TBase", "");
    // TBase gets a default property Items with an Integer index and a String value. One callback
    // serves both reading and writing and tells them apart by the name it is given.
    base->DeclareDefaultProperty(
        script, "Items", "Integer", "String",
        [](HandleTarget* object, TksMethodHelper& call, const std::string& name) -> Variant {
            Counter& c = *AsCounter(object);
            auto index = static_cast<std::size_t>(call.ArgumentAt(0).AsInteger());
            // On a write the text is stored first; the code then falls through and returns the
            // stored text, so reads and writes share one path.
            if (name == "ITEMS.SET")
                c.items.at(index) = call.ArgumentAt(1).ToText();
            return Variant(c.items.at(index));
        },
        false);
    // TCounter names TBase as its ancestor, so c[1] and c.Items on a TCounter reach the default
    // property declared on TBase.
    TksClassVariable* counter = script.DeclareClass("TCounter", "TBase");
    counter->DeclareConstructor(
        script, "constructor Create(Start: Integer = 0)", [](HandleTarget*, TksMethodHelper& call, const std::string&) {
            // Counters() owns every counter the scripts create; the script gets a Variant pointing
            // at it. Start defaults to 0, so TCounter.Create without an argument gives a value of
            // 0.
            Counter* c = Counters().emplace_back(std::make_unique<Counter>()).get();
            c->value = call.ArgumentAt(0).AsInteger();
            return Variant::FromObject(c);
        });
    counter->DeclareMethod(script, "procedure Free", [](HandleTarget* object, TksMethodHelper&, const std::string&) {
        // Free destroys the counter by removing it from Counters(), matching by pointer. An object
        // not in the list leaves the list unchanged.
        std::erase_if(Counters(), [&](const auto& c) { return c.get() == object; });
        return Variant::Null();
    });
    counter->DeclareMethod(script, "function Add(By: Integer = 1): Integer",
        [](HandleTarget* object, TksMethodHelper& call, const std::string&) {
            // Add returns the new value. By defaults to 1, so both c.Add and c.add() add one.
            return Variant(AsCounter(object)->value += call.ArgumentAt(0).AsInteger());
        });
    // An argument-array method receives all arguments as one array Variant; writing its elements
    // is how the var parameters reach the script's variables. A value of 47 gives Tens 4 and Ones
    // 7.
    counter->DeclareArgsMethod(script, "procedure Split(var Tens, Ones: Integer)",
        [](HandleTarget* object, Variant& args, const std::string&) {
            int v = AsCounter(object)->value;
            args.Element(0) = Variant(v / 10);
            args.Element(1) = Variant(v % 10);
            return Variant::Null();
        });
    counter->DeclareMethod(script, "function Step(By: Integer): Boolean",
        [](HandleTarget* object, TksMethodHelper& call, const std::string&) {
            return Variant(AsCounter(object)->Step(call.ArgumentAt(0).AsInteger()));
        });
    // Value has both a getter and a setter, so scripts can read and assign it.
    counter->DeclareProperty(
        script, "Value", "Integer",
        [](HandleTarget* object, const TksCustomHelper&) { return Variant(AsCounter(object)->value); },
        [](HandleTarget* object, const TksCustomHelper&, const Variant& v) {
            AsCounter(object)->value = v.AsInteger();
        });
    // Count has only a getter, which makes it read-only; the row assigning it expects a compile
    // error.
    counter->DeclareProperty(script, "Count", "Integer", [](HandleTarget* object, const TksCustomHelper&) {
        return Variant(static_cast<int>(AsCounter(object)->items.size()));
    });
    // Lengths[i] is the length of items[i], so Lengths[0] is 4 for "zero".
    counter->DeclareIndexedProperty(
        script, "Lengths", "Integer", "Integer",
        [](HandleTarget* object, TksMethodHelper& call, const std::string&) {
            return Variant(static_cast<int>(AsCounter(object)->items.at(call.ArgumentAt(0).AsInteger()).size()));
        },
        true);
    // OnChange is bridged through TksCloseQueryEvent, so a script procedure assigned to it is
    // called with the arguments Step builds.
    counter->DeclareEvent("OnChange", EventBridge<TksCloseQueryEvent>());
}

// One case: a label for the trace, the language to set, the source, and the exact text Outcome
// must return.
struct HostRow
{
    const char* name;
    const char* language;
    const char* source;
    const char* expected;
};

// First row: Create(40), then two Add calls with the default 1 give 42; doubling gives 84, and
// adding Count 3 gives 87. c[1] := 'uno' replaces "one", giving zerounotwo. Split on 47 folds to
// 407. Lengths gives 4 * 10 + 3 = 43. In the Veto row the handler allows a step only while Value <
// 2, so values go 0, 1, 2 and the third step is vetoed. After OnChange := nil, Step(5) goes
// through: 2 * 10 + 7 = 27.
const HostRow kHostRows[] = {
    { "constructor, properties and methods", "VeradaZurezi",
        "var c: TCounter; r: Integer; begin c := TCounter.Create(40); c.Add; c.add(); c.Value := c.Value * 2; r := "
        "c.VALUE + c.Count; c.Free; end.",
        "87" },
    { "constructor, properties and methods", "JScript", "var c = new TCounter(5); c.Add(10); r = c.Value; c.Free();",
        "15" },
    { "an ancestor's default property", "VeradaZurezi",
        "var c: TCounter; r: String; begin c := TCounter.Create; c[1] := 'uno'; r := c[0] + c[1] + c.Items[2]; "
        "c.Free; end.",
        "zerounotwo" },
    { "an indexed property", "VeradaZurezi",
        "var c: TCounter; r: Integer; begin c := TCounter.Create; r := c.Lengths[0] * 10 + c.Lengths[2]; c.Free; end.",
        "43" },
    { "a read-only property cannot be assigned", "VeradaZurezi",
        "var c: TCounter; r: Integer; begin c := TCounter.Create; c.Count := 99; r := c.Count; c.Free; end.",
        "compile error at 1:58: Left side cannot be assigned to" },
    { "by-reference arguments of an argument-array method", "VeradaZurezi",
        "var c: TCounter; t, o, r: Integer; begin c := TCounter.Create(47); c.Split(t, o); r := t * 100 + o; c.Free; "
        "end.",
        "407" },
    { "an event bridged to a procedure", "VeradaZurezi",
        "var c: TCounter; r: Integer;\r\nprocedure Veto(Sender: TCounter; var CanClose: Boolean);\r\nbegin\r\n  "
        "CanClose := TCounter(Sender).Value < 2;\r\nend;\r\nbegin c := TCounter.Create; c.OnChange := 'Veto'; "
        "c.Step(1); c.Step(1); c.Step(1); r := c.Value; c.OnChange := nil; c.Step(5); r := r * 10 + c.Value; c.Free; "
        "end.",
        "27" },
    { "an event assigned by address", "VeradaZurezi",
        "var c: TCounter; r: Integer; procedure Never(Sender: TCounter; var CanClose: Boolean); begin CanClose := "
        "False; end; begin c := TCounter.Create; c.OnChange := @Never; c.Step(1); r := c.Value; c.Free; end.",
        "0" },
    { "an event given a variable", "VeradaZurezi",
        "var c: TCounter; r: Integer;\r\nbegin\r\n  c := TCounter.Create;\r\n  c.OnChange := 'r';\r\nend.",
        "run-time error at 4:3: Event handler must be a procedure" },
    { "is and a type cast", "JScript", "var c = new TCounter(); r = (c is TCounter) && (c is TBase); c.Free();",
        "True" },
    { "too many arguments", "VeradaZurezi", "var c: TCounter;\r\nbegin\r\n  c.Add(1, 2);\r\nend.",
        "compile error at 3:8: Too many actual parameters" },
    { "an unknown member", "VeradaZurezi",
        "var c: TCounter;\r\nbegin\r\n  c := TCounter.Create;\r\n  c.Frobnicate;\r\nend.",
        "run-time error at 4:3: Undeclared identifier: 'Frobnicate'" },
    { "a member of nil", "VeradaZurezi", "var c: TCounter;\r\nbegin\r\n  c.Add(1);\r\nend.",
        "run-time error at 3:3: 'Add' needs an object, but the value before it is Null or nil" },
    { "an index on a class without a default property", "VeradaZurezi",
        "var x: TPlain; r: Variant;\r\nbegin\r\n  r := x[0];\r\nend.",
        "compile error at 3:10: Class TPlain does not have a default property" },
    { "an indexed property without its index", "VeradaZurezi",
        "var c: TCounter; r: Variant;\r\nbegin\r\n  r := c.Lengths;\r\nend.",
        "compile error at 3:17: Not enough actual parameters" },
    { "a variant that holds an object only at run time", "VeradaZurezi",
        "var v: Variant; r: Integer; begin v := Null; v := TCounter.Create(6); r := v.Add(1); v.Free; end.", "7" },
};

TEST(TksHostBindingTest, HostClassesInScripts)
{
    // Each row gets a fresh script, so the classes and variables of one row never clash with the
    // next.
    for (const HostRow& row : kHostRows) {
        SCOPED_TRACE(std::string(row.language) + ": " + row.name);
        TksScript script;
        RegisterCounter(script);
        // TPlain is declared with no default property, for the row that indexes it.
        script.DeclareClass("TPlain", "");
        script.SyntaxType = row.language;
        script.SetText(row.source);
        EXPECT_EQ(Outcome(script), row.expected);
    }
    // Rows that fail before c.Free leave their counters in the list; clearing it here frees them.
    Counters().clear();
}

TEST(TksHostBindingTest, RegistrationKeepsWhatExists)
{
    TksScript script;
    script.LoadLibraries();
    EXPECT_NE(script.DeclareClass("TThing", ""), nullptr);
    // Class names are matched regardless of case, so a second declaration of the same name returns
    // null.
    EXPECT_EQ(script.DeclareClass("tthing", ""), nullptr);
    TksCustomVariable* first = script.DeclareConst("crHand", "Integer", Variant(150));
    // Redeclaring a constant returns the existing one and keeps its first value, 150.
    EXPECT_EQ(script.DeclareConst("crHand", "Integer", Variant(1)), first);
    EXPECT_EQ(first->Value.AsInteger(), 150);
    // Spaces around enum names are dropped and values count from 0, so alBottom is 2. For the set,
    // the third name fsUnderline is 4, which fits one bit per name.
    script.DeclareEnum("TAlign", "alNone, alTop ,alBottom");
    script.DeclareEnumSet("TFontStyles", "fsBold,fsItalic,fsUnderline");
    EXPECT_EQ(script.Lookup("alBottom")->Value.AsInteger(), 2);
    EXPECT_EQ(script.Lookup("alBottom")->Kind, vkEnum);
    EXPECT_EQ(script.Lookup("alBottom")->TypeName, "TAlign");
    EXPECT_EQ(script.Lookup("fsUnderline")->Value.AsInteger(), 4);
    EXPECT_TRUE(script.Lookup("fsBold")->ReadOnly);

    // A group with one default: only its last name is optional.
    auto* method
        = script.DeclareFunction("function F(a, b: Integer = 5; var c: String; const d: Variant = 'x'): Integer",
            [](HandleTarget*, TksMethodHelper&, const std::string&) { return Variant(0); });
    // In "a, b: Integer = 5" the default belongs only to b, so a is required while b is optional.
    ASSERT_EQ(method->Count(), 4);
    EXPECT_FALSE(method->Param(0)->IsOptional);
    EXPECT_TRUE(method->Param(1)->IsOptional);
    EXPECT_EQ(method->Param(1)->DefaultValue.AsInteger(), 5);
    EXPECT_TRUE(method->Param(2)->IsVarParam);
    EXPECT_EQ(method->Param(2)->Kind, vkString);
    EXPECT_EQ(method->Param(3)->DefaultValue.ToText(), "x");
    EXPECT_EQ(method->Kind, vkInteger);
    auto* macro = script.DeclareFunction("macrofunction IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant",
        [](HandleTarget*, TksMethodHelper&, const std::string&) { return Variant(0); });
    // The macrofunction keyword marks the function with PassesSource and still counts as a
    // function.
    EXPECT_TRUE(macro->PassesSource);
    EXPECT_TRUE(macro->IsFunction);
    EXPECT_EQ(macro->Name, "IIF");
}

TEST(TksHostBindingTest, PublishedPropertiesComeFromThePropertyRegistry)
{
    // The standard classes must be registered before LoadLibraries for the library to declare
    // TqbxMemoView.
    RegisterStandardClasses();
    TksScript script;
    script.LoadLibraries();
    // The report's library declares its classes with their published properties.
    TksClassVariable* cls = script.LookupClass("TqbxMemoView");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->FindMember("OnBeforePrint", script), nullptr); // events are not properties here
    // Member lookup ignores case, so "left" finds Left, typed as a float.
    TksCustomVariable* left = cls->FindMember("left", script);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Kind, vkFloat);

    TqbxMemoView memo(nullptr);
    memo.SetName("Memo1");
    // The host's memo becomes the global Memo1, so the script's writes land on this C++ object.
    script.DeclareObject("Memo1", &memo);
    script.SetText("var r: String;\r\nbegin\r\n  Memo1.Left := 12.5;\r\n  Memo1.Font.Size := 14;\r\n  Memo1.Visible := "
                   "False;\r\n  r := Memo1.Name + FloatToStr(Memo1.Left) + IntToStr(Memo1.Font.Size);\r\n  if Memo1 is "
                   "TqbxMemoView then r := r + '!';\r\nend.");
    // The result is "Memo1" + "12.5" + "14", plus "!" because the is test holds.
    EXPECT_EQ(Outcome(script), "Memo112.514!");
    // The script's assignments, including the nested Font.Size, changed the host object itself.
    EXPECT_EQ(memo.Font().Size(), 14);
    EXPECT_EQ(memo.GetPropValue("Left").AsFloat(), 12.5L);
    EXPECT_FALSE(memo.GetPropValue("Visible").AsBoolean());
}

TEST(TksHostBindingTest, ComponentsBecomeMembersOfTheirForm)
{
    TksScript script;
    script.LoadLibraries();
    script.DeclareClass("TForm", "");
    Counter button, label, loose;
    // The fields are name, class, kind, object and owned components. DeclareForm builds class
    // TForm1 on TForm with each owned component as a member.
    TksComponentInfo form { "Form1", "TForm1", TksComponentInfo::Form, &loose, {} };
    form.Owned.push_back({ "Button1", "TCounter", TksComponentInfo::Other, &button, {} });
    form.Owned.push_back({ "Label1", "TCounter", TksComponentInfo::Other, &label, {} });
    script.DeclareForm(form);
    ASSERT_NE(script.LookupClass("TForm1"), nullptr);
    EXPECT_EQ(script.LookupClass("TForm1")->AncestorName, "TForm");
    // Owned components become members of the form class, found regardless of case.
    EXPECT_NE(script.LookupClass("TForm1")->FindMember("button1", script), nullptr);
    EXPECT_NE(script.Lookup("Form1"), nullptr);
    // Neither form nor data module, and its class unknown: not declared at all.
    script.DeclareComponent({ "Thing1", "TThing", TksComponentInfo::Other, &loose, {} });
    EXPECT_EQ(script.Lookup("Thing1"), nullptr);
    EXPECT_EQ(script.LookupClass("TThing"), nullptr);
}

} // namespace
} // namespace qbx
