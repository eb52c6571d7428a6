// Fuzz target: any text as a host function's declaration (and as an indexed property's index types)
// becomes a method with some parameter list; nothing crashes, hangs or leaks.
#include "script/TksHelpers.h"
#include "script/TksScript.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The system module once; each input registers into a scope of its own below it.
    static qbx::TksScript* system = [] {
        auto* script = new qbx::TksScript;
        script->LoadLibraries();
        return script;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    qbx::TksScript scope(system);
    auto none = [](qbx::HandleTarget*, qbx::TksMethodHelper&, const std::string&) { return qbx::Variant(0); };
    qbx::TksMethodHelper* method = scope.DeclareFunction(text, none);
    for (int i = 0; i < method->Count(); ++i)
        (void)method->ArgumentAt(i);
    if (qbx::TksClassVariable* cls = scope.DeclareClass("TFuzz", ""))
        cls->DeclareIndexedProperty(scope, "Items", text, "Variant", none, false);
    return 0;
}
