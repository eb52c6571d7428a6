// The XML model: attributes, reading rules, writing rules and deferred loading.
#include "formats/TqbxXML.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// Serialises the whole document through SaveToStream into a string, so each test can compare the
// exact output, header and line ends included.
std::string Write(TqbxXMLDocument& doc)
{
    std::ostringstream out;
    doc.SaveToStream(out);
    return out.str();
}

// Reads the text through the plain stream overload, with no partial loading; ReadingRules reads
// into one document several times, and each new root count shows nothing of the earlier read
// remains.
void Read(TqbxXMLDocument& doc, const std::string& text)
{
    std::istringstream in(text);
    doc.LoadFromStream(in);
}

// SetProp stores values escaped in the item's raw Text, while Prop matches names without regard to
// case and decodes the value again.
TEST(TqbxXMLItem, AttributesAreEscapedInTheRawText)
{
    TqbxXMLItem item;
    item.SetProp("Text", "a<b");
    item.SetProp("Lines", "1\r\n2");
    item.SetProp("Amp", "Tom & Jerry");
    // Each escaped character is written as its decimal code: '<' as 60, CR as 13, LF as 10, '&' as
    // 38. An attribute added to an empty Text gets no leading space.
    EXPECT_EQ(item.Text, "Text=\"a&#60;b\" Lines=\"1&#13;&#10;2\" Amp=\"Tom &#38; Jerry\"");
    item.SetProp("lines", "x");
    // The attribute keeps its place between Text and Amp but takes the spelling of the name given
    // in the new call.
    EXPECT_EQ(item.Text, "Text=\"a&#60;b\" lines=\"x\" Amp=\"Tom &#38; Jerry\"") << "replaced in place";
    EXPECT_EQ(item.Prop("TEXT"), "a<b");
    EXPECT_EQ(item.Prop("Missing"), "");
    item.SetProp("Q", "&quot;");
    EXPECT_EQ(item.Prop("Q"), "\"");

    TqbxXMLItem read;
    // Raw Text is set as the reader leaves it, with a leading space, to check decoding apart from
    // SetProp.
    read.Text = " A=\"Tom & Jerry\" B=\"x\"";
    EXPECT_EQ(read.Prop("A"), "Tom & Jerry") << "a lone ampersand read from a file stays";
}

TEST(TqbxXMLItem, ChildrenMoveBetweenParents)
{
    TqbxXMLItem a, b;
    TqbxXMLItem* child = a.Add();
    child->Name = "Page1";
    // Find returns the child's index, here 0, and matches the name without regard to case.
    EXPECT_EQ(a.Find("PAGE1"), 0);
    // AddItem moves the child: it leaves a's list and its Parent becomes b.
    b.AddItem(*child);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(b.Items(0), child);
    EXPECT_EQ(child->Parent(), &b);
    // FindItem appends a new child when nothing matches, which is why the count goes from 1 to 2.
    TqbxXMLItem* found = b.FindItem("Page2");
    EXPECT_EQ(b.Count(), 2);
    b.InsertItem(0, std::make_unique<TqbxXMLItem>());
    // Inserting at 0 pushes the found child from index 1 to 2.
    EXPECT_EQ(b.IndexOf(found), 2);
    delete b.Items(0); // destroying a child removes it from its parent
    EXPECT_EQ(b.Count(), 2);
}

