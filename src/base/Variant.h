// The tagged value type of qbx: what scripts, fields, variables and expressions compute with.
#pragma once

#include "base/DateTime.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qbx {

class HandleTarget;
class VariantArray;

// Kind codes, numbered as scripts see them through VarType.
enum TVarType : std::uint16_t {
    varEmpty = 0, // unassigned
    varNull = 1,
    varSmallint = 2, // 16-bit signed
    varInteger = 3, // 32-bit signed
    varSingle = 4,
    varDouble = 5,
    varCurrency = 6, // fixed point, four decimals
    varDate = 7, // date-time serial
    varOleStr = 8, // wide (UTF-16) text
    varDispatch = 9, // object reference, carried as a 32-bit handle
    varBoolean = 11,
    varVariant = 12, // element kind of arrays
    varByte = 17, // 8-bit unsigned
    varWord = 18, // 16-bit unsigned
    varInt64 = 20,
    varString = 256, // 8-bit (UTF-8) text
    varArray = 0x2000, // combined with varVariant for arrays
};

// A currency amount: the value times 10000, exactly.
struct Currency
{
    std::int64_t Scaled = 0;
    static Currency FromValue(long double value);
    long double Value() const { return static_cast<long double>(Scaled) / 10000.0L; }
};

// One array dimension's inclusive bounds.
struct ArrayBound
{
    int Low = 0;
    int High = -1;
    int Count() const { return High - Low + 1; }
};

// A value of one of the kinds above. Copying copies the value, including an array's elements.
class Variant
{
public:
    Variant() = default; // unassigned
    Variant(int value)
        : type_(varInteger)
    {
        value_.i64 = value;
    }
    Variant(std::int64_t value)
        : type_(varInt64)
    {
        value_.i64 = value;
    }
    Variant(double value)
        : type_(varDouble)
    {
        value_.f64 = value;
    }
    Variant(bool value)
        : type_(varBoolean)
    {
        value_.b = value;
    }
    Variant(const char* utf8);
    Variant(std::string utf8);
    Variant(std::u16string utf16);
    // Values without text or elements copy as two words: scripts copy values all the time.
    Variant(const Variant& other)
        : type_(other.type_)
        , value_(other.value_)
    {
        if (!other.IsSimple())
            CopyFrom(other);
    }
    Variant(Variant&& other) noexcept
        : type_(other.type_)
        , value_(other.value_)
    {
        if (!other.IsSimple())
            MoveFrom(other);
        other.type_ = varEmpty;
    }
    Variant& operator=(const Variant& other)
    {
        if (IsSimple() && other.IsSimple()) {
            type_ = other.type_;
            value_ = other.value_;
            return *this;
        }
        return AssignFrom(other);
    }
    Variant& operator=(Variant&& other) noexcept
    {
        if (IsSimple() && other.IsSimple()) {
            type_ = other.type_;
            value_ = other.value_;
            other.type_ = varEmpty;
            return *this;
        }
        return MoveAssignFrom(other);
    }
    ~Variant() = default;

    static Variant Null()
    {
        Variant v;
        v.type_ = varNull;
        return v;
    }
    static Variant FromSmallint(std::int16_t value);
    static Variant FromByte(std::uint8_t value);
    static Variant FromWord(std::uint16_t value);
    static Variant FromSingle(float value);
    static Variant FromCurrency(Currency value);
    static Variant FromDate(TDateTime serial);
    static Variant FromHandle(std::int32_t handle);
    static Variant FromObject(const HandleTarget* object); // nullptr gives the handle 0
    // An array of one to three dimensions, every element unassigned; raises EConvertError otherwise.
    static Variant CreateArray(std::vector<ArrayBound> bounds);

    TVarType VarType() const { return type_; }
    bool IsEmpty() const { return type_ == varEmpty; }
    bool IsNull() const { return type_ == varNull; }
    bool IsInteger() const; // any integer kind
    bool IsFloat() const; // single, double, currency
    bool IsNumeric() const { return IsInteger() || IsFloat(); }
    bool IsText() const { return type_ == varString || type_ == varOleStr; }
    bool IsBoolean() const { return type_ == varBoolean; }
    bool IsDate() const { return type_ == varDate; }
    bool IsObject() const { return type_ == varDispatch; }
    bool IsArray() const { return type_ == (varArray | varVariant); }

    // Conversions. Each raises EConvertError naming the value and the target kind when it cannot convert.
    // Unassigned converts to 0, False or empty text; Null converts only to text through ToText.
    std::string AsString() const; // UTF-8 text; Null raises
    std::u16string AsWideString() const;
    std::string ToText() const; // as AsString, but Null gives empty text
    // floats round half to even; out of range raises
    std::int32_t AsInteger() const
    {
        return type_ == varInteger ? static_cast<std::int32_t>(value_.i64) : ConvertToInteger();
    }
    std::int64_t AsInt64() const { return type_ == varInteger || type_ == varInt64 ? value_.i64 : ConvertToInt64(); }
    long double AsFloat() const;
    // numbers: non-zero; text: True/False without case, or a number
    bool AsBoolean() const { return type_ == varBoolean ? value_.b : ConvertToBoolean(); }
    TDateTime AsDateTime() const;
    Currency AsCurrency() const;
    std::int32_t AsHandle() const; // an object reference's handle (0 for none)
    HandleTarget* AsObject() const; // the live object, or nullptr

    // Arrays: the bounds, and elements addressed by one index per dimension.
    int DimCount() const;
    ArrayBound Bound(int dimension) const; // 1-based dimension
    const Variant& Element(const std::vector<int>& indices) const;
    Variant& Element(const std::vector<int>& indices);
    Variant& Element(std::span<const int> indices);
    // One index: no index vector made for each argument of each call of a script routine.
    const Variant& Element(int index) const;
    Variant& Element(int index);

    // The kind's name as messages show it: "Integer", "String", "Null", ...
    static std::string KindName(TVarType type);

private:
    [[noreturn]] void FailConversion(const char* target) const;
    std::int32_t ConvertToInteger() const;
    std::int64_t ConvertToInt64() const;
    bool ConvertToBoolean() const;
    // Text lives in text_ or wide_ and elements in array_ only while the kind says so; every other
    // kind leaves them empty.
    bool IsSimple() const { return type_ != varString && type_ != varOleStr && !array_; }
    void CopyFrom(const Variant& other);
    void MoveFrom(Variant& other) noexcept;
    Variant& AssignFrom(const Variant& other);
    Variant& MoveAssignFrom(Variant& other) noexcept;

    TVarType type_ = varEmpty;
    union {
        std::int64_t i64;
        double f64;
        float f32;
        bool b;
    } value_ { 0 };
    std::string text_; // varString (UTF-8)
    std::u16string wide_; // varOleStr
    std::unique_ptr<VariantArray> array_;
};

// The elements of an array value, stored row-major.
class VariantArray
{
public:
    explicit VariantArray(std::vector<ArrayBound> bounds);
    const std::vector<ArrayBound>& Bounds() const { return bounds_; }
    Variant& At(std::span<const int> indices);

private:
    std::vector<ArrayBound> bounds_;
    std::vector<Variant> items_;
};

} // namespace qbx
