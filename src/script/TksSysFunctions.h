// The system module every script loads first: the built-in types, True, False, nil and Null, the value
// kind constants, the character and element accessors, the exception variables and the built-in
// functions (conversion, formatting, dates, strings, mathematics and the others).
#pragma once

#include "script/TksScript.h"

namespace qbx {

class TksSysFunctions : public TksRTTIModule
{
public:
    explicit TksSysFunctions(TksScript& script);
};

} // namespace qbx
