// Digits of whole numbers: the powers of ten an unsigned 64-bit number holds, decimal digits written
// with zeros in front, and a byte in hexadecimal.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace qbx {

// 10^0 .. 10^18; each one is exact as a long double too.
inline constexpr auto kPowersOfTen = [] {
    std::array<unsigned long long, 19> powers {};
    unsigned long long power = 1;
    for (unsigned long long& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// Appends a byte as two upper-case hexadecimal digits, the high half first.
inline void AppendHexByte(std::string& out, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

// Appends n with at least `width` digits, zeros in front.
inline void AppendDigits(std::string& out, unsigned long long n, int width = 1)
{
    char buffer[24];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    auto digits = static_cast<int>(end - buffer);
    out.append(static_cast<std::size_t>(std::max(width - digits, 0)), '0');
    out.append(buffer, end);
}

} // namespace qbx
