// The dialog control base: its published properties and what it forwards to its platform control.
#include "report/TqbxDialogControl.h"

#include "base/Rounding.h"
#include "platform/Canvas.h"
#include "platform/DialogWindows.h"
#include "report/ClassBuilder.h"
#include "report/TqbxDialogPage.h"

namespace qbx {

// Removes the first "Tqbx" and then the first "Control" from the class name, each only if present;
// for example "TqbxButtonControl" becomes "ButtonControl" and then "Button", and a name holding
// neither comes back unchanged.
std::string DialogControlBaseName(const std::string& className)
{
    std::string name = className;
    for (const char* part : { "Tqbx", "Control" })
        if (std::size_t at = name.find(part); at != std::string::npos)
            name.erase(at, std::char_traits<char>::length(part));
    return name;
}

TqbxDialogControl::TqbxDialogControl(TqbxComponent* parent)
    : TqbxReportComponent(parent)
{
}

// control_ is a member, so it is destroyed only after this body returns; clearing the children
// here lets their platform controls go while this one's still exists.
TqbxDialogControl::~TqbxDialogControl()
{
    // The children go first (and with them their platform controls), then this one's.
    TqbxComponent::Clear();
}

// Expects a non-null control, because the font, parent-font and visibility steps use it without a
// check. control_ must be set before Reparent and ApplyBounds, which do nothing while it is empty.
void TqbxDialogControl::SetControl(std::unique_ptr<DialogControl> control)
{
    control_ = std::move(control);
    SetBaseName(DialogControlBaseName(ClassName()));
    Reparent();
    ApplyBounds();
    control_->SetFont(Font().ToDesc());
    control_->SetParentFont(ParentFont());
    control_->SetVisible(Visible());
}

bool TqbxDialogControl::Enabled() const
{
    // Nothing is stored on this side, so without a platform control Enabled reads true and
    // SetEnabled is dropped.
    return control_ ? control_->Enabled() : true;
}

void TqbxDialogControl::SetEnabled(bool enabled)
{
    if (control_)
        control_->SetEnabled(enabled);
}

std::string TqbxDialogControl::Hint() const
{
    return control_ ? control_->Hint() : std::string();
}

void TqbxDialogControl::SetHint(const std::string& hint)
{
    if (control_)
        control_->SetHint(hint);
}

void TqbxDialogControl::SetName(const std::string& name)
{
    // Checked before the rename, since Name() changes afterwards. With name and caption both
    // "Button1", renaming to "OK" sets the caption to "OK"; a caption of "Save" stays as it is.
    bool follow = control_ && control_->ShowsCaption() && control_->Caption() == Name() && !IsLoading();
    TqbxReportComponent::SetName(name);
    if (follow)
        control_->SetCaption(Name());
}

void TqbxDialogControl::SetParent(TqbxComponent* parent)
{
    TqbxReportComponent::SetParent(parent);
    Reparent();
}

void TqbxDialogControl::Reparent()
{
    if (!control_)
        return;
    // A parent dialog control comes before a page. A parent control with no platform control, a
    // page with no window, or any other parent leaves the control on the hidden parent.
    auto* control = dynamic_cast<TqbxDialogControl*>(Parent());
    auto* page = dynamic_cast<TqbxDialogPage*>(Parent());
    if (control && control->Control())
        control_->SetParentControl(*control->Control());
    else if (page && page->Window())
        control_->SetParentWindow(*page->Window());
    else
        control_->SetHiddenParent();
}

void TqbxDialogControl::ApplyBounds()
{
    // Each of the four values is rounded on its own; Left 10.4 and Width 75.6 give 10 and 76.
    if (control_)
        control_->SetBounds(RoundToInt(Left()), RoundToInt(Top()), RoundToInt(Width()), RoundToInt(Height()));
}

void TqbxDialogControl::SetLeft(long double value)
{
    // The base stores the value first so that ApplyBounds reads the new value back through Left()
    // and the other getters.
    TqbxReportComponent::SetLeft(value);
    ApplyBounds();
}

void TqbxDialogControl::SetTop(long double value)
{
    TqbxReportComponent::SetTop(value);
    ApplyBounds();
}

void TqbxDialogControl::SetWidth(long double value)
{
    TqbxReportComponent::SetWidth(value);
    ApplyBounds();
}

void TqbxDialogControl::SetHeight(long double value)
{
    TqbxReportComponent::SetHeight(value);
    ApplyBounds();
}

void TqbxDialogControl::SetParentFont(bool value)
{
    TqbxReportComponent::SetParentFont(value);
    if (control_)
        control_->SetParentFont(value);
}

void TqbxDialogControl::SetVisible(bool value)
{
    TqbxReportComponent::SetVisible(value);
    // Sends what Visible() reads after the base has stored the value, not the argument itself.
    if (control_)
        control_->SetVisible(Visible());
}

void TqbxDialogControl::FontChanged()
{
    TqbxReportComponent::FontChanged();
    if (control_)
        control_->SetFont(Font().ToDesc());
}

void TqbxDialogControl::SetFocus()
{
    // Only windowed platform controls take the focus; for the rest the call is ignored.
    if (control_ && control_->IsWindowed())
        control_->SetFocus();
}

void TqbxDialogControl::Draw(Canvas& canvas, long double, long double, long double, long double)
{
    if (!control_)
        return;
    // The picture is painted at the rounded size and placed at the rounded absolute position, so a
    // 75.6 by 20.2 control at 10, 30 fills the rectangle 10, 30, 86, 50.
    int width = RoundToInt(Width()), height = RoundToInt(Height());
    RasterImage picture = control_->Paint(width, height);
    int left = RoundToInt(AbsLeft()), top = RoundToInt(AbsTop());
    canvas.DrawImage({ left, top, left + width, top + height }, picture);
}

const ClassInfo& TqbxDialogControl::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using D = TqbxDialogControl;
        // No creating function is given, so this class is only a base for the registered concrete
        // controls.
        ClassInfo c("TqbxDialogControl", &TqbxReportComponent::StaticClassInfo(), nullptr);
        ClassBuilder<D> b(c);
        // Font is written only when ParentFont is false, because otherwise it comes from the
        // parent.
        b.Float("Left", &D::Left, &D::SetLeft)
            .Float("Top", &D::Top, &D::SetTop)
            .Float("Width", &D::Width, &D::SetWidth)
            .Float("Height", &D::Height, &D::SetHeight)
            .Object("Font", "TFont", static_cast<TqbxFont& (TqbxComponent::*)()>(&TqbxComponent::Font))
            .Stored([](const D& d) { return !d.ParentFont(); })
            .Integer("GroupIndex", &D::GroupIndex, &D::SetGroupIndex)
            .Default(Variant(0))
            .Boolean("ParentFont", &D::ParentFont, &D::SetParentFont)
            .Default(Variant(true))
            .Boolean("Enabled", &D::Enabled, &D::SetEnabled)
            .Default(Variant(true))
            .String("Hint", &D::Hint, &D::SetHint)
            .Boolean("Visible", &D::Visible, &D::SetVisible)
            .Default(Variant(true));
        return c;
    }();
    return info;
}

} // namespace qbx
