// The scope: its sorted item list, compiling, running, stopping and the registration of host items.
#include "script/TksScript.h"

#include "base/Exceptions.h"
#include "base/StackBudget.h"
#include "base/Unicode.h"
#include "script/TksHelpers.h"
#include "script/TksILParser.h"
#include "script/TksProcedure.h"
#include "script/TksStatements.h"
#include "script/TksSysFunctions.h"
#include "script/lib/TksClassesLibrary.h"

#include <algorithm>
#include <mutex>

namespace qbx {

// The value stored in RegisteredBy for every owned variable added while the libraries load.
// IsLibraryItem compares the pointer, not the text.
const char* const LibraryMarker = "library";

namespace {

// A running script may use the thread's stack up to close to its end (StackBudget keeps a reserve).
constexpr std::ptrdiff_t kRunStackBudget = std::ptrdiff_t(1) << 30;

// The name identifies the entry so that RegisterScriptModule can replace it and
// UnregisterScriptModule can remove it.
struct ModuleEntry
{
    std::string name;
    TksModuleFactory factory;
};

// Guards the module list for registration, removal and the copy that LoadLibraries takes.
std::mutex modulesMutex;
// The system module is always first, the libraries that need no window after it; the report's and the
// widget libraries add themselves when their parts start.
std::vector<ModuleEntry>& Modules()
{
    // A function-local static is initialized on first use, so the built-in entries exist before
    // any registration appends to them.
    static std::vector<ModuleEntry> modules {
        { "TksSysFunctions", [](TksScript& script) { return std::make_unique<TksSysFunctions>(script); } },
        { "Classes", [](TksScript& script) { return std::make_unique<classes_library::TFunctions>(script); } },
        { "IniFiles", [](TksScript& script) { return std::make_unique<ini_library::TFunctions>(script); } },
        { "Graphics", [](TksScript& script) { return std::make_unique<graphics_library::TFunctions>(script); } },
    };
    return modules;
}

} // namespace

TksRTTIModule::TksRTTIModule(TksScript&)
{
}

// Registering an existing name replaces its factory in place and keeps its position in the load
// order. A new name is appended and loads after all earlier entries.
void RegisterScriptModule(const std::string& name, TksModuleFactory factory)
{
    std::lock_guard lock(modulesMutex);
    auto& modules = Modules();
    for (auto& entry : modules)
        if (entry.name == name) {
            entry.factory = std::move(factory);
            return;
        }
    modules.push_back({ name, std::move(factory) });
}

// Scopes that have already loaded their libraries keep that module's items. Only later loads stop
// creating it.
void UnregisterScriptModule(const std::string& name)
{
    std::lock_guard lock(modulesMutex);
    auto& modules = Modules();
    modules.erase(std::remove_if(modules.begin(), modules.end(), [&](const ModuleEntry& e) { return e.name == name; }),
        modules.end());
}

// root_ is the outermost scope in the chain. Every nested scope shares the root's call depth and
// its first-error note.
TksScript::TksScript(TksScript* parentScope)
    : ParentScope(parentScope)
    , root_(parentScope ? &parentScope->Root() : this)
{
}

// The program goes first because its statements refer to items. The libraries and then the
// remaining items follow, freed from the back so each index stays valid as entries are erased.
TksScript::~TksScript()
{
    ResetProgram();
    UnloadLibraries();
    for (std::size_t i = items_.size(); i-- > 0;)
        FreeAt(i);
}

// Splits on LF and drops a trailing CR from each line. A final piece after the last newline is
// kept only if it is not empty: "a\r\nb" gives [a, b], "a\n" gives [a], "a\n\n" gives [a, ""], and
// empty text gives no lines.
void TksScript::SetText(std::string_view text)
{
    Lines.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line
            = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (end == std::string_view::npos) {
            if (!line.empty())
                Lines.emplace_back(line);
            break;
        }
        Lines.emplace_back(line);
        start = end + 1;
    }
}

