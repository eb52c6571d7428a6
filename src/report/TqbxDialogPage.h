// TqbxDialogPage: a page shown as a modal window before preparation, so that a user can answer the
// questions a report script reads; its events run procedures of the report script.
#pragma once

#include "report/TqbxPages.h"

#include <memory>
#include <string>

namespace qbx {

class DialogWindow;

enum TqbxBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TqbxWindowPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TqbxWindowState { wsNormal, wsMinimized, wsMaximized };

// A child of the report root. Owns its window (TqbxDialogForm on Qt), made with the page where the
// platform has windows; without one the page keeps its properties and is never shown.
class TqbxDialogPage : public TqbxPage
{
public:
    explicit TqbxDialogPage(TqbxComponent* parent = nullptr);
    ~TqbxDialogPage() override;
    static const ClassInfo& StaticClassInfo();
    const ClassInfo& GetClassInfo() const override { return StaticClassInfo(); }
    bool IsDialogPage() const override { return true; }
    std::string GetDescription() const override; // the localized "obDlgPage"

    TqbxBorderStyle BorderStyle = bsSizeable;
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TqbxWindowPosition Position = poScreenCenter;
    TqbxWindowState WindowState = wsNormal;
    std::string OnActivate, OnClick, OnCloseQuery, OnDeactivate, OnHide, OnKeyDown, OnKeyPress, OnKeyUp, OnShow,
        OnResize;

    void SetLeft(long double value) override;
    void SetTop(long double value) override;
    void SetWidth(long double value) override;
    void SetHeight(long double value) override;

    // Shows the window modally with the page's position, state and border and its events bridged to the
    // report script; returns the modal result (2 when the window was closed). A script error raised by
    // one of the events closes the window and is raised here.
    int ShowModal();
    int ModalResult() const;
    void SetModalResult(int result);
    // Copies the window's bounds into Left, Top, Width and Height without sending them back.
    void UpdateBounds();
    // The page's window (nullptr where the platform has none); for the controls placed on the page.
    DialogWindow* Window() const { return window_.get(); }
    // Whether the window has a platform control of its own, which the engine needs to show it.
    bool HasControls() const;

protected:
    void FontChanged() override;

private:
    void InstallBridges();
    // Runs one script procedure with [window, extra...] and hands back the arguments.
    bool Bridge(const std::string& handler, Variant& args);
    Variant WindowArgs(int count) const;

    std::string caption_;
    TColor color_ = clBtnFace;
    std::unique_ptr<DialogWindow> window_;
    std::string bridgeError_; // a script error raised by an event while the window was shown
};

} // namespace qbx
