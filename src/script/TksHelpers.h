// Items that stand for host members and built-in accessors: the helper base, host methods (functions
// a host registers), character access on text, element access on arrays, and host classes.
#pragma once

#include "script/TksScript.h"

#include <functional>
#include <string>

namespace qbx {

class HandleTarget;
class TksClassVariable;
class TksCustomEvent;
class TksProcVariable;
class ClassInfo;

// A member applied to an object or value: the designator sets ParentItem, ParentValue and Program
// before each access.
class TksCustomHelper : public TksCustomVariable
{
public:
    using TksCustomVariable::TksCustomVariable;
    TksCustomVariable* ParentItem = nullptr; // the previous step's item; not owned
    Variant ParentValue;
    TksScript* Program = nullptr;
    const void* ClassRef = nullptr;
    TksClassVariable* OwnerClass = nullptr; // the class the member was registered on; not owned
};

using TksArgArrayHandler = std::function<Variant(HandleTarget* object, Variant& args, const std::string& name)>;
// Makes the bridge of an event for an object and the script procedure that handles it.
using TksEventFactory
    = std::function<std::unique_ptr<TksCustomEvent>(HandleTarget* object, TksProcVariable& procedure)>;
// Getter and setter of a property registered with callbacks; `member` gives the name and the class.
class TksCustomHelper;
using TksPropertyGetter = std::function<Variant(HandleTarget* object, const TksCustomHelper& member)>;
using TksPropertySetter
    = std::function<void(HandleTarget* object, const TksCustomHelper& member, const Variant& value)>;

// A host function or method built from its declaration text ("function Copy(s: String; ...): String").
class TksMethodHelper : public TksCustomHelper
{
public:
    TksMethodHelper(TksScript& scope, const std::string& declaration);

    void GetValue(Variant& value) override;
    void SetValue(const Variant& value) override;

    // The value of parameter `index`; the parameter count gives the value being set of an indexed property.
    Variant ArgumentAt(int index) const;
    void SetArgumentAt(int index, const Variant& value);

    bool IsFunction = false;
    bool IsIndexedProperty = false;
    TksCallerHandler CallerHandler;
    TksArgArrayHandler ArgArrayHandler;
    std::string Category, Description, Declaration;

private:
    Variant Call(const std::string& name);
    const Variant* setValue_ = nullptr;
    Variant args_; // the argument array of ArgArrayHandler calls, kept between calls
    bool argsBusy_ = false;
};

// Element access on a variant array: one index parameter per dimension.
class TksArrayHelper : public TksCustomHelper
{
public:
    // `dimensions` 0 makes the global helper, which takes one to three indices.
    TksArrayHelper(TksVarKind elementKind, int dimensions);
    void GetValue(Variant& value) override;
    void SetValue(const Variant& value) override;
    int Dimensions;

private:
    std::vector<int> Indices() const;
};

// Character access on text (1-based, counting characters).
class TksStringHelper : public TksCustomHelper
{
public:
    TksStringHelper();
    void GetValue(Variant& value) override;
    void SetValue(const Variant& value) override;
};

// A registered host class: its members (owned), its ancestor by name and its default property.
class TksClassVariable : public TksCustomVariable
{
public:
    TksClassVariable(std::string className, std::string ancestorName);

    // Called with one argument (a type cast) the class yields it; without, the class reference.
    void GetValue(Variant& value) override;

    // By name without case, in this class and then its ancestors.
    TksCustomVariable* FindMember(std::string_view name, const TksScript& scope) const;
    // Takes the member, which learns its class.
    TksCustomVariable* AddMember(std::unique_ptr<TksCustomVariable> member);

    // Members from declaration texts and callbacks (the registration operations of host classes).
    TksMethodHelper* DeclareMethod(TksScript& scope, const std::string& declaration, TksCallerHandler handler);
    TksMethodHelper* DeclareArgsMethod(TksScript& scope, const std::string& declaration, TksArgArrayHandler handler);
    // "constructor Create(...)": a function whose kind makes the designator a new object of the class.
    TksMethodHelper* DeclareConstructor(TksScript& scope, const std::string& declaration, TksCallerHandler handler);
    // Without a setter the property is read-only.
    TksCustomHelper* DeclareProperty(TksScript& scope, const std::string& name, const std::string& typeName,
        TksPropertyGetter getter, TksPropertySetter setter = nullptr);
    // Items[Integer, String]: a method read with ".GET" and written with ".SET" after the name.
    TksMethodHelper* DeclareIndexedProperty(TksScript& scope, const std::string& name, const std::string& indexTypes,
        const std::string& typeName, TksCallerHandler handler, bool readOnly);
    TksMethodHelper* DeclareDefaultProperty(TksScript& scope, const std::string& name, const std::string& indexTypes,
        const std::string& typeName, TksCallerHandler handler, bool readOnly);
    TksCustomHelper* DeclareEvent(const std::string& name, TksEventFactory bridge);
    TksCustomHelper* DeclareOwnedComponent(
        const std::string& name, const std::string& className, HandleTarget* component);
    // The published properties of a class of the property registry, except its events.
    void DeclarePublishedProperties(const ClassInfo& published);
    // Whether the class or one derived from it is that of `target`'s (the host decides for objects).
    bool DerivesFrom(const TksClassVariable& target, const TksScript& scope) const;

    const void* ClassRef = nullptr;
    std::string AncestorName;
    TksCustomVariable* DefaultProperty = nullptr; // a member; not owned
    // Whether an object is an instance of this class or one derived from it; set by the host binding.
    std::function<bool(const HandleTarget* object)> Describes;

private:
    std::vector<std::unique_ptr<TksCustomVariable>> members_;
};

// The error of a member applied to no object (Null, nil or a destroyed object).
[[noreturn]] void RaiseNoObject(const std::string& member);
// Raises RaiseNoObject when a class member other than a constructor is applied to no object; a member
// reached through the class itself (TStringList.Create) has no object to need.
void RequireObject(const TksCustomHelper& member, const HandleTarget* object);

// The script class name of a host object: its own (TksScriptObject), its class in the property
// registry, or "TObject".
std::string ScriptClassNameOf(const HandleTarget& object);

// Character `index` (1-based, counting characters) of UTF-8 text; raises EListError outside the text.
std::string StringCharAt(const std::string& text, int index);
// The text with character `index` replaced by the first character of `by` (nothing when `by` is empty).
std::string ReplaceStringChar(const std::string& text, int index, const std::string& by);

} // namespace qbx
