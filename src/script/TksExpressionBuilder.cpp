// Building expressions, sets and designators from the intermediate program.
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/ObjectHandles.h"
#include "base/Unicode.h"
#include "script/TksDesignator.h"
#include "script/TksExpression.h"
#include "script/TksHelpers.h"
#include "script/TksHostHelpers.h"
#include "script/TksMessages.h"
#include "script/TksParser.h"
#include "script/TksProgramBuilder.h"
#include "script/TksScript.h"
#include "script/TksStatements.h"
#include "script/TksXMLDocument.h"

#include <limits>

namespace qbx {
namespace {

// A number or string literal as the grammar wrote it.
Variant Literal(const std::string& text)
{
    // A quoted literal keeps the text between its first and last characters, so 'abc' gives abc; a
    // lone quote character gives an empty string.
    if (!text.empty() && text.front() == '\'')
        return Variant(text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string());
    // Whole numbers that fit 32 bits become an int, and larger ones an int64: 2147483647 stays
    // int, while 3000000000 becomes int64.
    long long whole = 0;
    if (TryTextToInt64(text, whole)) {
        if (whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<int>(whole));
        return Variant(static_cast<std::int64_t>(whole));
    }
    // Text that is neither quoted nor a whole number, such as 1.5 or 1e3, is read as a double.
    return Variant(static_cast<double>(TextToFloat(text)));
}

bool ReadPosition(const std::string& pos, int& line, int& column)
{
    std::size_t colon = pos.find(':');
    if (colon == std::string::npos)
        return false;
    long long l = 0, c = 0;
    if (!TryTextToInt64(pos.substr(0, colon), l) || !TryTextToInt64(pos.substr(colon + 1), c))
        return false;
    line = static_cast<int>(l);
    column = static_cast<int>(c);
    return true;
}

// The source between two positions of the main text.
std::string SourceBetween(const TksParser& source, const std::string& from, const std::string& to)
{
    int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    if (!ReadPosition(from, l1, c1) || !ReadPosition(to, l2, c2))
        return "";
    // a and b are 1-based offsets into the source text. The text runs from a up to but not
    // including b, so a=3 and b=7 take the four characters from index 2. Any reversed or
    // out-of-range pair gives an empty string.
    int a = source.PositionFromText(l1, c1), b = source.PositionFromText(l2, c2);
    if (a < 1 || b < a || b - 1 > source.Size())
        return "";
    return std::string(
        TrimBlanks(source.SourceText().substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a))));
}

// The script class name of an object value, or an empty string when the value holds no object.
std::string ObjectClassName(const Variant& value)
{
    const HandleTarget* object = value.AsObject();
    return object ? ScriptClassNameOf(*object) : std::string();
}

} // namespace

// The children are fed into the tree in source order and then finished. On a type mismatch,
// currentPos_ is moved to the failing operator so that Fail reports that spot and not the start of
// the expression. ExprText is only filled when source text is available.
std::unique_ptr<TksExpression> TksProgramBuilder::BuildExpression(TksXMLItem& element, TksScript& scope)
{
    SetPos(element);
    auto expression = std::make_unique<TksExpression>(scope);
    expression->SourcePos = element.Prop("pos");
    ReadExpression(element, *expression, scope);
    std::string failedPos;
    if (!expression->FinishExpression(failedPos)) {
        currentPos_ = failedPos;
        Fail(ScriptMessage(SIncompatibleTypes));
    }
    if (source_)
        expression->ExprText = SourceBetween(*source_, element.Prop("pos"), element.Prop("pos1"));
    return expression;
}

