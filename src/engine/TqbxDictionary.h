// TqbxDictionary: the short names of prepared pages and the source objects they stand for.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qbx {

class TqbxComponent;

// Owned by the prepared pages store; references the source objects (owned by the store's source
// pages) and owns nothing else.
class TqbxDictionary
{
public:
    struct Entry
    {
        std::string LongName; // "Page" + source page index + "." + object name
        TqbxComponent* Object = nullptr;
    };

    TqbxDictionary() = default;
    TqbxDictionary(const TqbxDictionary&) = delete; // the index points into its own entries
    TqbxDictionary& operator=(const TqbxDictionary&) = delete;

    // The next free short name with this prefix: probing 10000, 5000, 2500, ... down to the first number
    // in use, then counting upward from there (from 1 when none is in use).
    std::string NextName(const std::string& prefix) const;
    void Add(const std::string& shortName, const std::string& longName, TqbxComponent* object);
    const Entry* Find(const std::string& shortName) const; // nullptr when unknown
    void Clear()
    {
        index_.clear();
        entries_.clear();
    }
    int Count() const { return static_cast<int>(entries_.size()); }
    // In the sorted order of the short names.
    const std::map<std::string, Entry>& Entries() const { return entries_; }

private:
    std::map<std::string, Entry> entries_;
    // Find's way to the entries (map nodes never move): every object of every rebuilt page is looked
    // up by its short name, and hashing it is cheaper than walking the sorted tree.
    std::unordered_map<std::string_view, const Entry*> index_;
};

} // namespace qbx
