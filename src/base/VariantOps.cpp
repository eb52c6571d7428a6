// The operators of the tagged value type.
#include "base/VariantOps.h"

#include "base/FloatText.h"

#include <cmath>
#include <limits>

namespace qbx {
namespace {

// What an operand takes part in an operation as, after text has been read as a number.
enum class Operand { Null, Integer, Float, Currency, Date, Boolean, Text, Array };

// Empty and object handles take part as integers, so Empty + 1 gives 1; kinds matched by no case
// also count as integers.
Operand Classify(const Variant& v)
{
    switch (v.VarType()) {
    case varNull:
        return Operand::Null;
    case varEmpty:
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varInt64:
    case varDispatch:
        return Operand::Integer;
    case varSingle:
    case varDouble:
        return Operand::Float;
    case varCurrency:
        return Operand::Currency;
    case varDate:
        return Operand::Date;
    case varBoolean:
        return Operand::Boolean;
    case varString:
    case varOleStr:
        return Operand::Text;
    default:
        return v.IsArray() ? Operand::Array : Operand::Integer;
    }
}

[[noreturn]] void InvalidOperation(const Variant& left, const Variant& right)
{
    throw EConvertError("Invalid variant operation between " + Variant::KindName(left.VarType()) + " and "
        + Variant::KindName(right.VarType()));
}

// Text taking part in arithmetic: a whole number stays an integer, anything else must be a float.
Variant NumberFromText(const Variant& text)
{
    // Whole-number text becomes Int64 and other text a Double: "12" gives 12 and "1.5" gives 1.5.
    // Text that is no number raises through AsFloat, naming Double.
    long long whole = 0;
    std::string s = text.AsString();
    if (TryTextToInt64(s, whole))
        return Variant(static_cast<std::int64_t>(whole));
    return Variant(static_cast<double>(text.AsFloat()));
}

// Narrows results to Integer whenever they fit: 5 comes back as Integer, 2147483648 stays Int64.
Variant IntegerResult(std::int64_t value)
{
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        return Variant(static_cast<int>(value));
    return Variant(value);
}

Variant FloatResult(long double value)
{
    return Variant(static_cast<double>(value));
}

void RequireDivisor(bool zero)
{
    if (zero)
        throw EZeroDivide("Division by zero");
}

// Overflowing +, - and * switch to Double instead of wrapping. Divide always gives a Double (7 / 2
// = 3.5). IntDivide truncates toward zero (-7 div 2 = -3), and mod takes the dividend's sign (-7
// mod 2 = -1). A divisor of -1 is handled apart, because the minimum int64 divided by -1 does not
// fit. Shifts are logical, so -1 shr 60 gives 15; counts outside 0..63 give 0.
Variant IntegerOperation(VariantOp op, std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    switch (op) {
    case VariantOp::Add:
        if (__builtin_add_overflow(a, b, &r))
            return FloatResult(static_cast<long double>(a) + b);
        return IntegerResult(r);
    case VariantOp::Subtract:
        if (__builtin_sub_overflow(a, b, &r))
            return FloatResult(static_cast<long double>(a) - b);
        return IntegerResult(r);
    case VariantOp::Multiply:
        if (__builtin_mul_overflow(a, b, &r))
            return FloatResult(static_cast<long double>(a) * b);
        return IntegerResult(r);
    case VariantOp::Divide:
        RequireDivisor(b == 0);
        return FloatResult(static_cast<long double>(a) / b);
    case VariantOp::IntDivide:
        RequireDivisor(b == 0);
        // Negating through Subtract turns the one overflowing case into a Double.
        return b == -1 ? IntegerOperation(VariantOp::Subtract, 0, a) : IntegerResult(a / b);
    case VariantOp::Modulus:
        RequireDivisor(b == 0);
        return IntegerResult(b == -1 ? 0 : a % b);
    case VariantOp::ShiftLeft:
        return IntegerResult(b < 0 || b > 63 ? 0 : static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << b));
    case VariantOp::ShiftRight:
        return IntegerResult(b < 0 || b > 63 ? 0 : static_cast<std::int64_t>(static_cast<std::uint64_t>(a) >> b));
    case VariantOp::And:
        return IntegerResult(a & b);
    case VariantOp::Or:
        return IntegerResult(a | b);
    case VariantOp::Xor:
        return IntegerResult(a ^ b);
    }
    return Variant();
}

// 32-bit operands shift as 32-bit values, so 1 shl 31 is negative and -1 shr 28 is 15.
Variant Shift32(VariantOp op, std::int32_t a, std::int64_t b)
{
    // Counts outside 0..31 give 0, so 1 shl 32 is 0; the unsigned cast makes shr fill with zeros.
    auto u = static_cast<std::uint32_t>(a);
    if (b < 0 || b > 31)
        return Variant(0);
    return Variant(static_cast<int>(op == VariantOp::ShiftLeft ? u << b : u >> b));
}

// Only +, -, * and / stay floating point. Other operators round both operands half to even first,
// e.g. 7.5 div 2 becomes 8 div 2 = 4.
Variant FloatOperation(VariantOp op, long double a, long double b, const Variant& left, const Variant& right)
{
    switch (op) {
    case VariantOp::Add:
        return FloatResult(a + b);
    case VariantOp::Subtract:
        return FloatResult(a - b);
    case VariantOp::Multiply:
        return FloatResult(a * b);
    case VariantOp::Divide:
        RequireDivisor(b == 0);
        return FloatResult(a / b);
    default:
        // div, mod, shifts and bit operations work on the values read as integers.
        return IntegerOperation(op, left.AsInt64(), right.AsInt64());
    }
}

// The result stays wide only when both sides are wide; otherwise it is UTF-8, and Empty adds
// nothing.
Variant JoinText(const Variant& left, const Variant& right)
{
    if (left.VarType() == varOleStr && right.VarType() == varOleStr)
        return Variant(left.AsWideString() + right.AsWideString());
    return Variant(left.AsString() + right.AsString());
}

bool TextOrEmpty(const Variant& v)
{
    return v.IsText() || v.IsEmpty();
}

// Date + number and number + Date give a Date, as does Date - number. Date - Date, Date + Date and
// the other operators fall through to float arithmetic, giving a Double or an integer result.
Variant DateOperation(VariantOp op, const Variant& left, const Variant& right, Operand l, Operand r)
{
    long double a = left.AsFloat(), b = right.AsFloat();
    if (op == VariantOp::Add && (l != Operand::Date || r != Operand::Date))
        return Variant::FromDate(static_cast<TDateTime>(a + b));
    if (op == VariantOp::Subtract && l == Operand::Date && r != Operand::Date)
        return Variant::FromDate(static_cast<TDateTime>(a - b));
    return FloatOperation(op, a, b, left, right);
}

// Add and Subtract work exactly in scaled units, so 0.1 + 0.2 gives Scaled 3000. An overflow, and
// every other operator, falls back to floating point and gives no Currency.
Variant CurrencyOperation(VariantOp op, const Variant& left, const Variant& right)
{
    if (op == VariantOp::Add || op == VariantOp::Subtract) {
        std::int64_t a = left.AsCurrency().Scaled, b = right.AsCurrency().Scaled, r = 0;
        bool overflow = op == VariantOp::Add ? __builtin_add_overflow(a, b, &r) : __builtin_sub_overflow(a, b, &r);
        if (!overflow)
            return Variant::FromCurrency({ r });
    }
    return FloatOperation(op, left.AsFloat(), right.AsFloat(), left, right);
}

// Text operands are turned into numbers first, and the call repeats. Then the kinds decide in
// order of precedence: Date, then Float, then Currency, then integers. Shifts whose left operand
// is not Int64 shift as 32-bit values; Booleans and Empty take part as 1 or 0.
Variant Numeric(VariantOp op, const Variant& left, const Variant& right)
{
    Operand l = Classify(left), r = Classify(right);
    if (l == Operand::Text)
        return Numeric(op, NumberFromText(left), right);
    if (r == Operand::Text)
        return Numeric(op, left, NumberFromText(right));
    if (l == Operand::Date || r == Operand::Date)
        return DateOperation(op, left, right, l, r);
    if (l == Operand::Float || r == Operand::Float)
        return FloatOperation(op, left.AsFloat(), right.AsFloat(), left, right);
    if (l == Operand::Currency || r == Operand::Currency)
        return CurrencyOperation(op, left, right);
    bool shift = op == VariantOp::ShiftLeft || op == VariantOp::ShiftRight;
    if (shift && left.VarType() != varInt64)
        return Shift32(op, left.AsInteger(), right.AsInt64());
    return IntegerOperation(op, left.AsInt64(), right.AsInt64());
}

} // namespace

