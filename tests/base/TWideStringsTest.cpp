// The wide-string list: splitting rules, the text form, bounds and files.
#include "base/TWideStrings.h"

#include "base/Exceptions.h"
#include "platform/Files.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// Copies the list's strings in order so whole lists can be compared with EXPECT_EQ.
std::vector<std::u16string> Lines(const TWideStrings& list)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Strings(i));
    return out;
}

// CR LF, a lone CR, a lone LF and U+2028 each end a line, LF followed by CR is two breaks, and one
// break at the very end adds no empty line.
TEST(TWideStrings, SetTextSplitsAtEveryLineBreakKind)
{
    struct Row
    {
        const char* name;
        std::u16string text;
        std::vector<std::u16string> lines;
    } rows[] = {
        { "CR LF", u"a\r\nb", { u"a", u"b" } },
        { "CR", u"a\rb", { u"a", u"b" } },
        { "LF", u"a\nb", { u"a", u"b" } },
        { "line separator", u"a\u2028b", { u"a", u"b" } },
        { "LF CR is two breaks", u"a\n\rb", { u"a", u"", u"b" } },
        { "final break adds no line", u"a\r\n", { u"a" } },
        { "final CR or LF alone", u"a\r", { u"a" } },
        { "final LF CR is two breaks", u"a\n\r", { u"a", u"" } },
        { "a lone break is one empty line", u"\r\n", { u"" } },
        { "a lone LF", u"\n", { u"" } },
        { "empty lines kept inside", u"\r\n\r\nx", { u"", u"", u"x" } },
        { "empty text", u"", {} },
        { "one line", u"a b", { u"a b" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Three lists take each text: a fresh one, one holding an old line that gets the text as
        // an rvalue, and one holding four tagged lines that must lose both texts and tags.
        TWideStrings list, moved, reused;
        list.SetText(row.text);
        EXPECT_EQ(Lines(list), row.lines);
        moved.Add(u"old");
        moved.SetText(std::u16string(row.text)); // a text handed over
        EXPECT_EQ(Lines(moved), row.lines);
        // Set into lines the list has already: none of their text or tags is left.
        for (const char16_t* old : { u"a longer old line", u"x", u"y", u"z" })
            reused.AddObject(old, 7);
        reused.SetText(row.text);
        EXPECT_EQ(Lines(reused), row.lines);
        for (int i = 0; i < reused.Count(); ++i)
            EXPECT_EQ(reused.Objects(i), 0);
    }
}

// Text ends every line with CR LF, even the last, so "one" and "" give one\r\n\r\n; JoinedUtf8
// only puts CR LF between lines, giving one\r\n.
TEST(TWideStrings, TextEndsEveryLineWithCrLf)
{
    TWideStrings list;
    list.Add(u"one");
    list.Add(u"");
    EXPECT_EQ(list.Text(), u"one\r\n\r\n");
    EXPECT_EQ(list.JoinedUtf8(), "one\r\n");
    EXPECT_EQ(TWideStrings().JoinedUtf8(), "");
}

TEST(TWideStrings, BoundsAndTags)
{
    TWideStrings list;
    // Reads outside the list return empty text rather than throwing.
    EXPECT_EQ(list.Strings(-1), u"");
    EXPECT_EQ(list.Strings(5), u"");
    // SetStrings at index Count appends; here Count is 0.
    list.SetStrings(0, u"appended at Count");
    list.AddObject(u"tagged", 77);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Objects(1), 77);
    // Objects outside the list reads as 0.
    EXPECT_EQ(list.Objects(9), 0);
    list.SetStrings(0, u"replaced");
    EXPECT_EQ(list.Strings(0), u"replaced");
    try {
        // Writing past Count throws EListError with this exact message.
        list.SetStrings(3, u"beyond");
        ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "Wide String Out of Bounds");
    }
    // Insert past Count throws; Insert at 0 shifts the others, so "tagged" moves from index 1 to
    // 2.
    EXPECT_THROW(list.Insert(3, u"x"), EListError);
    list.Insert(0, u"first");
    EXPECT_EQ(list.IndexOf(u"tagged"), 2);
    // Deleting at 7, outside the list, raises nothing and leaves it unchanged.
    list.Delete(7);
    list.Delete(0);
    EXPECT_EQ(Lines(list), (std::vector<std::u16string> { u"replaced", u"tagged" }));
}

TEST(TWideStrings, FilesHoldUtf8)
{
    // The saved file holds UTF-8 with no byte-order mark, and every line, the last included, ends
    // with CR LF.
    std::string name = CreateTempFile("qb");
    TWideStrings list;
    list.SetText(u"\u041F\u0440\u0438\u0432\u0435\u0442\r\nworld");
    list.SaveToFile(name);
    EXPECT_EQ(ReadWholeFile(name), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\nworld\r\n");
    TWideStrings back;
    back.LoadFromFile(name);
    EXPECT_EQ(back, list);
    std::remove(name.c_str());
    // Once the file is removed, loading it raises EFileError.
    EXPECT_THROW(back.LoadFromFile(name), EFileError);
}

} // namespace
} // namespace qbx
