// The windows of dialog pages and the platform controls on them, as the report core drives them.
#pragma once

#include "base/Colors.h"
#include "base/ObjectHandles.h"
#include "platform/Fonts.h"
#include "platform/Geometry.h"
#include "platform/Pictures.h"

#include <functional>
#include <string>

namespace qbx {

// The shift state of a key event as a byte of flags.
enum TShiftFlag : int { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };

// A top-level window that a dialog page shows modally; owned by its page. Scripts see it as the sender
// of its events, hence the handle. Keys are virtual-key codes; a key handler that sets the code to 0
// swallows the key.
class DialogWindow : public HandleTarget
{
public:
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetColor(TColor color) = 0;
    virtual void SetFont(const TFontDesc& font) = 0;
    // The frame's bounds on the screen.
    virtual TRect Bounds() const = 0;
    virtual void SetLeft(int left) = 0;
    virtual void SetTop(int top) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    // A TqbxBorderStyle, a TqbxWindowPosition and a TqbxWindowState of the dialog page.
    virtual void SetBorderStyle(int style) = 0;
    virtual void SetPositionRule(int rule) = 0;
    virtual void SetWindowState(int state) = 0;
    virtual void SetStayOnTop(bool onTop) = 0;
    virtual bool IsShown() const = 0;
    virtual void Hide() = 0;
    // Shows the window until its modal result becomes non-zero (a close asks OnCloseQuery first; a close
    // in any other way gives 2) and returns that result.
    virtual int ShowModal() = 0;
    virtual int ModalResult() const = 0;
    virtual void SetModalResult(int result) = 0;
    // The platform controls placed directly on the window.
    virtual int ControlCount() const = 0;

    std::function<void()> OnActivate, OnClick, OnDeactivate, OnHide, OnShow, OnResize;
    std::function<void()> OnSizeMoveEnd; // after the user moved or resized the window
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void(int&key, int shift)> OnKeyDown, OnKeyUp;
    std::function<void(char16_t& key)> OnKeyPress;
};

// A platform control that a dialog control wraps; owned by its dialog control.
class DialogControl
{
public:
    virtual ~DialogControl() = default;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual std::string Hint() const = 0;
    virtual void SetHint(const std::string& hint) = 0;
    // Whether the control shows a caption, and its text.
    virtual bool ShowsCaption() const = 0;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual void SetFont(const TFontDesc& font) = 0;
    virtual void SetParentFont(bool parentFont) = 0;
    // A new platform parent: a dialog page's window, another control, or the hidden parent window.
    virtual void SetParentWindow(DialogWindow& window) = 0;
    virtual void SetParentControl(DialogControl& control) = 0;
    virtual void SetHiddenParent() = 0;
    virtual bool IsWindowed() const = 0;
    virtual void SetFocus() = 0;
    // The control as it looks on screen, in a picture of `width` x `height` pixels.
    virtual RasterImage Paint(int width, int height) = 0;
};

} // namespace qbx
