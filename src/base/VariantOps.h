// The operators of the tagged value type: arithmetic, bitwise and logical operations and comparison,
// as scripts and report expressions apply them.
#pragma once

#include "base/Exceptions.h"
#include "base/Variant.h"

namespace qbx {

enum class VariantOp {
    Add, // text + text joins; otherwise numbers add
    Subtract,
    Multiply,
    Divide, // always floating point
    IntDivide,
    Modulus,
    ShiftLeft,
    ShiftRight,
    And, // logical on two Booleans, bitwise otherwise
    Or,
    Xor,
};

// Null in any operand gives Null; unassigned counts as 0 (or empty text beside text). Integer results
// stay integers (32-bit while they fit, else 64-bit); an integer overflow continues in floating point.
// Raises EConvertError for values that are no numbers and EZeroDivide for a division by zero.
Variant VariantBinary(VariantOp op, const Variant& left, const Variant& right);
// The same, with the result stored into `left`.
void VariantApply(VariantOp op, Variant& left, const Variant& right);
Variant VariantNegate(const Variant& value); // unary minus
Variant VariantNot(const Variant& value); // logical on a Boolean, bitwise on an integer

// -1, 0 or 1. Null equals only Null and orders before every other value; text against text compares
// by character codes; text against a number compares as numbers when the text is one.
int VariantCompare(const Variant& left, const Variant& right);
bool VariantEquals(const Variant& left, const Variant& right);

// A division by zero in a script or expression.
class EZeroDivide : public Exception
{
public:
    using Exception::Exception;
};

} // namespace qbx
