// The component tree: parents and children, names, geometry, font inheritance and differences.
#include "report/TqbxComponent.h"

#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Rounding.h"
#include "base/Unicode.h"
#include "formats/TqbxResources.h"
#include "formats/XmlEscape.h"
#include "report/ClassBuilder.h"
#include "report/TqbxReport.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace qbx {
namespace {

// True only for a non-empty ASCII name whose first character is a letter or underscore and whose
// rest are letters, digits or underscores: "Memo1" passes, while "1Memo", "My Memo" and any
// non-ASCII byte fail.
bool IsIdentifier(const std::string& name)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (name.empty() || !letter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

} // namespace

// Each removal takes only the first match, and "View" is searched after "Tqbx" is gone:
// "TqbxMemoView" becomes "MemoView" and then "Memo".
std::string BaseNameOf(const std::string& className)
{
    std::string name = className;
    if (std::size_t at = name.find("Tqbx"); at != std::string::npos)
        name.erase(at, 4);
    if (std::size_t at = name.find("View"); at != std::string::npos)
        name.erase(at, 4);
    return name;
}

const ClassInfo& TqbxComponent::StaticClassInfo()
{
    // Built once, on first call; each Default applies to the property declared just before it, so
    // the 0 is Tag's default.
    static const ClassInfo info = [] {
        ClassInfo c("TqbxComponent", nullptr, nullptr);
        ClassBuilder<TqbxComponent>(c)
            .String("Name", &TqbxComponent::Name, &TqbxComponent::SetName)
            .Integer("Tag", &TqbxComponent::Tag, &TqbxComponent::SetTag)
            .Default(Variant(0));
        return c;
    }();
    return info;
}

TqbxComponent::TqbxComponent(TqbxComponent* parent)
{
    styleFlags_ = sfCopyToPreview;
    font_.OnChange = [this] { FontChanged(); };
    if (parent) {
        // The owner is the report root found from the parent, which may be the parent itself, or
        // nullptr when the parent lies under no report.
        owner_ = parent->Report();
        SetParent(parent);
    }
    // With a parent this copies its font and keeps the flag set; without one only the flag is set,
    // and the font is copied when SetParent attaches it later.
    SetParentFont(true);
}

TqbxComponent::~TqbxComponent()
{
    // Done before Detach, because Report is found by walking up through parent_.
    if (TqbxComponent* report = parent_ ? parent_->Report() : nullptr)
        report->RemovedNotification(this);
    Detach();
    Clear();
    font_.OnChange = nullptr;
}

void TqbxComponent::Detach()
{
    if (!parent_)
        return;
    // From the back: a parent frees its children last to first, so each is found at once.
    std::vector<TqbxComponent*>& siblings = parent_->objects_;
    // std::next(it).base() turns the reverse iterator into the forward iterator of the same
    // element.
    if (auto it = std::find(siblings.rbegin(), siblings.rend(), this); it != siblings.rend())
        siblings.erase(std::next(it).base());
    parent_ = nullptr;
}

void TqbxComponent::Clear()
{
    // Children detach themselves as they are destroyed; take them from the back to keep it cheap.
    while (!objects_.empty())
        delete objects_.back();
}

void TqbxComponent::SetParent(TqbxComponent* parent)
{
    if (parent == parent_)
        return;
    // Starting at the new parent itself, so making an object its own parent is refused too.
    for (TqbxComponent* p = parent; p; p = p->parent_)
        if (p == this)
            throw EConvertError(
                "Cannot make " + (name_.empty() ? ClassName() : name_) + " a child of its own descendant");
    // Passing nullptr only detaches; the font is then left as it is.
    Detach();
    parent_ = parent;
    if (parent_) {
        parent_->objects_.push_back(this);
        // Attached last among the children; an inheriting font is copied again from the new
        // parent.
        SetParentFont(parentFont_);
    }
}

void TqbxComponent::MoveChild(TqbxComponent* child, int index)
{
    auto it = std::find(objects_.begin(), objects_.end(), child);
    if (it == objects_.end())
        return;
    objects_.erase(it);
    // The index is clamped against the list without the child: with three children, moving the
    // first to index 5 makes it last, and a negative index puts it first.
    index = std::clamp(index, 0, static_cast<int>(objects_.size()));
    objects_.insert(objects_.begin() + index, child);
}

std::vector<TqbxComponent*> TqbxComponent::AllObjects() const
{
    std::vector<TqbxComponent*> all;
    CollectDescendants(all);
    return all;
}

void TqbxComponent::CollectDescendants(std::vector<TqbxComponent*>& into) const
{
    // Pre-order: each child is followed by all its descendants before the next child.
    for (TqbxComponent* child : objects_) {
        into.push_back(child);
        child->CollectDescendants(into);
    }
}

TqbxComponent* TqbxComponent::Page() const
{
    // Starts at the object itself; nullptr when no page is above it.
    for (const TqbxComponent* c = this; c; c = c->parent_)
        if (c->IsPage())
            return const_cast<TqbxComponent*>(c);
    return nullptr;
}

TqbxReport* TqbxComponent::Report() const
{
    for (const TqbxComponent* c = this; c; c = c->parent_)
        if (c->IsReportRoot())
            return static_cast<TqbxReport*>(const_cast<TqbxComponent*>(c));
    return nullptr;
}

TqbxComponent* TqbxComponent::FindObject(const std::string& name) const
{
    // Searches descendants only, never this object; builds the whole list on each call, and the
    // first match in pre-order wins.
    for (TqbxComponent* c : AllObjects())
        if (SameText(c->name_, name))
            return c;
    return nullptr;
}

void TqbxComponent::CheckNewName(const std::string& name) const
{
    // An empty name is accepted and skips the report checks; an object under no report has only
    // its syntax checked.
    if (!name.empty() && !IsIdentifier(name))
        throw EConvertError("'" + name + "' is not a valid component name");
    TqbxReport* report = Report();
    if (name.empty() || !report)
        return;
    if (TqbxComponent* other = report->ObjectNamed(name); other && other != this)
        throw EConvertError(TqbxResources::Instance().Get("prDupl"));
    if (IsAncestor())
        throw EConvertError("Could not rename " + name_ + ", it was introduced in the ancestor report");
}

void TqbxComponent::SetName(const std::string& name)
{
    // A name SameText holds equal to the current one is kept as it is, unchecked; on a throw from
    // CheckNewName the old name stays.
    if (SameText(name, name_))
        return;
    CheckNewName(name);
    name_ = name;
}

void TqbxComponent::CreateUniqueName()
{
    // Names are made unique within the report, or among the parent's descendants when there is no
    // report; with neither, the first candidate is taken.
    const TqbxComponent* scope = Report();
    if (!scope)
        scope = parent_;
    std::set<std::string> taken;
    if (scope)
        for (TqbxComponent* c : scope->AllObjects())
            taken.insert(AsciiUpper(c->name_));
    // Upper-cased names are compared, and the object's own current name counts as taken: with base
    // "Memo" and MEMO1 and MEMO2 taken, the name becomes "Memo3".
    std::string base = BaseName();
    for (int i = 1;; ++i) {
        std::string candidate = base + std::to_string(i);
        if (taken.count(AsciiUpper(candidate)) == 0) {
            SetName(candidate);
            return;
        }
    }
}

void TqbxComponent::StoreUnlessRestricted(long double& field, long double value, TqbxRestriction guard)
{
    // Restrictions bind only in design; runs and scripts move and size objects freely.
    if (!(designing_ && (restrictions_ & guard)))
        field = value;
}

void TqbxComponent::SetLeft(long double value)
{
    StoreUnlessRestricted(left_, value, rfDontMove);
}

void TqbxComponent::SetTop(long double value)
{
    StoreUnlessRestricted(top_, value, rfDontMove);
}

void TqbxComponent::SetWidth(long double value)
{
    StoreUnlessRestricted(width_, value, rfDontSize);
}

void TqbxComponent::SetHeight(long double value)
{
    StoreUnlessRestricted(height_, value, rfDontSize);
}

void TqbxComponent::SetBounds(long double left, long double top, long double width, long double height)
{
    // Each coordinate goes through its own setter, so with only rfDontMove set in design, width
    // and height still change.
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
}

long double TqbxComponent::AbsLeft() const
{
    // Sums the offsets up the tree but stops below a dialog page: a band at 20 holding an object
    // at 10 gives 30 plus the band's parent's position.
    return parent_ && !parent_->IsDialogPage() ? left_ + parent_->AbsLeft() : left_;
}

long double TqbxComponent::AbsTop() const
{
    return parent_ && !parent_->IsDialogPage() ? top_ + parent_->AbsTop() : top_;
}

void TqbxComponent::SetFont(const TqbxFont& font)
{
    font_.Assign(font); // FontChanged clears ParentFont
}

void TqbxComponent::SetParentFont(bool value)
{
    if (value && parent_)
        SetFont(parent_->font_);
    // Set after SetFont, whose FontChanged clears the flag: without this order an inherited font
    // would end up marked as the object's own.
    parentFont_ = value;
}

void TqbxComponent::FontChanged()
{
    // Any change of this font ends its inheritance; inheriting children take the new font and pass
    // it on down in the same way.
    parentFont_ = false;
    for (TqbxComponent* child : objects_)
        if (child->parentFont_)
            child->SetParentFont(true);
}

std::string TqbxComponent::Diff(const TqbxComponent& reference) const
{
    std::string out;
    if (Differ(left_, reference.left_, kDiffTolerance))
        AppendXmlAttribute(out, "l", FloatToText(left_));
    // A band always writes its top; an object with automatic width never writes its width.
    if (IsBand() || Differ(top_, reference.top_, kDiffTolerance))
        AppendXmlAttribute(out, "t", FloatToText(top_));
    if (!HasAutoWidth() && Differ(width_, reference.width_, kDiffTolerance))
        AppendXmlAttribute(out, "w", FloatToText(width_));
    if (Differ(height_, reference.height_, kDiffTolerance))
        AppendXmlAttribute(out, "h", FloatToText(height_));
    if (visible_ != reference.visible_)
        AppendXmlAttribute(out, "Visible", visible_ ? "1" : "0");
    // Font attributes are written only for an object's own font; an inherited one is reported
    // through ParentFont alone.
    if (!parentFont_) {
        const TqbxFont& mine = font_;
        const TqbxFont& theirs = reference.font_;
        if (mine.Name() != theirs.Name())
            AppendEscapedXmlAttribute(out, "Font.Name", mine.Name());
        if (mine.Size() != theirs.Size())
            AppendXmlAttribute(out, "Font.Size", std::to_string(mine.Size()));
        if (mine.Color() != theirs.Color())
            AppendXmlAttribute(out, "Font.Color", std::to_string(mine.Color()));
        if (mine.Style() != theirs.Style())
            AppendXmlAttribute(out, "Font.Style", std::to_string(mine.Style()));
        if (mine.Charset() != theirs.Charset())
            AppendXmlAttribute(out, "Font.Charset", std::to_string(mine.Charset()));
    }
    if (parentFont_ != reference.parentFont_)
        AppendXmlAttribute(out, "ParentFont", parentFont_ ? "1" : "0");
    if (tag_ != reference.tag_)
        AppendXmlAttribute(out, "Tag", std::to_string(tag_));
    return out;
}

} // namespace qbx
