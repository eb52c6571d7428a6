// Registering host items in a scope: types, constants, variables and functions from their declaration
// texts.
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Unicode.h"
#include "script/TksHelpers.h"
#include "script/TksParser.h"

namespace qbx {
namespace {

// Consumes the punctuation that Peek has just seen. Skipping blanks first makes ReadSymbol start
// at that character and not at the whitespace before it.
std::string NextSymbol(TksParser& lexer)
{
    lexer.SkipBlanks();
    return lexer.ReadSymbol();
}

// Looks at the next non-blank character without consuming it. The cast gives the character's
// unsigned value to compare with what NextNonBlank returns.
bool Peek(TksParser& lexer, char symbol)
{
    return lexer.NextNonBlank() == static_cast<unsigned char>(symbol);
}

// A parameter's default: a number, a string, a minus sign and a number, or an item's value.
Variant ReadDefault(TksParser& lexer, const TksScript& scope)
{
    // The minus sign is consumed on its own, so ReadNumber sees only the digits. For "-5", whole
    // is 5 and is negated to -5.
    bool negative = Peek(lexer, '-');
    if (negative)
        NextSymbol(lexer);
    lexer.SkipBlanks();
    std::string number = lexer.ReadNumber();
    if (!number.empty()) {
        long long whole = 0;
        long double real = 0;
        // Text that parses as a whole number becomes an int Variant. Text such as "2.5" fails here
        // and falls through to the floating read, so "-2.5" gives the double -2.5.
        if (TryTextToInt64(number, whole))
            return Variant(static_cast<int>(negative ? -whole : whole));
        TryTextToFloat(number, real);
        return Variant(static_cast<double>(negative ? -real : real));
    }
    // The literal comes back with its delimiters, so the substr drops its first and last
    // characters. For example, 'abc' gives abc.
    std::string text = lexer.ReadString();
    if (!text.empty())
        return Variant(text.substr(1, text.size() - 2));
    // Otherwise a word names an item in the scope chain, and that item's current value becomes the
    // default. A missing word or an unknown name gives Null, which ReadParameterGroup treats as
    // having no default.
    std::string name = lexer.ReadWord();
    TksCustomVariable* item = name.empty() ? nullptr : scope.Lookup(name);
    return item ? item->Value : Variant::Null();
}

// One group: [var|const] name {, name} : type [= default]
void ReadParameterGroup(TksParser& lexer, TksMethodHelper& method, const TksScript& scope)
{
    // The first word is either the var or const modifier or the group's first name. After a
    // modifier, the next word is the first name.
    std::string word = lexer.ReadWord();
    bool byReference = SameText(word, "var");
    if (byReference || SameText(word, "const"))
        word = lexer.ReadWord();
    std::vector<std::string> names { word };
    while (Peek(lexer, ',')) {
        NextSymbol(lexer);
        names.push_back(lexer.ReadWord());
    }
    // A group without a type is Variant. The kind is resolved once and shared by every name in the
    // group.
    std::string typeName = "Variant";
    if (Peek(lexer, ':')) {
        NextSymbol(lexer);
        typeName = lexer.ReadWord();
    }
    Variant defaultValue = Variant::Null();
    if (Peek(lexer, '=')) {
        NextSymbol(lexer);
        defaultValue = ReadDefault(lexer, scope);
    }
    std::string resolved;
    TksVarKind kind = scope.KindOfTypeName(typeName, &resolved);
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto param = std::make_unique<TksParamItem>(names[i], kind, resolved);
        param->IsVarParam = byReference;
        // Only the group's last name takes the default and becomes optional. With "a, b: Integer =
        // 0", only b is optional. A default that resolves to Null leaves every name in the group
        // required.
        if (i + 1 == names.size() && !defaultValue.IsNull()) {
            param->IsOptional = true;
            param->DefaultValue = defaultValue;
        }
        method.Add(std::move(param));
    }
}

} // namespace

// Parses a header of the form "[macro]procedure|function Name [(groups)] [: type]". The base
// starts as an unnamed Variant, and the kind is replaced only for a function.
TksMethodHelper::TksMethodHelper(TksScript& scope, const std::string& declaration)
    : TksCustomHelper("", vkVariant, "")
    , Declaration(declaration)
{
    TksParser lexer;
    lexer.SetSource(declaration);
    std::string first = lexer.ReadWord();
    // The macro prefix is written fused to the keyword, so "macrofunction" sets PassesSource and
    // continues as "function". The size test keeps the bare word "macro" from being cut to an
    // empty string.
    if (first.size() > 5 && SameText(first.substr(0, 5), "macro")) {
        PassesSource = true;
        first = first.substr(5);
    }
    // Any first word other than "function" is handled as a procedure. In that case the kind stays
    // Variant.
    IsFunction = SameText(first, "function");
    SetName(lexer.ReadWord());
    if (IsFunction) {
        // The word after the last colon; a declaration may end with a semicolon.
        std::size_t colon = declaration.rfind(':');
        std::string resultType = "Variant";
        if (colon != std::string::npos) {
            TksParser word;
            word.SetSource(declaration.substr(colon + 1));
            resultType = word.ReadWord();
        }
        Kind = scope.KindOfTypeName(resultType, &TypeName);
    }
    // Groups are separated by semicolons. The loop ends at the closing parenthesis, at the end of
    // the text (NextNonBlank gives 0), or after a group that is not followed by a semicolon.
    if (Peek(lexer, '(')) {
        NextSymbol(lexer);
        while (!Peek(lexer, ')') && lexer.NextNonBlank() != 0) {
            ReadParameterGroup(lexer, *this, scope);
            if (Peek(lexer, ';'))
                NextSymbol(lexer);
            else
                break;
        }
    }
    // The description defaults to the name. NewFunction replaces it when it is given a
    // description.
    Description = Name;
}

