// The class libraries that need no window, through scripts: string lists with their sorting and
// duplicate rules, lists, streams saved and reloaded, ini files written and read back, XML documents,
// and objects freed or left to the program.
#include "OutputFolder.h"
#include "ScriptRun.h"
#include "platform/Files.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace qbx {
namespace {

using test::RunScript;

// Each row gives a name, a language, a script and the text RunScript should return: the last value
// of r, or a run-time error with line and column, so scripts that must fail put the failing
// statement on its own CRLF-separated line. In the Find row 'c' is missing from the sorted b,d,f,
// so Find returns false and sets i to 1, where 'c' would go; 'f' is found at 2. In the names row,
// assigning '' to Values['a'] removes that line, so b=2 moves to index 0.
const test::ScriptRow kRows[] = {
    { "a sorted list ignores duplicates", "VeradaZurezi",
        "var l: TStringList; r: String; begin l := TStringList.Create; l.Sorted := True; l.Add('pear'); "
        "l.Add('Apple'); l.Add('PEAR'); l.Add('fig'); r := l.CommaText + '/' + IntToStr(l.Count); l.Free; end.",
        "Apple,fig,pear/3" },
    { "a sorted list accepts duplicates", "JScript",
        "var l = new TStringList(); l.Sorted = true; l.Duplicates = dupAccept; l.Add(\"b\"); l.Add(\"a\"); "
        "l.Add(\"b\"); "
        "r = l.CommaText; l.Free();",
        "a,b,b" },
    { "a sorted list refuses duplicates", "VeradaZurezi",
        "var l: TStringList; r: String; begin l := TStringList.Create; l.Sorted := True; l.Duplicates := dupError; "
        "l.Add('x'); try l.Add('X'); except r := ExceptionMessage; end; l.Free; end.",
        "String list does not allow duplicates" },
    { "Find gives the place", "VeradaZurezi",
        "var l: TStringList; i: Integer; r: String; begin l := TStringList.Create; l.Sorted := True; l.CommaText := "
        "'d,b,f'; if l.Find('c', i) then r := 'found' else r := 'at ' + IntToStr(i); if l.Find('f', i) then r := r + "
        "' f at ' + IntToStr(i); l.Free; end.",
        "at 1 f at 2" },
    { "names and values", "VeradaZurezi",
        "var l: TStringList; r: String; begin l := TStringList.Create; l.Text := 'a=1'#13#10'b=2'; l.Values['c'] := "
        "'3'; l.Values['a'] := ''; r := l.Names[0] + l.Values['b'] + IntToStr(l.IndexOfName('c')) + l[1]; l.Free; end.",
        "b21c=3" },
    { "comma text quotes what needs it", "VeradaZurezi",
        "var l: TStringList; r: String; begin l := TStringList.Create; l.Add('a b'); l.Add('c\"d'); l.Add(''); r := "
        "l.CommaText; l.CommaText := r; r := r + '|' + IntToStr(l.Count) + l[1]; l.Free; end.",
        "\"a b\",\"c\"\"d\",\"\"|3c\"d" },
    { "insert into a sorted list", "VeradaZurezi",
        "var l: TStringList; begin l := TStringList.Create; l.Sorted := True;\r\n  l.Insert(0, 'x');\r\nend.",
        "run-time error at 2:3: Operation not allowed on sorted list" },
    { "a list of objects", "VeradaZurezi",
        "var l: TList; a, b: TStringList; r: Integer; begin l := TList.Create; a := TStringList.Create; b := "
        "TStringList.Create; l.Add(a); l.Add(b); l.Remove(a); r := l.Count * 10 + l.IndexOf(b); l[0] := a; r := r * 10 "
        "+ l.IndexOf(a); l.Free; a.Free; b.Free; end.",
        "100" },
    { "a memory stream", "VeradaZurezi",
        "var m: TMemoryStream; s: String; r: String; n: Integer; begin m := TMemoryStream.Create; m.Write('hello "
        "world', 11); m.Position := 6; n := m.Read(s, 100); r := s + IntToStr(n) + '/' + IntToStr(m.Size); m.Seek(-5, "
        "soFromEnd); m.Write('there', 5); m.Position := 0; m.Read(s, 11); r := r + ' ' + s; m.Free; end.",
        "world5/11 hello there" },
    { "XML items", "VeradaZurezi",
        "var d: TksXMLDocument; i: TksXMLItem; r: String; begin d := TksXMLDocument.Create; d.Root.Name := 'r'; i := "
        "TksXMLItem.Create; i.Name := 'x'; i.Prop['k'] := 'v'; d.Root.AddItem(i); d.Root.Add.Name := 'y'; r := "
        "IntToStr(d.Root.Count) + d.Root[0].Prop['k'] + d.Root.FindItem('y').Name + IntToStr(d.Root.Find('y')); "
        "r := r + d.Root[1].Parent.Name; d.Free; end.",
        "2vy1r" },
    { "an XML item inside itself", "VeradaZurezi",
        "var a: TksXMLItem;\r\nbegin\r\n  a := TksXMLItem.Create;\r\n  a.Add.AddItem(a);\r\nend.",
        "run-time error at 4:3: An XML item cannot be put inside itself" },
    { "a freed object is gone", "VeradaZurezi",
        "var l: TStringList; r: Integer;\r\nbegin\r\n  l := TStringList.Create;\r\n  l.Free;\r\n  r := "
        "l.Count;\r\nend.",
        "run-time error at 5:3: 'Count' needs an object, but the value before it is Null or nil" },
    { "ClassName and Assign", "VeradaZurezi",
        "var a, b: TStringList; r: String; begin a := TStringList.Create; b := TStringList.Create; a.Add('x'); "
        "b.Assign(a); r := b.ClassName + b[0]; a.Free; b.Free; end.",
        "TStringListx" },
    { "an object of no class it knows", "VeradaZurezi",
        "var p: TPersistent;\r\nbegin\r\n  p := TPersistent.Create;\r\nend.",
        "run-time error at 3:3: Cannot create an object of class TPersistent" },
};

// In the object list row, removing a leaves one item with b at 0, so r is 1 * 10 + 0 = 10; writing
// a into slot 0 puts a at index 0, giving 10 * 10 + 0 = 100.
TEST(TksLibrariesTest, ClassesThroughScripts)
{
    // In the memory stream row, 11 bytes are written, and reading from position 6 with a limit of
    // 100 returns only the 5 bytes left, 'world'. Seek(-5, soFromEnd) goes back to 6, so writing
    // 'there' overwrites 'world' and the stream stays 11 bytes long.
    test::CheckRows(kRows);
}

TEST(TksLibrariesTest, StreamsAndStringListsGoThroughFiles)
{
    // The folder path is pasted into the script as a quoted literal, so a single quote in it would
    // end the literal early.
    std::string folder = test::OutputFolder("script-libraries");
    // The script saves two lines through a memory stream into lines.txt, clears the stream and
    // loads the file back. It rewinds to 0 before LoadFromStream so the list reads from the first
    // byte, then writes copy.bin with CopyFrom and a count of 0.
    std::string source
        = "var m: TMemoryStream; l: TStringList; f: TFileStream; s, r: String;\r\nbegin\r\n"
          "  l := TStringList.Create;\r\n  l.Add('one'); l.Add('two');\r\n  m := TMemoryStream.Create;\r\n"
          "  l.SaveToStream(m);\r\n  m.SaveToFile('"
        + folder + "/lines.txt');\r\n  m.Clear;\r\n  m.LoadFromFile('" + folder
        + "/lines.txt');\r\n  l.Clear;\r\n  m.Position := 0;\r\n  l.LoadFromStream(m);\r\n"
          "  f := TFileStream.Create('"
        + folder
        + "/copy.bin', fmCreate);\r\n  f.CopyFrom(m, 0);\r\n  f.Free;\r\n  r := l[1] + IntToStr(m.Size);\r\n"
          "  l.Free; m.Free;\r\nend.";
    // 'two' is l[1] after the reload, and 10 is the stream size: 'one' and 'two' with a CRLF after
    // each, 3 + 2 + 3 + 2 bytes.
    EXPECT_EQ(RunScript("VeradaZurezi", source), "two10");
    // SaveToStream ends every line with CRLF, the last one included.
    EXPECT_EQ(ReadWholeFile(folder + "/lines.txt"), "one\r\ntwo\r\n");
    // The copy holds the whole stream, so a count of 0 in CopyFrom stands for all of its content.
    EXPECT_EQ(ReadWholeFile(folder + "/copy.bin"), "one\r\ntwo\r\n");
    // Opening a file for reading in a folder that doesn't exist fails at 3:3, the statement's
    // first column after two blanks of indent, and the message quotes the path as given.
    EXPECT_EQ(RunScript("VeradaZurezi",
                  "var f: TFileStream;\r\nbegin\r\n  f := TFileStream.Create('" + folder
                      + "/missing/x', fmOpenRead);\r\nend."),
        "run-time error at 3:3: Cannot open file " + folder + "/missing/x");
}

TEST(TksLibrariesTest, IniFilesAreWrittenAndReadBack)
{
    std::string file = test::OutputFolder("script-libraries") + "/settings.ini";
    // Deleting the file first means the text checked below holds only what this script writes, not
    // keys left from an earlier run.
    std::filesystem::remove(file);
    std::string write = "var f: TIniFile; m: TMemoryStream;\r\nbegin\r\n  f := TIniFile.Create('" + file
        + "');\r\n  f.WriteString('Main', 'Name', 'Anna');\r\n  f.WriteInteger('Main', 'Age', 31);\r\n"
          "  f.WriteBool('Main', 'Admin', True);\r\n  f.WriteFloat('Sizes', 'Ratio', 1.5);\r\n"
          "  f.WriteDate('Sizes', 'Day', EncodeDate(2024, 2, 29));\r\n  m := TMemoryStream.Create;\r\n"
          "  m.Write('abc', 3);\r\n  f.WriteBinaryStream('Sizes', 'Blob', m);\r\n  f.Free;\r\n  m.Free;\r\nend.";
    // RunScript answers 'no variable r' for a script that declares no r. ASSERT stops the test
    // here, since every later check reads the file this script writes.
    ASSERT_EQ(RunScript("VeradaZurezi", write), "no variable r");
    // The file uses LF line ends and a blank line after each section. True is stored as 1, the
    // date as day, month and year joined by dots, and the stream as two hex digits per byte.
    EXPECT_EQ(ReadWholeFile(file),
        "[Main]\nName=Anna\nAge=31\nAdmin=1\n\n[Sizes]\nRatio=1.5\nDay=29.02.2024\nBlob=616263\n\n");

    // ReadSections, ReadSection and ReadSectionValuesEx fill the list with section names, key
    // names and bare values, in file order. ReadInteger on the non-numeric Name value falls back
    // to its default 7, and a missing section gives 'dflt'. Read(b, 10) returns just the three
    // bytes that ReadBinaryStream decoded. The closing WriteString and EraseSection change only
    // the in-memory copy.
    std::string read = "var f: TMemIniFile; l: TStringList; m: TMemoryStream; r, b: String;\r\nbegin\r\n"
                       "  f := TMemIniFile.Create('"
        + file
        + "');\r\n  l := TStringList.Create;\r\n  f.ReadSections(l);\r\n  r := l.CommaText;\r\n"
          "  f.ReadSection('Main', l);\r\n  r := r + '|' + l.CommaText;\r\n  f.ReadSectionValuesEx('Main', l);\r\n"
          "  r := r + '|' + l.CommaText + '|' + f.ReadString('Main', 'Name', '?') + IntToStr(f.ReadInteger('Main', "
          "'Age', 0) + 1);\r\n  if f.ReadBool('Main', 'Admin', False) and not f.ValueExists('Main', 'Nope') then r := "
          "r "
          "+ '|admin';\r\n  r := r + '|' + FloatToStr(f.ReadFloat('Sizes', 'Ratio', 0) * 2) + '|' + "
          "IntToStr(DayOfWeek(f.ReadDate('Sizes', 'Day', 0)));\r\n  r := r + '|' + f.ReadString('None', 'x', 'dflt') + "
          "IntToStr(f.ReadInteger('Main', 'Name', 7));\r\n  m := TMemoryStream.Create;\r\n"
          "  f.ReadBinaryStream('Sizes', 'Blob', m);\r\n  m.Position := 0;\r\n  m.Read(b, 10);\r\n  r := r + '|' + "
          "b;\r\n"
          "  f.WriteString('Main', 'Name', 'Bob');\r\n  f.EraseSection('Sizes');\r\n  f.Free; l.Free; m.Free;\r\nend.";
    // Age 31 read as an integer plus one gives 32, Ratio 1.5 doubled prints as 3, and DayOfWeek of
    // the stored day is 5.
    EXPECT_EQ(RunScript("VeradaZurezi", read), "Main,Sizes|Name,Age,Admin|Anna,31,1|Anna32|admin|3|5|dflt7|abc");
    // A TMemIniFile keeps its changes to itself.
    EXPECT_NE(ReadWholeFile(file).find("Name=Anna"), std::string::npos);
    // Finding [Sizes] shows that EraseSection never reached the file, just as finding Name=Anna
    // does for WriteString.
    EXPECT_NE(ReadWholeFile(file).find("[Sizes]"), std::string::npos);

    // SaveIniFileToStream copies the file's text into s, which a TMemIniFile with an empty file
    // name loads after the rewind. SetStrings then replaces all of its content with the list's
    // lines, so [X] k=v becomes readable and [Main] is gone.
    std::string streams = "var f: TIniFile; m: TMemIniFile; s: TMemoryStream; l: TStringList; r: String;\r\nbegin\r\n"
                          "  s := TMemoryStream.Create;\r\n  f := TIniFile.Create('"
        + file
        + "');\r\n  f.SaveIniFileToStream(s);\r\n  m := TMemIniFile.Create('');\r\n  s.Position := 0;\r\n"
          "  m.LoadIniFileFromStream(s);\r\n  r := m.ReadString('Main', 'Age', '') + m.FileName;\r\n"
          "  l := TStringList.Create;\r\n  l.Text := '[X]'#13#10'k=v';\r\n  m.SetStrings(l);\r\n"
          "  r := r + m.ReadString('X', 'k', '');\r\n  if m.SectionExists('Main') then r := r + 'yes' else r := r + "
          "'no';\r\n"
          "  f.Free; m.Free; s.Free; l.Free;\r\nend.";
    // '31' comes from the stream, and m.FileName adds nothing because it was created with ''. Then
    // 'v' comes from [X], and 'no' because Main went away with SetStrings.
    EXPECT_EQ(RunScript("VeradaZurezi", streams), "31vno");
}

} // namespace
} // namespace qbx