// Integer and Int64 pairs take the direct path, except shifts, which need the 32-bit handling in
// Numeric. Null on either side gives Null, and arrays raise. Add joins text only when both sides
// are text or Empty: "1" + "2" gives "12", but "1" + 2 gives 3, and "a" + 2 raises.
Variant VariantBinary(VariantOp op, const Variant& left, const Variant& right)
{
    bool integers = (left.VarType() == varInteger || left.VarType() == varInt64)
        && (right.VarType() == varInteger || right.VarType() == varInt64);
    if (integers && op != VariantOp::ShiftLeft && op != VariantOp::ShiftRight)
        return IntegerOperation(op, left.AsInt64(), right.AsInt64());
    Operand l = Classify(left), r = Classify(right);
    if (l == Operand::Null || r == Operand::Null)
        return Variant::Null();
    if (l == Operand::Array || r == Operand::Array)
        InvalidOperation(left, right);
    bool logical = op == VariantOp::And || op == VariantOp::Or || op == VariantOp::Xor;
    // Only two Booleans give a Boolean; True and 2 goes the numeric way as 1 and 2, which gives 0.
    if (logical && l == Operand::Boolean && r == Operand::Boolean) {
        bool a = left.AsBoolean(), b = right.AsBoolean();
        return Variant(op == VariantOp::And ? a && b : op == VariantOp::Or ? a || b : a != b);
    }
    if (op == VariantOp::Add && (left.IsText() || right.IsText()) && TextOrEmpty(left) && TextOrEmpty(right))
        return JoinText(left, right);
    return Numeric(op, left, right);
}

