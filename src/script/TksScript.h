// TksScript: one scope of a script and the component through which a host compiles and runs a script.
// A top-level script owns its items, its main statement list and, through its procedures, their local
// scopes (each a TksScript whose ParentScope is the declaring scope).
#pragma once

#include "base/Unicode.h"
#include "script/TksItems.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qbx {

class TksScript;
class TksStatement;
class TksMethodHelper;
class TksClassVariable;
class TksRTTIModule;
class ClassInfo;
class HandleTarget;
struct TksComponentInfo;

using TksGetUnitEvent = std::function<void(TksScript& sender, const std::string& unitName, std::string& unitText)>;
using TksRunLineEvent
    = std::function<void(TksScript& sender, const std::string& unitName, const std::string& sourcePos)>;
// A host function: the object it is applied to (nullptr for a global one), the helper offering the
// arguments, and the member's upper-case name; returns the call's value.
using TksCallerHandler = std::function<Variant(HandleTarget* object, TksMethodHelper& caller, const std::string& name)>;

// Items registered by library modules carry this owner, so ResetProgram keeps them.
extern const char* const LibraryMarker;

class TksScript
{
public:
    explicit TksScript(TksScript* parentScope = nullptr);
    ~TksScript();
    TksScript(const TksScript&) = delete;
    TksScript& operator=(const TksScript&) = delete;

    // The source, one entry per line.
    std::vector<std::string> Lines;
    void SetText(std::string_view text);
    std::string Text() const; // the lines joined with CR LF
    std::string SyntaxType = "VeradaZurezi";
    TksGetUnitEvent OnGetILUnit;
    TksGetUnitEvent OnGetUnit;
    TksRunLineEvent OnRunLine;
    bool AllowNationalChars = false;

    // Compiles Lines; true when no error was recorded. Earlier items stay.
    bool Translate();
    // Runs the main block. Run-time errors propagate; ErrorPos and ErrorUnit then tell where.
    void RunProgram();
    // Ends execution at the next statement boundary, in this scope and every procedure's.
    void Stop();
    Variant CallProcedure(const std::string& name, const Variant& args = Variant::Null());
    Variant CallProcedureRef(const std::string& name, Variant& args);

    TksCustomVariable* Lookup(std::string_view name) const;
    TksCustomVariable* LookupLocal(std::string_view name) const;
    TksClassVariable* LookupClass(std::string_view name) const;
    // Adds the pair; the scope owns the item.
    TksItemList* AddItem(const std::string& name, std::unique_ptr<TksItemList> item);
    // Adds the pair without taking ownership (a procedure's parameters belong to the procedure).
    void AddReference(const std::string& name, TksItemList* item);
    void RemoveItem(const TksItemList* item); // without freeing it
    int ItemCount() const { return static_cast<int>(items_.size()); }
    TksItemList* ItemAt(int index) const { return items_[static_cast<std::size_t>(index)].item; }
    const std::string& ItemName(int index) const { return items_[static_cast<std::size_t>(index)].name; }
    void ResetProgram();
    void DropOwnerItems(const void* owner);
    void ResetForOwner(const void* owner);
    void LoadLibraries();
    void UnloadLibraries();
    void SetVariableValue(const std::string& name, const Variant& value);
    void ReportRunLine(const std::string& unit, const std::string& pos);
    void NoteCodeLine(const std::string& unit, const std::string& pos);

    // Registration (the host binding adds classes, methods and properties).
    TksCustomVariable* DeclareType(const std::string& name, TksVarKind kind);
    TksCustomVariable* DeclareConst(const std::string& name, const std::string& typeName, const Variant& value);
    TksCustomVariable* DeclareVariable(const std::string& name, const std::string& typeName, const Variant& value);
    TksMethodHelper* DeclareFunction(const std::string& declaration, TksCallerHandler handler,
        const std::string& category = "", const std::string& description = "");
    TksMethodHelper* DeclareArgsFunction(const std::string& declaration,
        std::function<Variant(HandleTarget* object, Variant& args, const std::string& name)> handler,
        const std::string& category = "", const std::string& description = "");
    // nullptr when the name is taken in this scope or an enclosing one. `published` lists the class's
    // published properties as members; the default property comes from the ancestor.
    TksClassVariable* DeclareClass(
        const std::string& className, const std::string& ancestorName, const ClassInfo* published = nullptr);
    // The type `typeName` of kind enumeration and its comma-separated names as constants 0, 1, 2, ...
    TksCustomVariable* DeclareEnum(const std::string& typeName, const std::string& names);
    // The same with the values 1, 2, 4, 8, ...
    TksCustomVariable* DeclareEnumSet(const std::string& typeName, const std::string& names);
    TksCustomVariable* DeclareObject(const std::string& name, HandleTarget* object);
    // A form's or data module's class (unless registered) with its owned components as members, and
    // the component as an object; any other component is not declared.
    void DeclareComponent(const TksComponentInfo& component);
    void DeclareForm(const TksComponentInfo& form) { DeclareComponent(form); }
    // The kind a registration's type name stands for: an item's kind, or class for an unknown name.
    TksVarKind KindOfTypeName(const std::string& typeName, std::string* resolvedTypeName = nullptr) const;

