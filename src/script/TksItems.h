// The items of a script scope: the owning item list every model object derives from, and the
// variable-like items (variables, constants, types, parameters) that names resolve to.
#pragma once

#include "base/Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace qbx {

class TksParamItem;

// An ordered list of owned children; destroying the list destroys them.
class TksItemList
{
public:
    TksItemList() = default;
    TksItemList(const TksItemList&) = delete;
    TksItemList& operator=(const TksItemList&) = delete;
    virtual ~TksItemList();

    virtual void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    TksItemList* Item(int index) const { return items_[static_cast<std::size_t>(index)].get(); }
    // Takes ownership of `item` and returns it.
    TksItemList* Add(std::unique_ptr<TksItemList> item);
    // Gives ownership of the child at `index` back to the caller.
    std::unique_ptr<TksItemList> Extract(int index);

protected:
    std::vector<std::unique_ptr<TksItemList>> items_;
};

enum TksVarKind { vkInteger, vkBoolean, vkFloat, vkChar, vkString, vkClass, vkArray, vkVariant, vkEnum, vkConstructor };

// Anything a name can stand for; its children are its parameters.
class TksCustomVariable : public TksItemList
{
public:
    TksCustomVariable(std::string name, TksVarKind kind, std::string typeName);

    virtual void SetValue(const Variant& value);
    virtual void GetValue(Variant& value);

    void SetName(std::string name);
    TksParamItem* Param(int index) const;
    // "Integer", "Boolean", "Extended", "Char", "String", "Array", the class or enumeration name, or "Variant".
    std::string DisplayTypeName() const;

    std::string Name, UpperName;
    TksVarKind Kind;
    std::string TypeName;
    Variant Value = Variant::Null();
    bool ReadOnly = false;
    const void* RegisteredBy = nullptr; // a host object, the library marker, or nullptr
    TksCustomVariable* LinkedItem = nullptr; // an array's helper, a function's Result; not owned
    std::string SourcePos, UnitName;
    bool PassesSource = false; // arguments arrive as their source text
    bool WantsResult = true;
};

// A plain variable or constant.
class TksVariable : public TksCustomVariable
{
public:
    using TksCustomVariable::TksCustomVariable;
};

// A type name; its kind is what the type denotes.
class TksTypeVariable : public TksCustomVariable
{
public:
    using TksCustomVariable::TksCustomVariable;
};

// A Char or String variable: whatever is assigned is kept as text (Null as empty text).
class TksStringVariable : public TksVariable
{
public:
    TksStringVariable(std::string name, TksVarKind kind, std::string typeName);
    void SetValue(const Variant& value) override;
};

class TksParamItem : public TksCustomVariable
{
public:
    using TksCustomVariable::TksCustomVariable;
    bool IsOptional = false;
    bool IsVarParam = false;
    Variant DefaultValue = Variant::Null();
};

// The display name of a kind ("Integer", "Extended", ...), `typeName` standing for classes and enumerations.
std::string KindDisplayName(TksVarKind kind, const std::string& typeName);
// The kind a value has in a script: Boolean, float, string or integer (Null and other kinds as variant).
TksVarKind KindOfValue(const Variant& value);

} // namespace qbx
