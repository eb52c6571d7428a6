// Designators: chains of steps such as a.b[i], f(x, y) or Obj.Method(1), resolved when the program is
// built (or, for late binding, at their first evaluation) and evaluated step by step.
#pragma once

#include "script/TksItems.h"

#include <array>
#include <memory>
#include <span>
#include <string>

namespace qbx {

class TksScript;
class TksXMLItem;
class TksExpression;
class TksProcVariable;
class TksCustomHelper;

// One step: the item it refers to and its argument expressions (the children).
class TksDesignatorItem : public TksItemList
{
public:
    TksDesignatorItem(TksCustomVariable* target, std::string sourcePos);
    TksExpression* Argument(int index) const;
    // Notes what the target is, for evaluation; after the target or the arguments change.
    void Classify();

    TksCustomVariable* Target; // owned by a scope, a class, or by ownedTarget
    std::unique_ptr<TksCustomVariable> OwnedTarget; // a nested designator or an address-of text
    std::string SourcePos;
    bool IndexGiven = false;

    bool Nested = false; // the target is a designator
    TksProcVariable* Procedure = nullptr;
    TksCustomHelper* Helper = nullptr;
    bool HasVarParams = false;
};

class TksDesignator : public TksCustomVariable
{
public:
    explicit TksDesignator(TksScript& program);
    ~TksDesignator() override;

    void GetValue(Variant& value) override;
    void SetValue(const Variant& value) override;

    int StepCount() const { return Count(); }
    TksDesignatorItem* Step(int index) const { return static_cast<TksDesignatorItem*>(Item(index)); }
    TksDesignatorItem* AddStep(TksCustomVariable* target, const std::string& sourcePos);
    // Takes kind, type name and read-only flag from the last step.
    void TakeShapeFromSteps();
    void TakeStepsFrom(TksDesignator& other);

    TksScript* Program;
    // The dsgn element kept for a late-bound designator; resolved at the first evaluation.
    std::unique_ptr<TksXMLItem> LateBinding;
    std::string LateMember; // the member late binding waits to resolve

protected:
    void Resolve();
    // Walks the steps; with `assign`, the last step is written with it.
    void Evaluate(Variant& value, const Variant* assign);
};

// One step naming a plain variable: reads and writes the variable itself.
class TksVariableDesignator : public TksDesignator
{
public:
    using TksDesignator::TksDesignator;
    void GetValue(Variant& value) override;
    void SetValue(const Variant& value) override;
    TksCustomVariable* Variable() const { return Step(0)->Target; }
};

// s[i] of a string variable: one character, counted from 1.
class TksStringDesignator : public TksDesignator
{
public:
    using TksDesignator::TksDesignator;
    void GetValue(Variant& value) override;
    void SetValue(const Variant& value) override;
};

// a[i, j] of an array variable: the element, up to three dimensions.
class TksArrayDesignator : public TksDesignator
{
public:
    using TksDesignator::TksDesignator;
    void GetValue(Variant& value) override;
    void SetValue(const Variant& value) override;

private:
    std::span<const int> ReadIndices(std::array<int, 3>& indices) const;
};

} // namespace qbx
