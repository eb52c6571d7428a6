// Short names for prepared pages.
#include "engine/TqbxDictionary.h"

#include <algorithm>

namespace qbx {

// With p1 to p7 in use, the probes halve 10000 down through 9 to 4, the first number in use, then
// count 4, 5, 6, 7 and return p8. With p1, p2 and p4 in use, the gap at 3 lies below the probe
// that hit and p5 comes back.
std::string TqbxDictionary::NextName(const std::string& prefix) const
{
    auto used = [&](int n) { return entries_.count(prefix + std::to_string(n)) != 0; };
    int n = 10000;
    while (n > 0 && !used(n))
        n /= 2;
    if (n == 0)
        n = 1;
    while (used(n))
        ++n;
    return prefix + std::to_string(n);
}

void TqbxDictionary::Add(const std::string& shortName, const std::string& longName, TqbxComponent* object)
{
    // A short name already present is overwritten, so there is one entry per short name.
    entries_[shortName] = { longName, object };
}

const TqbxDictionary::Entry* TqbxDictionary::Find(const std::string& shortName) const
{
    auto it = entries_.find(shortName);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::pair<std::string_view, const TqbxDictionary::Entry*>> TqbxDictionary::Entries() const
{
    // The views point into the map's keys, so they stay valid only until the dictionary changes.
    std::vector<std::pair<std::string_view, const Entry*>> sorted;
    sorted.reserve(entries_.size());
    for (const auto& [shortName, entry] : entries_)
        sorted.emplace_back(shortName, &entry);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace qbx
