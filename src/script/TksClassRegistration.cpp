// Registering host classes and their members, enumerations, objects and components in a scope.
#include "base/Unicode.h"
#include "report/PropertyRegistry.h"
#include "report/TqbxPersistent.h"
#include "script/TksHostHelpers.h"

namespace qbx {
namespace {

// The script kind and type name of a published property; events have none.
bool PublishedKind(const PropInfo& property, TksVarKind& kind, std::string& typeName)
{
    // Events return false and are not registered. An Enum whose type is Boolean or bool becomes
    // vkBoolean with no type name, and Picture is treated as an integer. A kind not handled here
    // also gives false.
    typeName.clear();
    switch (property.Kind) {
    case TPropKind::Event:
        return false;
    case TPropKind::Boolean:
        kind = vkBoolean;
        return true;
    case TPropKind::Enum:
        kind = SameText(property.TypeName, "Boolean") || SameText(property.TypeName, "bool") ? vkBoolean : vkEnum;
        typeName = kind == vkEnum ? property.TypeName : "";
        return true;
    case TPropKind::Set:
        kind = vkEnum;
        typeName = property.TypeName;
        return true;
    case TPropKind::Float:
        kind = vkFloat;
        return true;
    case TPropKind::String:
    case TPropKind::Lines:
        kind = vkString;
        return true;
    case TPropKind::Object:
    case TPropKind::Reference:
        kind = vkClass;
        typeName = property.TypeName;
        return true;
    case TPropKind::Variant:
        kind = vkVariant;
        return true;
    case TPropKind::Integer:
    case TPropKind::Picture:
        kind = vkInteger;
        return true;
    }
    return false;
}

// "function NAME(p0: T0; p1: T1): TYPE" for an indexed property.
std::string IndexedDeclaration(const std::string& name, const std::string& indexTypes, const std::string& typeName)
{
    // Splits indexTypes on commas and trims each part. Name "Cells", indexTypes "Integer, String"
    // and type Variant give "function Cells(p0: Integer; p1: String): Variant".
    std::string declaration = "function " + name + "(";
    std::size_t start = 0;
    for (int i = 0; start <= indexTypes.size(); ++i) {
        std::size_t comma = indexTypes.find(',', start);
        std::string type(TrimBlanks(indexTypes.substr(start, comma == std::string::npos ? comma : comma - start)));
        declaration += (i ? "; p" : "p") + std::to_string(i) + ": " + type;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return declaration + "): " + typeName;
}

// Only TqbxPersistent objects can match; any other object is never described by a published class.
bool IsInstanceOf(const HandleTarget* object, const ClassInfo& published)
{
    auto* persistent = dynamic_cast<const TqbxPersistent*>(object);
    return persistent && persistent->GetClassInfo().InheritsFrom(published);
}

} // namespace

// Helpers learn their owner class and ClassRef before they are stored. The class owns every
// member, and the returned pointer lives as long as the class.
TksCustomVariable* TksClassVariable::AddMember(std::unique_ptr<TksCustomVariable> member)
{
    if (auto* helper = dynamic_cast<TksCustomHelper*>(member.get())) {
        helper->OwnerClass = this;
        helper->ClassRef = ClassRef;
    }
    members_.push_back(std::move(member));
    return members_.back().get();
}

TksMethodHelper* TksClassVariable::DeclareMethod(
    TksScript& scope, const std::string& declaration, TksCallerHandler handler)
{
    auto method = std::make_unique<TksMethodHelper>(scope, declaration);
    method->CallerHandler = std::move(handler);
    return static_cast<TksMethodHelper*>(AddMember(std::move(method)));
}

TksMethodHelper* TksClassVariable::DeclareArgsMethod(
    TksScript& scope, const std::string& declaration, TksArgArrayHandler handler)
{
    auto method = std::make_unique<TksMethodHelper>(scope, declaration);
    method->ArgArrayHandler = std::move(handler);
    return static_cast<TksMethodHelper*>(AddMember(std::move(method)));
}

// Drops the first word and a trailing ';' and declares a function returning Constructor.
// "constructor Create(AOwner: TComponent);" becomes "function Create(AOwner: TComponent):
// Constructor".
TksMethodHelper* TksClassVariable::DeclareConstructor(
    TksScript& scope, const std::string& declaration, TksCallerHandler handler)
{
    std::string text(TrimBlanks(declaration));
    std::size_t firstWordEnd = text.find_first_of(" \t(");
    std::string rest = firstWordEnd == std::string::npos ? "" : text.substr(firstWordEnd);
    if (!rest.empty() && rest.back() == ';')
        rest.pop_back();
    return DeclareMethod(scope, "function" + rest + ": Constructor", std::move(handler));
}

// The kind is resolved through the scope's type names. A property with no setter is read-only.
TksCustomHelper* TksClassVariable::DeclareProperty(TksScript& scope, const std::string& name,
    const std::string& typeName, TksPropertyGetter getter, TksPropertySetter setter)
{
    std::string resolved;
    TksVarKind kind = scope.KindOfTypeName(typeName, &resolved);
    auto property = std::make_unique<TksPropertyHelper>(name, kind, resolved);
    property->Getter = std::move(getter);
    property->Setter = std::move(setter);
    property->ReadOnly = !property->Setter;
    return static_cast<TksCustomHelper*>(AddMember(std::move(property)));
}

TksMethodHelper* TksClassVariable::DeclareIndexedProperty(TksScript& scope, const std::string& name,
    const std::string& indexTypes, const std::string& typeName, TksCallerHandler handler, bool readOnly)
{
    TksMethodHelper* method = DeclareMethod(scope, IndexedDeclaration(name, indexTypes, typeName), std::move(handler));
    method->IsIndexedProperty = true;
    method->ReadOnly = readOnly;
    return method;
}

// DeclareClass copies the ancestor's default property only when the descendant is declared. A
// default set on an ancestor afterwards does not reach descendants declared earlier.
TksMethodHelper* TksClassVariable::DeclareDefaultProperty(TksScript& scope, const std::string& name,
    const std::string& indexTypes, const std::string& typeName, TksCallerHandler handler, bool readOnly)
{
    TksMethodHelper* method = DeclareIndexedProperty(scope, name, indexTypes, typeName, std::move(handler), readOnly);
    DefaultProperty = method;
    return method;
}

TksCustomHelper* TksClassVariable::DeclareEvent(const std::string& name, TksEventFactory bridge)
{
    return static_cast<TksCustomHelper*>(AddMember(std::make_unique<TksEventHelper>(name, std::move(bridge))));
}

TksCustomHelper* TksClassVariable::DeclareOwnedComponent(
    const std::string& name, const std::string& className, HandleTarget* component)
{
    return static_cast<TksCustomHelper*>(AddMember(std::make_unique<TksComponentHelper>(name, className, component)));
}

// A property whose info has no Set is read-only; events are skipped through PublishedKind.
void TksClassVariable::DeclarePublishedProperties(const ClassInfo& published)
{
    for (const PropInfo* info : published.Properties()) {
        TksVarKind kind = vkInteger;
        std::string typeName;
        if (!PublishedKind(*info, kind, typeName))
            continue;
        auto property = std::make_unique<TksPropertyHelper>(info->Name, kind, typeName);
        property->Published = info;
        property->ReadOnly = !info->Set;
        AddMember(std::move(property));
    }
}

// Returns nullptr when any item of that name already exists, not only a class. With published
// info, properties are added and Describes tests objects against that class and its descendants.
TksClassVariable* TksScript::DeclareClass(
    const std::string& className, const std::string& ancestorName, const ClassInfo* published)
{
    if (Lookup(className))
        return nullptr;
    auto cls = std::make_unique<TksClassVariable>(className, ancestorName);
    cls->ClassRef = published;
    if (published) {
        cls->DeclarePublishedProperties(*published);
        cls->Describes = [published](const HandleTarget* object) { return IsInstanceOf(object, *published); };
    }
    if (TksClassVariable* ancestor = ancestorName.empty() ? nullptr : LookupClass(ancestorName))
        cls->DefaultProperty = ancestor->DefaultProperty;
    return static_cast<TksClassVariable*>(AddItem(className, std::move(cls)));
}

namespace {

// Flag sets number their names 1, 2, 4, 8, while plain enums number them 0, 1, 2. Blank names are
// skipped without using up a value, so "a, ,b" as flags gives a=1 and b=2.
TksCustomVariable* DeclareNames(TksScript& scope, const std::string& typeName, const std::string& names, bool flags)
{
    TksCustomVariable* type = scope.DeclareType(typeName, vkEnum);
    std::int64_t value = flags ? 1 : 0;
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t comma = names.find(',', start);
        std::string name(TrimBlanks(names.substr(start, comma == std::string::npos ? comma : comma - start)));
        if (!name.empty()) {
            scope.DeclareConst(name, typeName, Variant(static_cast<int>(value)));
            value = flags ? value * 2 : value + 1;
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return type;
}

} // namespace

TksCustomVariable* TksScript::DeclareEnum(const std::string& typeName, const std::string& names)
{
    return DeclareNames(*this, typeName, names, false);
}

TksCustomVariable* TksScript::DeclareEnumSet(const std::string& typeName, const std::string& names)
{
    return DeclareNames(*this, typeName, names, true);
}

// A null object is declared with the class name "TObject".
TksCustomVariable* TksScript::DeclareObject(const std::string& name, HandleTarget* object)
{
    return DeclareVariable(name, object ? ScriptClassNameOf(*object) : "TObject", Variant::FromObject(object));
}

// A component of an unknown class is skipped when its kind is Other. A Form gets a new class
// derived from TForm and any other kind one derived from TDataModule. Owned components become
// members even when the class already existed.
void TksScript::DeclareComponent(const TksComponentInfo& component)
{
    TksClassVariable* cls = LookupClass(component.ClassName);
    if (!cls) {
        if (component.Kind == TksComponentInfo::Other)
            return;
        cls = DeclareClass(component.ClassName, component.Kind == TksComponentInfo::Form ? "TForm" : "TDataModule");
        if (!cls)
            return;
    }
    for (const TksComponentInfo& owned : component.Owned)
        cls->DeclareOwnedComponent(owned.Name, owned.ClassName, owned.Object);
    DeclareVariable(component.Name, component.ClassName, Variant::FromObject(component.Object));
}

} // namespace qbx
