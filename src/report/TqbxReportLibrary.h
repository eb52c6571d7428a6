// The report's script library: units, enumerations, the report's classes with their extra members,
// qbxGlobalVariables and the report functions, registered in every script.
#pragma once

#include "script/TksScript.h"

namespace qbx {

namespace report_library {
class TFunctions : public TksRTTIModule
{
public:
    explicit TFunctions(TksScript& script);
};
} // namespace report_library

// Enters the report library in the script engine's list of modules; safe to call again.
void RegisterReportScriptLibrary();

// The extra members of the report's classes (TqbxReportLibraryMembers.cpp).
void DeclareComponentMembers(TksScript& script);
void DeclareDataMembers(TksScript& script);
void DeclareRunMembers(TksScript& script);

} // namespace qbx
