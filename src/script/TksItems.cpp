// The item list and the variable-like items.
#include "script/TksItems.h"

#include "base/Unicode.h"

namespace qbx {

// Children are held by unique_ptr, so the default destructor destroys the whole subtree with the
// list.
TksItemList::~TksItemList() = default;

void TksItemList::Clear()
{
    items_.clear();
}

// The list keeps ownership; the returned pointer stays valid until that child is extracted or the
// list is cleared or destroyed.
TksItemList* TksItemList::Add(std::unique_ptr<TksItemList> item)
{
    items_.push_back(std::move(item));
    return items_.back().get();
}

// The child is moved out before its slot is erased, so it survives; children after it move down
// one index.
std::unique_ptr<TksItemList> TksItemList::Extract(int index)
{
    auto item = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return item;
}

TksCustomVariable::TksCustomVariable(std::string name, TksVarKind kind, std::string typeName)
    : Kind(kind)
    , TypeName(std::move(typeName))
{
    SetName(std::move(name));
}

// UpperName is recomputed on every rename so the two never disagree; the constructor sets the name
// through here too.
void TksCustomVariable::SetName(std::string name)
{
    Name = std::move(name);
    UpperName = AsciiUpper(Name);
}

// A read-only item keeps its old value without any error.
void TksCustomVariable::SetValue(const Variant& value)
{
    if (!ReadOnly)
        Value = value;
}

void TksCustomVariable::GetValue(Variant& value)
{
    value = Value;
}

// Relies on the children of a variable being TksParamItem objects.
TksParamItem* TksCustomVariable::Param(int index) const
{
    return static_cast<TksParamItem*>(Item(index));
}

std::string TksCustomVariable::DisplayTypeName() const
{
    return KindDisplayName(Kind, TypeName);
}

TksStringVariable::TksStringVariable(std::string name, TksVarKind kind, std::string typeName)
    : TksVariable(std::move(name), kind, std::move(typeName))
{
    // Starts as empty text rather than the base's Null, so an unassigned string reads as text.
    Value = Variant(std::string());
}

void TksStringVariable::SetValue(const Variant& value)
{
    if (ReadOnly)
        return;
    // Anything not already a string is stored as the text ToText gives for it.
    if (value.VarType() == varString)
        Value = value;
    else
        Value = Variant(value.ToText());
}

std::string KindDisplayName(TksVarKind kind, const std::string& typeName)
{
    switch (kind) {
    case vkInteger:
        return "Integer";
    case vkBoolean:
        return "Boolean";
    case vkFloat:
        return "Extended";
    case vkChar:
        return "Char";
    case vkString:
        return "String";
    case vkArray:
        return "Array";
    case vkClass:
    case vkEnum:
        return typeName;
    case vkVariant:
    case vkConstructor:
        return "Variant";
    }
    // Reached only for a value outside the enumerators.
    return "Variant";
}

TksVarKind KindOfValue(const Variant& value)
{
    if (value.IsBoolean())
        return vkBoolean;
    if (value.IsFloat())
        return vkFloat;
    if (value.IsText())
        return vkString;
    return vkInteger;
}

} // namespace qbx
