// Construction, copying and conversion of Variant values.
#include "base/Variant.h"

#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/ObjectHandles.h"
#include "base/Rounding.h"
#include "base/Unicode.h"

#include <cmath>
#include <limits>

namespace qbx {

Currency Currency::FromValue(long double value)
{
    constexpr long double kLimit = 922337203685477.5807L;
    if (!std::isfinite(value) || std::fabs(value) > kLimit)
        throw EConvertError("Value " + FloatToText(value) + " is outside the Currency range");
    return { RoundHalfEven(value * 10000.0L) };
}

// A null pointer gives empty text rather than a std::string built from nullptr.
Variant::Variant(const char* utf8)
    : type_(varString)
    , text_(utf8 ? utf8 : "")
{
}

Variant::Variant(std::string utf8)
    : type_(varString)
    , text_(std::move(utf8))
{
}

Variant::Variant(std::u16string utf16)
    : type_(varOleStr)
    , wide_(std::move(utf16))
{
}

// Called only from the move constructor, which has already copied type_ and value_ and then resets
// the source's kind to varEmpty. Clearing the source strings here leaves the source with no text
// and no array, so it is simple again.
void Variant::MoveFrom(Variant& other) noexcept
{
    text_ = std::move(other.text_);
    wide_ = std::move(other.wide_);
    array_ = std::move(other.array_);
    other.text_.clear();
    other.wide_.clear();
}

// Builds a complete copy first and then moves it in, so if copying the other's array throws, *this
// keeps its old value; self-assignment is skipped.
Variant& Variant::AssignFrom(const Variant& other)
{
    if (this != &other) {
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Takes every member from `other` and leaves it unassigned, with empty text and a null array; a
// self-move leaves the value as it is.
Variant& Variant::MoveAssignFrom(Variant& other) noexcept
{
    if (this != &other) {
        type_ = other.type_;
        value_ = other.value_;
        text_ = std::move(other.text_);
        wide_ = std::move(other.wide_);
        array_ = std::move(other.array_);
        other.text_.clear();
        other.wide_.clear();
        other.type_ = varEmpty;
    }
    return *this;
}

// Deep copy: the array is duplicated through VariantArray's copy of its element vector, so two
// Variants never share elements.
void Variant::CopyFrom(const Variant& other)
{
    type_ = other.type_;
    value_ = other.value_;
    text_ = other.text_;
    wide_ = other.wide_;
    array_ = other.array_ ? std::make_unique<VariantArray>(*other.array_) : nullptr;
}

// Builds an Integer and then relabels the kind, so the value stays in value_.i64 and AsInt64 reads
// it back like any other integer kind; FromByte, FromWord and FromHandle work the same way.
Variant Variant::FromSmallint(std::int16_t value)
{
    Variant v(static_cast<int>(value));
    v.type_ = varSmallint;
    return v;
}

Variant Variant::FromByte(std::uint8_t value)
{
    Variant v(static_cast<int>(value));
    v.type_ = varByte;
    return v;
}

Variant Variant::FromWord(std::uint16_t value)
{
    Variant v(static_cast<int>(value));
    v.type_ = varWord;
    return v;
}

// Single precision is kept in the f32 member, which AsFloat and AsString read only for varSingle.
Variant Variant::FromSingle(float value)
{
    Variant v;
    v.type_ = varSingle;
    v.value_.f32 = value;
    return v;
}

// The scaled amount goes into value_.i64 through the Int64 constructor; conversions rebuild the
// Currency from it.
Variant Variant::FromCurrency(Currency value)
{
    Variant v(value.Scaled);
    v.type_ = varCurrency;
    return v;
}

Variant Variant::FromDate(TDateTime serial)
{
    Variant v(serial);
    v.type_ = varDate;
    return v;
}

Variant Variant::FromHandle(std::int32_t handle)
{
    Variant v(static_cast<int>(handle));
    v.type_ = varDispatch;
    return v;
}

Variant Variant::FromObject(const HandleTarget* object)
{
    return FromHandle(object ? object->Handle() : 0);
}

// The kind is varArray combined with varVariant, the only combination IsArray accepts. Only the
// dimension count is checked here; VariantArray's constructor rejects reversed bounds and
// oversized arrays.
Variant Variant::CreateArray(std::vector<ArrayBound> bounds)
{
    if (bounds.empty() || bounds.size() > 3)
        throw EConvertError("An array has one to three dimensions, not " + std::to_string(bounds.size()));
    Variant v;
    v.type_ = static_cast<TVarType>(varArray | varVariant);
    v.array_ = std::make_unique<VariantArray>(std::move(bounds));
    return v;
}

// varDispatch also keeps its handle in value_.i64, but it is not counted as an integer here.
bool Variant::IsInteger() const
{
    switch (type_) {
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varInt64:
        return true;
    default:
        return false;
    }
}

bool Variant::IsFloat() const
{
    return type_ == varSingle || type_ == varDouble || type_ == varCurrency;
}

// The array kind is the combined code, which matches no case, so it is handled after the switch;
// any other code gives "kind N", e.g. 10 gives "kind 10".
std::string Variant::KindName(TVarType type)
{
    switch (type) {
    case varEmpty:
        return "Unassigned";
    case varNull:
        return "Null";
    case varSmallint:
        return "Smallint";
    case varInteger:
        return "Integer";
    case varSingle:
        return "Single";
    case varDouble:
        return "Double";
    case varCurrency:
        return "Currency";
    case varDate:
        return "Date";
    case varOleStr:
        return "WideString";
    case varDispatch:
        return "Object";
    case varBoolean:
        return "Boolean";
    case varVariant:
        return "Variant";
    case varByte:
        return "Byte";
    case varWord:
        return "Word";
    case varInt64:
        return "Int64";
    case varString:
        return "String";
    case varArray:
        return "Array";
    }
    return type == (varArray | varVariant) ? "Array" : "kind " + std::to_string(type);
}

// Text values are quoted in the message, e.g. String "abc" to Integer gives: Cannot convert String
// "abc" to Integer. AsString never fails for text kinds, so building the message cannot fail in
// turn.
void Variant::FailConversion(const char* target) const
{
    std::string what = KindName(type_);
    if (IsText())
        what += " \"" + AsString() + "\"";
    throw EConvertError("Cannot convert " + what + " to " + target);
}

} // namespace qbx
