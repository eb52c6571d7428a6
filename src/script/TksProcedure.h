// A procedure or function of a script: its parameters, its local scope and how a call runs it.
#pragma once

#include "script/TksItems.h"

#include <memory>

namespace qbx {

class TksScript;

// Owns its parameters (children, also listed in the local scope) and its local scope. Parameters and
// locals exist once per procedure, not per call: the designator that calls a procedure already running
// saves and restores them around the nested call.
class TksProcVariable : public TksCustomVariable
{
public:
    // A function's Result variable is added by whoever builds it (LinkedItem).
    TksProcVariable(std::string name, TksScript& declaringScope, bool isFunction);
    ~TksProcVariable() override;

    // Runs the body; the value is the Result variable's for a function, Null for a procedure.
    void GetValue(Variant& value) override;
    void SetValue(const Variant&) override { }

    void AddParam(std::unique_ptr<TksParamItem> param);
    TksScript& LocalScope() const { return *localScope_; }
    TksCustomVariable* Result() const { return LinkedItem; }

    bool IsFunction;
    bool IsExecuting = false;

    // Pushes the values of every variable and parameter of the local scope onto the value stack, and
    // takes them back, around a nested call of a procedure that is running.
    void SaveLocals() const;
    void RestoreLocals() const;

private:
    const std::vector<TksCustomVariable*>& Locals() const;
    std::unique_ptr<TksScript> localScope_;
    mutable std::vector<TksCustomVariable*> locals_;
    mutable bool localsMade_ = false;
};

} // namespace qbx