// Every line gets CRLF, including the last. For example, SetText("a\nb") followed by Text() gives
// "a\r\nb\r\n".
std::string TksScript::Text() const
{
    std::string text;
    for (const std::string& line : Lines)
        text += line + "\r\n";
    return text;
}

// Parsing to the intermediate program and building are separate steps. The build runs only when
// the parse reported no error, and it can itself set LastError on this scope. The position is
// cleared whenever no error remains.
bool TksScript::Translate()
{
    LastError.clear();
    // Without the system module not even the built-in types are known.
    if (!LibrariesLoaded && !ParentScope)
        LoadLibraries();
    TksILParser parser;
    parser.AllowNationalChars = AllowNationalChars;
    // Adapts the scope's out-parameter callback to the parser's callback that returns the unit's
    // text.
    if (OnGetUnit)
        parser.OnGetUnit = [this](const std::string& unitName) {
            std::string text;
            OnGetUnit(*this, unitName, text);
            return text;
        };
    parser.SelectLanguage(SyntaxType);
    bool parsed = parser.ParseToIL(Text());
    LastError = parser.LastError;
    LastErrorPos = parser.LastErrorPos;
    LastErrorUnit = parser.LastErrorUnit;
    if (parsed && LastError.empty())
        parser.BuildProgram(*this);
    if (LastError.empty())
        LastErrorPos.clear();
    return LastError.empty();
}

void TksScript::RunProgram()
{
    StackBudget stack(kRunStackBudget);
    ClearStop();
    // A break or continue outside any loop must not cut the next run short.
    BreakFlag = ContinueFlag = false;
    IsRunning = true;
    IsProgramFrame = true;
    ErrorPos.clear();
    ErrorUnit.clear();
    errorNoted_ = false;
    // Its destructor clears the stop flags and IsRunning even when Execute throws.
    struct Finish
    {
        TksScript& s;
        ~Finish()
        {
            s.ClearStop();
            s.IsRunning = false;
        }
    } finish { *this };
    if (main_)
        main_->Execute();
}

// Also stops every attached procedure scope, which in turn stops its own attached scopes.
void TksScript::Stop()
{
    ExitFlag = true;
    Terminated = true;
    for (TksScript* scope : procedureScopes_)
        scope->Stop();
}

void TksScript::AttachProcedureScope(TksScript* scope)
{
    procedureScopes_.push_back(scope);
}

void TksScript::DetachProcedureScope(TksScript* scope)
{
    procedureScopes_.erase(
        std::remove(procedureScopes_.begin(), procedureScopes_.end(), scope), procedureScopes_.end());
}

// Works on a copy, so values written back into by-reference parameters do not reach the caller's
// args.
Variant TksScript::CallProcedure(const std::string& name, const Variant& args)
{
    Variant copy = args;
    return CallProcedureRef(name, copy);
}

Variant TksScript::CallProcedureRef(const std::string& name, Variant& args)
{
    // Only this scope is searched, not its parents. A missing name, or an item that is not a
    // procedure, gives Null.
    auto* procedure = dynamic_cast<TksProcVariable*>(LookupLocal(name));
    if (!procedure)
        return Variant::Null();
    StackBudget stack(kRunStackBudget);
    // Argument element low+i goes to parameter i. With bounds 1..3, elements 1, 2 and 3 fill
    // parameters 0, 1 and 2. Extra arguments are ignored, parameters without an argument keep
    // their previous values, and non-array args set no parameters.
    int given = args.IsArray() ? args.Bound(1).Count() : 0;
    int low = args.IsArray() ? args.Bound(1).Low : 0;
    for (int i = 0; i < given && i < procedure->Count(); ++i)
        procedure->Param(i)->SetValue(args.Element(low + i));
    Variant result;
    // Reading the procedure's value runs it and gives its result.
    procedure->GetValue(result);
    // Copies every matched parameter back into args, so changes to by-reference parameters reach
    // the caller of CallProcedureRef.
    for (int i = 0; i < given && i < procedure->Count(); ++i)
        procedure->Param(i)->GetValue(args.Element(low + i));
    return result;
}

