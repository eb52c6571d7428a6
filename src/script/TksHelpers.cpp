// Host methods, character and element access, and host classes.
#include "script/TksHelpers.h"

#include "base/Exceptions.h"
#include "base/ObjectHandles.h"
#include "base/Unicode.h"
#include "report/TqbxPersistent.h"
#include "script/TksHostHelpers.h"

namespace qbx {
namespace {

// Integers go through AsObject as well as objects; any other value gives no object.
HandleTarget* ObjectOf(const Variant& value)
{
    return value.IsObject() || value.IsInteger() ? value.AsObject() : nullptr;
}

// The byte range of character `index` (1-based) of the text.
std::pair<std::size_t, std::size_t> CharRange(const std::string& text, int index)
{
    // An index below 1 becomes npos, so it falls into the same error as an index past the end,
    // whether Utf8Offset reports the end as npos or as the text's size.
    std::size_t from = index >= 1 ? Utf8Offset(text, static_cast<std::size_t>(index - 1)) : std::string::npos;
    if (from == std::string::npos || from >= text.size())
        throw EListError(
            "String index " + std::to_string(index) + " is outside 1.." + std::to_string(Utf8Length(text)));
    // The end is the offset of the next character, so a multi-byte character is taken whole: in
    // "añb", character 2 spans bytes 1 to 3.
    return { from, Utf8Offset(text, static_cast<std::size_t>(index)) };
}

} // namespace

std::string ScriptClassNameOf(const HandleTarget& object)
{
    // Checked before the registry class, so an object that is both reports its own script name.
    if (auto* scripted = dynamic_cast<const TksScriptObject*>(&object))
        return scripted->ScriptClassName();
    if (auto* persistent = dynamic_cast<const TqbxPersistent*>(&object))
        return persistent->ClassName();
    return "TObject";
}

void RaiseNoObject(const std::string& member)
{
    throw Exception("'" + member + "' needs an object, but the value before it is Null or nil");
}

void RequireObject(const TksCustomHelper& member, const HandleTarget* object)
{
    // No object is allowed for members of no class, for constructors, and for members reached
    // through a class variable (a call on the class itself).
    if (!object && member.OwnerClass && member.Kind != vkConstructor
        && !dynamic_cast<const TksClassVariable*>(member.ParentItem))
        RaiseNoObject(member.Name);
}

std::string StringCharAt(const std::string& text, int index)
{
    auto [from, to] = CharRange(text, index);
    return text.substr(from, to - from);
}

std::string ReplaceStringChar(const std::string& text, int index, const std::string& by)
{
    // The index is checked before `by`, so a bad index raises even when `by` is empty.
    auto [from, to] = CharRange(text, index);
    if (by.empty())
        return text;
    // Only the first character of `by` is used: "abc", index 2, by "XY" gives "aXc".
    std::size_t byEnd = Utf8Offset(by, 1);
    return text.substr(0, from) + by.substr(0, byEnd) + text.substr(to);
}

void TksMethodHelper::GetValue(Variant& value)
{
    // An indexed property is read through a second name: Items is read with "ITEMS.GET".
    value = Call(IsIndexedProperty ? UpperName + ".GET" : UpperName);
}

void TksMethodHelper::SetValue(const Variant& value)
{
    // Writes to non-indexed or read-only members are dropped without an error.
    if (!IsIndexedProperty || ReadOnly)
        return;
    setValue_ = &value;
    struct Clear
    {
        const Variant*& slot;
        // Clears the pointer on every exit, exceptions included, so ArgumentAt never sees the
        // caller's value after the call.
        ~Clear() { slot = nullptr; }
    } clear { setValue_ };
    Call(UpperName + ".SET");
}

Variant TksMethodHelper::Call(const std::string& name)
{
    HandleTarget* object = ObjectOf(ParentValue);
    RequireObject(*this, object);
    // A caller handler wins over an array handler; a member with neither yields 0.
    if (CallerHandler)
        return CallerHandler(object, *this, name);
    if (!ArgArrayHandler)
        return Variant(0);
    // The argument array is made once and reused, unless a call of this member is already using it.
    int count = Count() + (setValue_ ? 1 : 0);
    Variant local;
    bool reuse = !argsBusy_;
    Variant& args = reuse ? args_ : local;
    // The count has one extra slot while a value is being set: Items[i] := v has i in element 0
    // and v in element 1. The array is rebuilt only when its length differs.
    if (!args.IsArray() || args.Bound(1).Count() != count)
        args = Variant::CreateArray({ { 0, count - 1 } });
    for (int i = 0; i < Count(); ++i)
        args.Element(i) = Param(i)->Value;
    if (setValue_)
        args.Element(Count()) = *setValue_;
    struct Busy
    {
        bool& flag;
        bool was;
        // Restores the earlier flag rather than clearing it, so a nested call's exit leaves the
        // outer call's array marked busy.
        ~Busy() { flag = was; }
    } busy { argsBusy_, argsBusy_ };
    argsBusy_ = true;
    Variant result = ArgArrayHandler(object, args, name);
    // Var parameters take back what the handler wrote into their elements; the value being set is
    // not copied back.
    for (int i = 0; i < Count(); ++i)
        if (Param(i)->IsVarParam)
            Param(i)->Value = args.Element(i);
    return result;
}

Variant TksMethodHelper::ArgumentAt(int index) const
{
    // The slot after the last parameter is the value being set, and Null outside a set.
    if (index == Count())
        return setValue_ ? *setValue_ : Variant::Null();
    if (index < 0 || index > Count())
        throw EListError("Argument " + std::to_string(index) + " of " + Name + " does not exist");
    return Param(index)->Value;
}

void TksMethodHelper::SetArgumentAt(int index, const Variant& value)
{
    // The value-being-set slot is excluded here, so it cannot be overwritten.
    if (index < 0 || index >= Count())
        throw EListError("Argument " + std::to_string(index) + " of " + Name + " does not exist");
    Param(index)->Value = value;
}

TksArrayHelper::TksArrayHelper(TksVarKind elementKind, int dimensions)
    : TksCustomHelper(dimensions == 0 ? "__ArrayHelper" : "", elementKind, "")
    , Dimensions(dimensions)
{
    // The global helper has three index parameters, the second and third optional; a typed helper
    // has one required index per dimension.
    for (int i = 0; i < (dimensions == 0 ? 3 : dimensions); ++i) {
        auto index = std::make_unique<TksParamItem>("Index" + std::to_string(i), vkVariant, "");
        index->IsOptional = dimensions == 0 && i > 0;
        Add(std::move(index));
    }
}

std::vector<int> TksArrayHelper::Indices() const
{
    std::vector<int> indices;
    // Null indices are skipped, so the global helper's A[2] gives the list {2}.
    for (int i = 0; i < Count(); ++i)
        if (!Param(i)->Value.IsNull())
            indices.push_back(Param(i)->Value.AsInteger());
    return indices;
}

void TksArrayHelper::GetValue(Variant& value)
{
    value = ParentValue.Element(Indices());
}

void TksArrayHelper::SetValue(const Variant& value)
{
    // Without a parent item there is nowhere to store the element, so the write is dropped.
    if (!ParentItem)
        return;
    std::vector<int> indices = Indices();
    // An array held by the parent item is changed in place, and a read-only one not at all.
    if (ParentItem->Value.IsArray()) {
        if (!ParentItem->ReadOnly)
            ParentItem->Value.Element(indices) = value;
        return;
    }
    // Otherwise, as for a property that yields an array, the element is changed in ParentValue's
    // array and the whole array goes back through the parent's SetValue.
    Variant array = ParentValue;
    array.Element(indices) = value;
    ParentItem->SetValue(array);
}

TksStringHelper::TksStringHelper()
    : TksCustomHelper("__StringHelper", vkChar, "")
{
    Add(std::make_unique<TksParamItem>("Index", vkInteger, ""));
}

void TksStringHelper::GetValue(Variant& value)
{
    value = Variant(StringCharAt(ParentValue.ToText(), Param(0)->Value.AsInteger()));
}

void TksStringHelper::SetValue(const Variant& value)
{
    // The whole new text goes back through the parent item; s[2] := 'xy' stores only 'x'.
    if (ParentItem)
        ParentItem->SetValue(
            Variant(ReplaceStringChar(ParentValue.ToText(), Param(0)->Value.AsInteger(), value.ToText())));
}

TksClassVariable::TksClassVariable(std::string className, std::string ancestorName)
    : TksCustomVariable(className, vkClass, className)
    , AncestorName(std::move(ancestorName))
{
    auto cast = std::make_unique<TksParamItem>("Value", vkVariant, "");
    // The optional parameter takes the value of a type cast such as TStringList(x).
    cast->IsOptional = true;
    Add(std::move(cast));
}

void TksClassVariable::GetValue(Variant& value)
{
    TksParamItem& cast = *Param(0);
    if (cast.Value.IsNull()) {
        value = Variant(0);
        return;
    }
    value = cast.Value;
    // The cast value is used once: clearing it makes the next use without an argument give 0
    // again.
    cast.Value = Variant::Null();
}

TksCustomVariable* TksClassVariable::FindMember(std::string_view name, const TksScript& scope) const
{
    // Names match without case by comparing upper-cased names; a class's own member hides an
    // ancestor's of the same name.
    std::string upper = AsciiUpper(name);
    for (const auto& member : members_)
        if (member->UpperName == upper)
            return member.get();
    const TksClassVariable* ancestor = AncestorName.empty() ? nullptr : scope.LookupClass(AncestorName);
    // A class naming itself as ancestor ends the search instead of recursing.
    return ancestor && ancestor != this ? ancestor->FindMember(name, scope) : nullptr;
}

bool TksClassVariable::DerivesFrom(const TksClassVariable& target, const TksScript& scope) const
{
    const TksClassVariable* cls = this;
    for (int guard = 0; cls && guard < 256; ++guard) {
        // A class matches by identity or by SameText on the names.
        if (cls == &target || SameText(cls->Name, target.Name))
            return true;
        // The 256-step guard ends the walk with false when ancestors form a cycle.
        cls = cls->AncestorName.empty() ? nullptr : scope.LookupClass(cls->AncestorName);
    }
    return false;
}

} // namespace qbx
