// The dialog page: its published properties, the window they are forwarded to, and the event bridges
// that run the report script's procedures while the window is shown.
#include "report/TqbxDialogPage.h"

#include "base/Exceptions.h"
#include "base/Rounding.h"
#include "base/Unicode.h"
#include "formats/TqbxResources.h"
#include "platform/DialogWindows.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "report/ClassBuilder.h"
#include "report/TqbxReport.h"

namespace qbx {

// The window is made only where a platform exists; the setters below check window_, so a page
// without one keeps its values only in its own fields.
TqbxDialogPage::TqbxDialogPage(TqbxComponent* parent)
    : TqbxPage(parent)
{
    if (HasPlatform())
        window_ = CurrentPlatform().GetUi().CreateDialogWindow();
    Font().SetName("Tahoma");
    Font().SetSize(8);
    // Pushes the Tahoma 8 font to the window once, after both settings are made.
    FontChanged();
    SetColor(clBtnFace);
}

TqbxDialogPage::~TqbxDialogPage() = default;

std::string TqbxDialogPage::GetDescription() const
{
    return TqbxResources::Instance().Get("obDlgPage");
}

void TqbxDialogPage::SetCaption(const std::string& caption)
{
    caption_ = caption;
    if (window_)
        window_->SetCaption(caption);
}

void TqbxDialogPage::SetColor(TColor color)
{
    color_ = color;
    if (window_)
        window_->SetColor(color);
}

// The page keeps the exact value while the window gets it rounded, for example 100.6 becomes 101.
void TqbxDialogPage::SetLeft(long double value)
{
    TqbxPage::SetLeft(value);
    if (window_)
        window_->SetLeft(RoundToInt(value));
}

void TqbxDialogPage::SetTop(long double value)
{
    TqbxPage::SetTop(value);
    if (window_)
        window_->SetTop(RoundToInt(value));
}

void TqbxDialogPage::SetWidth(long double value)
{
    TqbxPage::SetWidth(value);
    if (window_)
        window_->SetWidth(RoundToInt(value));
}

void TqbxDialogPage::SetHeight(long double value)
{
    TqbxPage::SetHeight(value);
    if (window_)
        window_->SetHeight(RoundToInt(value));
}

void TqbxDialogPage::FontChanged()
{
    TqbxPage::FontChanged();
    if (window_)
        window_->SetFont(Font().ToDesc());
}

bool TqbxDialogPage::HasControls() const
{
    // False without a window, so a page on a platform with no windows never counts as having
    // controls.
    return window_ && window_->ControlCount() > 0;
}

int TqbxDialogPage::ModalResult() const
{
    // Without a window the result is 0 and SetModalResult is dropped.
    return window_ ? window_->ModalResult() : 0;
}

void TqbxDialogPage::SetModalResult(int result)
{
    if (window_)
        window_->SetModalResult(result);
}

void TqbxDialogPage::UpdateBounds()
{
    if (!window_)
        return;
    // The TqbxComponent setters skip TqbxPage's and this class's overrides, so the window is not
    // resized or moved again from inside its own size and move events.
    TRect bounds = window_->Bounds();
    // Straight into the fields: nothing goes back to the window.
    TqbxComponent::SetLeft(bounds.Left);
    TqbxComponent::SetTop(bounds.Top);
    TqbxComponent::SetWidth(bounds.Width());
    TqbxComponent::SetHeight(bounds.Height());
}

// Fails with ENotAvailable when there is no window. A window that is already shown is hidden
// first, so that it can be shown modally.
int TqbxDialogPage::ShowModal()
{
    if (!window_)
        throw ENotAvailable("The dialog page " + Name() + " cannot be shown: this program has no windows");
    if (window_->IsShown())
        window_->Hide();
    // Position, state, border and bridges are applied again on each call, because the public
    // fields and the handler names may have changed since the last show.
    window_->SetPositionRule(Position);
    window_->SetWindowState(WindowState);
    InstallBridges();
    window_->SetBorderStyle(BorderStyle);
    window_->SetStayOnTop(false);
    window_->OnSizeMoveEnd = [this] { UpdateBounds(); };
    // Clears the error of the previous show; Bridge runs nothing while an error is held.
    bridgeError_.clear();
    int result = 0;
    try {
        result = window_->ShowModal();
    } catch (...) {
        // Stay-on-top is restored on both paths, whether the modal loop throws or returns.
        window_->SetStayOnTop(true);
        throw;
    }
    window_->SetStayOnTop(true);
    // A script error from an event wins over the modal result and is raised as an Exception.
    if (!bridgeError_.empty())
        throw Exception(bridgeError_);
    return result;
}

// Event bridges.

Variant TqbxDialogPage::WindowArgs(int count) const
{
    // A zero-based array of count elements with the window handle first; for example count 3 gives
    // [handle, key code, shift], which the caller fills in after the handle.
    Variant args = Variant::CreateArray({ { 0, count - 1 } });
    args.Element(0) = Variant(window_->Handle());
    return args;
}

bool TqbxDialogPage::Bridge(const std::string& handler, Variant& args)
{
    TqbxReport* report = Report();
    // Returns false and runs nothing when there is no report, no handler name, no running engine,
    // or an error already caught during this show, so after the first error no further event
    // reaches the script.
    if (!report || handler.empty() || !report->EngineRunning || !bridgeError_.empty())
        return false;
    try {
        report->RunScriptEventWithParams(handler, args, false);
        return true;
    } catch (const std::exception& e) {
        // An exception cannot cross the window system's event loop: the window closes and ShowModal
        // raises the error.
        bridgeError_ = e.what();
        // Ends the modal loop with result 2, the value ShowModal reports for a closed window.
        window_->SetModalResult(2);
        return false;
    }
}

void TqbxDialogPage::InstallBridges()
{
    DialogWindow& w = *window_;
    // Captures a pointer to the member, not its text, so the handler name is read when the event
    // fires and a name changed after installation is still used.
    auto simple = [this](const std::string TqbxDialogPage::*handler) {
        return [this, handler] {
            Variant args = WindowArgs(1);
            Bridge(this->*handler, args);
        };
    };
    w.OnActivate = [this] {
        // Copies the window's bounds into the page before the script's OnActivate runs, so the
        // script reads the current position and size.
        UpdateBounds();
        Variant args = WindowArgs(1);
        Bridge(OnActivate, args);
    };
    w.OnClick = simple(&TqbxDialogPage::OnClick);
    w.OnDeactivate = simple(&TqbxDialogPage::OnDeactivate);
    w.OnHide = simple(&TqbxDialogPage::OnHide);
    w.OnShow = simple(&TqbxDialogPage::OnShow);
    w.OnResize = simple(&TqbxDialogPage::OnResize);
    w.OnCloseQuery = [this](bool& canClose) {
        Variant args = WindowArgs(2);
        args.Element(1) = Variant(canClose);
        // The script's answer replaces canClose only when the procedure actually ran; otherwise
        // the window's value stands.
        if (Bridge(OnCloseQuery, args))
            canClose = args.Element(1).AsBoolean();
    };
    auto key = [this](const std::string TqbxDialogPage::*handler) {
        return [this, handler](int& code, int shift) {
            Variant args = WindowArgs(3);
            // The key code is passed as its low 16 bits and the shift state as its low 8 bits. A
            // script result of 65601 comes back as 65, since only the low 16 bits are kept.
            args.Element(1) = Variant(static_cast<int>(static_cast<std::uint16_t>(code)));
            args.Element(2) = Variant(static_cast<int>(static_cast<std::uint8_t>(shift)));
            if (Bridge(this->*handler, args))
                code = static_cast<std::uint16_t>(args.Element(1).AsInteger());
        };
    };
    w.OnKeyDown = key(&TqbxDialogPage::OnKeyDown);
    w.OnKeyUp = key(&TqbxDialogPage::OnKeyUp);
    w.OnKeyPress = [this](char16_t& character) {
        Variant args = WindowArgs(2);
        // The single UTF-16 unit is passed as a UTF-8 string. The first UTF-16 unit of the
        // script's string comes back, and an empty string gives the character 0.
        args.Element(1) = Variant(Utf16ToUtf8(std::u16string(1, character)));
        if (Bridge(OnKeyPress, args)) {
            std::u16string text = Utf8ToUtf16(args.Element(1).ToText());
            character = text.empty() ? u'\0' : text[0];
        }
    };
}

const ClassInfo& TqbxDialogPage::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using D = TqbxDialogPage;
        using K = TPropKind;
        ClassInfo c("TqbxDialogPage", &TqbxPage::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxDialogPage(parent); });
        ClassBuilder<D> b(c);
        // Each Default value is a position in the Names list that follows it, so BorderStyle 2 is
        // "bsSizeable" and Position 4 is "poScreenCenter", matching the initial values of the
        // fields.
        b.Field("BorderStyle", K::Enum, "TFormBorderStyle", &D::BorderStyle)
            .Names({ "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin" })
            .Default(Variant(2))
            .String("Caption", &D::Caption, &D::SetCaption)
            .Property("Color", K::Integer, "TColor", &D::Color, &D::SetColor)
            .Default(Variant(clBtnFace))
            .Float("Height", &D::Height, &D::SetHeight)
            .Float("Left", &D::Left, &D::SetLeft)
            .Field("Position", K::Enum, "TPosition", &D::Position)
            .Names({ "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter" })
            .Default(Variant(4))
            .Float("Top", &D::Top, &D::SetTop)
            .Float("Width", &D::Width, &D::SetWidth)
            .Field("WindowState", K::Enum, "TWindowState", &D::WindowState)
            .Names({ "wsNormal", "wsMinimized", "wsMaximized" })
            .Default(Variant(0));
        // Each event is a plain string field of kind Event that holds the name of the script
        // procedure Bridge runs.
        for (auto [name, field] : { std::pair { "OnActivate", &D::OnActivate }, std::pair { "OnClick", &D::OnClick },
                 std::pair { "OnCloseQuery", &D::OnCloseQuery }, std::pair { "OnDeactivate", &D::OnDeactivate },
                 std::pair { "OnHide", &D::OnHide }, std::pair { "OnKeyDown", &D::OnKeyDown },
                 std::pair { "OnKeyPress", &D::OnKeyPress }, std::pair { "OnKeyUp", &D::OnKeyUp },
                 std::pair { "OnShow", &D::OnShow }, std::pair { "OnResize", &D::OnResize } })
            b.Field(name, K::Event, "TNotifyEvent", field);
        return c;
    }();
    return info;
}

} // namespace qbx
