// The packed form of an item's children: what the document writes for the items it unloads. Each
// child is its name, its attribute text and its own children, sizes as 7-bit groups. A child comes back
// loaded and not Unloadable, as from the XML form an unloaded item had before.
#include "formats/TqbxXML.h"

namespace qbx {
namespace {

void PackSize(std::size_t size, std::string& out)
{
    while (size >= 0x80) {
        out += static_cast<char>((size & 0x7F) | 0x80);
        size >>= 7;
    }
    out += static_cast<char>(size);
}

void PackText(const std::string& text, std::string& out)
{
    PackSize(text.size(), out);
    out += text;
}

class Unpacker
{
public:
    explicit Unpacker(std::string_view packed)
        : packed_(packed)
    {
    }

    void Children(TqbxXMLItem& item, int depth)
    {
        if (depth > TqbxXMLReader::kMaxDepth)
            Fail();
        std::size_t count = Size();
        for (std::size_t i = 0; i < count; ++i) {
            TqbxXMLItem& child = *item.AddItem(std::make_unique<TqbxXMLItem>());
            Text(child.Name);
            Text(child.Text);
            Children(child, depth + 1);
        }
    }

    bool AtEnd() const { return at_ == packed_.size(); }

private:
    [[noreturn]] static void Fail() { throw TqbxInvalidXMLException("an unloaded page is damaged"); }

    unsigned char Byte()
    {
        if (at_ >= packed_.size())
            Fail();
        return static_cast<unsigned char>(packed_[at_++]);
    }

    std::size_t Size()
    {
        std::size_t size = 0;
        for (int shift = 0;; shift += 7) {
            unsigned char b = Byte();
            if (shift > 56)
                Fail();
            size |= static_cast<std::size_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                return size;
        }
    }

    void Text(std::string& text)
    {
        std::size_t size = Size();
        if (size > packed_.size() - at_)
            Fail();
        text.assign(packed_.substr(at_, size));
        at_ += size;
    }

    std::string_view packed_;
    std::size_t at_ = 0;
};

} // namespace

void PackChildren(TqbxXMLItem& item, std::string& out)
{
    PackSize(static_cast<std::size_t>(item.Count()), out);
    for (int i = 0; i < item.Count(); ++i) {
        TqbxXMLItem& child = *item.Items(i);
        // A child unloaded on its own is packed whole and dropped again, as the writer does.
        bool reloaded = child.IsStoredAway();
        if (reloaded)
            ReloadXMLItem(child);
        PackText(child.Name, out);
        PackText(child.Text, out);
        PackChildren(child, out);
        if (reloaded)
            child.Clear();
    }
}

void UnpackChildren(std::string_view packed, TqbxXMLItem& item)
{
    Unpacker unpacker(packed);
    unpacker.Children(item, 0);
    if (!unpacker.AtEnd())
        throw TqbxInvalidXMLException("an unloaded page is damaged");
}

} // namespace qbx
