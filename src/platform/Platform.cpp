// The process-wide pointer to the installed platform layer.
#include "platform/Platform.h"

#include "base/Exceptions.h"
#include "platform/Ui.h"

namespace qbx {
namespace {

// This pointer is not owned: InstallPlatform only swaps it, so the caller keeps the platform
// alive.
Platform* gPlatform = nullptr;
bool gModalWhileHeadless = false;

} // namespace

Platform* InstallPlatform(Platform* platform)
{
    Platform* previous = gPlatform;
    gPlatform = platform;
    return previous;
}

Platform& CurrentPlatform()
{
    if (!gPlatform)
        throw ENotAvailable("No platform layer is installed");
    return *gPlatform;
}

bool HasPlatform()
{
    return gPlatform != nullptr;
}

bool CanShowModalWindows()
{
    // With no platform this is false whatever the flag says; the flag matters only for a headless
    // platform.
    return gPlatform && (!gPlatform->GetUi().IsHeadless() || gModalWhileHeadless);
}

void SetModalWindowsWhileHeadless(bool allowed)
{
    gModalWhileHeadless = allowed;
}

} // namespace qbx
