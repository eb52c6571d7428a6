// The script engine's XML documents, read and written through the template model's reader and writer.
#include "script/TksXMLDocument.h"

#include "base/Exceptions.h"
#include "base/OwnedList.h"
#include "base/Unicode.h"
#include "formats/TqbxXML.h"
#include "formats/XMLItemOps.h"
#include "platform/Files.h"

#include <algorithm>
#include <sstream>

namespace qbx {
namespace {

// The template model's attribute rules, applied through a scratch item.
std::string ReadProp(const std::string& text, std::string_view name)
{
    // A throwaway TqbxXMLItem holds the item's text, so its attribute parsing is reused. Only Text
    // is set on it.
    TqbxXMLItem scratch;
    scratch.Text = text;
    return scratch.Prop(name);
}

void Convert(const TqbxXMLItem& from, TksXMLItem& to)
{
    // Deep copy of name, text and children in both directions. Data is not carried, so it does not
    // survive saving and loading.
    to.Name = from.Name;
    to.Text = from.Text;
    for (int i = 0; i < from.Count(); ++i)
        Convert(*from.Items(i), *to.Add());
}

void Convert(const TksXMLItem& from, TqbxXMLItem& to)
{
    to.Name = from.Name;
    to.Text = from.Text;
    for (int i = 0; i < from.Count(); ++i)
        Convert(*from.Items(i), *to.Add());
}

} // namespace

TksXMLItem::~TksXMLItem()
{
    // Children are cleared first. Then, if the item still has a parent, it takes itself out of
    // that parent's list.
    Clear();
    if (parent_)
        LeaveOwningList(parent_->items_, this);
}

TksXMLItem* TksXMLItem::Root()
{
    TksXMLItem* item = this;
    while (item->parent_)
        item = item->parent_;
    return item;
}

TksXMLItem* TksXMLItem::Add()
{
    items_.push_back(std::make_unique<TksXMLItem>());
    // The new child is owned by this item's list and points back to it. The returned pointer stays
    // valid for as long as the child is owned here.
    items_.back()->parent_ = this;
    return items_.back().get();
}

TksXMLItem* TksXMLItem::Insert(int index, std::unique_ptr<TksXMLItem> item)
{
    item->parent_ = this;
    // A negative index or one past Count appends at the end.
    std::size_t at = index < 0 || index > Count() ? items_.size() : static_cast<std::size_t>(index);
    return items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item))->get();
}

bool TksXMLItem::IsInside(const TksXMLItem& ancestor) const
{
    // The walk starts at the item itself, so an item counts as inside itself.
    for (const TksXMLItem* up = this; up; up = up->parent_)
        if (up == &ancestor)
            return true;
    return false;
}

std::unique_ptr<TksXMLItem> TksXMLItem::Detach()
{
    // An item without a parent has no owner to take it from, so Detach returns null and the item
    // stays as it is.
    if (!parent_)
        return nullptr;
    auto& siblings = parent_->items_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& item) { return item.get() == this; });
    // Ownership moves to the caller, and the parent link is cleared so the item's destructor will
    // not touch the old list.
    std::unique_ptr<TksXMLItem> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

int TksXMLItem::Find(std::string_view name) const
{
    return FindChild(*this, name);
}

TksXMLItem* TksXMLItem::FindItem(std::string_view name)
{
    return FindOrAddChild(*this, name);
}

TksXMLItem* TksXMLItem::Child(std::string_view name) const
{
    int index = Find(name);
    // Returns null when no child has that name.
    return index >= 0 ? Items(index) : nullptr;
}

int TksXMLItem::IndexOf(const TksXMLItem* item) const
{
    return IndexOfChild(*this, item);
}

std::string TksXMLItem::Prop(std::string_view name) const
{
    return ReadProp(Text, name);
}

void TksXMLItem::SetProp(std::string_view name, std::string_view value)
{
    // The write side of ReadProp: the attribute text is edited on a scratch item and copied back.
    TqbxXMLItem scratch;
    scratch.Text = Text;
    scratch.SetProp(name, value);
    Text = scratch.Text;
}

void TksXMLItem::Clear()
{
    // Parent links are cleared first, so the children's destructors do not try to remove
    // themselves from the list that is being cleared.
    for (auto& child : items_)
        child->parent_ = nullptr;
    items_.clear();
}

void TksXMLItem::Assign(const TksXMLItem& source)
{
    // Without this guard, Clear would destroy the very children that are about to be copied.
    if (&source == this)
        return;
    Clear();
    Name = source.Name;
    Text = source.Text;
    Data = source.Data;
    // Unlike the conversion to and from the reader's tree, Assign copies Data and does so at every
    // level.
    for (int i = 0; i < source.Count(); ++i)
        Add()->Assign(*source.Items(i));
}

void TksXMLDocument::LoadFromStream(std::istream& in)
{
    // The root is reset before reading, so nothing of the old document remains after a load, even
    // a failed one.
    root_.Clear();
    root_.Name.clear();
    root_.Text.clear();
    TqbxXMLItem tree;
    try {
        TqbxXMLReader reader(in);
        reader.DeferredMarkers = false;
        reader.ReadHeader();
        reader.ReadItem(tree, false);
    } catch (const TqbxInvalidXMLException&) {
        // On invalid XML, whatever was read so far is still copied into the root, then a generic
        // Exception replaces the reader's.
        Convert(tree, root_);
        throw Exception("Invalid file format");
    }
    Convert(tree, root_);
}

void TksXMLDocument::SaveToStream(std::ostream& out, bool header)
{
    TqbxXMLItem tree;
    // Writes a converted copy of the tree; AutoIndent sets the writer's indentation.
    Convert(root_, tree);
    TqbxXMLWriter writer(out, AutoIndent);
    if (header)
        writer.WriteHeader("<?xml version=\"1.0\"?>");
    writer.WriteItem(tree);
}

void TksXMLDocument::LoadFromFile(const std::string& fileName)
{
    // The whole file is read into memory and parsed from a string stream.
    std::istringstream in(ReadWholeFile(fileName));
    LoadFromStream(in);
}

void TksXMLDocument::SaveToFile(const std::string& fileName)
{
    std::ostringstream out;
    // The document is serialized to memory before WriteFileAtomically is called, so nothing is
    // written if serialization throws.
    SaveToStream(out);
    WriteFileAtomically(fileName, out.str());
}

} // namespace qbx