// If the integer sum overflows, the general path runs instead and turns it into a Double.
void VariantApply(VariantOp op, Variant& left, const Variant& right)
{
    // Sums of integers are what loops and totals apply most; they skip building a result first.
    bool integers = (left.VarType() == varInteger || left.VarType() == varInt64)
        && (right.VarType() == varInteger || right.VarType() == varInt64);
    std::int64_t sum = 0;
    if (integers && op == VariantOp::Add && !__builtin_add_overflow(left.AsInt64(), right.AsInt64(), &sum)) {
        left = IntegerResult(sum);
        return;
    }
    left = VariantBinary(op, left, right);
}

// Booleans negate as integers, so True gives -1; negating the minimum Int64 overflows into a
// Double through Subtract.
Variant VariantNegate(const Variant& value)
{
    switch (Classify(value)) {
    case Operand::Null:
        return Variant::Null();
    case Operand::Float:
        return FloatResult(-value.AsFloat());
    case Operand::Currency:
        return Variant::FromCurrency({ -value.AsCurrency().Scaled });
    case Operand::Date:
        return Variant::FromDate(-value.AsDateTime());
    case Operand::Text:
        return VariantNegate(NumberFromText(value));
    case Operand::Array:
        // InvalidOperation never returns, so control cannot fall into the integer case.
        InvalidOperation(value, value);
    case Operand::Integer:
    case Operand::Boolean:
        return IntegerOperation(VariantOp::Subtract, 0, value.AsInt64());
    }
    return Variant();
}

