// The wide-string list and its text splitting rules.
#include "base/TWideStrings.h"

#include "base/Exceptions.h"
#include "base/Unicode.h"
#include "platform/Files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace qbx {
namespace {

const std::u16string kEmpty;

[[noreturn]] void OutOfBounds()
{
    throw EListError("Wide String Out of Bounds");
}

} // namespace

const std::u16string& TWideStrings::Strings(int index) const
{
    return index >= 0 && index < Count() ? lines_[static_cast<std::size_t>(index)].Text : kEmpty;
}

std::int32_t TWideStrings::Objects(int index) const
{
    return index >= 0 && index < Count() ? lines_[static_cast<std::size_t>(index)].Tag : 0;
}

void TWideStrings::SetStrings(int index, std::u16string text)
{
    if (index == Count())
        Add(std::move(text));
    else if (index < 0 || index > Count())
        OutOfBounds();
    else
        lines_[static_cast<std::size_t>(index)].Text = std::move(text);
}

void TWideStrings::SetObjects(int index, std::int32_t tag)
{
    if (index < 0 || index >= Count())
        OutOfBounds();
    lines_[static_cast<std::size_t>(index)].Tag = tag;
}

int TWideStrings::Add(std::u16string text)
{
    return AddObject(std::move(text), 0);
}

int TWideStrings::AddObject(std::u16string text, std::int32_t tag)
{
    lines_.push_back({ std::move(text), tag });
    return Count() - 1;
}

void TWideStrings::Insert(int index, std::u16string text)
{
    if (index < 0 || index > Count())
        OutOfBounds();
    lines_.insert(lines_.begin() + index, Line { std::move(text), 0 });
}

void TWideStrings::Delete(int index)
{
    if (index >= 0 && index < Count())
        lines_.erase(lines_.begin() + index);
}

int TWideStrings::IndexOf(const std::u16string& text) const
{
    for (int i = 0; i < Count(); ++i)
        if (lines_[static_cast<std::size_t>(i)].Text == text)
            return i;
    return -1;
}

std::u16string TWideStrings::Text() const
{
    std::u16string out;
    for (const Line& line : lines_) {
        out += line.Text;
        out += u"\r\n";
    }
    return out;
}

std::string TWideStrings::JoinedUtf8() const
{
    if (lines_.size() == 1) // most memo texts: the line's own conversion is the result
        return Utf16ToUtf8(lines_[0].Text);
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += Utf16ToUtf8(lines_[i].Text);
    }
    return text;
}

void TWideStrings::SetText(const std::u16string& text)
{
    // Each line is copied whole from its start to its break into the storage the list already has:
    // a memo's text is set again for every record (and put back after it).
    std::size_t count = 0, start = 0;
    auto line = [&](std::size_t end) {
        if (count == lines_.size())
            lines_.emplace_back();
        lines_[count].Text.assign(text, start, end - start);
        lines_[count++].Tag = 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (!IsLineBreak(c))
            continue;
        line(i);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        line(text.size());
    lines_.resize(count);
}

void TWideStrings::SetText(std::u16string&& text)
{
    // Memo texts end in the line break their template's text ends in: one line still, cut off in place.
    // A lambda, not the function's address: the test is inlined for every character of every memo text.
    auto lineBreak = std::find_if(text.begin(), text.end(), [](char16_t c) { return IsLineBreak(c); });
    if (lineBreak != text.end()) {
        bool crLf = *lineBreak == u'\r' && lineBreak + 1 != text.end() && lineBreak[1] == u'\n';
        if (lineBreak + (crLf ? 2 : 1) != text.end()) {
            SetText(static_cast<const std::u16string&>(text));
            return;
        }
        text.erase(lineBreak, text.end());
        lines_.clear();
        Add(std::move(text)); // even when empty: a lone line break is one empty line
        return;
    }
    lines_.clear();
    if (!text.empty())
        Add(std::move(text));
}

std::size_t TWideStrings::LinesEnd(std::u16string_view text, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        char16_t c = text[i];
        if (!IsLineBreak(c))
            continue;
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        if (--count == 0)
            return i + 1;
    }
    return text.size();
}

void TWideStrings::SetTextFromUtf8(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    SetText(Utf8ToUtf16(bytes));
}

void TWideStrings::LoadFromStream(std::istream& in)
{
    SetTextFromUtf8(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

void TWideStrings::SaveToStream(std::ostream& out) const
{
    out << Utf16ToUtf8(Text());
}

void TWideStrings::LoadFromFile(const std::string& fileName)
{
    SetTextFromUtf8(ReadWholeFile(fileName));
}

void TWideStrings::SaveToFile(const std::string& fileName) const
{
    WriteFileAtomically(fileName, Utf16ToUtf8(Text()));
}

} // namespace qbx
