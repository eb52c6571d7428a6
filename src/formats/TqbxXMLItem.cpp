// XML items: children and attribute access on the raw attribute text.
#include "base/FloatText.h"
#include "base/OwnedList.h"
#include "base/Unicode.h"
#include "formats/TqbxXML.h"
#include "formats/XMLItemOps.h"
#include "formats/XmlEscape.h"

namespace qbx {

TqbxXMLItem::~TqbxXMLItem()
{
    FreeChildren();
    // Removes this item from its parent's list so the parent does not keep a pointer to a
    // destroyed child.
    if (parent_)
        LeaveOwningList(parent_->items_, this);
}

TqbxXMLItem* TqbxXMLItem::Add()
{
    return AddItem(std::make_unique<TqbxXMLItem>());
}

TqbxXMLItem* TqbxXMLItem::AddItem(std::unique_ptr<TqbxXMLItem> item)
{
    item->parent_ = this;
    items_.push_back(std::move(item));
    return items_.back().get();
}

std::unique_ptr<TqbxXMLItem> TqbxXMLItem::Release(TqbxXMLItem* child)
{
    // When the child is not in this item's list, owned is empty and nothing is reparented.
    std::unique_ptr<TqbxXMLItem> owned = TakeFromList(items_, child);
    if (owned)
        owned->parent_ = nullptr;
    return owned;
}

void TqbxXMLItem::AddItem(TqbxXMLItem& item)
{
    // An item without a parent is owned elsewhere, so it cannot be taken over by reference.
    if (!item.parent_)
        throw EListError("An XML item without a parent must be added with its ownership");
    // Release runs before the append, so moving a child within the same parent puts it at the end.
    AddItem(item.parent_->Release(&item));
}

TqbxXMLItem* TqbxXMLItem::InsertItem(int index, std::unique_ptr<TqbxXMLItem> item)
{
    TqbxXMLItem* added = AddItem(std::move(item));
    // With three children, adding one gives four; index 10 is clamped to 3 and the item stays
    // last, while index -2 is clamped to 0 and it goes first.
    index = std::clamp(index, 0, Count() - 1);
    std::rotate(items_.begin() + index, items_.end() - 1, items_.end());
    return added;
}

int TqbxXMLItem::Find(std::string_view name) const
{
    return FindChild(*this, name);
}

TqbxXMLItem* TqbxXMLItem::FindItem(std::string_view name)
{
    return FindOrAddChild(*this, name);
}

int TqbxXMLItem::IndexOf(const TqbxXMLItem* item) const
{
    return IndexOfChild(*this, item);
}

namespace {

// Where the value of attribute `name` starts in Text (after its opening quote), or npos; also the start of
// the attribute's name: the first place where the name (letters compared without case), at the start or
// after a blank, is followed by =".
std::size_t FindAttribute(const std::string& text, std::string_view name, std::size_t& nameStart)
{
    std::string_view all(text);
    for (std::size_t at = 0; at + name.size() + 2 <= all.size(); ++at) {
        // Requiring a space before the name keeps a search for "w" from matching inside "bw=".
        if ((at > 0 && all[at - 1] != ' ') || all.compare(at + name.size(), 2, "=\"") != 0
            || !SameText(all.substr(at, name.size()), name))
            continue;
        nameStart = at;
        return at + name.size() + 2;
    }
    return std::string::npos;
}

} // namespace

std::string TqbxXMLItem::Prop(std::string_view name) const
{
    std::size_t nameStart = 0;
    std::size_t value = FindAttribute(Text, name, nameStart);
    if (value == std::string::npos)
        return {};
    // The value runs to the next quote, or to the end of Text when no quote closes it.
    std::size_t end = Text.find('"', value);
    return XmlUnescape(
        std::string_view(Text).substr(value, end == std::string::npos ? std::string::npos : end - value));
}

int TqbxXMLItem::IntProp(std::string_view name, int absent) const
{
    long long value = 0;
    std::string text = Prop(name);
    // An absent attribute gives empty text, which returns absent without trying to parse it.
    return !text.empty() && TryTextToInt64(text, value) ? static_cast<int>(value) : absent;
}

long double TqbxXMLItem::FloatProp(std::string_view name, long double absent) const
{
    long double value = 0;
    std::string text = Prop(name);
    return !text.empty() && TryTextToFloat(text, value) ? value : absent;
}

void TqbxXMLItem::SetProp(std::string_view name, std::string_view value)
{
    std::string attribute = std::string(name) + "=\"" + XmlEscape(value) + "\"";
    std::size_t nameStart = 0;
    std::size_t valueStart = FindAttribute(Text, name, nameStart);
    std::size_t at = Text.size();
    if (valueStart != std::string::npos) {
        std::size_t close = Text.find('"', valueStart);
        std::size_t end = close == std::string::npos ? Text.size() : close + 1;
        // The old attribute is erased from its name through its closing quote, and the new one
        // goes in at the same place, so attribute order is kept: ` a="1" b="2"` with a set to 3
        // becomes ` a="3" b="2"`.
        Text.erase(nameStart, end - nameStart);
        at = nameStart;
    }
    // An attribute appended after text that does not end in a space gets a leading space, so `
    // a="1"` becomes ` a="1" b="x"`.
    if (at != 0 && Text[at - 1] != ' ')
        attribute.insert(0, " ");
    Text.insert(at, attribute);
}

void TqbxXMLItem::FreeChildren()
{
    // Children must not look for themselves in a list that is being emptied.
    for (auto& child : items_)
        child->parent_ = nullptr;
    items_.clear();
}

void TqbxXMLItem::MoveChildrenTo(TqbxXMLItem& holder)
{
    // Children are pointed at the holder before the list moves, so each one's parent matches the
    // list that owns it.
    for (auto& child : items_)
        child->parent_ = &holder;
    holder.items_ = std::move(items_);
    // A moved-from vector is left valid but unspecified, so it is cleared to make sure this item
    // has no children.
    items_.clear();
}

void TqbxXMLItem::Clear()
{
    FreeChildren();
    // Only Unloadable items become unloaded; any other item stays Loaded with no children.
    if (Unloadable)
        Loaded = false;
}

} // namespace qbx
