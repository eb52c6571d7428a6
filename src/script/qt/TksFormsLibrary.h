// The script libraries that need windows: forms and controls, and the common dialogs with message and
// input boxes. Registered by the programs (and the tests) that run on Qt.
#pragma once

#include "script/TksScript.h"

namespace qbx {

// Enters the forms and dialogs libraries in the script engine's list of modules; safe to call again.
void RegisterWidgetScriptLibraries();

namespace forms_library {
// The control and form classes, their constants and enumerations, and the Application object.
class TFunctions : public TksRTTIModule
{
public:
    explicit TFunctions(TksScript& script);
};
} // namespace forms_library

namespace dialogs_library {
// The common dialogs, MessageDlg, InputBox and InputQuery.
class TFunctions : public TksRTTIModule
{
public:
    explicit TFunctions(TksScript& script);
};
} // namespace dialogs_library

} // namespace qbx
