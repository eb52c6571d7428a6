// Whole numbers stored least significant byte first, as Windows file formats (bitmaps, icons,
// metafiles) store them. Readers expect the bytes to be there; callers check the length first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qbx {

inline std::uint16_t ReadLE16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(
        static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

inline std::uint32_t ReadLE32(std::string_view bytes, std::size_t at)
{
    return ReadLE16(bytes, at) | std::uint32_t { ReadLE16(bytes, at + 2) } << 16;
}

inline std::uint64_t ReadLE64(std::string_view bytes, std::size_t at)
{
    return ReadLE32(bytes, at) | std::uint64_t { ReadLE32(bytes, at + 4) } << 32;
}

// Appends the low `count` bytes (at most 8) of `value`, least significant first.
inline void AppendLE(std::string& out, std::uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace qbx