    TksScript* ParentScope = nullptr;
    TksStatement* MainStatement() const { return main_.get(); }
    void SetMainStatement(std::unique_ptr<TksStatement> statement);
    std::string LastError, LastErrorPos, LastErrorUnit;
    bool BreakFlag = false, ContinueFlag = false;
    // Stop sets these from any thread; the interpreter's own writes need no ordering (a full fence per
    // call would cost more than the call).
    std::atomic<bool> ExitFlag { false }, Terminated { false };
    void SetExit(bool exit) { ExitFlag.store(exit, std::memory_order_relaxed); }
    // Clears ExitFlag and Terminated when a scope starts or ends running.
    void ClearStop()
    {
        ExitFlag.store(false, std::memory_order_relaxed);
        Terminated.store(false, std::memory_order_relaxed);
    }
    bool IsRunning = false;
    // Whether this scope or the outermost one has been stopped.
    bool Stopped() const
    {
        return Terminated.load(std::memory_order_relaxed) || root_->Terminated.load(std::memory_order_relaxed);
    }
    bool IsProgramFrame = false;
    TksScript* CurrentFrame = nullptr;
    const void* OwnerMarker = nullptr;
    bool LibrariesLoaded = false;
    // Unit name (empty for the main text) to the line numbers at which statements start, "3,4,7".
    std::vector<std::pair<std::string, std::string>> CodeLines;

    // Where the last run-time error happened: the statement last reported before it.
    std::string ErrorPos, ErrorUnit;
    // Calls may nest this deep (recursion included) before the run stops with an error.
    static constexpr int kMaxCallDepth = 10000;
    // The outermost scope, whose call depth and error position every nested scope shares.
    TksScript& Root() { return *root_; }
    void EnterCall(); // raises the stack overflow error
    void LeaveCall() { --root_->callDepth_; }
    // Records where an error leaving a statement happened, unless an inner statement already did.
    void NoteRunError(const TksStatement& statement);
    void ForgetRunError() { root_->errorNoted_ = false; }
    // Call arguments and saved locals of the whole program, as a stack that is never shrunk, so calls
    // do not allocate.
    std::vector<Variant>& ValueStack() { return root_->valueStack_; }
    // The local scopes of this scope's procedures, which Stop reaches.
    void AttachProcedureScope(TksScript* scope);
    void DetachProcedureScope(TksScript* scope);

private:
    struct Entry
    {
        std::string name; // as given; the list is sorted by the upper-case key
        std::string key;
        TksItemList* item;
        bool owned;
    };
    int LowerBound(std::string_view key) const;
    void Insert(const std::string& name, TksItemList* item, bool owned);
    void FreeAt(std::size_t index);
    // Erases an entry and, when it was the variable its name finds, finds that name's next variable.
    Entry EraseAt(std::size_t index);

    std::vector<Entry> items_;
    // The first variable of each key in `items_` (what LookupLocal answers): expressions look names up
    // record after record, and a hash finds them without walking the sorted list.
    std::unordered_map<std::string, TksCustomVariable*, IgnoringCaseHash, IgnoringCaseEqual> variables_;
    std::unique_ptr<TksStatement> main_;
    TksScript* root_;
    int callDepth_ = 0;
    bool errorNoted_ = false;
    std::vector<Variant> valueStack_;
    // Written while the program is built, read by Stop from any thread.
    std::vector<TksScript*> procedureScopes_;
};

// A library module: registers its items into a script when created (one instance per script).
class TksRTTIModule : public TksItemList
{
public:
    explicit TksRTTIModule(TksScript& script);
};
using TksModuleFactory = std::function<std::unique_ptr<TksRTTIModule>(TksScript& script)>;
// The process-wide module list; the system module is always first.
void RegisterScriptModule(const std::string& name, TksModuleFactory factory);
void UnregisterScriptModule(const std::string& name);

} // namespace qbx
