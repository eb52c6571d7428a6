// Building blocks, declarations and statements from the intermediate program.
#include "script/TksProgramBuilder.h"

#include "base/Exceptions.h"
#include "base/Unicode.h"
#include "script/TksDesignator.h"
#include "script/TksExpression.h"
#include "script/TksHelpers.h"
#include "script/TksMessages.h"
#include "script/TksProcedure.h"
#include "script/TksScript.h"
#include "script/TksStatements.h"
#include "script/TksXMLDocument.h"

#include <sstream>

namespace qbx {
namespace {

// A build error: its message becomes the program's LastError, the builder's position its LastErrorPos.
class EBuildError : public Exception
{
public:
    using Exception::Exception;
};

std::string TextOf(const TksXMLItem& item)
{
    return item.Prop("text");
}

bool Is(const TksXMLItem& item, std::string_view name)
{
    return item.Name == name;
}

} // namespace

TksProgramBuilder::TksProgramBuilder(TksScript& program, bool declareVarsRequired, const TksParser* source)
    : program_(program)
    , declareVarsRequired_(declareVarsRequired)
    , source_(source)
{
}

// Every Fail unwinds the whole build; BuildProgram catches the exception and stores its message,
// the current position and the current unit on the program.
void TksProgramBuilder::Fail(const std::string& message)
{
    throw EBuildError(message);
}

void TksProgramBuilder::SetPos(const TksXMLItem& element)
{
    // Elements without a pos keep the previous one, so an error reports the nearest earlier
    // element that had a position.
    std::string pos = element.Prop("pos");
    if (!pos.empty())
        currentPos_ = pos;
}

bool TksProgramBuilder::BuildProgram(TksXMLItem& programElement)
{
    // Clears the with statements and the unit left over from an earlier build; the main statement
    // is installed before building, so the program owns the list even when the build fails part
    // way.
    withScopes_.clear();
    program_.LastErrorUnit.clear();
    currentUnit_.clear();
    programElement_ = &programElement;
    auto main = std::make_unique<TksStatement>(program_, programElement.Prop("pos"), "");
    TksStatement& list = *main;
    program_.SetMainStatement(std::move(main));
    try {
        BuildBlock(programElement, program_, list);
    } catch (const Exception& error) {
        program_.LastError = error.what();
        program_.LastErrorPos = currentPos_;
        program_.LastErrorUnit = currentUnit_;
        return false;
    }
    return true;
}

void TksProgramBuilder::BuildBlock(TksXMLItem& block, TksScript& scope, TksStatement& list)
{
    // currentBlock_ is saved and restored so that nested blocks (procedure bodies, units) set it
    // only while they are built.
    TksXMLItem* outerBlock = currentBlock_;
    currentBlock_ = &block;
    // Procedures are declared before any statement is built, so a statement can call a procedure
    // that appears later in the same block.
    DeclareProcedures(block, scope);
    BuildChildren(block, scope, list);
    currentBlock_ = outerBlock;
}

void TksProgramBuilder::DeclareProcedures(TksXMLItem& block, TksScript& scope)
{
    for (int i = 0; i < block.Count(); ++i) {
        TksXMLItem& child = *block.Items(i);
        // Procedures inside compound statements are declared in the same scope; procedures nested
        // in a procedure are declared when BuildBlock builds that procedure's body.
        if (Is(child, "procedure") || Is(child, "function"))
            DeclareProcedure(child, scope);
        else if (Is(child, "compoundstmt"))
            DeclareProcedures(child, scope);
    }
}

void TksProgramBuilder::DeclareProcedure(TksXMLItem& element, TksScript& scope)
{
    SetPos(element);
    std::string name, resultType;
    bool isFunction = Is(element, "function");
    // For a procedure the first child's text is the default name; a "name" child overrides it for
    // either kind.
    if (!isFunction && element.Count() > 0)
        name = TextOf(*element.Items(0));
    if (TksXMLItem* nameItem = element.Child("name"))
        name = TextOf(*nameItem);
    if (TksXMLItem* type = isFunction ? element.Child("type") : nullptr)
        resultType = TextOf(*type);
    // A function typed void is built as a procedure: it has no Result variable and its value is
    // Null.
    if (isFunction && SameText(resultType, "void"))
        isFunction = false;
    // Only the declaring scope itself is checked, so a procedure can shadow an outer name but
    // cannot reuse a name in its own scope.
    if (scope.LookupLocal(name))
        Fail(ScriptMessage(SIdRedeclared, name));
    auto procedure = std::make_unique<TksProcVariable>(name, scope, isFunction);
    procedure->SourcePos = element.Prop("pos");
    procedure->UnitName = currentUnit_;
    if (isFunction) {
        // Result defaults to Variant when no type is given; the procedure takes its Kind and
        // TypeName, so a call is typed as its result.
        VarName result { "Result", element.Prop("pos"), resultType.empty() ? "Variant" : resultType };
        auto variable = MakeVariable(result, procedure->LocalScope(), false);
        procedure->Kind = variable->Kind;
        procedure->TypeName = variable->TypeName;
        procedure->LinkedItem = variable.get();
        procedure->LocalScope().AddItem("Result", std::move(variable));
    }
    if (TksXMLItem* parameters = element.Child("parameters"))
        BuildParameters(*parameters, *procedure);
    // Data links the element to its procedure so BuildStatement later builds the body; procedure
    // elements without Data build nothing there.
    element.Data = procedure.get();
    scope.AddItem(name, std::move(procedure));
}

void TksProgramBuilder::BuildParameters(TksXMLItem& parameters, TksProcVariable& procedure)
{
    // A "varparams" child makes the next "var" group pass by reference; the flag is reset after
    // each group. Example: varparams, var(a, b), var(c) makes a and b by reference, and c only if
    // its own name says so.
    bool nextByReference = false;
    for (int i = 0; i < parameters.Count(); ++i) {
        TksXMLItem& child = *parameters.Items(i);
        SetPos(child);
        if (Is(child, "varparams")) {
            nextByReference = true;
            continue;
        }
        if (!Is(child, "var"))
            continue;
        for (VarName& name : ReadVarNames(child)) {
            name.byReference = name.byReference || nextByReference;
            auto variable = MakeVariable(name, procedure.LocalScope(), true);
            procedure.AddParam(std::unique_ptr<TksParamItem>(static_cast<TksParamItem*>(variable.release())));
        }
        nextByReference = false;
    }
}

template <class T> T* TksProgramBuilder::AddStatement(TksXMLItem& element, TksStatement& list, TksScript& scope)
{
    std::string pos = element.Prop("pos");
    // The code line is noted before the statement is created; the list owns the statement, and the
    // returned pointer is typed for filling in its fields.
    program_.Root().NoteCodeLine(currentUnit_, pos);
    return static_cast<T*>(list.AddStatement(std::make_unique<T>(scope, pos, currentUnit_)));
}

void TksProgramBuilder::BuildChildren(TksXMLItem& element, TksScript& scope, TksStatement& list, int from)
{
    for (int i = from; i < element.Count(); ++i)
        BuildStatement(*element.Items(i), scope, list);
}

void TksProgramBuilder::BuildStatement(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    SetPos(element);
    // An element name not matched below builds nothing.
    const std::string& kind = element.Name;
    if (kind == "assignstmt")
        BuildAssignment(element, scope, list);
    else if (kind == "callstmt")
        BuildCall(element, scope, list, false);
    else if (kind == "delete")
        BuildCall(element, scope, list, true);
    else if (kind == "ifstmt")
        BuildIf(element, scope, list);
    else if (kind == "casestmt")
        BuildCase(element, scope, list);
    else if (kind == "forstmt")
        BuildFor(element, scope, list);
    else if (kind == "vbforstmt")
        BuildVbFor(element, scope, list);
    else if (kind == "cppforstmt")
        BuildCppFor(element, scope, list);
    else if (kind == "whilestmt")
        BuildWhile(element, scope, list);
    else if (kind == "repeatstmt")
        BuildRepeat(element, scope, list);
    else if (kind == "trystmt")
        BuildTry(element, scope, list);
    else if (kind == "break")
        AddStatement<TksBreakStmt>(element, list, scope);
    else if (kind == "continue")
        AddStatement<TksContinueStmt>(element, list, scope);
    else if (kind == "exit")
        AddStatement<TksExitStmt>(element, list, scope);
    else if (kind == "return")
        BuildReturn(element, scope, list);
    else if (kind == "with")
        BuildWith(element, scope, list);
    else if (kind == "compoundstmt")
        BuildChildren(element, scope, list);
    else if (kind == "uses")
        BuildUses(element, scope, list);
    else if (kind == "var")
        BuildVar(element, scope, list);
    else if (kind == "const")
        BuildConst(element, scope);
    else if ((kind == "procedure" || kind == "function") && element.Data) {
        auto& procedure = *static_cast<TksProcVariable*>(element.Data);
        // The body becomes the local scope's main statement before it is built. The enclosing with
        // statements are set aside meanwhile, so the body only uses its own, and they are put back
        // afterwards.
        auto body = std::make_unique<TksStatement>(procedure.LocalScope(), element.Prop("pos"), currentUnit_);
        TksStatement& bodyList = *body;
        procedure.LocalScope().SetMainStatement(std::move(body));
        std::vector<TksWithStmt*> outerWiths = std::move(withScopes_);
        withScopes_.clear();
        BuildBlock(element, procedure.LocalScope(), bodyList);
        withScopes_ = std::move(outerWiths);
    }
}

void TksProgramBuilder::RequireSuits(const TksCustomVariable& target, const TksCustomVariable& source)
{
    // The error message names both types in display form, target first.
    if (!SuitsTarget(target.Kind, target.TypeName, source.Kind, source.TypeName, program_))
        Fail(ScriptMessage(SIncompatibleTypes) + ": '" + target.DisplayTypeName() + "', '" + source.DisplayTypeName()
            + "'");
}

namespace {

// The compound statement an assignment x := x op y (or x := y op x for + and *) becomes, or nullptr.
std::unique_ptr<TksAssignmentStmt> CompoundFor(
    TksOpCode code, TksScript& scope, const std::string& pos, const std::string& unit)
{
    // Only these four operators have a compound statement; any other code returns nullptr, and the
    // caller then builds a plain assignment.
    switch (code) {
    case opPlus:
        return std::make_unique<TksAssignPlusStmt>(scope, pos, unit);
    case opMinus:
        return std::make_unique<TksAssignMinusStmt>(scope, pos, unit);
    case opMul:
        return std::make_unique<TksAssignMulStmt>(scope, pos, unit);
    case opDivFloat:
        return std::make_unique<TksAssignDivStmt>(scope, pos, unit);
    default:
        return nullptr;
    }
}

bool NamesVariable(const TksExpressionNode* node, const TksCustomVariable* variable)
{
    // True only for a designator node that names exactly this variable object.
    auto* designatorNode = dynamic_cast<const TksDesignatorNode*>(node);
    return designatorNode && designatorNode->Variable() == variable;
}

// x := x - y becomes x -= y; x := y + x becomes x += y unless x is text or a variant, whose + does not
// commute. The operator node goes; the expression keeps the other operand.
std::unique_ptr<TksAssignmentStmt> Rewrite(TksDesignator& designator, TksExpression& expression, TksScript& scope,
    const std::string& pos, const std::string& unit)
{
    auto* plain = dynamic_cast<TksVariableDesignator*>(&designator);
    auto* op = dynamic_cast<TksOperatorNode*>(expression.Root());
    // Only a plain variable as target and a binary operator node that is not string concatenation
    // can be rewritten.
    if (!plain || !op || op->IsStrCat || !op->Left || !op->Right)
        return nullptr;
    TksCustomVariable* variable = plain->Variable();
    bool leftIsTarget = NamesVariable(op->Left.get(), variable);
    bool commutes = op->OpCode == opPlus || op->OpCode == opMul;
    // Example: with x an integer, x := 5 + x becomes x += 5, but x := 5 - x stays a plain
    // assignment because minus does not commute; a text, char or variant x is never taken from the
    // right.
    bool rightIsTarget = !leftIsTarget && commutes && NamesVariable(op->Right.get(), variable)
        && variable->Kind != vkString && variable->Kind != vkVariant && variable->Kind != vkChar;
    if (!leftIsTarget && !rightIsTarget)
        return nullptr;
    std::unique_ptr<TksAssignmentStmt> statement = CompoundFor(op->OpCode, scope, pos, unit);
    if (!statement)
        return nullptr;
    // The operator node is taken out of the expression and the other operand becomes the new root;
    // the operator and the target operand are destroyed when root goes out of scope.
    std::unique_ptr<TksExpressionNode> root = expression.TakeRoot();
    auto& node = static_cast<TksOperatorNode&>(*root);
    expression.SetRoot(std::move(leftIsTarget ? node.Right : node.Left));
    return statement;
}

} // namespace

void TksProgramBuilder::BuildAssignment(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    std::string pos = element.Prop("pos");
    TksXMLItem* dsgn = element.Child("dsgn");
    TksXMLItem* expr = element.Child("expr");
    TksXMLItem* modificator = element.Child("modificator");
    // Both the designator and the expression are required; a missing one is reported as an invalid
    // language.
    if (!dsgn || !expr)
        Fail(ScriptMessage(SInvalidLanguage));
    std::unique_ptr<TksDesignator> designator = BuildDesignator(*dsgn, Mode::Normal, scope);
    if (designator->ReadOnly) {
        // The position is reset to the statement's own, so the error points at the assignment
        // rather than inside the designator.
        currentPos_ = pos;
        Fail(ScriptMessage(SLeftCantAssigned));
    }
    std::unique_ptr<TksExpression> expression = BuildExpression(*expr, scope);
    currentPos_ = pos;
    // The types are checked before a statement kind is chosen, so every form of the assignment
    // passes the same check.
    RequireSuits(*designator, *expression);
    std::unique_ptr<TksAssignmentStmt> statement;
    if (modificator) {
        std::string op = TextOf(*modificator);
        // The modificator text picks the operator; any text other than "+", "-" and "*" is taken
        // as division.
        statement = CompoundFor(op == "+" ? opPlus
                : op == "-"               ? opMinus
                : op == "*"               ? opMul
                                          : opDivFloat,
            scope, pos, currentUnit_);
    } else {
        statement = Rewrite(*designator, *expression, scope, pos, currentUnit_);
    }
    if (!statement)
        statement = std::make_unique<TksAssignmentStmt>(scope, pos, currentUnit_);
    statement->Designator = std::move(designator);
    statement->Expression = std::move(expression);
    // PrepareShortcuts runs only after both the designator and the expression are in place.
    statement->PrepareShortcuts();
    // The code line is noted here because AddStatement is not used; the statement kind is only
    // known after the rewrite.
    program_.Root().NoteCodeLine(currentUnit_, pos);
    list.AddStatement(std::move(statement));
}

void TksProgramBuilder::BuildCall(TksXMLItem& element, TksScript& scope, TksStatement& list, bool destructor)
{
    TksXMLItem* dsgn = element.Child("dsgn");
    if (!dsgn)
        Fail(ScriptMessage(SInvalidLanguage));
    auto* statement = AddStatement<TksCallStmt>(element, list, scope);
    statement->Designator = BuildDesignator(*dsgn, destructor ? Mode::Destructor : Mode::Normal, scope);
    // A call statement discards the value, so the designator is told not to produce one.
    statement->Designator->WantsResult = false;
    if (TksXMLItem* modificator = element.Child("modificator")) {
        statement->Modificator = TextOf(*modificator);
        // A modificator is accepted only on a designator that is not read-only.
        if (statement->Designator->ReadOnly) {
            currentPos_ = element.Prop("pos");
            Fail(ScriptMessage(SLeftCantAssigned));
        }
    }
    statement->PrepareShortcuts();
}

void TksProgramBuilder::BuildIf(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    auto* statement = AddStatement<TksIfStmt>(element, list, scope);
    for (int i = 0; i < element.Count(); ++i) {
        TksXMLItem& child = *element.Items(i);
        // Only the first expr child becomes the condition; then-statements go into the if
        // statement itself and else-statements into its ElseList.
        if (Is(child, "expr") && !statement->Condition)
            statement->Condition = BuildExpression(child, scope);
        else if (Is(child, "thenstmt"))
            BuildChildren(child, scope, *statement);
        else if (Is(child, "elsestmt"))
            BuildChildren(child, scope, *statement->ElseList);
    }
    if (!statement->Condition)
        Fail(ScriptMessage(SInvalidLanguage));
}

void TksProgramBuilder::BuildCase(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    auto* statement = AddStatement<TksCaseStmt>(element, list, scope);
    // The statement copies the builder's SwitchConsumesBreak setting.
    statement->ConsumesBreak = SwitchConsumesBreak;
    if (element.Count() == 0)
        Fail(ScriptMessage(SInvalidLanguage));
    // The first child is the selector expression; the branches follow it.
    statement->Condition = BuildExpression(*element.Items(0), scope);
    for (int i = 1; i < element.Count(); ++i) {
        TksXMLItem& child = *element.Items(i);
        SetPos(child);
        if (!Is(child, "caseselector")) {
            // A child that is not a selector becomes the else branch only when it is the last one;
            // other such children, and selectors without exactly two children, are skipped.
            if (i == element.Count() - 1)
                BuildStatement(child, scope, *statement->ElseList);
            continue;
        }
        if (child.Count() != 2)
            continue;
        auto selector = std::make_unique<TksCaseSelector>(scope, child.Prop("pos"), currentUnit_);
        // A selector's first child is the set of values it matches, and its second child is the
        // statement it runs.
        selector->SetExpression = BuildSet(*child.Items(0), scope);
        BuildStatement(*child.Items(1), scope, *selector);
        statement->AddStatement(std::move(selector));
    }
}

TksCustomVariable* TksProgramBuilder::LoopVariable(TksXMLItem& element, TksScript& scope)
{
    TksXMLItem* ident = element.Child("ident");
    std::string name = ident ? TextOf(*ident) : std::string();
    TksCustomVariable* variable = scope.Lookup(name);
    // An unknown name goes through Undeclared; the result must be a writable TksVariable of
    // integer, float or variant kind, otherwise the for statement fails with SForError.
    if (!variable && !name.empty())
        variable = Undeclared(name, scope);
    bool numeric
        = variable && (variable->Kind == vkInteger || variable->Kind == vkFloat || variable->Kind == vkVariant);
    if (!dynamic_cast<TksVariable*>(variable) || !numeric || variable->ReadOnly) {
        currentPos_ = element.Prop("pos");
        Fail(ScriptMessage(SForError));
    }
    return variable;
}

namespace {

std::vector<TksXMLItem*> ChildrenNamed(TksXMLItem& element, std::string_view name)
{
    std::vector<TksXMLItem*> found;
    for (int i = 0; i < element.Count(); ++i)
        if (Is(*element.Items(i), name))
            found.push_back(element.Items(i));
    return found;
}

} // namespace

void TksProgramBuilder::BuildFor(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    auto* statement = AddStatement<TksForStmt>(element, list, scope);
    statement->Variable = LoopVariable(element, scope);
    // The first two expr children are the start and the end; the body starts right after the end.
    // Example: [ident, expr, expr, s1, s2] builds s1 and s2.
    std::vector<TksXMLItem*> bounds = ChildrenNamed(element, "expr");
    if (bounds.size() < 2)
        Fail(ScriptMessage(SInvalidLanguage));
    statement->StartExpr = BuildExpression(*bounds[0], scope);
    RequireSuits(*statement->Variable, *statement->StartExpr);
    statement->EndExpr = BuildExpression(*bounds[1], scope);
    RequireSuits(*statement->Variable, *statement->EndExpr);
    // The presence of a "downto" child selects a descending loop.
    statement->Descending = element.Child("downto") != nullptr;
    BuildChildren(element, scope, *statement, element.IndexOf(bounds[1]) + 1);
}

void TksProgramBuilder::BuildVbFor(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    auto* statement = AddStatement<TksVbForStmt>(element, list, scope);
    statement->Variable = LoopVariable(element, scope);
    // Up to three expr children directly after the ident are start, end and an optional step, each
    // checked against the variable. Example: [ident, expr, expr, expr, s] leaves i at 4, so s is
    // the body.
    int i = element.IndexOf(element.Child("ident")) + 1;
    std::vector<std::unique_ptr<TksExpression>> parts;
    for (; i < element.Count() && Is(*element.Items(i), "expr") && parts.size() < 3; ++i) {
        parts.push_back(BuildExpression(*element.Items(i), scope));
        RequireSuits(*statement->Variable, *parts.back());
    }
    if (parts.size() < 2)
        Fail(ScriptMessage(SInvalidLanguage));
    statement->StartExpr = std::move(parts[0]);
    statement->EndExpr = std::move(parts[1]);
    if (parts.size() > 2)
        statement->StepExpr = std::move(parts[2]);
    BuildChildren(element, scope, *statement, i);
}

void TksProgramBuilder::BuildCppFor(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    auto* statement = AddStatement<TksCppForStmt>(element, list, scope);
    int i = 0;
    // Each part is optional and taken only when the next child has the expected kind: init
    // statements, then the condition, then step statements; a missing condition leaves Condition
    // empty.
    if (i < element.Count() && Is(*element.Items(i), "compoundstmt"))
        BuildChildren(*element.Items(i++), scope, *statement->InitList);
    if (i < element.Count() && Is(*element.Items(i), "expr"))
        statement->Condition = BuildExpression(*element.Items(i++), scope);
    if (i < element.Count() && Is(*element.Items(i), "compoundstmt"))
        BuildChildren(*element.Items(i++), scope, *statement->StepList);
    BuildChildren(element, scope, *statement, i);
}

void TksProgramBuilder::BuildWhile(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    auto* statement = AddStatement<TksWhileStmt>(element, list, scope);
    TksXMLItem* condition = element.Child("expr");
    if (!condition)
        Fail(ScriptMessage(SInvalidLanguage));
    statement->Condition = BuildExpression(*condition, scope);
    // The body is every child after the condition.
    BuildChildren(element, scope, *statement, element.IndexOf(condition) + 1);
}

void TksProgramBuilder::BuildRepeat(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    auto* statement = AddStatement<TksRepeatStmt>(element, list, scope);
    std::vector<TksXMLItem*> conditions = ChildrenNamed(element, "expr");
    if (conditions.empty())
        Fail(ScriptMessage(SInvalidLanguage));
    // The last expr child is the loop condition; only the children before it are built as the
    // body.
    int last = element.IndexOf(conditions.back());
    for (int i = 0; i < last; ++i)
        BuildStatement(*element.Items(i), scope, *statement);
    statement->Condition = BuildExpression(*conditions.back(), scope);
    // An "inverse" child inverts the meaning of the condition.
    statement->InverseCondition = element.Child("inverse") != nullptr;
}

void TksProgramBuilder::BuildTry(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    auto* statement = AddStatement<TksTryStmt>(element, list, scope);
    for (int i = 0; i < element.Count(); ++i) {
        TksXMLItem& child = *element.Items(i);
        // Handler children go into HandlerList; IsExcept follows the last handler element seen;
        // every other child goes into the guarded body.
        if (Is(child, "exceptstmt") || Is(child, "finallystmt")) {
            statement->IsExcept = Is(child, "exceptstmt");
            BuildChildren(child, scope, *statement->HandlerList);
        } else {
            BuildStatement(child, scope, *statement);
        }
    }
}

void TksProgramBuilder::BuildReturn(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    // A return with a value is built as a synthetic assignment of that expression to Result, with
    // the same positions, and then an exit; a bare return is just the exit.
    if (TksXMLItem* expr = element.Child("expr")) {
        TksXMLItem assignment;
        assignment.Name = "assignstmt";
        assignment.SetProp("pos", element.Prop("pos"));
        TksXMLItem* dsgn = assignment.Add();
        dsgn->Name = "dsgn";
        dsgn->SetProp("pos", expr->Prop("pos"));
        TksXMLItem* node = dsgn->Add();
        node->Name = "node";
        node->SetProp("text", "Result");
        node->SetProp("pos", expr->Prop("pos"));
        // The new element receives a copy of the expression subtree made by Assign.
        assignment.Add()->Assign(*expr);
        BuildAssignment(assignment, scope, list);
    }
    AddStatement<TksExitStmt>(element, list, scope);
}

void TksProgramBuilder::BuildWith(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    // The designators come first and the body statement last; an empty body leaves no element, so a
    // designator may be the last child too.
    std::size_t pushed = 0;
    for (int i = 0; i < element.Count(); ++i) {
        TksXMLItem& child = *element.Items(i);
        if (!Is(child, "dsgn"))
            continue;
        SetPos(child);
        std::unique_ptr<TksDesignator> designator = BuildDesignator(child, Mode::Normal, scope);
        // The designator must be a class or a variant, otherwise the build fails with
        // SClassRequired.
        if (designator->Kind != vkClass && designator->Kind != vkVariant)
            Fail(ScriptMessage(SClassRequired));
        // The hidden variable takes the smallest decimal name that is unused in this scope and by
        // any open with statement. Example: with "0" taken, the name is "1".
        std::string hidden;
        for (int n = 0;; ++n) {
            hidden = std::to_string(n);
            bool used = scope.LookupLocal(hidden) != nullptr;
            for (TksWithStmt* with : withScopes_)
                used = used || with->HiddenVariable->Name == hidden;
            if (!used)
                break;
        }
        auto variable = std::make_unique<TksVariable>(hidden, designator->Kind, designator->TypeName);
        TksCustomVariable* raw = variable.get();
        scope.AddItem(hidden, std::move(variable));
        auto* statement = AddStatement<TksWithStmt>(child, list, scope);
        statement->HiddenVariable = raw;
        statement->Designator = std::move(designator);
        // The with statement stays in withScopes_ while the rest of the with element is built.
        withScopes_.push_back(statement);
        ++pushed;
    }
    // Only a last child that is not a designator is the body; it is built into the same list after
    // the with statements.
    if (element.Count() > 0 && !Is(*element.Items(element.Count() - 1), "dsgn"))
        BuildStatement(*element.Items(element.Count() - 1), scope, list);
    // Drops exactly the with statements this call pushed, so those of enclosing with elements
    // stay.
    withScopes_.resize(withScopes_.size() - pushed);
}

void TksProgramBuilder::BuildUses(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    std::string outerUnit = currentUnit_;
    // Statements and errors carry the unit's name while it is built; the outer unit is put back
    // afterwards.
    currentUnit_ = element.Prop("unit");
    std::string ilText;
    // When the OnGetILUnit handler supplies text for the unit, it is parsed and its root is built
    // as a block in the current scope; otherwise each child of the uses element is built as a
    // block.
    if (program_.Root().OnGetILUnit)
        program_.Root().OnGetILUnit(program_.Root(), currentUnit_, ilText);
    if (!ilText.empty()) {
        TksXMLDocument unit;
        std::istringstream in(ilText);
        unit.LoadFromStream(in);
        BuildBlock(unit.Root(), scope, list);
    } else {
        for (int i = 0; i < element.Count(); ++i)
            BuildBlock(*element.Items(i), scope, list);
    }
    currentUnit_ = outerUnit;
}

} // namespace qbx