TEST(TqbxXMLDocument, ReadingRules)
{
    TqbxXMLDocument doc;
    // The reader skips the UTF-8 byte order mark, comments and text between tags. The closing tag
    // "</A>" closes "<a>", so closing names are matched without regard to case.
    Read(doc,
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- a -- comment --->still inside -->text<a x=\"1\">between<b/>"
        "<!---->\n<c y=\"2\" /><d></d></A>");
    TqbxXMLItem& root = doc.Root();
    EXPECT_EQ(root.Name, "a");
    // The Text of an element is whatever follows its name inside the tag, leading space included.
    EXPECT_EQ(root.Text, " x=\"1\"");
    ASSERT_EQ(root.Count(), 3);
    EXPECT_EQ(root.Items(0)->Name, "b");
    // The space before "/>" stays part of Text, yet Prop still finds y.
    EXPECT_EQ(root.Items(1)->Text, " y=\"2\" ");
    EXPECT_EQ(root.Items(1)->Prop("y"), "2");
    EXPECT_EQ(root.Items(2)->Count(), 0);

    std::string wide(10000, 'w'); // tags longer than the reader's buffer, read across its ends
    Read(doc, "<?xml?><r><first v=\"" + wide + "\"/><second v=\"" + wide + "\"></second></r>");
    ASSERT_EQ(doc.Root().Count(), 2);
    EXPECT_EQ(doc.Root().Items(1)->Name, "second");
    EXPECT_EQ(doc.Root().Items(1)->Prop("v"), wide);

    // A stream that ends with elements still open raises no error; what was read stays in the
    // tree.
    Read(doc, "<?xml?><r><page><m/>"); // the stream ends before the root is closed
    ASSERT_EQ(doc.Root().Count(), 1);
    EXPECT_EQ(doc.Root().Items(0)->Count(), 1);
}

