// String lists: order, sorting, duplicates, name=value lines and the text forms.
#include "script/lib/TksStringList.h"

#include "base/Exceptions.h"
#include "base/Unicode.h"
#include "platform/Files.h"
#include "script/TksSysFunctions_p.h"

#include <algorithm>

namespace qbx {
namespace {

// Ordering without regard to case: both texts are upper-cased with UnicodeUpper and then compared
// bytewise, so "apple" and "APPLE" compare equal.
int Compare(const std::string& a, const std::string& b)
{
    std::string x = UnicodeUpper(a), y = UnicodeUpper(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

void TksStringList::CheckIndex(int index, int count) const
{
    if (index < 0 || index >= count)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TksStringList::Strings(int index) const
{
    CheckIndex(index, Count());
    return lines_[static_cast<std::size_t>(index)].Text;
}

void TksStringList::SetStrings(int index, const std::string& text)
{
    // Index Count is accepted and appends through Add, so in a sorted list the text goes to its
    // sorted place instead.
    if (index == Count()) {
        Add(text);
        return;
    }
    CheckIndex(index, Count());
    lines_[static_cast<std::size_t>(index)].Text = text;
    Changed();
}

void TksStringList::Clear()
{
    lines_.clear();
    Changed();
}

Variant TksStringList::Objects(int index) const
{
    CheckIndex(index, Count());
    return lines_[static_cast<std::size_t>(index)].Object;
}

void TksStringList::SetObjects(int index, const Variant& object)
{
    CheckIndex(index, Count());
    // Unlike changes of text, replacing an object raises no change notice.
    lines_[static_cast<std::size_t>(index)].Object = object;
}

bool TksStringList::Find(const std::string& text, int& index) const
{
    // Unsorted lists use a linear search that ignores case; when the text is absent, index becomes
    // Count, the place an append would use.
    if (!sorted_) {
        index = IndexOf(text);
        bool found = index >= 0;
        index = found ? index : Count();
        return found;
    }
    // Binary search: high moves below every line that is equal or greater, so low ends at the
    // first line not less than the text. For A,B,B,C and B with dupAccept: middle 1 is equal (high
    // 0), then middle 0 is less (low 1), so the index is 1.
    int low = 0, high = Count() - 1;
    bool found = false;
    while (low <= high) {
        int middle = (low + high) / 2;
        int c = Compare(lines_[static_cast<std::size_t>(middle)].Text, text);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                found = true;
                // Without dupAccept, the first equal line ends the search at once: low takes its
                // index and is now above high.
                if (Duplicates != dupAccept)
                    low = middle;
            }
        }
    }
    index = low;
    return found;
}

int TksStringList::Add(const std::string& text, const Variant& object)
{
    // Unsorted lists append whatever Duplicates says; duplicates are checked only when Sorted.
    if (!sorted_) {
        lines_.push_back({ text, object });
        Changed();
        return Count() - 1;
    }
    int index = 0;
    if (Find(text, index)) {
        // dupIgnore returns the existing line's index and adds nothing; dupAccept falls through
        // and inserts before the first equal line.
        if (Duplicates == dupIgnore)
            return index;
        if (Duplicates == dupError)
            throw EListError("String list does not allow duplicates");
    }
    lines_.insert(lines_.begin() + index, { text, object });
    Changed();
    return index;
}

void TksStringList::Insert(int index, const std::string& text, const Variant& object)
{
    if (sorted_)
        throw EListError("Operation not allowed on sorted list");
    // Count itself passes the check here, so Insert(Count, s) appends.
    CheckIndex(index, Count() + 1);
    lines_.insert(lines_.begin() + index, { text, object });
    Changed();
}

void TksStringList::Delete(int index)
{
    CheckIndex(index, Count());
    lines_.erase(lines_.begin() + index);
    Changed();
}

void TksStringList::Move(int from, int to)
{
    CheckIndex(from, Count());
    // The line is taken out before it is reinserted at `to`: A,B,C with from 0 and to 2 gives
    // B,C,A.
    CheckIndex(to, Count());
    Line line = lines_[static_cast<std::size_t>(from)];
    lines_.erase(lines_.begin() + from);
    lines_.insert(lines_.begin() + to, line);
    Changed();
}

int TksStringList::IndexOf(const std::string& text) const
{
    for (int i = 0; i < Count(); ++i)
        if (Compare(lines_[static_cast<std::size_t>(i)].Text, text) == 0)
            return i;
    return -1;
}

int TksStringList::IndexOfName(const std::string& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Compare(Names(i), name) == 0 && lines_[static_cast<std::size_t>(i)].Text.find('=') != std::string::npos)
            return i;
    return -1;
}

int TksStringList::IndexOfObject(const Variant& object) const
{
    // Objects match only when both their variant type and their text agree, so the integer 1 and
    // the string "1" differ.
    for (int i = 0; i < Count(); ++i)
        if (lines_[static_cast<std::size_t>(i)].Object.VarType() == object.VarType()
            && lines_[static_cast<std::size_t>(i)].Object.ToText() == object.ToText())
            return i;
    return -1;
}

void TksStringList::Sort()
{
    // stable_sort keeps lines that differ only in case in their former order.
    std::stable_sort(
        lines_.begin(), lines_.end(), [](const Line& a, const Line& b) { return Compare(a.Text, b.Text) < 0; });
    Changed();
}

void TksStringList::SetSorted(bool sorted)
{
    // Turning Sorted on sorts the lines once; turning it off leaves them in their current order.
    if (sorted && !sorted_)
        Sort();
    sorted_ = sorted;
}

std::string TksStringList::Names(int index) const
{
    const std::string& text = Strings(index);
    std::size_t eq = text.find('=');
    return eq == std::string::npos ? std::string() : text.substr(0, eq);
}

std::string TksStringList::Values(const std::string& name) const
{
    int index = IndexOfName(name);
    // The value is everything after the first "=": for name "a", the line "a=b=c" gives "b=c".
    return index < 0 ? std::string() : Strings(index).substr(Strings(index).find('=') + 1);
}

void TksStringList::SetValues(const std::string& name, const std::string& value)
{
    int index = IndexOfName(name);
    // An empty value deletes the named line, or does nothing when there is none; a new name goes
    // through Add, so Sorted places it.
    if (value.empty()) {
        if (index >= 0)
            Delete(index);
    } else if (index < 0) {
        Add(name + "=" + value);
    } else {
        // The line is rebuilt from the name as passed, so that name's case replaces the stored
        // one.
        lines_[static_cast<std::size_t>(index)].Text = name + "=" + value;
        Changed();
    }
}

std::string TksStringList::Text() const
{
    std::string text;
    for (const Line& line : lines_)
        text += line.Text + "\r\n";
    return text;
}

void TksStringList::SetText(const std::string& text)
{
    {
        // Quiet keeps each Add below from notifying; the one Changed comes after the block, when
        // Quiet's destructor has already lowered quiet_ again.
        Quiet quiet(*this);
        lines_.clear();
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find_first_of("\r\n", start);
            // Lines go through Add, so a sorted list sorts them as they arrive and Duplicates may
            // drop or refuse some.
            Add(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            // CR LF counts as one break, a lone CR or LF as one: "a\r\nb\n" gives a, b (no empty
            // line at the end), and "a\n\nb" gives a, "", b.
            start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    }
    Changed();
}

std::string TksStringList::CommaText() const
{
    std::string text;
    for (const Line& line : lines_) {
        if (!text.empty())
            text += ',';
        // Quotes are needed for an empty line or one containing a space, comma or quote; inner
        // quotes are doubled, so he said "hi" becomes "he said ""hi""".
        bool quote = line.Text.empty() || line.Text.find_first_of(" ,\"") != std::string::npos;
        if (!quote) {
            text += line.Text;
            continue;
        }
        text += '"';
        for (char c : line.Text)
            text += c == '"' ? std::string("\"\"") : std::string(1, c);
        text += '"';
    }
    return text;
}

void TksStringList::SetCommaText(const std::string& text)
{
    {
        Quiet quiet(*this);
        lines_.clear();
        std::size_t i = 0;
        while (i < text.size()) {
            // Runs of spaces and commas separate items, so "a,,b" gives only a and b; an empty
            // item survives only as "".
            while (i < text.size() && (text[i] == ' ' || text[i] == ','))
                ++i;
            if (i >= text.size())
                break;
            std::string item;
            if (text[i] == '"') {
                for (++i; i < text.size(); ++i) {
                    // Inside quotes, a doubled quote gives one quote and a single quote ends the
                    // item; the increment after the loop skips that closing quote.
                    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
                        item += text[++i];
                    else if (text[i] == '"')
                        break;
                    else
                        item += text[i];
                }
                ++i;
            } else {
                // An unquoted item ends at a comma or a space, so "a b" gives two lines.
                while (i < text.size() && text[i] != ',' && text[i] != ' ')
                    item += text[i++];
            }
            Add(item);
        }
    }
    Changed();
}

void TksStringList::Assign(const TksStringList& source)
{
    // Assigning a list to itself does nothing and gives no notice; otherwise texts and objects are
    // copied together.
    if (&source != this) {
        lines_ = source.lines_;
        Changed();
    }
}

void TksStringList::LoadFromFile(const std::string& fileName)
{
    // Loading goes through SetText: one change notice, line breaks split as there, and Sorted and
    // Duplicates apply.
    SetText(ReadWholeFile(fileName));
}

void TksStringList::SaveToFile(const std::string& fileName) const
{
    WriteFileAtomically(fileName, Text());
}

} // namespace qbx