// Booleans negate logically. Numbers take the bitwise complement of their rounded value, so not
// 2.5 is ~2 = -3. Whole-number text is treated as a number (not "5" gives -6); other text goes
// through AsBoolean, so not "True" gives False.
Variant VariantNot(const Variant& value)
{
    switch (Classify(value)) {
    case Operand::Null:
        return Variant::Null();
    case Operand::Boolean:
        return Variant(!value.AsBoolean());
    case Operand::Text: {
        std::string text = value.AsString();
        long long whole = 0;
        return TryTextToInt64(text, whole) ? VariantNot(Variant(static_cast<std::int64_t>(whole)))
                                           : Variant(!value.AsBoolean());
    }
    case Operand::Array:
        InvalidOperation(value, value);
    case Operand::Integer:
    case Operand::Float:
    case Operand::Currency:
    case Operand::Date:
        return IntegerResult(~value.AsInt64());
    }
    return Variant();
}

namespace {

template <typename T> int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Only one-dimensional arrays compare; otherwise it raises. The shorter array orders first. Equal
// lengths compare element by element from each array's own Low, so bounds 0..2 and 1..3 compare
// position by position.
int CompareArrays(const Variant& left, const Variant& right)
{
    if (!left.IsArray() || !right.IsArray() || left.DimCount() != 1 || right.DimCount() != 1)
        InvalidOperation(left, right);
    ArrayBound a = left.Bound(1), b = right.Bound(1);
    if (a.Count() != b.Count())
        return Order(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        int c = VariantCompare(left.Element(a.Low + i), right.Element(b.Low + i));
        if (c != 0)
            return c;
    }
    return 0;
}

// Only the float reading is used here; $hex text is compared as text.
bool ReadsAsNumber(const Variant& text, long double& value)
{
    return TryTextToFloat(text.AsString(), value);
}

} // namespace

// Null orders below every other value, and two Nulls are equal. Two texts compare by bytes. Text
// against a number compares as numbers when the text reads as one, otherwise as text: "10" against
// 9 gives 1, and "abc" against 9 compares "abc" with "9". Empty against text compares as "".
int VariantCompare(const Variant& left, const Variant& right)
{
    bool integers = (left.VarType() == varInteger || left.VarType() == varInt64)
        && (right.VarType() == varInteger || right.VarType() == varInt64);
    if (integers)
        return Order(left.AsInt64(), right.AsInt64());
    Operand l = Classify(left), r = Classify(right);
    if (l == Operand::Null || r == Operand::Null)
        return Order(l != Operand::Null, r != Operand::Null);
    if (l == Operand::Array || r == Operand::Array)
        return CompareArrays(left, right);
    if (l == Operand::Text && r == Operand::Text)
        return Order(left.AsString().compare(right.AsString()), 0);
    if (l == Operand::Text || r == Operand::Text) {
        const Variant& text = l == Operand::Text ? left : right;
        long double n = 0;
        if (left.IsEmpty() || right.IsEmpty() || !ReadsAsNumber(text, n))
            return Order(left.ToText().compare(right.ToText()), 0);
        return l == Operand::Text ? Order(n, right.AsFloat()) : Order(left.AsFloat(), n);
    }
    if (l == Operand::Integer && r == Operand::Integer)
        return Order(left.AsInt64(), right.AsInt64());
    // Any Boolean side makes both sides compare as Booleans, with False below True.
    if (l == Operand::Boolean || r == Operand::Boolean)
        return Order(left.AsBoolean(), right.AsBoolean());
    if (l == Operand::Currency && r == Operand::Currency)
        return Order(left.AsCurrency().Scaled, right.AsCurrency().Scaled);
    return Order(left.AsFloat(), right.AsFloat());
}

// Equality follows VariantCompare, so "10" equals 10, Null equals Null and Empty equals "".
bool VariantEquals(const Variant& left, const Variant& right)
{
    return VariantCompare(left, right) == 0;
}

} // namespace qbx
