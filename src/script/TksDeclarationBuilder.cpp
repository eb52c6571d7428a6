// Building declarations: variables, parameters, constants and arrays, with their types.
#include "base/Unicode.h"
#include "script/TksDesignator.h"
#include "script/TksExpression.h"
#include "script/TksHelpers.h"
#include "script/TksMessages.h"
#include "script/TksProgramBuilder.h"
#include "script/TksScript.h"
#include "script/TksStatements.h"
#include "script/TksXMLDocument.h"

namespace qbx {
namespace {

// Yields the block's "types" child, or null when there is no block or no such child.
TksXMLItem* TypesOf(TksXMLItem* block)
{
    return block ? block->Child("types") : nullptr;
}

// Gives the value a fresh variable of the given kind starts with. Class references start as
// integer 0, while arrays, variants, enums and constructors start as Null.
Variant InitialValue(TksVarKind kind)
{
    switch (kind) {
    case vkBoolean:
        return Variant(false);
    case vkChar:
    case vkString:
        return Variant(std::string());
    case vkInteger:
    case vkClass:
        return Variant(0);
    case vkFloat:
        return Variant(0.0);
    case vkArray:
    case vkVariant:
    case vkEnum:
    case vkConstructor:
        return Variant::Null();
    }
    // Reached only for a kind outside the enumerators listed above.
    return Variant::Null();
}

} // namespace

// Looks up the name in the current block's types first and then in the program's, comparing with
// SameText. It returns the first match's "type" property, or the name unchanged when neither list
// has it. Only one level is followed, so an alias to another alias comes back as that alias's
// name.
std::string TksProgramBuilder::TypeAlias(const std::string& typeName) const
{
    for (TksXMLItem* types : { TypesOf(currentBlock_), TypesOf(programElement_) }) {
        if (!types)
            continue;
        for (int i = 0; i < types->Count(); ++i)
            if (SameText(types->Items(i)->Name, typeName))
                return types->Items(i)->Prop("type");
    }
    return typeName;
}

// Resolves aliases and then accepts only a type or class item from the scope. Classes and enums
// report their TypeName, and other types report the item's own name. Anything else fails with
// SUnknownType, naming the type as it was written rather than its alias.
TksVarKind TksProgramBuilder::ResolveType(const std::string& typeName, TksScript& scope, std::string& resolvedName)
{
    std::string name = TypeAlias(typeName);
    TksCustomVariable* item = scope.Lookup(name);
    if (dynamic_cast<TksTypeVariable*>(item) || dynamic_cast<TksClassVariable*>(item)) {
        resolvedName = item->Kind == vkClass || item->Kind == vkEnum ? item->TypeName : item->Name;
        return item->Kind;
    }
    Fail(ScriptMessage(SUnknownType, typeName));
}

// The names of a var element with their type, array and initial value: when the type follows the
// names every name shares the element's array and init, otherwise each takes those that follow it.
std::vector<TksProgramBuilder::VarName> TksProgramBuilder::ReadVarNames(TksXMLItem& element)
{
    std::vector<VarName> names;
    int typeAt = element.Find("type"), firstIdent = element.Find("ident");
    // Find gives a negative index when there is no such child, so names without a type default to
    // "Variant".
    std::string typeName = typeAt >= 0 ? element.Items(typeAt)->Prop("text") : "Variant";
    // With no type, typeAt is negative and cannot follow the first ident, so each name keeps only
    // the array and init that come after it.
    bool shared = typeAt > firstIdent;
    // One varparam marker makes every name of the element by-reference.
    bool byReference = element.Find("varparam") >= 0;
    for (int i = 0; i < element.Count(); ++i) {
        TksXMLItem& child = *element.Items(i);
        // An array or init child that comes before any name is ignored, because there is no name
        // yet to attach it to.
        if (child.Name == "ident")
            names.push_back({ child.Prop("text"), child.Prop("pos"), typeName, nullptr, nullptr, byReference });
        else if ((child.Name == "array" || child.Name == "init") && !names.empty() && !shared)
            (child.Name == "array" ? names.back().array : names.back().init) = &child;
    }
    if (shared)
        for (VarName& name : names) {
            name.array = element.Child("array");
            name.init = element.Child("init");
        }
    return names;
}

std::unique_ptr<TksCustomVariable> TksProgramBuilder::MakeVariable(
    const VarName& name, TksScript& scope, bool parameter)
{
    std::string resolved;
    TksVarKind kind = ResolveType(name.typeName, scope, resolved);
    // Kept because an array declaration turns Kind into vkArray below, but its helper needs the
    // declared element kind.
    TksVarKind elementKind = kind;
    std::unique_ptr<TksCustomVariable> variable;
    // A parameter is always a TksParamItem whatever its kind, while other string and char
    // variables get the string variable class.
    if (parameter)
        variable = std::make_unique<TksParamItem>(name.name, kind, resolved);
    else if (kind == vkChar || kind == vkString)
        variable = std::make_unique<TksStringVariable>(name.name, kind, resolved);
    else
        variable = std::make_unique<TksVariable>(name.name, kind, resolved);
    variable->Value = InitialValue(kind);
    variable->SourcePos = name.pos;
    variable->UnitName = currentUnit_;
    if (name.array) {
        std::vector<ArrayBound> bounds;
        for (int i = 0; i < name.array->Count(); ++i) {
            TksXMLItem& dim = *name.array->Items(i);
            if (dim.Name != "dim")
                continue;
            SetPos(dim);
            std::vector<int> values;
            for (int j = 0; j < dim.Count(); ++j)
                if (dim.Items(j)->Name == "expr")
                    values.push_back(EvaluateNow(*dim.Items(j), scope).AsInteger());
            // A single value n gives bounds 0..n-1, so [5] is 0..4, and two values give low..high,
            // so [1, 10] is 1..10. Values after the second are ignored, and a dim with no
            // expression adds no bound.
            if (values.size() == 1)
                bounds.push_back({ 0, values[0] - 1 });
            else if (values.size() >= 2)
                bounds.push_back({ values[0], values[1] });
        }
        // An array element with no usable dim becomes a single-bound array 0..0.
        if (bounds.empty())
            bounds.push_back({ 0, 0 });
        variable->Value = Variant::CreateArray(bounds);
        // The scope owns the helper under an empty name, and the variable only points to it
        // through LinkedItem. The helper keeps the element kind and the number of dimensions.
        auto helper = std::make_unique<TksArrayHelper>(elementKind, static_cast<int>(bounds.size()));
        variable->LinkedItem = helper.get();
        scope.AddItem("", std::move(helper));
        variable->Kind = vkArray;
        variable->TypeName.clear();
    }
    // The default value is computed now, at build time, in the declaring scope, and having one
    // makes the parameter optional.
    if (auto* param = dynamic_cast<TksParamItem*>(variable.get())) {
        param->IsVarParam = name.byReference;
        if (TksXMLItem* expr = name.init ? name.init->Child("expr") : nullptr) {
            param->DefaultValue = EvaluateNow(*expr, scope);
            param->IsOptional = true;
        }
    }
    return variable;
}

void TksProgramBuilder::BuildVar(TksXMLItem& element, TksScript& scope, TksStatement& list)
{
    for (const VarName& name : ReadVarNames(element)) {
        // Sets the position used by any failure below, falling back to the element's position for
        // a name without its own.
        currentPos_ = name.pos.empty() ? element.Prop("pos") : name.pos;
        if (scope.LookupLocal(name.name))
            Fail(ScriptMessage(SIdRedeclared, name.name));
        std::unique_ptr<TksCustomVariable> variable = MakeVariable(name, scope, false);
        // Kept because ownership moves into the scope, and the initializer's designator still
        // needs to refer to the variable.
        TksCustomVariable* raw = variable.get();
        scope.AddItem(name.name, std::move(variable));
        // Without an initializer the variable keeps its kind's initial value and adds no
        // statement.
        TksXMLItem* expr = name.init ? name.init->Child("expr") : nullptr;
        if (!expr)
            continue;
        // The initial value is computed when execution reaches the declaration.
        std::string pos = name.init->Prop("pos");
        auto statement = std::make_unique<TksAssignmentStmt>(scope, pos, currentUnit_);
        statement->Designator = std::make_unique<TksVariableDesignator>(scope);
        statement->Designator->AddStep(raw, name.pos);
        // Gives the designator the variable's kind, type name and read-only flag, which
        // RequireSuits and the assignment rely on.
        statement->Designator->TakeShapeFromSteps();
        statement->Expression = BuildExpression(*expr, scope);
        // Moves the position to the initializer, so a type mismatch is reported there rather than
        // at the name.
        currentPos_ = pos;
        RequireSuits(*raw, *statement->Expression);
        statement->PrepareShortcuts();
        program_.Root().NoteCodeLine(currentUnit_, pos);
        list.AddStatement(std::move(statement));
    }
}

// Requires both a name and an expression, and otherwise fails with SInvalidLanguage. The
// constant's kind comes from the expression, its value is fixed now at build time, and it has no
// type name.
void TksProgramBuilder::BuildConst(TksXMLItem& element, TksScript& scope)
{
    TksXMLItem* ident = element.Child("ident");
    TksXMLItem* expr = element.Child("expr");
    if (!ident || !expr)
        Fail(ScriptMessage(SInvalidLanguage));
    std::string name = ident->Prop("text");
    if (scope.LookupLocal(name))
        Fail(ScriptMessage(SIdRedeclared, name));
    TksVarKind kind = vkVariant;
    Variant value = EvaluateNow(*expr, scope, &kind);
    auto constant = kind == vkString || kind == vkChar ? std::make_unique<TksStringVariable>(name, kind, "")
                                                       : std::make_unique<TksVariable>(name, kind, "");
    constant->Value = value;
    constant->ReadOnly = true;
    constant->SourcePos = element.Prop("pos");
    constant->UnitName = currentUnit_;
    scope.AddItem(name, std::move(constant));
}

// Builds a throwaway expression, optionally reports its kind, and reads its value at once. The
// expression is destroyed on return, so only the value survives. It serves constants, array bounds
// and parameter defaults.
Variant TksProgramBuilder::EvaluateNow(TksXMLItem& exprElement, TksScript& scope, TksVarKind* kind)
{
    std::unique_ptr<TksExpression> expression = BuildExpression(exprElement, scope);
    if (kind)
        *kind = expression->Kind;
    Variant value;
    expression->GetValue(value);
    return value;
}

} // namespace qbx