void TksProgramBuilder::ReadExpression(TksXMLItem& element, TksExpression& expression, TksScript& scope)
{
    // Nested expr elements are read into the same expression by recursion, so bracket operators
    // and operands from every depth reach the tree builder in one flat source-ordered stream.
    // Children with other names are ignored.
    for (int i = 0; i < element.Count(); ++i) {
        TksXMLItem& child = *element.Items(i);
        SetPos(child);
        std::string pos = child.Prop("pos");
        const std::string& kind = child.Name;
        if (kind == "op") {
            std::string text = child.Prop("text");
            // An operator whose right operand failed to parse stays behind at the end of its element.
            if (text != ")" && i == element.Count() - 1)
                continue;
            expression.AddOperator(text, pos);
        } else if (kind == "number" || kind == "string") {
            expression.AddConstant(Literal(child.Prop("text")), pos);
        } else if (kind == "dsgn") {
            expression.AddDesignator(BuildDesignator(child, Mode::Normal, scope), pos);
        } else if (kind == "new") {
            // A new expression must wrap a designator. Building it in Constructor mode appends the
            // class's Create member as a step.
            TksXMLItem* dsgn = child.Child("dsgn");
            if (!dsgn)
                Fail(ScriptMessage(SInvalidLanguage));
            expression.AddDesignator(BuildDesignator(*dsgn, Mode::Constructor, scope), pos);
        } else if (kind == "set") {
            expression.AddSet(BuildSet(child, scope), pos);
        } else if (kind == "expr") {
            ReadExpression(child, expression, scope);
        }
    }
}

// Entries are added in child order. The expr children 3, range, 5 become 3, nullptr, 5, the low,
// marker, high shape that TksSetExpression reads as 3..5. Other child names are skipped.
std::unique_ptr<TksSetExpression> TksProgramBuilder::BuildSet(TksXMLItem& element, TksScript& scope)
{
    auto set = std::make_unique<TksSetExpression>();
    for (int i = 0; i < element.Count(); ++i) {
        TksXMLItem& child = *element.Items(i);
        if (child.Name == "expr")
            set->AddEntry(BuildExpression(child, scope));
        else if (child.Name == "range")
            set->AddEntry(nullptr);
    }
    return set;
}

// An implicit variable is a Variant item added to the root scope, not to the scope of the use, and
// it is tagged with the current source position and unit.
TksCustomVariable* TksProgramBuilder::Global(const std::string& name, TksScript&)
{
    TksScript& root = program_.Root();
    auto variable = std::make_unique<TksVariable>(name, vkVariant, "");
    variable->SourcePos = currentPos_;
    variable->UnitName = currentUnit_;
    return static_cast<TksCustomVariable*>(root.AddItem(name, std::move(variable)));
}

// With declarations required, an unknown name is an error. Otherwise it becomes an implicit
// global.
TksCustomVariable* TksProgramBuilder::Undeclared(const std::string& name, TksScript& scope)
{
    if (declareVarsRequired_)
        Fail(ScriptMessage(SIdUndeclared, name));
    return Global(name, scope);
}

// Copies the designator element so it can be rebuilt later by ResolveLateDesignator, once values
// are known. frontName, when given, is put in as a leading node, so a with-variable's name starts
// the copy. LateMember keeps the member that could not be resolved.
void TksProgramBuilder::MakeLateBound(
    TksDesignator& designator, TksXMLItem& element, const std::string& frontName, const std::string& member)
{
    designator.LateMember = member;
    auto copy = std::make_unique<TksXMLItem>();
    copy->Name = element.Name;
    copy->Text = element.Text;
    copy->SetProp("pos", element.Prop("pos"));
    if (!frontName.empty()) {
        TksXMLItem* front = copy->Add();
        front->Name = "node";
        front->SetProp("text", frontName);
        front->SetProp("pos", element.Prop("pos"));
    }
    for (int i = 0; i < element.Count(); ++i)
        copy->Add()->Assign(*element.Items(i));
    // Only the first step survives. With three steps, indexes 2 and then 1 are extracted.
    while (designator.StepCount() > 1)
        designator.Extract(designator.StepCount() - 1);
    designator.LateBinding = std::move(copy);
}

