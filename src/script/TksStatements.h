// The statements of the program model. Each kind executes itself; the base runs its children in order
// as a statement list. Statements own their children, expressions and designators.
#pragma once

#include "script/TksItems.h"

#include <memory>
#include <string>

namespace qbx {

class TksScript;
class TksCustomVariable;
class TksExpression;
class TksDesignator;
class TksSetExpression;

class TksStatement : public TksItemList
{
public:
    TksStatement(TksScript& program, std::string sourcePos, std::string unitName);
    virtual void Execute();

    TksStatement* Statement(int index) const { return static_cast<TksStatement*>(Item(index)); }
    TksStatement* AddStatement(std::unique_ptr<TksStatement> statement);

    TksScript* Program;
    std::string SourcePos, UnitName;

protected:
    // Reports the line; false when the program has been stopped.
    bool Enter();
    // Whether a break, continue or exit ends the list being run.
    bool Interrupted() const;
};

class TksAssignmentStmt : public TksStatement
{
public:
    using TksStatement::TksStatement;
    ~TksAssignmentStmt() override;
    void Execute() override;
    // Chooses the shortcuts: the target variable itself and a constant or designator source.
    void PrepareShortcuts();

    std::unique_ptr<TksDesignator> Designator;
    std::unique_ptr<TksExpression> Expression;

protected:
    void ReadSource(Variant& value) const;
    void WriteTarget(const Variant& value) const;

    TksCustomVariable* target_ = nullptr; // the plain variable assigned to
    bool targetStoresAsIs_ = false; // target_ keeps any value unchanged: it can be updated in place
    TksCustomVariable* source_ = nullptr; // the single operand of the expression
};

// x op= y: reads the target, applies the operation of the value type, writes back.
class TksCompoundAssignStmt : public TksAssignmentStmt
{
public:
    TksCompoundAssignStmt(TksScript& program, std::string sourcePos, std::string unitName, int operation);
    void Execute() override;
    int Operation; // a VariantOp
};

class TksAssignPlusStmt : public TksCompoundAssignStmt
{
public:
    TksAssignPlusStmt(TksScript& program, std::string sourcePos, std::string unitName);
};
class TksAssignMinusStmt : public TksCompoundAssignStmt
{
public:
    TksAssignMinusStmt(TksScript& program, std::string sourcePos, std::string unitName);
};
class TksAssignMulStmt : public TksCompoundAssignStmt
{
public:
    TksAssignMulStmt(TksScript& program, std::string sourcePos, std::string unitName);
};
class TksAssignDivStmt : public TksCompoundAssignStmt
{
public:
    TksAssignDivStmt(TksScript& program, std::string sourcePos, std::string unitName);
};

class TksCallStmt : public TksStatement
{
public:
    using TksStatement::TksStatement;
    ~TksCallStmt() override;
    void Execute() override;
    // Chooses the shortcut of ++ and -- on a plain variable: its value is updated in place.
    void PrepareShortcuts();
    std::unique_ptr<TksDesignator> Designator;
    std::string Modificator; // "+", "-" or empty

private:
    TksCustomVariable* variable_ = nullptr; // the plain variable stepped
    bool variableStoresAsIs_ = false;
};

class TksIfStmt : public TksStatement
{
public:
    TksIfStmt(TksScript& program, std::string sourcePos, std::string unitName);
    ~TksIfStmt() override;
    void Execute() override;
    std::unique_ptr<TksExpression> Condition;
    std::unique_ptr<TksStatement> ElseList;
};

class TksCaseSelector : public TksStatement
{
public:
    using TksStatement::TksStatement;
    ~TksCaseSelector() override;
    bool Matches(const Variant& value) const;
    std::unique_ptr<TksSetExpression> SetExpression;
};

class TksCaseStmt : public TksStatement
{
public:
    TksCaseStmt(TksScript& program, std::string sourcePos, std::string unitName);
    ~TksCaseStmt() override;
    void Execute() override;
    std::unique_ptr<TksExpression> Condition;
    std::unique_ptr<TksStatement> ElseList;
    // A switch of the C-like languages: a break in a branch ends the switch and goes no further.
    bool ConsumesBreak = false;
};

class TksRepeatStmt : public TksStatement
{
public:
    using TksStatement::TksStatement;
    ~TksRepeatStmt() override;
    void Execute() override;
    std::unique_ptr<TksExpression> Condition;
    bool InverseCondition = false;
};

class TksWhileStmt : public TksStatement
{
public:
    using TksStatement::TksStatement;
    ~TksWhileStmt() override;
    void Execute() override;
    std::unique_ptr<TksExpression> Condition;
};

class TksForStmt : public TksStatement
{
public:
    using TksStatement::TksStatement;
    ~TksForStmt() override;
    void Execute() override;
    TksCustomVariable* Variable = nullptr; // not owned
    std::unique_ptr<TksExpression> StartExpr, EndExpr;
    bool Descending = false;
};

class TksVbForStmt : public TksStatement
{
public:
    using TksStatement::TksStatement;
    ~TksVbForStmt() override;
    void Execute() override;
    TksCustomVariable* Variable = nullptr; // not owned
    std::unique_ptr<TksExpression> StartExpr, EndExpr, StepExpr;
};

class TksCppForStmt : public TksStatement
{
public:
    TksCppForStmt(TksScript& program, std::string sourcePos, std::string unitName);
    ~TksCppForStmt() override;
    void Execute() override;
    std::unique_ptr<TksStatement> InitList, StepList;
    std::unique_ptr<TksExpression> Condition; // none: loops until a break or exit
};

class TksTryStmt : public TksStatement
{
public:
    TksTryStmt(TksScript& program, std::string sourcePos, std::string unitName);
    void Execute() override;
    std::unique_ptr<TksStatement> HandlerList;
    bool IsExcept = false;

private:
    void RunFinally();
};

class TksBreakStmt : public TksStatement
{
public:
    using TksStatement::TksStatement;
    void Execute() override;
};

class TksContinueStmt : public TksStatement
{
public:
    using TksStatement::TksStatement;
    void Execute() override;
};

class TksExitStmt : public TksStatement
{
public:
    using TksStatement::TksStatement;
    void Execute() override;
};

class TksWithStmt : public TksStatement
{
public:
    using TksStatement::TksStatement;
    ~TksWithStmt() override;
    void Execute() override;
    TksCustomVariable* HiddenVariable = nullptr; // an item of the program; not owned
    std::unique_ptr<TksDesignator> Designator;
};

// The name ExceptionClassName reports for an error.
std::string ErrorClassName(const std::exception& error);

} // namespace qbx