// A name with no item in the scope chain is taken to be a class and keeps its own text as the
// resolved name. A known item gives its kind. The resolved name is filled only for class and enum
// kinds and is empty for all others.
TksVarKind TksScript::KindOfTypeName(const std::string& typeName, std::string* resolvedTypeName) const
{
    TksCustomVariable* item = Lookup(typeName);
    TksVarKind kind = item ? item->Kind : vkClass;
    if (resolvedTypeName)
        *resolvedTypeName = kind == vkClass || kind == vkEnum ? (item ? item->TypeName : typeName) : std::string();
    return kind;
}

// If any item of that name already exists in the scope chain, that item is returned and nothing is
// added. A new type uses its own name as its TypeName.
TksCustomVariable* TksScript::DeclareType(const std::string& name, TksVarKind kind)
{
    if (TksCustomVariable* existing = Lookup(name))
        return existing;
    return static_cast<TksCustomVariable*>(AddItem(name, std::make_unique<TksTypeVariable>(name, kind, name)));
}

// As with DeclareType, an existing item is returned unchanged, so the given value is not applied
// to it. ReadOnly is what distinguishes a constant from the variable that DeclareVariable makes.
TksCustomVariable* TksScript::DeclareConst(const std::string& name, const std::string& typeName, const Variant& value)
{
    if (TksCustomVariable* existing = Lookup(name))
        return existing;
    std::string resolved;
    TksVarKind kind = KindOfTypeName(typeName, &resolved);
    auto constant = std::make_unique<TksVariable>(name, kind, resolved);
    constant->Value = value;
    constant->ReadOnly = true;
    return static_cast<TksCustomVariable*>(AddItem(name, std::move(constant)));
}

TksCustomVariable* TksScript::DeclareVariable(
    const std::string& name, const std::string& typeName, const Variant& value)
{
    // An existing item of the name, found anywhere up the chain, is returned with its value left
    // as it is.
    if (TksCustomVariable* existing = Lookup(name))
        return existing;
    std::string resolved;
    TksVarKind kind = KindOfTypeName(typeName, &resolved);
    auto variable = std::make_unique<TksVariable>(name, kind, resolved);
    variable->Value = value;
    return static_cast<TksCustomVariable*>(AddItem(name, std::move(variable)));
}

namespace {

// A global function from its declaration; the caller gives it its handler.
std::unique_ptr<TksMethodHelper> NewFunction(
    TksScript& scope, const std::string& declaration, const std::string& category, const std::string& description)
{
    auto method = std::make_unique<TksMethodHelper>(scope, declaration);
    method->Category = category;
    if (!description.empty())
        method->Description = description;
    return method;
}

TksMethodHelper* AddFunction(TksScript& scope, std::unique_ptr<TksMethodHelper> method)
{
    // The name is copied before the call because the order in which the arguments are evaluated is
    // unspecified. Reading method->Name in the same call as std::move(method) could read from a
    // moved-from pointer.
    std::string name = method->Name;
    return static_cast<TksMethodHelper*>(scope.AddItem(name, std::move(method)));
}

} // namespace

// A function whose handler receives the caller. DeclareArgsFunction differs only in giving the
// handler the arguments as one Variant.
TksMethodHelper* TksScript::DeclareFunction(const std::string& declaration, TksCallerHandler handler,
    const std::string& category, const std::string& description)
{
    auto method = NewFunction(*this, declaration, category, description);
    method->CallerHandler = std::move(handler);
    return AddFunction(*this, std::move(method));
}

TksMethodHelper* TksScript::DeclareArgsFunction(const std::string& declaration,
    std::function<Variant(HandleTarget* object, Variant& args, const std::string& name)> handler,
    const std::string& category, const std::string& description)
{
    auto method = NewFunction(*this, declaration, category, description);
    method->ArgArrayHandler = std::move(handler);
    return AddFunction(*this, std::move(method));
}

} // namespace qbx
