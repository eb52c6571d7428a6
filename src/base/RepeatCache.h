// RepeatCache: values of work done for keys that come again (laid-out texts, written glyph arrays).
#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace qbx {

// Values by the hash of their key; the caller keeps the key in the value and checks it on Find, so a
// lookup needs no key to be made. A key is only noted the first time it is offered and its value kept
// from the second: most keys that come once come only once (amounts, page numbers), and copying their
// values would cost more than it saves. The notes are forgotten after 4 x `capacity`; when `capacity`
// values are kept, those not found since the last sweep go (all of them when most were found).
template <typename Value> class RepeatCache
{
public:
    explicit RepeatCache(std::size_t capacity)
        : capacity_(capacity)
    {
    }

    // The value kept under `hash`, or nullptr; it may be another key's of the same hash.
    Value* Find(std::size_t hash)
    {
        auto kept = kept_.find(hash);
        if (kept == kept_.end())
            return nullptr;
        kept->second.Found = true;
        return &kept->second.Kept;
    }

    // Offers the value for a key of `hash` that Find did not have; `make()` makes it when it is kept.
    template <typename Make> void Offer(std::size_t hash, Make&& make)
    {
        if (seenOnce_.size() >= capacity_ * 4)
            seenOnce_.clear(); // a long run of keys that never come again must not grow it without end
        if (seenOnce_.insert(hash).second)
            return;
        if (kept_.size() >= capacity_)
            Sweep();
        kept_.insert_or_assign(hash, Entry { make(), false });
    }

private:
    struct Entry
    {
        Value Kept;
        bool Found;
    };

    void Sweep()
    {
        std::erase_if(kept_, [](const auto& entry) { return !entry.second.Found; });
        for (auto& entry : kept_)
            entry.second.Found = false;
        seenOnce_.clear();
        if (kept_.size() >= capacity_ / 2)
            kept_.clear(); // nearly all found again: start afresh rather than sweep again soon
    }

    std::size_t capacity_;
    std::unordered_map<std::size_t, Entry> kept_;
    std::unordered_set<std::size_t> seenOnce_;
};

} // namespace qbx
