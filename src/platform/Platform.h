// The installed platform layer: the one place the core asks for canvases, fonts and UI services.
#pragma once

#include "platform/Canvas.h"

#include <memory>

namespace qbx {

class FontCatalog;
class PrinterSystem;
class RasterImage;
class Ui;

// A canvas over an image of its own, whose pixels can be read back.
class BitmapCanvas : public Canvas
{
public:
    virtual RasterImage Snapshot() const = 0;
};

// Implemented once per platform (Qt for the programs, a deterministic fake for core tests) and installed
// at start-up with InstallPlatform; it is not owned by the core and must outlive every use.
class Platform
{
public:
    virtual ~Platform() = default;
    virtual Ui& GetUi() = 0;
    virtual FontCatalog& Fonts() = 0;
    // A canvas that draws nowhere and measures text at `dpi` (600 for the text engine).
    virtual std::unique_ptr<Canvas> CreateMeasuringCanvas(int dpi) = 0;
    // A white image canvas of the given size at `dpi`.
    virtual std::unique_ptr<BitmapCanvas> CreateBitmapCanvas(int width, int height, int dpi = 96) = 0;
    // The installed printers; nullptr where the platform has no printing (a virtual printer stands in).
    virtual PrinterSystem* Printers() { return nullptr; }
};

// Installs the platform (nullptr removes it). The previous one is returned so that tests can restore it.
Platform* InstallPlatform(Platform* platform);

// The installed platform; raises ENotAvailable "No platform layer is installed" when there is none.
Platform& CurrentPlatform();
bool HasPlatform();

// Whether a modal window can be answered: a platform with a display is installed, or a test has allowed
// modal windows without one (it drives them offscreen). Where this is false, a modal window would wait
// for nobody, so callers raise an error instead.
bool CanShowModalWindows();
void SetModalWindowsWhileHeadless(bool allowed);

} // namespace qbx
