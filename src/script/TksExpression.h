// Expressions of the program model: a tree of operand and operator nodes built by priority, with a
// result kind fixed when the program is built; and set constructors.
#pragma once

#include "script/TksItems.h"

#include <memory>
#include <string>

namespace qbx {

class TksScript;
class TksDesignator;

// Operator codes; a lower priority binds tighter (table in TksExpression.cpp).
enum TksOpCode {
    opNone,
    opGreat,
    opLess,
    opLessEq,
    opGreatEq,
    opNonEq,
    opEq,
    opPlus,
    opMinus,
    opOr,
    opXor,
    opMul,
    opDivFloat,
    opDivInt,
    opMod,
    opAnd,
    opShl,
    opShr,
    opLeftBracket,
    opRightBracket,
    opNot,
    opUnMinus,
    opIn,
    opIs,
};

class TksExpressionNode : public TksCustomVariable
{
public:
    TksExpressionNode(TksVarKind kind, std::string typeName);
    virtual int Priority() const = 0;
    // The node's value as a condition; comparisons answer without making a value first.
    virtual bool IsTrue()
    {
        Variant value;
        GetValue(value);
        return value.AsBoolean();
    }
    void Attach(std::unique_ptr<TksExpressionNode> child);

    std::unique_ptr<TksExpressionNode> Left, Right;
    TksExpressionNode* Parent = nullptr;
    // Where the node's value can be read without evaluating it (a literal, a plain variable), or
    // nullptr: operators read such operands in place instead of copying them.
    const Variant* Stored = nullptr;
};

// A literal value.
class TksOperandNode : public TksExpressionNode
{
public:
    explicit TksOperandNode(Variant value);
    void GetValue(Variant& value) override { value = Value; }
    int Priority() const override { return 0; }

protected:
    TksOperandNode(TksVarKind kind, std::string typeName);
};

class TksDesignatorNode : public TksOperandNode
{
public:
    explicit TksDesignatorNode(std::unique_ptr<TksDesignator> designator);
    ~TksDesignatorNode() override;
    void GetValue(Variant& value) override;
    TksDesignator& Designator() const { return *designator_; }
    // The plain variable the node reads directly, or nullptr.
    TksCustomVariable* Variable() const { return variable_; }

private:
    std::unique_ptr<TksDesignator> designator_;
    TksCustomVariable* variable_ = nullptr;
};

// A set constructor: low, nullptr, high in the list stands for the range low..high.
class TksSetExpression : public TksCustomVariable
{
public:
    TksSetExpression();
    void GetValue(Variant& value) override;
    void AddEntry(std::unique_ptr<TksCustomVariable> expression); // nullptr adds the range marker
    bool Contains(const Variant& value) const;

private:
    std::vector<std::unique_ptr<TksCustomVariable>> entries_;
};

class TksSetNode : public TksOperandNode
{
public:
    explicit TksSetNode(std::unique_ptr<TksSetExpression> set);
    void GetValue(Variant& value) override;
    TksSetExpression& Set() const { return *set_; }

private:
    std::unique_ptr<TksSetExpression> set_;
};

// An operator; each kind evaluates itself ("strcat" shares the code of "+").
class TksOperatorNode : public TksExpressionNode
{
public:
    explicit TksOperatorNode(TksOpCode code);
    int Priority() const override;
    TksOpCode OpCode;
    bool ShortCircuit = false;
    // "and" and "or" between values whose kinds are only known at run time (Variant functions and
    // variables): the right operand is skipped like ShortCircuit's when the left value is a Boolean.
    bool ShortCircuitIfBoolean = false;
    bool IsStrCat = false;
};

// The node of an operator text (without regard to case), or nullptr for an unknown text.
std::unique_ptr<TksOperatorNode> MakeOperatorNode(const std::string& text);
// The root placeholder a tree is built under.
std::unique_ptr<TksOperatorNode> MakeRootPlaceholder();

// The base of expressions used where a variable-like item is expected.
class TksCustomExpression : public TksCustomVariable
{
public:
    using TksCustomVariable::TksCustomVariable;
};

// An expression tree; reads evaluate the root, writes go through a root designator that can be assigned.
class TksExpression : public TksCustomExpression
{
public:
    explicit TksExpression(TksScript& program);
    ~TksExpression() override;

    void GetValue(Variant& value) override
    {
        if (root_->Stored)
            value = *root_->Stored;
        else
            root_->GetValue(value);
    }
    bool IsTrue() { return root_->IsTrue(); }
    void SetValue(const Variant& value) override;

    // Building, in source order.
    void AddOperator(const std::string& text, const std::string& sourcePos);
    void AddConstant(const Variant& value, const std::string& sourcePos);
    void AddDesignator(std::unique_ptr<TksDesignator> designator, const std::string& sourcePos);
    void AddSet(std::unique_ptr<TksSetExpression> set, const std::string& sourcePos);
    // Places the real root and type-checks the tree; false with `failedPos` at the first operator that
    // does not fit its operands.
    bool FinishExpression(std::string& failedPos);

    TksExpressionNode* Root() const { return root_.get(); }
    // The single operand the expression consists of, or nullptr.
    TksOperandNode* SingleOperand() const;
    // The expression's tree without its root operator: for the assignment rewrite.
    std::unique_ptr<TksExpressionNode> TakeRoot() { return std::move(root_); }
    void SetRoot(std::unique_ptr<TksExpressionNode> root);

    TksScript* Program;
    std::string ExprText;

private:
    void AddNode(std::unique_ptr<TksExpressionNode> node, const std::string& sourcePos);
    void AddBinary(std::unique_ptr<TksOperatorNode> node);
    void CloseBracket();
    std::unique_ptr<TksExpressionNode> root_;
    TksExpressionNode* current_ = nullptr;
};

// Whether a source of one kind may be given to a target of another (the kinds' type names for
// classes and enumerations): the compatibility table of assignments and operands.
bool KindsCompatible(TksVarKind target, const std::string& targetType, TksVarKind source, const std::string& sourceType,
    const TksScript& scope);
// Assignments, arguments and loop bounds: compatible, and no float into an integer.
bool SuitsTarget(TksVarKind target, const std::string& targetType, TksVarKind source, const std::string& sourceType,
    const TksScript& scope);

} // namespace qbx
