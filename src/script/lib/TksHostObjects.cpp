// The pool of script-made objects.
#include "script/lib/TksHostObjects.h"

#include "script/TksScript.h"

#include <algorithm>

namespace qbx {

// The returned pointer stays valid as the vector grows, since only the unique_ptr moves.
HandleTarget* TksHostObjects::Adopt(std::unique_ptr<HandleTarget> object)
{
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

// Also drops the object's keyed entry, so Keyed makes a fresh object rather than returning a freed
// one. The search is linear in the pool's size.
std::unique_ptr<HandleTarget> TksHostObjects::Release(const HandleTarget* object)
{
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
    if (it == objects_.end())
        return nullptr;
    std::unique_ptr<HandleTarget> released = std::move(*it);
    objects_.erase(it);
    for (auto k = keyed_.begin(); k != keyed_.end(); ++k)
        if (k->second == object) {
            keyed_.erase(k);
            break;
        }
    return released;
}

// make is called only when key has no entry yet, and what it makes joins the pool like any other
// object.
HandleTarget* TksHostObjects::Keyed(const void* key, const std::function<std::unique_ptr<HandleTarget>()>& make)
{
    auto it = keyed_.find(key);
    if (it != keyed_.end())
        return it->second;
    HandleTarget* made = Adopt(make());
    keyed_.emplace(key, made);
    return made;
}

bool TksHostObjects::Holds(const HandleTarget* object) const
{
    return std::any_of(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
}

// The pool lives in the root scope, so nested scopes share one; the first matching item wins.
TksHostObjects& HostObjects(TksScript& scope)
{
    TksScript& root = scope.Root();
    for (int i = 0; i < root.ItemCount(); ++i)
        if (auto* pool = dynamic_cast<TksHostObjects*>(root.ItemAt(i)))
            return *pool;
    return *static_cast<TksHostObjects*>(root.AddItem("", std::make_unique<TksHostObjects>()));
}

HandleTarget* ObjectOfValue(const Variant& value)
{
    // Integers count too, since scripts may hold objects as handle numbers.
    return value.IsObject() || value.IsInteger() ? value.AsObject() : nullptr;
}

} // namespace qbx