// With scopes are searched innermost first. A with's hidden variable only counts when the current
// scope still resolves its name to that same variable. A class-typed one adds two steps (hidden,
// member) when the class has the member. A Variant one makes the designator late-bound when the
// name is not otherwise visible. Otherwise the name is looked up normally, falling back to an
// implicit global.
TksCustomVariable* TksProgramBuilder::FirstStep(
    TksXMLItem& node, TksDesignator& designator, TksScript& scope, TksXMLItem& element)
{
    std::string name = node.Prop("text"), pos = node.Prop("pos");
    for (auto it = withScopes_.rbegin(); it != withScopes_.rend(); ++it) {
        TksCustomVariable* hidden = (*it)->HiddenVariable;
        if (scope.LookupLocal(hidden->Name) != hidden)
            continue;
        if (hidden->Kind == vkClass) {
            TksClassVariable* cls = scope.LookupClass(hidden->TypeName);
            if (TksCustomVariable* member = cls ? cls->FindMember(name, scope) : nullptr) {
                designator.AddStep(hidden, pos);
                designator.AddStep(member, pos);
                return member;
            }
        } else if (hidden->Kind == vkVariant && !scope.Lookup(name)) {
            designator.AddStep(hidden, pos);
            MakeLateBound(designator, element, hidden->Name, name);
            return hidden;
        }
    }
    TksCustomVariable* target = scope.Lookup(name);
    if (!target)
        target = Undeclared(name, scope);
    designator.AddStep(target, pos);
    return target;
}

// One step after the first: false when the designator became late-bound.
bool TksProgramBuilder::NextStep(TksXMLItem& node, TksDesignator& designator, TksScript& scope, TksXMLItem& element)
{
    std::string text = node.Prop("text"), pos = node.Prop("pos");
    // Each step is decided by the target of the step before it.
    TksDesignatorItem& previous = *designator.Step(designator.StepCount() - 1);
    TksCustomVariable* target = previous.Target;
    auto* method = dynamic_cast<TksMethodHelper*>(target);
    // An indexed property must take its index before anything else. The "[" node only marks the
    // index as given and adds no step, so the following expr children become that property's
    // arguments.
    if (method && method->IsIndexedProperty && !previous.IndexGiven) {
        if (text != "[")
            Fail(ScriptMessage(SIndexRequired));
        previous.IndexGiven = true;
        return true;
    }
    TksVarKind kind = target->Kind;
    std::string typeName = target->TypeName;
    // A Variant target is judged by the value it holds while the program is being built. Null or
    // Empty defers the step to run time, text is indexed as a string, an array goes to the array
    // helper, and anything else is treated as an object of its script class.
    if (kind == vkVariant) {
        const Variant& value = target->Value;
        if (value.IsNull() || value.IsEmpty()) {
            MakeLateBound(designator, element, "", text);
            return false;
        }
        if (value.IsText()) {
            kind = vkString;
        } else if (value.IsArray()) {
            if (text != "[")
                Fail(ScriptMessage(SIndexRequired));
            designator.AddStep(scope.Lookup("__ArrayHelper"), pos);
            return true;
        } else {
            kind = vkClass;
            typeName = ObjectClassName(value);
        }
    }
    switch (kind) {
    case vkString:
    case vkChar: {
        if (text != "[")
            Fail(ScriptMessage(SStringError));
        TksCustomVariable* helper = scope.Lookup("__StringHelper");
        if (!helper)
            Fail(ScriptMessage(SIdUndeclared, "__StringHelper"));
        designator.AddStep(helper, pos);
        return true;
    }
    case vkClass: {
        TksClassVariable* cls = scope.LookupClass(typeName);
        if (!cls)
            Fail(ScriptMessage(SUnknownType, typeName));
        // Indexing an object uses its class's default property, which counts as already indexed.
        if (text == "[") {
            if (!cls->DefaultProperty)
                Fail(ScriptMessage(SClassError, cls->Name));
            designator.AddStep(cls->DefaultProperty, pos)->IndexGiven = true;
            return true;
        }
        if (TksCustomVariable* member = cls->FindMember(text, scope)) {
            designator.AddStep(member, pos);
            return true;
        }
        // When the class has no such member, a missing or zero object reference defers the step to
        // run time. A live object is searched for an owned component of that name.
        const Variant& value = target->Value;
        if (value.IsNull() || value.IsEmpty() || (value.IsNumeric() && value.AsInt64() == 0)) {
            MakeLateBound(designator, element, "", text);
            return false;
        }
        std::string className;
        HandleTarget* object = value.IsObject() || value.IsInteger() ? value.AsObject() : nullptr;
        if (HandleTarget* owned = object ? FindOwnedComponent(*object, text, className) : nullptr) {
            auto component = std::make_unique<TksComponentHelper>(text, className, owned);
            // The component helper is owned by the step, so it lives as long as the designator.
            designator.AddStep(component.get(), pos)->OwnedTarget = std::move(component);
            return true;
        }
        Fail(ScriptMessage(SIdUndeclared, text));
    }
    case vkArray: {
        // An array's own linked helper is preferred over the shared __ArrayHelper.
        TksCustomVariable* helper = target->LinkedItem ? target->LinkedItem : scope.Lookup("__ArrayHelper");
        designator.AddStep(helper, pos);
        return true;
    }
    default:
        // Only strings, characters, classes, arrays and Variants can take a further step.
        Fail(ScriptMessage(SArrayRequired));
    }
}

