// Declaring members of library classes over typed host objects: methods, properties and indexed
// properties whose callbacks receive the object as its own class.
#pragma once

#include "script/TksHelpers.h"
#include "script/lib/TksHostObjects.h"

#include <functional>
#include <string>

namespace qbx {

// The reference of an object as scripts hold it (0 for none).
inline Variant Ref(const HandleTarget* object)
{
    return Variant(object ? object->Handle() : 0);
}

// Whether an indexed property's member name is the one of writing ("ITEMS.SET").
inline bool IsIndexedWrite(const std::string& member)
{
    return member.size() > 4 && member.compare(member.size() - 4, 4, ".SET") == 0;
}

// A method whose body gets the object as T (an error naming the member when it is none).
template <typename T>
void DeclareTypedMethod(
    TksScript& s, TksClassVariable& cls, const char* declaration, std::function<Variant(T&, TksMethodHelper&)> body)
{
    cls.DeclareMethod(s, declaration, [body](HandleTarget* object, TksMethodHelper& call, const std::string&) {
        return body(HostObject<T>(object, call.Name), call);
    });
}

// A property read (and, with `set`, written) on the object as T.
template <typename T>
void DeclareTypedProperty(TksScript& s, TksClassVariable& cls, const char* name, const char* type,
    std::function<Variant(T&)> get, std::function<void(T&, const Variant&)> set = nullptr)
{
    TksPropertySetter setter;
    if (set)
        setter
            = [set](HandleTarget* o, const TksCustomHelper& m, const Variant& v) { set(HostObject<T>(o, m.Name), v); };
    cls.DeclareProperty(
        s, name, type, [get](HandleTarget* o, const TksCustomHelper& m) { return get(HostObject<T>(o, m.Name)); },
        setter);
}

// Items[Index] read (and, with `write`, written) on the object as T; `isDefault` makes it the class's
// default property.
template <typename T>
void DeclareTypedIndexed(TksScript& s, TksClassVariable& cls, const char* name, const char* index, const char* type,
    std::function<Variant(T&, const Variant&)> read, std::function<void(T&, const Variant&, const Variant&)> write,
    bool isDefault = false)
{
    TksCallerHandler handler = [read, write](HandleTarget* object, TksMethodHelper& call, const std::string& member) {
        T& self = HostObject<T>(object, call.Name);
        if (IsIndexedWrite(member)) {
            write(self, call.ArgumentAt(0), call.ArgumentAt(1));
            return Variant::Null();
        }
        return read(self, call.ArgumentAt(0));
    };
    if (isDefault)
        cls.DeclareDefaultProperty(s, name, index, type, handler, !write);
    else
        cls.DeclareIndexedProperty(s, name, index, type, handler, !write);
}

} // namespace qbx
