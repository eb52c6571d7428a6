// Number formatting: float pictures ("#,##0.00") and printf-style formats ("%2.2f", "%n", "%m").
#pragma once

#include "base/Variant.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace qbx {

// A float picture: up to three sections separated by ";" (positive, negative, zero). In a section "0" is a
// digit that is always shown, "#" one shown when needed, "." the place of the decimal separator, "," (in
// the integer part) asks for thousands grouping; text in single or double quotes and every other
// character is copied where it stands, also between placeholders ("000-00-0000"). "E+", "E-", "e+" or
// "e-" after a placeholder, followed by up to four "0" (the exponent's least digits), makes the picture
// scientific: "0.00E+00" writes 12345 as 1.23E+04 ("-" shows only a negative exponent's sign). The
// value is rounded to the picture's decimal places (significant digits when scientific), halves away
// from zero.
// The separators written are the system format settings'.
std::string FormatFloat(std::string_view picture, long double value);

// A printf-style format: "%" [index ":"] ["-"] [width] ["." precision] type, with the types
// d (integer), u (unsigned), e (scientific), f (fixed), g (general), n (fixed with thousands
// separators), m (money: the currency string and n), s (text), x (hexadecimal); "%%" is a percent sign.
// A value that does not suit its type raises EConvertError naming the specifier.
std::string Format(std::string_view format, std::span<const Variant> arguments);
// The same with the arguments written in place, kept on the stack: a memo formats a value per record.
inline std::string Format(std::string_view format, std::initializer_list<Variant> arguments)
{
    return Format(format, std::span<const Variant>(arguments.begin(), arguments.size()));
}

} // namespace qbx