// Binary search over items_, which Insert keeps sorted by key.
int TksScript::LowerBound(std::string_view key) const
{
    auto it = std::lower_bound(
        items_.begin(), items_.end(), key, [](const Entry& e, std::string_view k) { return e.key < k; });
    return static_cast<int>(it - items_.begin());
}

TksCustomVariable* TksScript::LookupLocal(std::string_view name) const
{
    auto found = variables_.find(name);
    return found == variables_.end() ? nullptr : found->second;
}

// Searches from this scope outward, so an inner scope's item shadows an outer one of the same
// name.
TksCustomVariable* TksScript::Lookup(std::string_view name) const
{
    for (const TksScript* scope = this; scope; scope = scope->ParentScope)
        if (TksCustomVariable* item = scope->LookupLocal(name))
            return item;
    return nullptr;
}

TksClassVariable* TksScript::LookupClass(std::string_view name) const
{
    return dynamic_cast<TksClassVariable*>(Lookup(name));
}

// The new entry goes before existing entries with an equal key. The variable index points at it,
// so the newest declaration of a name is the one that lookups find. Items that are not variables
// go only into the list. Owned variables are stamped with the current OwnerMarker.
void TksScript::Insert(const std::string& name, TksItemList* item, bool owned)
{
    std::string key = AsciiUpper(name);
    int at = LowerBound(key);
    auto* variable = dynamic_cast<TksCustomVariable*>(item);
    if (variable) // it goes before the entries of its key: it is the one the key finds now
        variables_.insert_or_assign(key, variable);
    items_.insert(items_.begin() + at, Entry { name, std::move(key), item, owned });
    if (variable && owned)
        variable->RegisteredBy = OwnerMarker;
}

// If the erased entry was the indexed one, the index falls back to the first remaining variable
// with the same key, which is the most recently inserted one still present. Declaring X twice and
// freeing the newer X makes the older one visible again.
TksScript::Entry TksScript::EraseAt(std::size_t index)
{
    Entry entry = std::move(items_[index]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    auto indexed = variables_.find(entry.key);
    if (indexed == variables_.end() || indexed->second != entry.item)
        return entry;
    variables_.erase(indexed);
    for (std::size_t i = static_cast<std::size_t>(LowerBound(entry.key));
         i < items_.size() && items_[i].key == entry.key; ++i)
        if (auto* next = dynamic_cast<TksCustomVariable*>(items_[i].item)) {
            variables_.emplace(entry.key, next);
            break;
        }
    return entry;
}

// The scope takes ownership. The returned raw pointer stays valid until the entry is freed.
TksItemList* TksScript::AddItem(const std::string& name, std::unique_ptr<TksItemList> item)
{
    TksItemList* raw = item.release();
    Insert(name, raw, true);
    return raw;
}

// Not owned, so FreeAt erases the entry without deleting the item.
void TksScript::AddReference(const std::string& name, TksItemList* item)
{
    Insert(name, item, false);
}

// Removes only the first entry for the item and never deletes it, whether owned or not.
void TksScript::RemoveItem(const TksItemList* item)
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].item == item) {
            EraseAt(i);
            return;
        }
}

void TksScript::FreeAt(std::size_t index)
{
    Entry entry = EraseAt(index);
    if (entry.owned)
        delete entry.item;
}

namespace {

// Modules themselves count as library items, as do variables stamped with LibraryMarker during
// LoadLibraries.
bool IsLibraryItem(const TksItemList* item)
{
    if (dynamic_cast<const TksRTTIModule*>(item))
        return true;
    auto* variable = dynamic_cast<const TksCustomVariable*>(item);
    return variable && variable->RegisteredBy == LibraryMarker;
}

} // namespace

void TksScript::ResetProgram()
{
    // The main statements refer to items; they go first.
    main_.reset();
    // Deleting an item may remove further entries, so the bound check skips indexes that the list
    // no longer has.
    for (std::size_t i = items_.size(); i-- > 0;)
        if (i < items_.size() && !IsLibraryItem(items_[i].item))
            FreeAt(i);
    CodeLines.clear();
    LastError.clear();
    LastErrorPos.clear();
    LastErrorUnit.clear();
}

