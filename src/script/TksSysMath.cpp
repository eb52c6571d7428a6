// The system module's mathematical functions.
#include "TksSysFunctions_p.h"
#include "base/Rounding.h"

#include <cmath>

namespace qbx {
namespace {

Variant Float(long double value)
{
    // The long double result is narrowed to double for the Variant, so the extra precision of the
    // computation is not kept.
    return Variant(static_cast<double>(value));
}

// A whole number as an Integer where it fits, else as a 64-bit integer.
Variant Whole(std::int64_t value)
{
    // Results are kept in the narrowest kind that holds them. For example, 42 becomes an Integer,
    // while 3000000000 stays a 64-bit integer.
    if (value >= INT32_MIN && value <= INT32_MAX)
        return Variant(static_cast<int>(value));
    return Variant(value);
}

} // namespace

void DeclareMathFunctions(TksScript& script)
{
    auto math = [&](const char* declaration, auto body) { DeclareSystemFunction(script, declaration, "ctMath", body); };
    math("function Round(e: Extended): Integer",
        [](TksMethodHelper& c) { return Whole(RoundHalfEven(Arg(c, 0).AsFloat())); });
    math("function Trunc(e: Extended): Integer", [](TksMethodHelper& c) { return Whole(Trunc(Arg(c, 0).AsFloat())); });
    math("function Int(e: Extended): Integer",
        [](TksMethodHelper& c) { return Float(std::trunc(Arg(c, 0).AsFloat())); });
    math("function Frac(X: Extended): Extended", [](TksMethodHelper& c) {
        long double x = Arg(c, 0).AsFloat();
        // The fraction keeps the sign of x. For example, -2.75 gives -0.75.
        return Float(x - std::trunc(x));
    });
    math("function Sqrt(e: Extended): Extended",
        [](TksMethodHelper& c) { return Float(std::sqrt(Arg(c, 0).AsFloat())); });
    math("function Abs(e: Extended): Extended",
        [](TksMethodHelper& c) { return Float(std::fabs(Arg(c, 0).AsFloat())); });
    math(
        "function Sin(e: Extended): Extended", [](TksMethodHelper& c) { return Float(std::sin(Arg(c, 0).AsFloat())); });
    math(
        "function Cos(e: Extended): Extended", [](TksMethodHelper& c) { return Float(std::cos(Arg(c, 0).AsFloat())); });
    math("function ArcTan(X: Extended): Extended",
        [](TksMethodHelper& c) { return Float(std::atan(Arg(c, 0).AsFloat())); });
    math("function Tan(X: Extended): Extended", [](TksMethodHelper& c) {
        long double x = Arg(c, 0).AsFloat();
        // Computed as sine over cosine of the same argument.
        return Float(std::sin(x) / std::cos(x));
    });
    math(
        "function Exp(X: Extended): Extended", [](TksMethodHelper& c) { return Float(std::exp(Arg(c, 0).AsFloat())); });
    math("function Ln(X: Extended): Extended", [](TksMethodHelper& c) { return Float(std::log(Arg(c, 0).AsFloat())); });
    // The long double literal is narrowed to double by Float.
    math("function Pi: Extended", [](TksMethodHelper&) { return Float(3.1415926535897932385L); });
}

} // namespace qbx