TEST(TqbxXMLDocument, MalformedTextIsRefusedKeepingWhatWasRead)
{
    // Each row must raise TqbxInvalidXMLException with the message "Invalid file format";
    // SCOPED_TRACE names the row that fails.
    struct Row
    {
        const char* name;
        const char* text;
    } rows[] = {
        { "no header", "<a></a>" },
        { "unclosed inner element", "<?xml?><a><b></a>" },
        { "< inside a tag", "<?xml?><a <b>" },
        { "end inside a tag", "<?xml?><a x=\"1" },
        { "end inside a comment", "<?xml?><a><!-- never closed" },
        { "end right after <", "<?xml?><a><" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TqbxXMLDocument doc;
        try {
            Read(doc, row.text);
            // Reached only when Read returns normally, which counts as a failure for that row.
            ADD_FAILURE() << "no error";
        } catch (const TqbxInvalidXMLException& e) {
            EXPECT_STREQ(e.what(), "Invalid file format");
        }
    }
    TqbxXMLDocument doc;
    // After the refusal, the root read before the bad closing tag is still in the document.
    EXPECT_THROW(Read(doc, "<?xml?><r><ok/><bad></r>"), TqbxInvalidXMLException);
    EXPECT_EQ(doc.Root().Name, "r");

    // The unclosed shallow document above is accepted, so the refusal of 600 open levels comes
    // from the depth of nesting, not from the missing ends.
    std::string deep = "<?xml?>";
    for (int i = 0; i < 600; ++i)
        deep += "<a>";
    EXPECT_THROW(Read(doc, deep), TqbxInvalidXMLException);
}

TEST(TqbxXMLDocument, WritingRules)
{
    TqbxXMLDocument doc;
    doc.Root().Name = "TqbxReport";
    doc.Root().SetProp("Version", "4.3");
    TqbxXMLItem* page = doc.Root().Add();
    page->Name = "TqbxReportPage";
    page->Text = "Name=\"Page1\"";
    page->Add()->Name = "TqbxMemoView";
    // The header is always written with version and encoding. A space is put before Text that
    // lacks one, and an item with no children closes itself with "/>".
    EXPECT_EQ(Write(doc),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><TqbxReport Version=\"4.3\">"
        "<TqbxReportPage Name=\"Page1\"><TqbxMemoView/></TqbxReportPage></TqbxReport>");
    // AutoIndent puts CR LF after each tag and two spaces per level of depth.
    doc.AutoIndent = true;
    EXPECT_EQ(Write(doc),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TqbxReport Version=\"4.3\">\r\n"
        "  <TqbxReportPage Name=\"Page1\">\r\n    <TqbxMemoView/>\r\n  </TqbxReportPage>\r\n"
        "</TqbxReport>\r\n");
    // A long document goes out in blocks and comes back whole.
    for (int i = 0; i < 2000; ++i) {
        TqbxXMLItem* m = page->Add();
        m->Name = "m";
        m->Text = " n=\"" + std::to_string(i) + "\"";
    }
    std::string text = Write(doc);
    TqbxXMLDocument back;
    back.AutoIndent = true;
    Read(back, text);
    // 2001 is the memo view added above plus the 2000 items from the loop.
    EXPECT_EQ(back.Root().Items(0)->Count(), 2001);
    // Reading with AutoIndent and writing again gives the same text, so the indentation read in is
    // not kept as data.
    EXPECT_TRUE(Write(back) == text);
}

std::string PreparedPages()
{
    // The ld="0" marker is matched without regard to case, since page2 spells it LD.
    return "<?xml version=\"1.0\"?><pages><page1 ld=\"0\" w=\"5\"><m t=\"a\"/><m t=\"b\"/></page1>"
           "<page2 LD=\"0\"><m t=\"c\"/></page2></pages>";
}

TEST(TqbxXMLDocument, DeferredLoading)
{
    TqbxXMLDocument full;
    Read(full, PreparedPages());
    TqbxXMLItem& page1 = *full.Root().Items(0);
    EXPECT_EQ(page1.Count(), 2) << "without partial loading the children stay";
    EXPECT_EQ(page1.Text, " w=\"5\"") << "and the marker is gone";
    EXPECT_FALSE(page1.Unloadable);

    TqbxXMLDocument partial;
    // The unique_ptr overload with true hands the stream to the document, which keeps it for
    // LoadItem; children of marked items are skipped and the items are left unloaded.
    partial.LoadFromStream(std::make_unique<std::istringstream>(PreparedPages()), true);
    TqbxXMLItem& p1 = *partial.Root().Items(0);
    EXPECT_EQ(p1.Count(), 0);
    EXPECT_FALSE(p1.Loaded);
    EXPECT_TRUE(p1.Unloadable);
    // LoadItem reads the children back from the kept stream, and the marker stays out of Text.
    partial.LoadItem(p1);
    ASSERT_EQ(p1.Count(), 2);
    EXPECT_EQ(p1.Items(1)->Prop("t"), "b");
    EXPECT_EQ(p1.Text, " w=\"5\"");

    // Unloaded again, the page goes to a temporary file with the prefix "qb", and comes back from there.
    partial.TempDir = std::filesystem::temp_directory_path().string();
    // With TempDir set, unloading writes the children to a temporary file, and later loads read
    // them from there.
    partial.UnloadItem(p1);
    EXPECT_EQ(p1.Count(), 0);
    std::string temp = partial.TempFileName();
    EXPECT_EQ(std::filesystem::path(temp).filename().string().substr(0, 2), "qb");
    EXPECT_TRUE(std::filesystem::exists(temp));
    // Writing reads unloaded items back from whichever stream holds each of them.
    std::string written = Write(partial);
    // Unloaded items are written with the marker in lower case after their other attributes,
    // whichever stream holds their children.
    EXPECT_NE(written.find("<page1 w=\"5\" ld=\"0\"><m t=\"a\"/><m t=\"b\"/></page1>"), std::string::npos) << written;
    EXPECT_NE(written.find("<page2 ld=\"0\"><m t=\"c\"/></page2>"), std::string::npos) << written;
    EXPECT_EQ(p1.Count(), 0) << "cleared again after writing";
    partial.LoadItem(p1);
    EXPECT_EQ(p1.Items(0)->Prop("t"), "a");
    // Clear deletes the temporary file as well.
    partial.Clear();
    EXPECT_FALSE(std::filesystem::exists(temp));
}

// Writes the name, Text, unloadable flag and children in braces, so two dumps are equal only when
// the whole subtree is.
std::string Dump(const TqbxXMLItem& item)
{
    std::string out = item.Name + "|" + item.Text + (item.Unloadable ? "|u" : "") + "{";
    for (int i = 0; i < item.Count(); ++i)
        out += Dump(*item.Items(i));
    return out + "}";
}

// Pages unloaded while a report is prepared are kept packed; they come back exactly, in memory and in
// the temporary file, and the document still writes them as XML.
TEST(TqbxXMLDocument, UnloadedItemsComeBackExactly)
{
    for (bool inMemory : { true, false }) {
        SCOPED_TRACE(inMemory ? "in memory" : "in the temporary file");
        TqbxXMLDocument doc;
        doc.UnloadToMemory = inMemory;
        doc.Root().Name = "pages";
        std::vector<TqbxXMLItem*> pages;
        for (int p = 0; p < 3; ++p) {
            TqbxXMLItem* page = doc.Root().Add();
            page->Name = "page" + std::to_string(p);
            page->Text = " w=\"5\"";
            page->Unloadable = true;
            TqbxXMLItem* band = page->Add();
            band->Name = "b";
            band->Text = " n=\"a&#60;b/\" t=\"/>\""; // markup characters, a slash at the end
            TqbxXMLItem* memo = band->Add();
            memo->Name = "m";
            memo->Text = std::string(300, 'x') + "\xC3\xA9"; // no leading space, longer than a size byte
            band->Add()->Name = "empty";
            pages.push_back(page);
        }
        // Both snapshots are taken while every page is still in memory, for comparison after
        // packing.
        std::string before = Dump(doc.Root()), written = Write(doc);
        for (TqbxXMLItem* page : pages)
            doc.UnloadItem(*page);
        EXPECT_EQ(pages[1]->Count(), 0);
        EXPECT_FALSE(pages[1]->Loaded);
        EXPECT_EQ(Write(doc), written) << "written from the packed pages";
        // Pages are reloaded in a different order from their unloading, so each must find its own
        // packed copy.
        for (TqbxXMLItem* page : { pages[2], pages[0], pages[1] })
            doc.LoadItem(*page);
        EXPECT_EQ(Dump(doc.Root()), before);
        doc.UnloadItem(*pages[1]); // unloaded again after a reload: the newest copy comes back
        doc.LoadItem(*pages[1]);
        EXPECT_EQ(Dump(doc.Root()), before);
    }
}

// Unloading packs on a thread of its own, with only a few pages waiting at a time: many pages unloaded
// in a row, some read back while later ones are still being packed, all come back exactly.
TEST(TqbxXMLDocument, ManyPagesUnloadedInARowComeBack)
{
    for (bool inMemory : { true, false }) {
        SCOPED_TRACE(inMemory ? "in memory" : "in the temporary file");
        TqbxXMLDocument doc;
        doc.UnloadToMemory = inMemory;
        std::vector<TqbxXMLItem*> pages;
        std::vector<std::string> dumps;
        // Page p gets p+1 children, so each packed copy differs in size and content.
        for (int p = 0; p < 40; ++p) {
            TqbxXMLItem* page = doc.Root().Add();
            page->Name = "page";
            page->Unloadable = true;
            for (int e = 0; e <= p; ++e)
                page->Add()->Text = " n=\"" + std::to_string(p) + "." + std::to_string(e) + "\"";
            pages.push_back(page);
            dumps.push_back(Dump(*page));
        }
        for (int p = 0; p < 40; ++p) {
            doc.UnloadItem(*pages[p]);
            // At p = 9, 19, 29 and 39, page p-5 is read back while later pages may still be
            // waiting to be packed.
            if (p % 10 == 9) {
                doc.LoadItem(*pages[p - 5]);
                EXPECT_EQ(Dump(*pages[p - 5]), dumps[p - 5]);
            }
        }
        // A final pass reloads all pages in reverse order.
        for (int p = 39; p >= 0; --p) {
            doc.LoadItem(*pages[p]);
            EXPECT_EQ(Dump(*pages[p]), dumps[p]) << p;
        }
    }
}

TEST(TqbxXMLDocument, DamagedPackedChildrenAreRefused)
{
    TqbxXMLItem source;
    source.Add()->Name = "m";
    source.Items(0)->Text = " t=\"abc\"";
    std::string packed;
    PackChildren(source, packed);
    // Every proper prefix of the packed children, the empty one included, must be refused.
    for (std::size_t cut = 0; cut < packed.size(); ++cut) {
        TqbxXMLItem item;
        EXPECT_THROW(UnpackChildren(std::string_view(packed).substr(0, cut), item), TqbxInvalidXMLException) << cut;
    }
    TqbxXMLItem item;
    EXPECT_THROW(UnpackChildren(packed + "x", item), TqbxInvalidXMLException) << "bytes after the children";
    EXPECT_THROW(UnpackChildren("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01", item), TqbxInvalidXMLException);
}

} // namespace
} // namespace qbx