// Frees only variables stamped with this owner. Types, modules and other owners' items stay.
void TksScript::DropOwnerItems(const void* owner)
{
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (i >= items_.size())
            continue;
        auto* variable = dynamic_cast<TksCustomVariable*>(items_[i].item);
        if (variable && variable->RegisteredBy == owner)
            FreeAt(i);
    }
}

// Unlike ResetProgram, this keeps every other item and the last error fields.
void TksScript::ResetForOwner(const void* owner)
{
    main_.reset();
    DropOwnerItems(owner);
    CodeLines.clear();
}

void TksScript::LoadLibraries()
{
    if (LibrariesLoaded)
        return;
    // The list is copied under the lock, so the factories run without the lock held.
    std::vector<ModuleEntry> modules;
    {
        std::lock_guard lock(modulesMutex);
        modules = Modules();
    }
    // Every owned variable added while loading is stamped as a library item, so ResetProgram keeps
    // it and UnloadLibraries frees it. The marker is cleared again before user items are added.
    OwnerMarker = LibraryMarker;
    for (const ModuleEntry& module : modules)
        AddItem("", module.factory(*this));
    OwnerMarker = nullptr;
    LibrariesLoaded = true;
}

void TksScript::UnloadLibraries()
{
    for (std::size_t i = items_.size(); i-- > 0;)
        if (i < items_.size() && IsLibraryItem(items_[i].item))
            FreeAt(i);
    LibrariesLoaded = false;
}

// An existing item anywhere up the chain receives the value. Otherwise a Variant variable is added
// to this scope.
void TksScript::SetVariableValue(const std::string& name, const Variant& value)
{
    if (TksCustomVariable* item = Lookup(name))
        item->SetValue(value);
    else
        DeclareVariable(name, "Variant", value);
}

// Only the nearest scope with a handler is told. The handler receives the scope that reported the
// line, not the scope that handles it.
void TksScript::ReportRunLine(const std::string& unit, const std::string& pos)
{
    for (TksScript* scope = this; scope; scope = scope->ParentScope)
        if (scope->OnRunLine) {
            scope->OnRunLine(*this, unit, pos);
            return;
        }
}

// Records the line part of "line:col" positions as a comma list per unit, without duplicates.
// Noting "12:5", "12:9" and then "3:1" gives "12,3". The commas around both sides keep "2" from
// matching inside "12".
void TksScript::NoteCodeLine(const std::string& unit, const std::string& pos)
{
    std::string line = pos.substr(0, pos.find(':'));
    auto entry = std::find_if(CodeLines.begin(), CodeLines.end(), [&](const auto& e) { return e.first == unit; });
    if (entry == CodeLines.end()) {
        CodeLines.emplace_back(unit, line);
        return;
    }
    std::string list = "," + entry->second + ",";
    if (list.find("," + line + ",") == std::string::npos)
        entry->second += "," + line;
}

void TksScript::SetMainStatement(std::unique_ptr<TksStatement> statement)
{
    main_ = std::move(statement);
}

// The depth counter lives on the root. On overflow or stack exhaustion the increment is undone
// before throwing, so the count stays balanced.
void TksScript::EnterCall()
{
    if (++root_->callDepth_ <= kMaxCallDepth && !StackBudget::Exhausted())
        return;
    --root_->callDepth_;
    throw Exception("Stack overflow: the script's calls are nested more than " + std::to_string(kMaxCallDepth)
        + " deep or exhaust the stack");
}

// Only the first error is recorded, on the root, until errorNoted_ is cleared. RunProgram clears
// it at the start of each run.
void TksScript::NoteRunError(const TksStatement& statement)
{
    if (root_->errorNoted_)
        return;
    root_->errorNoted_ = true;
    root_->ErrorPos = statement.SourcePos;
    root_->ErrorUnit = statement.UnitName;
}

} // namespace qbx
