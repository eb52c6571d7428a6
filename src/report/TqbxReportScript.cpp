// The report script: preparing it before a run, calling its event handlers, and the functions the
// report gives it (Get, Set and the macros IIF, SUM, AVG, MIN, MAX, COUNT).
#include "base/Exceptions.h"
#include "base/Patterns.h"
#include "base/Unicode.h"
#include "engine/TqbxEngine.h"
#include "engine/TqbxPreviewPages.h"
#include "formats/TqbxResources.h"
#include "report/TqbxExpressionCache.h"
#include "report/TqbxReport.h"
#include "script/TksHelpers.h"
#include "script/TksScript.h"
#include "script/TksStatements.h"

namespace qbx {
namespace {

// Each declaration is handed to DeclareArgsFunction with the same handler, so one call to any of
// them ends in DoMacro. Band and Flags default to 0. COUNT has no Expr, so its Band is argument 0
// instead of 1.
const char* const kMacros[] = {
    "macrofunction IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant",
    "macrofunction SUM(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction AVG(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction MIN(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction MAX(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
    "macrofunction COUNT(Band: Variant = 0; Flags: Integer = 0): Variant",
};

// Counts the index from the array's low bound and returns that element's text with blanks trimmed.
// A non-array or an index past the last element gives "", for example index 3 on bounds 0..2.
// DoMacro reads "" as an omitted argument.
std::string ArgumentText(const Variant& args, int index)
{
    if (!args.IsArray() || index > args.Bound(1).High - args.Bound(1).Low)
        return "";
    return std::string(TrimBlanks(args.Element(args.Bound(1).Low + index).ToText()));
}

// Expects a name already in upper case; CallGet uses it to tell a "SUM(...)"-style name from an
// unknown variable.
bool IsAggregateName(const std::string& upper)
{
    return upper == "SUM" || upper == "MIN" || upper == "MAX" || upper == "AVG" || upper == "COUNT";
}

// A run-time error already placed at its statement. A handler that runs the engine (Engine.ShowBand)
// can run handlers in turn: their error passes through the outer ones as it is, rather than gaining
// one more "Script error at" for every call it went through.
class ScriptRunFailure : public Exception
{
public:
    ScriptRunFailure(const std::string& message, bool placed)
        : Exception(message)
        , Placed(placed)
    {
    }
    bool Placed; // false when no statement was running (a call refused before its first one)
};

// A run-time error of the report script, placed at the statement that raised it; an error that is
// placed already goes on as it is.
[[noreturn]] void ThrowScriptRunError(TksScript& script, const std::exception& error)
{
    // An error that already carries its position is rethrown unchanged, so a handler run from
    // within another handler (through Engine.ShowBand) keeps one "Script error at" prefix.
    auto* failure = dynamic_cast<const ScriptRunFailure*>(&error);
    if (failure && failure->Placed)
        throw *failure;
    // An empty position means no statement was running. The message then goes on unplaced, and an
    // outer handler that has a position can still place it.
    const std::string& pos = script.Root().ErrorPos;
    if (pos.empty())
        throw ScriptRunFailure(error.what(), false);
    throw ScriptRunFailure(FillPattern(TqbxResources::Instance().Get("clScrError"), { pos, error.what() }), true);
}

} // namespace

// Created on first use. OwnerMarker points at the report only while the report's functions are
// declared, then goes back to null.
TksScript& TqbxReport::Script()
{
    if (!script_) {
        // Expressions evaluated outside a run reach the report's functions too; PrepareScript renews them.
        script_ = std::make_unique<TksScript>();
        script_->LoadLibraries();
        script_->OwnerMarker = this;
        DeclareReportFunctions();
        script_->OwnerMarker = nullptr;
    }
    return *script_;
}

// The handlers capture this, so they call into the report that owns script_. Both Script() and
// PrepareScript call this, because PrepareScript resets the script and has to declare the
// functions again.
void TqbxReport::DeclareReportFunctions()
{
    TksScript& script = *script_;
    script.DeclareArgsFunction("function Get(Name: String): Variant",
        [this](HandleTarget*, Variant& args, const std::string&) { return CallGet(ArgumentText(args, 0)); });
    script.DeclareArgsFunction(
        "procedure Set(Name: String; Value: Variant)", [this](HandleTarget*, Variant& args, const std::string&) {
            CallSet(ArgumentText(args, 0), args.Element(args.Bound(1).Low + 1));
            return Variant::Null();
        });
    // The third handler argument is the name being called, and DoMacro compares it against
    // upper-case names such as "IIF".
    for (const char* macro : kMacros)
        script.DeclareArgsFunction(
            macro, [this](HandleTarget*, Variant& args, const std::string& name) { return DoMacro(name, args); });
}

// Building the cache also builds the script through Script(), because the cache evaluates against
// that script.
TqbxExpressionCache& TqbxReport::ExpressionCache()
{
    if (!expressionCache_)
        expressionCache_ = std::make_unique<TqbxExpressionCache>(Script());
    return *expressionCache_;
}

// Until PrepareScript binds the script's Value variable, the value is kept in scriptValue_;
// DoGetValue returns it for the name "Value".
void TqbxReport::SetValue(const Variant& value)
{
    if (valueVariable_)
        valueVariable_->SetValue(value);
    else
        scriptValue_ = value;
}

// The order matters. The expression cache is cleared, the script is reset, objects and variables
// are declared, the report functions are declared, Value is looked up, and only then is the text
// translated. A failed translation adds a positioned error to Errors and returns false instead of
// throwing.
bool TqbxReport::PrepareScript()
{
    TksScript& script = Script();
    ExpressionCache().Clear();
    ExpressionCache().ScriptLanguage = ScriptLanguage();
    script.LoadLibraries();
    // While this is null, SetValue writes scriptValue_; the new Value variable is bound again once
    // it has been declared.
    valueVariable_ = nullptr;
    script.ResetForOwner(this);
    // A guard that puts OwnerMarker back to null on every way out, including an exception from
    // BeforeStartReport or Translate.
    struct Owner
    {
        TksScript& script;
        ~Owner() { script.OwnerMarker = nullptr; }
    } owner { script };
    script.OwnerMarker = this;
    script.IsProgramFrame = true;
    // Every object leaves design mode and gets BeforeStartReport. Only named objects become script
    // variables.
    for (TqbxComponent* object : AllObjects()) {
        object->SetDesigning(false);
        object->BeforeStartReport();
        if (!object->Name().empty())
            script.DeclareObject(object->Name(), object);
    }
    script.DeclareObject("Report", this);
    script.DeclareObject("Engine", &Engine());
    script.DeclareObject("Outline", &PreviewPages().Outline());
    script.DeclareVariable("Value", "Variant", Variant::Null());
    DeclareReportFunctions();
    valueVariable_ = script.Lookup("Value");
    script.SyntaxType = ScriptLanguage();
    script.SetText(ScriptTextValue());
    if (script.Translate())
        return true;
    Errors.Add(FillPattern(TqbxResources::Instance().Get("clScrError"), { script.LastErrorPos, script.LastError }));
    return false;
}

// With no main statement, or an empty one, nothing runs and no error can arise.
void TqbxReport::RunMainBlock()
{
    TksScript& script = Script();
    if (!script.MainStatement() || script.MainStatement()->Count() == 0)
        return;
    try {
        script.RunProgram();
    } catch (const std::exception& e) {
        ThrowScriptRunError(script, e);
    }
}

// Skipped when there is no handler name, or when the engine is not running and runAlways is false.
// The handler receives a one-element array (bounds 0..0) that holds the sender's handle.
void TqbxReport::RunScriptEvent(TqbxComponent& sender, const std::string& handler, bool runAlways)
{
    if (handler.empty() || !(runAlways || EngineRunning))
        return;
    Variant args = Variant::CreateArray({ { 0, 0 } });
    args.Element(0) = Variant(sender.Handle());
    RunScriptEventWithParams(handler, args, runAlways);
}

void TqbxReport::RunScriptEventWithParams(const std::string& handler, Variant& args, bool runAlways)
{
    if (handler.empty() || !(runAlways || EngineRunning))
        return;
    TksScript& script = Script();
    script.ForgetRunError();
    try {
        script.CallProcedureRef(handler, args);
    } catch (const std::exception& e) {
        ThrowScriptRunError(script, e);
    }
}

// Tries the bare-name lookup first. A name like "sum (<x>)" then has its trimmed, upper-cased
// prefix "SUM" recognised and is evaluated with Calc. Anything else adds an unknown-variable error
// and returns Null without throwing.
Variant TqbxReport::CallGet(const std::string& name)
{
    Variant value;
    if (DoGetValue(name, value))
        return value;
    std::size_t bracket = name.find('(');
    if (bracket != std::string::npos && IsAggregateName(AsciiUpper(TrimBlanks(name.substr(0, bracket)))))
        return Calc(name);
    Errors.Add(TqbxResources::Instance().Get("clUnknownVar") + " " + name);
    return Variant::Null();
}

// Stored in the report's Variables. DoGetValue later evaluates a one-line string stored there, so
// Set("A", "1+2") followed by Get("A") gives 3.
void TqbxReport::CallSet(const std::string& name, const Variant& value)
{
    Variables.Set(name, value);
}

// Arguments arrive as expression text and are evaluated in the running procedure's frame, so its
// locals are visible to them. IIF evaluates only the branch the condition picks. For aggregates,
// an omitted Band or Flags becomes 0. For example, SUM(<x>, MasterData1) evaluates "MasterData1"
// as the band and passes flags 0.
Variant TqbxReport::DoMacro(const std::string& upperName, const Variant& args)
{
    TksScript& script = Script();
    TksScript* scope = script.CurrentFrame ? script.CurrentFrame : &script;
    if (upperName == "IIF") {
        bool condition = Calc(ArgumentText(args, 0), scope).AsBoolean();
        return Calc(ArgumentText(args, condition ? 1 : 2), scope);
    }
    bool isCount = upperName == "COUNT";
    auto optional = [&](int index) {
        std::string text = ArgumentText(args, index);
        return text.empty() ? Variant(0) : Calc(text, scope);
    };
    Variant band = optional(isCount ? 0 : 1);
    Variant flags = optional(isCount ? 1 : 2);
    // A band that evaluates to Null, or to an object that is not a TqbxComponent, reaches
    // Aggregate as no band.
    auto* bandObject = dynamic_cast<TqbxComponent*>(band.IsNull() ? nullptr : band.AsObject());
    return Engine().Aggregate(upperName, isCount ? "" : ArgumentText(args, 0), bandObject, flags.AsInteger());
}

} // namespace qbx
