// Running a procedure or function of a script.
#include "script/TksProcedure.h"

#include "script/TksHelpers.h"
#include "script/TksScript.h"
#include "script/TksStatements.h"

namespace qbx {

TksProcVariable::TksProcVariable(std::string name, TksScript& declaringScope, bool isFunction)
    : TksCustomVariable(std::move(name), vkVariant, "")
    , IsFunction(isFunction)
    , localScope_(std::make_unique<TksScript>(&declaringScope))
{
    ReadOnly = true;
    declaringScope.AttachProcedureScope(localScope_.get());
}

TksProcVariable::~TksProcVariable()
{
    // Parameters are both children and entries of the local scope, so they are taken out of the
    // scope first; after that the scope's entries no longer point at them.
    for (int i = 0; i < Count(); ++i)
        localScope_->RemoveItem(Item(i));
    // Undoes the AttachProcedureScope of the constructor, while the declaring scope can still be
    // reached through ParentScope.
    if (localScope_->ParentScope)
        localScope_->ParentScope->DetachProcedureScope(localScope_.get());
}

void TksProcVariable::AddParam(std::unique_ptr<TksParamItem> param)
{
    // The raw pointer is taken before Add takes ownership; the local scope only gets a reference
    // to the parameter, under its name.
    TksParamItem* raw = param.get();
    Add(std::move(param));
    localScope_->AddReference(raw->Name, raw);
}

void TksProcVariable::GetValue(Variant& value)
{
    TksScript& local = *localScope_;
    // Paired with the LeaveCall in Restore's destructor, which also runs when the body throws.
    local.EnterCall();
    TksScript* frame = &local;
    // The nearest scope marked as a program frame has its CurrentFrame pointed at this local scope
    // for the call; Restore puts the previous frame back.
    while (frame && !frame->IsProgramFrame)
        frame = frame->ParentScope;
    struct Restore
    {
        TksProcVariable& procedure;
        TksScript* frame;
        TksScript* savedFrame;
        bool wasExecuting;
        ~Restore()
        {
            TksScript& s = *procedure.localScope_;
            s.ClearStop();
            s.IsRunning = false;
            if (frame)
                frame->CurrentFrame = savedFrame;
            procedure.IsExecuting = wasExecuting;
            s.LeaveCall();
        }
    } restore { *this, frame, frame ? frame->CurrentFrame : nullptr, IsExecuting };
    // The old IsExecuting is kept in Restore, so a nested call of a running procedure leaves it
    // true for the outer call when it returns.
    IsExecuting = true;
    if (frame)
        frame->CurrentFrame = &local;
    local.ClearStop();
    // Both flags are cleared before the body runs, so one left set from an earlier run cannot end
    // this body early.
    local.BreakFlag = local.ContinueFlag = false;
    local.IsRunning = true;
    if (TksStatement* body = local.MainStatement())
        body->Execute();
    // A function yields the value of its Result variable (LinkedItem); a procedure, or a function
    // without one, yields Null.
    if (IsFunction && LinkedItem)
        LinkedItem->GetValue(value);
    else
        value = Variant::Null();
}

const std::vector<TksCustomVariable*>& TksProcVariable::Locals() const
{
    // Made once, at the first nested call, when the program is built; the same list then serves every
    // save and its restore.
    if (localsMade_)
        return locals_;
    // Only variables and parameters are collected; other kinds of items in the scope are not
    // saved.
    for (int i = 0; i < localScope_->ItemCount(); ++i) {
        auto* item = dynamic_cast<TksCustomVariable*>(localScope_->ItemAt(i));
        if (dynamic_cast<TksVariable*>(item) || dynamic_cast<TksParamItem*>(item))
            locals_.push_back(item);
    }
    localsMade_ = true;
    return locals_;
}

void TksProcVariable::SaveLocals() const
{
    std::vector<Variant>& stack = localScope_->ValueStack();
    for (TksCustomVariable* item : Locals())
        stack.push_back(item->Value);
}

void TksProcVariable::RestoreLocals() const
{
    std::vector<Variant>& stack = localScope_->ValueStack();
    const auto& locals = Locals();
    // The stack is last-in first-out, so the locals are walked backwards: for locals [a, b]
    // SaveLocals pushes a then b, and here b is popped first.
    for (std::size_t i = locals.size(); i-- > 0;) {
        locals[i]->Value = std::move(stack.back());
        stack.pop_back();
    }
}

} // namespace qbx
