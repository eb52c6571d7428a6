// TqbxDialogControl: the base of the controls placed on dialog pages, each wrapping a platform control.
#pragma once

#include "report/TqbxReportComponent.h"

#include <memory>
#include <string>

namespace qbx {

class DialogControl;

// A component on a dialog page (or on another dialog control). It owns its platform control, which a
// concrete class creates in its constructor and hands over with SetControl. No concrete class is part
// of the system; a host registers its own.
class TqbxDialogControl : public TqbxReportComponent
{
public:
    explicit TqbxDialogControl(TqbxComponent* parent = nullptr);
    ~TqbxDialogControl() override;
    static const ClassInfo& StaticClassInfo();
    const ClassInfo& GetClassInfo() const override { return StaticClassInfo(); }

    // Enabled and Hint live on the platform control.
    bool Enabled() const;
    void SetEnabled(bool enabled);
    std::string Hint() const;
    void SetHint(const std::string& hint);

    // A caption that showed the old name follows a rename (never while the template is being read).
    void SetName(const std::string& name) override;
    // The platform control moves to the new parent's control or window, else to the hidden parent.
    void SetParent(TqbxComponent* parent) override;
    void SetLeft(long double value) override;
    void SetTop(long double value) override;
    void SetWidth(long double value) override;
    void SetHeight(long double value) override;
    void SetParentFont(bool value) override;
    void SetVisible(bool value) override;
    // Paints the control as it looks on screen at its absolute place; the scales and offsets are unused.
    void Draw(
        Canvas& canvas, long double scaleX, long double scaleY, long double offsetX, long double offsetY) override;
    void SetFocus();

    DialogControl* Control() const { return control_.get(); }

protected:
    // Takes the platform control and gives it the component's name rule, parent, bounds, font and
    // visibility; concrete classes call it at the end of their constructor.
    void SetControl(std::unique_ptr<DialogControl> control);
    void FontChanged() override;

private:
    void Reparent();
    void ApplyBounds();

    std::unique_ptr<DialogControl> control_;
};

// The base name of a dialog control class: without its first "Tqbx" and then its first "Control".
std::string DialogControlBaseName(const std::string& className);

} // namespace qbx
