// The groups of the system module's functions, each registered from its own file.
#pragma once

#include "script/TksHelpers.h"

namespace qbx {

void DeclareConversionFunctions(TksScript& script); // ctConv and ctFormat
void DeclareDateFunctions(TksScript& script); // ctDate
void DeclareStringFunctions(TksScript& script); // ctString
void DeclareMathFunctions(TksScript& script); // ctMath
void DeclareOtherFunctions(TksScript& script); // ctOther

// Registers a system function whose body gets the call, in a category.
template <typename Body>
void DeclareSystemFunction(TksScript& script, const char* declaration, const char* category, Body body)
{
    script.DeclareFunction(
        declaration, [body](HandleTarget*, TksMethodHelper& call, const std::string&) { return body(call); }, category);
}

// Argument `index` of a call.
inline Variant Arg(const TksMethodHelper& call, int index)
{
    return call.ArgumentAt(index);
}

// Formats a value with an edit mask ("(000) 000-0000;0;_").
std::string FormatMaskText(const std::string& editMask, const std::string& value);

// Upper and lower case of UTF-8 text by the Unicode case mappings (the same on every machine).
std::string UnicodeUpper(const std::string& text);
std::string UnicodeLower(const std::string& text);

} // namespace qbx
