// The objects scripts create through the class libraries (string lists, streams, ini files, ...): their
// common base and the pool that owns them until the script frees them or is destroyed.
#pragma once

#include "base/ObjectHandles.h"
#include "script/TksHostHelpers.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qbx {

class TksScript;

// A library object: its script class name is fixed when it is made.
class TksHostObject : public HandleTarget, public TksScriptObject
{
public:
    explicit TksHostObject(std::string className)
        : className_(std::move(className))
    {
    }
    std::string ScriptClassName() const override { return className_; }

private:
    std::string className_;
};

// Owns what a program's constructors made; an item of the program's outermost scope.
class TksHostObjects : public TksItemList
{
public:
    // Takes the object and returns it.
    HandleTarget* Adopt(std::unique_ptr<HandleTarget> object);
    // Gives ownership of a pooled object back (nullptr when the pool does not hold it).
    std::unique_ptr<HandleTarget> Release(const HandleTarget* object);
    bool Holds(const HandleTarget* object) const;
    // The object kept for `key` (a property's view of a host object, asked for again and again), made
    // by `make` the first time; freeing it with Free forgets it.
    HandleTarget* Keyed(const void* key, const std::function<std::unique_ptr<HandleTarget>()>& make);

private:
    std::vector<std::unique_ptr<HandleTarget>> objects_;
    std::unordered_map<const void*, HandleTarget*> keyed_;
};

// The pool of the program `scope` belongs to, created on first use.
TksHostObjects& HostObjects(TksScript& scope);

// The object a value refers to, as class T; raises "'MEMBER' needs an object ..." when it is none or
// another class.
template <typename T> T& HostObject(HandleTarget* object, const std::string& member)
{
    auto* typed = dynamic_cast<T*>(object);
    if (!typed)
        RaiseNoObject(member);
    return *typed;
}

// The object a value refers to, or nullptr.
HandleTarget* ObjectOfValue(const Variant& value);

} // namespace qbx