// Checks each step's argument count against its parameters. For example, three parameters with one
// optional and two given: required is 2, so the count passes and one default is appended. Defaults
// are appended as finished constant expressions. Steps whose target is itself a designator are
// skipped, and PassesSource targets skip the per-argument type check.
void TksProgramBuilder::CheckArguments(TksDesignator& designator, TksScript& scope)
{
    for (int s = 0; s < designator.StepCount(); ++s) {
        TksDesignatorItem& step = *designator.Step(s);
        TksCustomVariable& target = *step.Target;
        if (dynamic_cast<TksDesignator*>(&target))
            continue;
        int given = step.Count(), params = target.Count(), required = 0;
        for (int i = 0; i < params; ++i)
            required += target.Param(i)->IsOptional ? 0 : 1;
        // Set before the checks so that a failure reports this step's position.
        currentPos_ = step.SourcePos;
        if (given < required)
            Fail(ScriptMessage(SNotEnoughParams));
        if (given > params)
            Fail(ScriptMessage(STooManyParams));
        for (int i = given; i < params; ++i) {
            auto constant = std::make_unique<TksExpression>(scope);
            constant->AddConstant(target.Param(i)->DefaultValue, step.SourcePos);
            std::string unusedPos;
            constant->FinishExpression(unusedPos);
            step.Add(std::move(constant));
        }
        if (target.PassesSource)
            continue;
        for (int i = 0; i < given; ++i)
            RequireSuits(*target.Param(i), *step.Argument(i));
    }
}

// Swaps in a specialised designator for three shapes: a lone argument-free variable, a string or
// char variable with one string-helper index, and an array variable indexed through its own linked
// helper. Anything else is returned unchanged. The steps are moved and the shape is recomputed for
// the new object.
std::unique_ptr<TksDesignator> TksProgramBuilder::Specialise(std::unique_ptr<TksDesignator> designator)
{
    std::unique_ptr<TksDesignator> special;
    TksDesignatorItem* first = designator->StepCount() > 0 ? designator->Step(0) : nullptr;
    auto* variable = first && first->Count() == 0 ? dynamic_cast<TksVariable*>(first->Target) : nullptr;
    if (variable && designator->StepCount() == 1) {
        special = std::make_unique<TksVariableDesignator>(*designator->Program);
    } else if (variable && designator->StepCount() == 2) {
        TksDesignatorItem& index = *designator->Step(1);
        bool text = (variable->Kind == vkString || variable->Kind == vkChar)
            && dynamic_cast<TksStringHelper*>(index.Target) && index.Count() == 1;
        // The trailing LinkedItem test keeps a null LinkedItem from matching a null target.
        bool element = variable->Kind == vkArray && index.Target == variable->LinkedItem && variable->LinkedItem;
        if (text)
            special = std::make_unique<TksStringDesignator>(*designator->Program);
        else if (element)
            special = std::make_unique<TksArrayDesignator>(*designator->Program);
    }
    if (!special)
        return designator;
    special->WantsResult = designator->WantsResult;
    special->TakeStepsFrom(*designator);
    special->TakeShapeFromSteps();
    return special;
}

