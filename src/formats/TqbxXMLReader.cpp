// Reading tags and elements from a stream.
#include "base/Unicode.h"
#include "formats/TqbxXML.h"

#include <cstring>
#include <istream>

namespace qbx {

TqbxXMLReader::TqbxXMLReader(std::istream& in)
    : in_(in)
{
    std::streamoff start = in_.tellg();
    position_ = start < 0 ? 0 : start;
}

namespace {

// Where the attribute text holds ` ld="0"` (the name in any case); npos when it does not. Every item read
// back is asked, so the text is searched as it is rather than lowered first.
std::size_t DeferredMarker(std::string_view text)
{
    for (std::size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1))
        if (text.size() - at >= 7 && AsciiLowerChar(text[at + 1]) == 'l' && AsciiLowerChar(text[at + 2]) == 'd'
            && text.substr(at + 3, 4) == "=\"0\"")
            return at;
    return std::string_view::npos;
}

} // namespace

bool TqbxXMLReader::Buffered()
{
    if (index_ == fill_) {
        in_.read(buffer_, sizeof buffer_);
        fill_ = static_cast<std::size_t>(in_.gcount());
        index_ = 0;
    }
    return fill_ > 0;
}

bool TqbxXMLReader::NextByte(char& c)
{
    if (!Buffered())
        return false;
    c = buffer_[index_++];
    ++position_;
    return true;
}

// Past the next '<'; false at the end of the stream.
bool TqbxXMLReader::SkipToTag()
{
    while (Buffered()) {
        const char* begin = buffer_ + index_;
        const auto* open = static_cast<const char*>(std::memchr(begin, '<', fill_ - index_));
        auto skipped = open ? static_cast<std::size_t>(open - begin) + 1 : fill_ - index_;
        index_ += skipped;
        position_ += static_cast<std::int64_t>(skipped);
        if (open)
            return true;
    }
    return false;
}

// Stored pages are read back tag by tag while a report is exported: copying a tag in runs rather than
// byte by byte is a good part of reading it.
void TqbxXMLReader::ReadPlainTag(std::string& tag)
{
    for (;;) {
        if (!Buffered())
            throw TqbxInvalidXMLException();
        const char* begin = buffer_ + index_;
        const char* end = buffer_ + fill_;
        const char* stop = begin;
        while (stop != end && *stop != '>' && *stop != '<')
            ++stop;
        tag.append(begin, stop);
        auto taken = static_cast<std::size_t>(stop - begin) + (stop != end ? 1 : 0);
        index_ += taken;
        position_ += static_cast<std::int64_t>(taken);
        if (stop == end)
            continue;
        if (*stop == '<')
            throw TqbxInvalidXMLException();
        return;
    }
}

// A tag: bytes outside tags are skipped up to '<'; the tag runs to '>'. "<!--" starts a comment that ends
// at a '>' right after exactly two hyphens. One trailing space is dropped; the first space splits the
// name from the attribute text, which keeps that space.
void TqbxXMLReader::ReadTag(std::string& name, std::string& text)
{
    name.clear();
    text.clear();
    for (;;) {
        if (!SkipToTag())
            return; // the end of the stream outside a tag: an empty token
        tagStart_ = position_ - 1;
        std::string& tag = tag_;
        tag.clear();
        if (Buffered() && buffer_[index_] != '!') // only a tag that starts "!--" is a comment
            ReadPlainTag(tag);
        else if (!ReadTagOrComment(tag))
            continue;
        if (!tag.empty() && tag.back() == ' ')
            tag.pop_back();
        std::size_t space = tag.find(' ');
        name = tag.substr(0, space);
        if (space != std::string::npos)
            text = tag.substr(space);
        return;
    }
}

// The rest of a tag byte by byte; false for a comment, which is read to its end.
bool TqbxXMLReader::ReadTagOrComment(std::string& tag)
{
    bool comment = false;
    int hyphens = 0;
    for (;;) {
        char c = 0;
        if (!NextByte(c))
            throw TqbxInvalidXMLException();
        if (comment) {
            if (c == '-')
                hyphens = hyphens == 2 ? 1 : hyphens + 1;
            else if (c == '>' && hyphens == 2)
                return false;
            else
                hyphens = 0;
            continue;
        }
        if (c == '>')
            return true;
        if (c == '<')
            throw TqbxInvalidXMLException();
        tag += c;
        if (tag.size() == 3 && tag == "!--")
            comment = true;
    }
}

void TqbxXMLReader::ReadHeader()
{
    std::string name, text;
    ReadTag(name, text);
    if (name.compare(0, 4, "?xml") != 0)
        throw TqbxInvalidXMLException();
}

bool TqbxXMLReader::ReadItem(TqbxXMLItem& item, bool allowPartial)
{
    ReadTag(item.Name, item.Text);
    std::int64_t start = tagStart_;
    lastTagName_ = item.Name;
    if (item.Name.empty() || item.Name.front() == '/') {
        truncated_ = truncated_ || (item.Name.empty() && depth_ > 0);
        return true;
    }
    bool hasChildren = true;
    if (item.Name.back() == '/') {
        item.Name.pop_back();
        hasChildren = false;
    } else if (!item.Text.empty() && item.Text.back() == '/') {
        item.Text.pop_back();
        hasChildren = false;
    }
    if (hasChildren) {
        if (++depth_ > kMaxDepth)
            throw TqbxInvalidXMLException("elements are nested deeper than " + std::to_string(kMaxDepth) + " levels");
        for (;;) {
            auto child = std::make_unique<TqbxXMLItem>();
            if (ReadItem(*child, allowPartial))
                break;
            item.AddItem(std::move(child));
        }
        --depth_;
        if (!lastTagName_.empty() && !SameText(lastTagName_, "/" + item.Name))
            throw TqbxInvalidXMLException();
    }
    std::size_t marker = DeferredMarkers ? DeferredMarker(item.Text) : std::string::npos;
    if (marker != std::string::npos) {
        item.Text.erase(marker, 7);
        if (allowPartial || KeepDeferredMarkers)
            item.Unloadable = true;
        if (allowPartial) {
            item.Clear();
            item.Offset = start;
            item.Source = &in_;
            item.PackedIn = nullptr;
        }
    }
    return false;
}

} // namespace qbx
