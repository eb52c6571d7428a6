// Hashes of keys made of several parts (cached layouts and glyph arrays, pictures, names).
#pragma once

#include <cstddef>

namespace qbx {

// The hash to start from, and one more part of a key mixed in (FNV-1a's step, a part at a time).
constexpr std::size_t kHashStart = 14695981039346656037u;
constexpr std::size_t HashCombine(std::size_t hash, std::size_t part)
{
    return (hash ^ part) * 1099511628211u;
}

} // namespace qbx
