// The system module's registrations.
#include "script/TksSysFunctions.h"

#include "TksSysFunctions_p.h"
#include "base/Exceptions.h"
#include "script/TksHelpers.h"

#include <utility>

namespace qbx {
namespace {

void DeclareTypes(TksScript& script)
{
    // Maps each script type name to a value kind, and several names share a kind. Byte, Word and
    // Cardinal are all plain integers to scripts, and Pointer is a Variant.
    const std::pair<TksVarKind, const char*> types[] = {
        { vkInteger, "Byte" },
        { vkInteger, "Word" },
        { vkInteger, "Integer" },
        { vkInteger, "Longint" },
        { vkInteger, "Cardinal" },
        { vkInteger, "TColor" },
        { vkBoolean, "Boolean" },
        { vkFloat, "Real" },
        { vkFloat, "Single" },
        { vkFloat, "Double" },
        { vkFloat, "Extended" },
        { vkFloat, "Currency" },
        { vkFloat, "TDate" },
        { vkFloat, "TTime" },
        { vkFloat, "TDateTime" },
        { vkChar, "Char" },
        { vkString, "String" },
        { vkVariant, "Variant" },
        { vkVariant, "Pointer" },
        { vkArray, "Array" },
        { vkConstructor, "Constructor" },
    };
    for (const auto& [kind, name] : types)
        script.DeclareType(name, kind);
}

void DeclareKindCodes(TksScript& script)
{
    // Numeric codes that scripts compare against VarType results and pass as VarArrayCreate's Typ.
    // They must agree with what Variant::VarType returns and what EmptyElement switches on.
    const std::pair<const char*, int> codes[] = {
        { "varEmpty", 0 },
        { "varNull", 1 },
        { "varSmallint", 2 },
        { "varInteger", 3 },
        { "varSingle", 4 },
        { "varDouble", 5 },
        { "varCurrency", 6 },
        { "varDate", 7 },
        { "varOleStr", 8 },
        { "varDispatch", 9 },
        { "varError", 10 },
        { "varBoolean", 11 },
        { "varVariant", 12 },
        { "varUnknown", 13 },
        { "varShortInt", 16 },
        { "varByte", 17 },
        { "varWord", 18 },
        { "varLongWord", 19 },
        { "varInt64", 20 },
        { "varStrArg", 72 },
        { "varString", 256 },
        { "varAny", 257 },
        { "varTypeMask", 4095 },
        { "varArray", 8192 },
        { "varByRef", 16384 },
    };
    // Each code is declared as an Integer constant under its name.
    for (const auto& [name, code] : codes)
        script.DeclareConst(name, "Integer", Variant(code));
}

} // namespace

TksSysFunctions::TksSysFunctions(TksScript& script)
    : TksRTTIModule(script)
{
    // The built-in types are declared before the constants, variables and functions whose
    // declarations name them, such as Boolean, Variant and String.
    DeclareTypes(script);
    script.DeclareConst("True", "Boolean", Variant(true));
    script.DeclareConst("False", "Boolean", Variant(false));
    // nil is the integer 0 held in a Variant, a different value from Null.
    script.DeclareConst("nil", "Variant", Variant(0));
    script.DeclareConst("Null", "Variant", Variant::Null());
    // The string and array helpers are added as named items, not through the type or function
    // tables.
    script.AddItem("__StringHelper", std::make_unique<TksStringHelper>());
    script.AddItem("__ArrayHelper", std::make_unique<TksArrayHelper>(vkVariant, 0));
    // ExceptionClassName and ExceptionMessage start as empty strings.
    script.DeclareVariable("ExceptionClassName", "String", Variant(std::string()));
    script.DeclareVariable("ExceptionMessage", "String", Variant(std::string()));
    DeclareKindCodes(script);
    // The function groups are registered in this order, each by its own Declare function with its
    // own category.
    DeclareConversionFunctions(script);
    DeclareDateFunctions(script);
    DeclareStringFunctions(script);
    DeclareMathFunctions(script);
    DeclareOtherFunctions(script);
}

} // namespace qbx
