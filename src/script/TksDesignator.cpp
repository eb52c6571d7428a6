// Evaluating designators: the step walk with arguments, by-reference results and recursion, and the
// specialised designators for variables, characters of text and array elements.
#include "script/TksDesignator.h"

#include "script/TksExpression.h"
#include "script/TksHelpers.h"
#include "script/TksProcedure.h"
#include "script/TksProgramBuilder.h"
#include "script/TksScript.h"
#include "script/TksXMLDocument.h"

#include <array>

namespace qbx {

TksDesignatorItem::TksDesignatorItem(TksCustomVariable* target, std::string sourcePos)
    : Target(target)
    , SourcePos(std::move(sourcePos))
{
}

// Every child of a step is taken to be an argument expression.
TksExpression* TksDesignatorItem::Argument(int index) const
{
    return static_cast<TksExpression*>(Item(index));
}

// Caches what evaluation needs to know about the target, so Evaluate does not repeat the casts on
// each run. HasVarParams is set when any child of the target is a by-reference parameter, and a
// null target leaves every flag off.
void TksDesignatorItem::Classify()
{
    Nested = dynamic_cast<TksDesignator*>(Target) != nullptr;
    Procedure = dynamic_cast<TksProcVariable*>(Target);
    Helper = dynamic_cast<TksCustomHelper*>(Target);
    HasVarParams = false;
    for (int i = 0; Target && i < Target->Count(); ++i)
        if (auto* param = dynamic_cast<TksParamItem*>(Target->Item(i)); param && param->IsVarParam)
            HasVarParams = true;
}

TksDesignator::TksDesignator(TksScript& program)
    : TksCustomVariable("", vkVariant, "")
    , Program(&program)
{
}

TksDesignator::~TksDesignator() = default;

TksDesignatorItem* TksDesignator::AddStep(TksCustomVariable* target, const std::string& sourcePos)
{
    auto* step = static_cast<TksDesignatorItem*>(Add(std::make_unique<TksDesignatorItem>(target, sourcePos)));
    step->Classify();
    return step;
}

// Reclassifies every step, because targets or arguments may have changed since they were added. A
// constructor call such as T.Create yields an instance of T, so the type name comes from the step
// before it. With a single step it keeps the constructor's own type name.
void TksDesignator::TakeShapeFromSteps()
{
    for (int i = 0; i < StepCount(); ++i)
        Step(i)->Classify();
    if (StepCount() == 0)
        return;
    TksCustomVariable* last = Step(StepCount() - 1)->Target;
    Kind = last->Kind;
    TypeName = last->TypeName;
    ReadOnly = last->ReadOnly;
    if (Kind == vkConstructor) {
        Kind = vkClass;
        TypeName = StepCount() > 1 ? Step(StepCount() - 2)->Target->TypeName : TypeName;
    }
}

// Moves all steps out of the other designator, leaving it empty, and copies its shape as it is
// without recomputing it.
void TksDesignator::TakeStepsFrom(TksDesignator& other)
{
    Clear();
    while (other.Count() > 0)
        Add(other.Extract(0));
    Kind = other.Kind;
    TypeName = other.TypeName;
    ReadOnly = other.ReadOnly;
}

void TksDesignator::Resolve()
{
    if (!LateBinding)
        return;
    // The element is moved out before resolving, so resolution runs at most once, even if
    // evaluation is entered again while it is in progress.
    std::unique_ptr<TksXMLItem> element = std::move(LateBinding);
    ResolveLateDesignator(*this, *element);
}

void TksDesignator::GetValue(Variant& value)
{
    Evaluate(value, nullptr);
}

void TksDesignator::SetValue(const Variant& value)
{
    Variant unused;
    Evaluate(unused, &value);
}

namespace {

// Targets marked PassesSource receive an argument's source text instead of its value.
void ReadArgument(TksDesignatorItem& step, int index, Variant& argument)
{
    if (step.Target->PassesSource)
        argument = Variant(step.Argument(index)->ExprText);
    else
        step.Argument(index)->GetValue(argument);
}

// Evaluates a step's arguments (or takes their source text) and gives them to the target's parameters.
// With several they pass through the value stack first, so that evaluating one cannot see a parameter
// of this call already changed (f(b, a) inside f).
void PassArguments(TksDesignatorItem& step, TksScript& program)
{
    int count = step.Count();
    TksCustomVariable& target = *step.Target;
    if (count == 0)
        return;
    // A single argument cannot disturb another one, so it skips the stack. Against a target
    // without parameters it is still evaluated, but then dropped.
    if (count == 1) {
        Variant argument;
        ReadArgument(step, 0, argument);
        if (target.Count() > 0)
            target.Param(0)->SetValue(argument);
        return;
    }
    std::vector<Variant>& stack = program.ValueStack();
    std::size_t base = stack.size();
    // Shrinks the stack back to its base on every exit, including exceptions thrown from an
    // argument, so nested calls that push during evaluation unwind correctly.
    struct Pop
    {
        std::vector<Variant>& stack;
        std::size_t base;
        ~Pop() { stack.resize(base); }
    } pop { stack, base };
    stack.resize(base + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Variant argument;
        ReadArgument(step, i, argument);
        // Written by index and not through a held reference, because a nested call may grow the
        // vector and move its storage.
        stack[base + static_cast<std::size_t>(i)] = std::move(argument);
    }
    // Arguments beyond the parameter count are evaluated but not passed, and parameters beyond the
    // argument count keep their current values.
    for (int i = 0; i < count && i < target.Count(); ++i)
        target.Param(i)->SetValue(stack[base + static_cast<std::size_t>(i)]);
}

// After a call, copies each by-reference parameter back through its argument expression. An
// argument that is not an assignable designator is read-only, so its SetValue does nothing.
void WriteBackVarParams(TksDesignatorItem& step)
{
    TksCustomVariable& target = *step.Target;
    Variant value;
    for (int i = 0; i < step.Count() && i < target.Count(); ++i)
        if (target.Param(i)->IsVarParam) {
            target.Param(i)->GetValue(value);
            step.Argument(i)->SetValue(value);
        }
}

// When the procedure is already running, as in recursion, it saves the caller's locals before the
// arguments overwrite the parameters and restores them on exit, also when an exception is thrown.
// For a procedure that is not running it does nothing.
struct LocalsGuard
{
    TksProcVariable* procedure;
    explicit LocalsGuard(TksProcVariable* p)
        : procedure(p && p->IsExecuting ? p : nullptr)
    {
        if (procedure)
            procedure->SaveLocals();
    }
    ~LocalsGuard()
    {
        if (procedure)
            procedure->RestoreLocals();
    }
};

} // namespace

void TksDesignator::Evaluate(Variant& value, const Variant* assign)
{
    Resolve();
    // Reset so that a designator with no steps yields Null.
    value = Variant::Null();
    TksCustomVariable* previous = nullptr;
    int last = StepCount() - 1;
    for (int s = 0; s <= last; ++s) {
        TksDesignatorItem& step = *Step(s);
        TksCustomVariable* target = step.Target;
        if (step.Nested) {
            target->GetValue(value);
            previous = target;
            continue;
        }
        // Declared before passing the arguments, so the guard outlives the write-back below and
        // the var parameters are read before the locals are restored.
        LocalsGuard locals(step.Procedure);
        PassArguments(step, *Program);
        if (step.Helper) {
            step.Helper->ParentItem = previous;
            // The value so far is moved into the helper, which works on the previous step's
            // result, as in Obj.Method.
            step.Helper->ParentValue = std::move(value);
            step.Helper->Program = Program;
        }
        if (s == last && assign) {
            target->SetValue(*assign);
        } else {
            // Every step but the last must produce a value for the next one, and the last does so
            // only when the designator itself is asked for a result.
            target->WantsResult = s < last || WantsResult;
            target->GetValue(value);
        }
        if (step.HasVarParams)
            WriteBackVarParams(step);
        previous = target;
    }
}

// A plain variable needs no step walk, no arguments and no late binding, so it reads and writes
// the variable directly.
void TksVariableDesignator::GetValue(Variant& value)
{
    Variable()->GetValue(value);
}

void TksVariableDesignator::SetValue(const Variant& value)
{
    Variable()->SetValue(value);
}

namespace {

// String and array designators have exactly two steps: the variable, then the step whose first
// argument is the index.
Variant IndexValue(const TksDesignator& designator)
{
    Variant index;
    designator.Step(1)->Argument(0)->GetValue(index);
    return index;
}

} // namespace

void TksStringDesignator::GetValue(Variant& value)
{
    Variant index = IndexValue(*this);
    value = Variant(StringCharAt(Step(0)->Target->Value.ToText(), index.AsInteger()));
}

void TksStringDesignator::SetValue(const Variant& value)
{
    Variant index = IndexValue(*this);
    TksCustomVariable& variable = *Step(0)->Target;
    // The whole string is rebuilt with one character replaced and written back through the
    // variable's SetValue.
    variable.SetValue(Variant(ReplaceStringChar(variable.Value.ToText(), index.AsInteger(), value.ToText())));
}

std::span<const int> TksArrayDesignator::ReadIndices(std::array<int, 3>& indices) const
{
    TksDesignatorItem& step = *Step(1);
    // At most three indices are read, and any further arguments are ignored. The span refers to
    // the caller's array.
    std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(step.Count()), indices.size());
    Variant index;
    for (std::size_t i = 0; i < count; ++i) {
        step.Argument(static_cast<int>(i))->GetValue(index);
        indices[i] = index.AsInteger();
    }
    return { indices.data(), count };
}

void TksArrayDesignator::GetValue(Variant& value)
{
    std::array<int, 3> indices {};
    value = Step(0)->Target->Value.Element(ReadIndices(indices));
}

void TksArrayDesignator::SetValue(const Variant& value)
{
    std::array<int, 3> indices {};
    std::span<const int> at = ReadIndices(indices);
    TksCustomVariable& variable = *Step(0)->Target;
    // A read-only array leaves the assignment with no effect.
    if (!variable.ReadOnly)
        variable.Value.Element(at) = value;
}

} // namespace qbx
