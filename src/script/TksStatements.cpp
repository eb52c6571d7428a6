// Executing the statements of the program model.
#include "script/TksStatements.h"

#include "base/VariantOps.h"
#include "script/TksDesignator.h"
#include "script/TksExpression.h"
#include "script/TksScript.h"

#include <typeinfo>

namespace qbx {
namespace {

// After a loop's body: whether the loop ends; a continue only ends the pass.
bool LoopEnds(TksScript& program)
{
    // Returns true on break, exit or stop; the loop itself clears BreakFlag afterwards, while
    // ExitFlag stays set for the enclosing procedure.
    if (program.BreakFlag || program.ExitFlag || program.Stopped())
        return true;
    // A continue cut the body short through Interrupted; clearing it here lets the next pass run
    // the whole body.
    program.ContinueFlag = false;
    return false;
}

// Whether a variable keeps any value it is given unchanged, so that an update may work on it in place.
bool StoresAsIs(const TksCustomVariable* variable)
{
    // typeid compares exact dynamic types, so a class derived from either one fails, as do null
    // and read-only variables; those are updated through GetValue and SetValue instead.
    return variable && !variable->ReadOnly
        && (typeid(*variable) == typeid(TksVariable) || typeid(*variable) == typeid(TksParamItem));
}

// A plain statement list carrying its owner's position; its base Execute just runs its children.
// It serves as the else, handler, init and step lists.
std::unique_ptr<TksStatement> NewList(TksScript& program, const std::string& pos, const std::string& unit)
{
    return std::make_unique<TksStatement>(program, pos, unit);
}

} // namespace

TksStatement::TksStatement(TksScript& program, std::string sourcePos, std::string unitName)
    : Program(&program)
    , SourcePos(std::move(sourcePos))
    , UnitName(std::move(unitName))
{
}

// Add hands back the base pointer; the cast holds because the item moved in is a TksStatement, now
// owned by this list.
TksStatement* TksStatement::AddStatement(std::unique_ptr<TksStatement> statement)
{
    return static_cast<TksStatement*>(Add(std::move(statement)));
}

// Runs the children in order. It checks Stopped before each one, so a Stop from another thread
// takes effect at the next statement boundary. After each child it checks Interrupted, so a break,
// continue or exit skips the remaining siblings but leaves the flag set for the enclosing loop or
// procedure.
void TksStatement::Execute()
{
    TksScript& program = *Program;
    for (const auto& item : items_) {
        if (program.Stopped())
            return;
        auto* child = static_cast<TksStatement*>(item.get());
        try {
            child->Execute();
        } catch (...) {
            // The innermost failing statement notes itself first; outer lists reach this too, but
            // NoteRunError keeps that first note until ForgetRunError.
            program.NoteRunError(*child);
            throw;
        }
        if (Interrupted())
            return;
    }
}

bool TksStatement::Enter()
{
    // The line is reported before the stop check, so OnRunLine also sees a statement that then
    // does not run.
    Program->ReportRunLine(UnitName, SourcePos);
    return !Program->Stopped();
}

bool TksStatement::Interrupted() const
{
    return Program->BreakFlag || Program->ContinueFlag || Program->ExitFlag;
}

TksAssignmentStmt::~TksAssignmentStmt() = default;

// Call this once Designator and Expression are set; Expression must not be null. A target that is
// not a plain variable designator leaves target_ null, and writes then go through Designator. When
// the expression is a single operand, source_ is that operand, or the designator inside it, so
// ReadSource skips evaluating the whole expression.
void TksAssignmentStmt::PrepareShortcuts()
{
    auto* variableDesignator = dynamic_cast<TksVariableDesignator*>(Designator.get());
    target_ = variableDesignator ? variableDesignator->Variable() : nullptr;
    targetStoresAsIs_ = StoresAsIs(target_);
    source_ = nullptr;
    if (TksOperandNode* operand = Expression->SingleOperand()) {
        auto* designatorNode = dynamic_cast<TksDesignatorNode*>(operand);
        source_ = designatorNode ? static_cast<TksCustomVariable*>(&designatorNode->Designator()) : operand;
    }
}

// With no source_, the full expression is evaluated.
void TksAssignmentStmt::ReadSource(Variant& value) const
{
    if (source_)
        source_->GetValue(value);
    else
        Expression->GetValue(value);
}

void TksAssignmentStmt::WriteTarget(const Variant& value) const
{
    if (target_)
        target_->SetValue(value);
    else
        Designator->SetValue(value);
}

void TksAssignmentStmt::Execute()
{
    if (!Enter())
        return;
    Variant value;
    ReadSource(value);
    WriteTarget(value);
}

TksCompoundAssignStmt::TksCompoundAssignStmt(
    TksScript& program, std::string sourcePos, std::string unitName, int operation)
    : TksAssignmentStmt(program, std::move(sourcePos), std::move(unitName))
    , Operation(operation)
{
}

// For x += 2 with x = 3 held by a plain TksVariable, VariantApply turns Value into 5 in place,
// with no copy and no SetValue. Otherwise the target is read before the source, and the result
// goes back through WriteTarget.
void TksCompoundAssignStmt::Execute()
{
    if (!Enter())
        return;
    Variant current, operand;
    // targetStoresAsIs_ is only true when target_ is non-null, so the dereference below holds.
    if (targetStoresAsIs_) {
        ReadSource(operand);
        VariantApply(static_cast<VariantOp>(Operation), target_->Value, operand);
        return;
    }
    if (target_)
        target_->GetValue(current);
    else
        Designator->GetValue(current);
    ReadSource(operand);
    WriteTarget(VariantBinary(static_cast<VariantOp>(Operation), current, operand));
}

TksAssignPlusStmt::TksAssignPlusStmt(TksScript& program, std::string sourcePos, std::string unitName)
    : TksCompoundAssignStmt(program, std::move(sourcePos), std::move(unitName), static_cast<int>(VariantOp::Add))
{
}

TksAssignMinusStmt::TksAssignMinusStmt(TksScript& program, std::string sourcePos, std::string unitName)
    : TksCompoundAssignStmt(program, std::move(sourcePos), std::move(unitName), static_cast<int>(VariantOp::Subtract))
{
}

TksAssignMulStmt::TksAssignMulStmt(TksScript& program, std::string sourcePos, std::string unitName)
    : TksCompoundAssignStmt(program, std::move(sourcePos), std::move(unitName), static_cast<int>(VariantOp::Multiply))
{
}

TksAssignDivStmt::TksAssignDivStmt(TksScript& program, std::string sourcePos, std::string unitName)
    : TksCompoundAssignStmt(program, std::move(sourcePos), std::move(unitName), static_cast<int>(VariantOp::Divide))
{
}

TksCallStmt::~TksCallStmt() = default;

// Without a modificator this is a plain call, and WantsResult = false marks its value as
// discarded. With one, it steps by 1: i++ with i = 4 gives VariantBinary(Add, 4, 1) = 5, in place,
// through SetValue, or by reading and writing the designator.
void TksCallStmt::Execute()
{
    if (!Enter())
        return;
    Variant value;
    if (Modificator.empty()) {
        Designator->WantsResult = false;
        Designator->GetValue(value);
        return;
    }
    // Any non-empty modificator other than '+' subtracts.
    VariantOp op = Modificator[0] == '+' ? VariantOp::Add : VariantOp::Subtract;
    if (variableStoresAsIs_) {
        VariantApply(op, variable_->Value, Variant(1));
        return;
    }
    if (variable_) {
        variable_->SetValue(VariantBinary(op, variable_->Value, Variant(1)));
        return;
    }
    Designator->GetValue(value);
    Designator->SetValue(VariantBinary(op, value, Variant(1)));
}

void TksCallStmt::PrepareShortcuts()
{
    auto* plain = dynamic_cast<TksVariableDesignator*>(Designator.get());
    // Without a modificator variable_ stays null, so a plain call never takes a shortcut.
    variable_ = plain && !Modificator.empty() ? plain->Variable() : nullptr;
    variableStoresAsIs_ = StoresAsIs(variable_);
}

TksIfStmt::TksIfStmt(TksScript& program, std::string sourcePos, std::string unitName)
    : TksStatement(program, sourcePos, unitName)
    , ElseList(NewList(program, sourcePos, unitName))
{
}

TksIfStmt::~TksIfStmt() = default;

void TksIfStmt::Execute()
{
    if (!Enter())
        return;
    // The then branch is this statement's own children; an empty ElseList does nothing.
    if (this->Condition->IsTrue())
        TksStatement::Execute();
    else
        ElseList->Execute();
}

TksCaseSelector::~TksCaseSelector() = default;

bool TksCaseSelector::Matches(const Variant& value) const
{
    return SetExpression->Contains(value);
}

TksCaseStmt::TksCaseStmt(TksScript& program, std::string sourcePos, std::string unitName)
    : TksStatement(program, sourcePos, unitName)
    , ElseList(NewList(program, sourcePos, unitName))
{
}

TksCaseStmt::~TksCaseStmt() = default;

// The selector value is computed once, before Enter, and is tested against each selector child in
// order. The first set containing it wins; when none does, ElseList runs.
void TksCaseStmt::Execute()
{
    Variant value;
    Condition->GetValue(value);
    if (!Enter())
        return;
    TksStatement* branch = ElseList.get();
    for (int i = 0; i < Count(); ++i)
        if (static_cast<TksCaseSelector*>(Statement(i))->Matches(value)) {
            branch = Statement(i);
            break;
        }
    branch->Execute();
    // With ConsumesBreak, a break in the branch ends only the switch. Without it, the flag passes
    // on to the enclosing loop.
    if (ConsumesBreak)
        Program->BreakFlag = false;
}

TksRepeatStmt::~TksRepeatStmt() = default;

// The body runs at least once, and the condition is tested after it. Normally the loop ends when
// the condition is true; InverseCondition makes it end when the condition is false.
void TksRepeatStmt::Execute()
{
    if (!Enter())
        return;
    for (;;) {
        TksStatement::Execute();
        if (LoopEnds(*Program))
            break;
        bool condition = this->Condition->IsTrue();
        if (InverseCondition ? !condition : condition)
            break;
    }
    // The break belonged to this loop, so it is cleared here; a break therefore ends only the
    // innermost loop.
    Program->BreakFlag = false;
}

TksWhileStmt::~TksWhileStmt() = default;

void TksWhileStmt::Execute()
{
    if (!Enter())
        return;
    while (this->Condition->IsTrue()) {
        TksStatement::Execute();
        if (LoopEnds(*Program))
            break;
    }
    Program->BreakFlag = false;
}

TksForStmt::~TksForStmt() = default;

// Both bounds are evaluated once and converted to 32-bit integers. From 1 to 3 the body runs with
// 1, 2 and 3. When from is past to in the loop's direction, runs is false and the body never runs.
// Testing i == to before stepping means i never goes beyond to, so to = INT32_MAX cannot overflow.
void TksForStmt::Execute()
{
    Variant first, last;
    StartExpr->GetValue(first);
    EndExpr->GetValue(last);
    std::int32_t from = first.AsInteger(), to = last.AsInteger();
    if (!Enter())
        return;
    bool runs = Descending ? from >= to : to >= from;
    for (std::int32_t i = from; runs; Descending ? --i : ++i) {
        // The counter is written straight to Value, bypassing SetValue; after the loop it keeps
        // the last value run.
        Variable->Value = Variant(i);
        TksStatement::Execute();
        if (LoopEnds(*Program) || i == to)
            break;
    }
    Program->BreakFlag = false;
}

TksVbForStmt::~TksVbForStmt() = default;

// The step's sign is fixed once: 1 to 10 step 3 runs 1, 4, 7, 10, and the next value, 13, fails
// the test. Adding with VariantBinary allows fractional steps, so 0 to 1 step 0.5 runs 0, 0.5 and
// 1. A zero step counts as upward and never changes the counter, so that loop ends only by a
// break, exit or stop.
void TksVbForStmt::Execute()
{
    Variant counter, last, step(1);
    StartExpr->GetValue(counter);
    EndExpr->GetValue(last);
    if (StepExpr)
        StepExpr->GetValue(step);
    if (!Enter())
        return;
    bool up = VariantCompare(step, Variant(0)) >= 0;
    while (up ? VariantCompare(counter, last) <= 0 : VariantCompare(counter, last) >= 0) {
        Variable->Value = counter;
        TksStatement::Execute();
        if (LoopEnds(*Program))
            break;
        counter = VariantBinary(VariantOp::Add, counter, step);
    }
    Program->BreakFlag = false;
}

TksCppForStmt::TksCppForStmt(TksScript& program, std::string sourcePos, std::string unitName)
    : TksStatement(program, sourcePos, unitName)
    , InitList(NewList(program, sourcePos, unitName))
    , StepList(NewList(program, sourcePos, unitName))
{
}

TksCppForStmt::~TksCppForStmt() = default;

// The init list runs once. A missing Condition loops until a break, exit or stop. Because LoopEnds
// clears a continue, the step list still runs after one, as in C.
void TksCppForStmt::Execute()
{
    if (!Enter())
        return;
    InitList->Execute();
    if (Program->Stopped())
        return;
    while (!this->Condition || this->Condition->IsTrue()) {
        TksStatement::Execute();
        if (LoopEnds(*Program))
            break;
        StepList->Execute();
    }
    Program->BreakFlag = false;
}

TksTryStmt::TksTryStmt(TksScript& program, std::string sourcePos, std::string unitName)
    : TksStatement(program, sourcePos, unitName)
    , HandlerList(NewList(program, sourcePos, unitName))
{
}

// The finally part runs whatever ended the body; a jump the body made (exit, break, continue) is taken
// after it, and so is one the finally part makes itself.
void TksTryStmt::RunFinally()
{
    TksScript& p = *Program;
    // The flags are saved and cleared so that Interrupted does not cut the handler list short at
    // its first statement; they are then merged back by OR.
    bool exit = p.ExitFlag, breaking = p.BreakFlag, continuing = p.ContinueFlag;
    p.SetExit(false);
    p.BreakFlag = p.ContinueFlag = false;
    HandlerList->Execute();
    p.SetExit(exit || p.ExitFlag);
    p.BreakFlag = breaking || p.BreakFlag;
    p.ContinueFlag = continuing || p.ContinueFlag;
}

// A finally part runs after the body, and also on any exception, which it then rethrows. An except
// part catches only std::exception; it forgets the noted error position, sets ExceptionClassName
// and ExceptionMessage, and runs the handler list. A body that completes normally skips the
// handler.
void TksTryStmt::Execute()
{
    if (!Enter())
        return;
    if (!IsExcept) {
        try {
            TksStatement::Execute();
        } catch (...) {
            RunFinally();
            throw;
        }
        RunFinally();
        return;
    }
    try {
        TksStatement::Execute();
    } catch (const std::exception& error) {
        Program->ForgetRunError();
        Program->SetVariableValue("ExceptionClassName", Variant(ErrorClassName(error)));
        Program->SetVariableValue("ExceptionMessage", Variant(std::string(error.what())));
        HandlerList->Execute();
    }
}

void TksBreakStmt::Execute()
{
    // There is no Enter here, so the line is not reported. The enclosing lists stop at
    // Interrupted, and the nearest loop or consuming case clears the flag.
    Program->BreakFlag = true;
}

void TksContinueStmt::Execute()
{
    Program->ContinueFlag = true;
}

void TksExitStmt::Execute()
{
    // Loops never clear ExitFlag, so it ends every enclosing list up to the running procedure or
    // program.
    if (Enter())
        Program->SetExit(true);
}

TksWithStmt::~TksWithStmt() = default;

// Evaluates the designator once and stores its value directly in HiddenVariable's Value, without
// SetValue or Enter.
void TksWithStmt::Execute()
{
    Variant value;
    Designator->GetValue(value);
    HiddenVariable->Value = value;
}

// The first matching type wins, so the order matters if one of these classes derives from another.
// Any other std::exception reports "Exception".
std::string ErrorClassName(const std::exception& error)
{
    if (dynamic_cast<const EZeroDivide*>(&error))
        return "EZeroDivide";
    if (dynamic_cast<const EConvertError*>(&error))
        return "EConvertError";
    if (dynamic_cast<const EListError*>(&error))
        return "EListError";
    if (dynamic_cast<const EFileError*>(&error))
        return "EFileError";
    if (dynamic_cast<const ENotSupported*>(&error))
        return "ENotSupported";
    return "Exception";
}

} // namespace qbx