std::unique_ptr<TksDesignator> TksProgramBuilder::BuildDesignator(TksXMLItem& element, Mode mode, TksScript& scope)
{
    SetPos(element);
    auto designator = std::make_unique<TksDesignator>(scope);
    designator->SourcePos = element.Prop("pos");
    // The addr form must be exactly addr followed by one node. It yields a read-only string
    // holding that node's name, owned by its step, and it skips the argument checks.
    if (element.Count() > 0 && element.Items(0)->Name == "addr") {
        if (element.Count() != 2 || element.Items(1)->Name != "node")
            Fail(ScriptMessage(SVarRequired));
        auto name = std::make_unique<TksVariable>("", vkString, "");
        name->Value = Variant(element.Items(1)->Prop("text"));
        name->ReadOnly = true;
        TksDesignatorItem* step = designator->AddStep(name.get(), element.Items(1)->Prop("pos"));
        step->OwnedTarget = std::move(name);
        designator->TakeShapeFromSteps();
        return designator;
    }
    bool first = true;
    // Building stops as soon as a step makes the designator late-bound.
    for (int i = 0; i < element.Count() && !designator->LateBinding; ++i) {
        TksXMLItem& child = *element.Items(i);
        SetPos(child);
        if (child.Name == "node" && first) {
            first = false;
            TksCustomVariable* target = FirstStep(child, *designator, scope, element);
            // In Constructor mode the first name must be a class, and its Create member is
            // appended as the call.
            if (mode == Mode::Constructor && !designator->LateBinding) {
                auto* cls = dynamic_cast<TksClassVariable*>(target);
                if (!cls)
                    Fail(ScriptMessage(SClassRequired));
                TksCustomVariable* create = cls->FindMember("Create", scope);
                if (!create)
                    Fail(ScriptMessage(SIdUndeclared, "Create"));
                designator->AddStep(create, child.Prop("pos"));
            }
        } else if (child.Name == "node") {
            if (!NextStep(child, *designator, scope, element))
                break;
        } else if (child.Name == "expr" && designator->StepCount() > 0) {
            // An expr child is an argument of the latest step. One that comes before any step is
            // dropped.
            designator->Step(designator->StepCount() - 1)->Add(BuildExpression(child, scope));
        }
    }
    // A late-bound designator is a writable Variant whose arguments are discarded, since the whole
    // saved element is rebuilt at run time.
    if (designator->LateBinding) {
        designator->Kind = vkVariant;
        designator->TypeName.clear();
        designator->ReadOnly = false;
        for (int s = 0; s < designator->StepCount(); ++s)
            designator->Step(s)->Clear();
        return designator;
    }
    if (designator->StepCount() == 0)
        Fail(ScriptMessage(SInvalidLanguage));
    // In Destructor mode the last step must yield a class or Variant, and TObject's Free is
    // appended as the call.
    if (mode == Mode::Destructor) {
        TksVarKind kind = designator->Step(designator->StepCount() - 1)->Target->Kind;
        if (kind != vkClass && kind != vkVariant)
            Fail(ScriptMessage(SClassRequired));
        TksClassVariable* base = scope.LookupClass("TObject");
        TksCustomVariable* free = base ? base->FindMember("Free", scope) : nullptr;
        if (!free)
            Fail(ScriptMessage(SUnknownType, "TObject"));
        designator->AddStep(free, element.Prop("pos"));
    }
    // Arguments are checked and defaults filled before the shape is taken, so the shape sees the
    // full argument lists.
    CheckArguments(*designator, scope);
    designator->TakeShapeFromSteps();
    return Specialise(std::move(designator));
}

// Rebuilds a late-bound designator at run time from its saved element. Variables now hold values,
// so NextStep can choose concrete steps.
void ResolveLateDesignator(TksDesignator& designator, TksXMLItem& element)
{
    TksProgramBuilder builder(*designator.Program, true, nullptr);
    std::unique_ptr<TksDesignator> resolved
        = builder.BuildDesignator(element, TksProgramBuilder::Mode::Normal, *designator.Program);
    // Still no object to apply the member to: the run cannot go on with a value that means nothing.
    if (resolved->LateBinding)
        RaiseNoObject(resolved->LateMember);
    // The steps are moved into the existing designator, so whatever refers to it stays valid.
    designator.TakeStepsFrom(*resolved);
    designator.TakeShapeFromSteps();
}

} // namespace qbx
