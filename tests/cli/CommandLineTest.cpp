// The qbx command line: what it accepts, what it refuses, and what the program prints.
#include "cli/CommandLine.h"

#include "RunProgram.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace qbx::cli {
namespace {

// One parse case: the arguments, the action expected, and the exact error text, where an empty
// string means the parse must leave Error empty.
struct Row
{
    const char* name;
    std::vector<std::string> args;
    ParseResult::Action action;
    const char* error;
};

TEST(CommandLine, ParsesEveryCommandShape)
{
    const Row rows[] = {
        { "help", { "--help" }, ParseResult::ShowHelp, "" },
        { "version", { "--version" }, ParseResult::ShowVersion, "" },
        { "nothing", {}, ParseResult::Fail, "no command given" },
        { "unknown", { "render" }, ParseResult::Fail, "unknown command 'render'" },
        { "prepare", { "prepare", "a.qb3", "-o", "a.qp3" }, ParseResult::Run, "" },
        { "prepare without -o", { "prepare", "a.qb3" }, ParseResult::Fail, "qbx prepare needs -o OUTPUT" },
        { "prepare a .qp3", { "prepare", "a.qp3", "-o", "b.qp3" }, ParseResult::Fail,
            "qbx prepare: input a.qp3 must be a .qb3 file" },
        { "export png", { "export", "r.qp3", "-o", "r.PNG", "--dpi", "300", "--pages", "1,3,5-" }, ParseResult::Run,
            "" },
        { "export txt", { "export", "r.qp3", "-o", "r.txt" }, ParseResult::Fail,
            "qbx export: output r.txt must be a .pdf .png .svg file" },
        { "bad dpi", { "export", "r.qp3", "-o", "r.pdf", "--dpi", "0" }, ParseResult::Fail,
            "--dpi takes a whole number from 1 to 2400, not '0'" },
        { "bad pages", { "print", "r.qp3", "--pages", "3-1" }, ParseResult::Fail,
            "--pages takes a page range such as 1,3,5-12 or 5-, not '3-1'" },
        { "print", { "print", "r.qb3", "--printer", "Office", "--copies", "2", "--var", "Who=World" }, ParseResult::Run,
            "" },
        { "option of another command", { "info", "r.qb3", "--copies", "2" }, ParseResult::Fail,
            "qbx info has no option --copies" },
        { "missing value", { "preview", "r.qb3", "--data" }, ParseResult::Fail, "option --data needs a value" },
        { "bad data", { "info", "r.qb3", "--data", "orders.csv" }, ParseResult::Fail,
            "--data takes NAME=FILE.csv, not 'orders.csv'" },
        { "data without a file", { "info", "r.qb3", "--data", "Orders=" }, ParseResult::Fail,
            "--data takes NAME=FILE.csv, not 'Orders='" },
        { "two inputs", { "info", "a.qb3", "b.qb3" }, ParseResult::Fail,
            "qbx info takes one input file; 'b.qb3' is one too many" },
        { "check", { "check", "a.qb3", "-o", "b.qb3" }, ParseResult::Run, "" },
        { "info as JSON", { "info", "--json", "a.qp3" }, ParseResult::Run, "" },
        { "JSON elsewhere", { "check", "a.qb3", "--json" }, ParseResult::Fail, "qbx check has no option --json" },
    };
    // Every row is checked for both the action and the error text, so a case that fails for the
    // right reason but with different wording still fails the test.
    for (const Row& row : rows) {
        // Names the failing row in the report, since all rows share the same two expectations.
        SCOPED_TRACE(row.name);
        ParseResult r = ParseCommandLine(row.args);
        EXPECT_EQ(r.What, row.action);
        EXPECT_EQ(r.Error, row.error);
    }
    // The table checks only action and error, so the values one successful print parse fills in
    // are checked here.
    ParseResult r
        = ParseCommandLine({ "print", "r.qb3", "--printer", "Office", "--copies", "2", "--var", "Who=World" });
    EXPECT_EQ(r.Parsed.Printer, "Office");
    EXPECT_EQ(r.Parsed.Copies, 2);
    // ASSERT, not EXPECT, because the next line indexes element 0 and must not run on an empty
    // list.
    ASSERT_EQ(r.Parsed.Variables.size(), 1u);
    EXPECT_EQ(r.Parsed.Variables[0].second, "World");
}

// Runs the qbx program and returns its exit code and standard output (standard error folded in).
int RunQbx(const std::string& args, std::string& output)
{
    // The arguments are appended to the program's path after one space, so each call passes its
    // whole argument list as one string.
    return test::RunProgram(std::string(QBX_CLI_PATH) + " " + args, output);
}

TEST(CommandLine, ProgramListsItsCommandsAndRefusesBadRequests)
{
    std::string out;
    // In these tests exit code 0 means success, 2 a request the program refuses or cannot carry
    // out, and 1 errors found in a template or script.
    EXPECT_EQ(RunQbx("--help", out), 0);
    for (const char* command : { "prepare", "export", "print", "preview", "info", "check" })
        EXPECT_NE(out.find(std::string("  ") + command + " "), std::string::npos) << command;
    EXPECT_EQ(RunQbx("export missing.qp3 -o x.pdf", out), 2);
    // The input file does not exist, so the export stops before it writes anything.
    EXPECT_NE(out.find("cannot read missing.qp3"), std::string::npos) << out;
    EXPECT_EQ(RunQbx("print " QBX_TEST_DATA "/empty.qb3 --printer NoSuchPrinter", out), 2);
    // Either message is accepted because the test machine may have no printer installed; both are
    // matched at position 0, so the message must begin the output.
    bool named = out.find("qbx print: unknown printer 'NoSuchPrinter'; the installed printers are: ") == 0
        || out.find("qbx print: no printer is installed") == 0;
    EXPECT_TRUE(named) << out;
    // The tests run without a display, so preview must refuse with exit code 2 instead of opening
    // a window.
    EXPECT_EQ(RunQbx("preview " QBX_TEST_DATA "/prepared/small.qp3", out), 2) << "no display in the tests";
    EXPECT_NE(out.find("qbx preview: there is no display"), std::string::npos) << out;
    EXPECT_EQ(RunQbx("frobnicate", out), 2);
    EXPECT_EQ(out.find("XDG_RUNTIME_DIR"), std::string::npos) << "no warnings from the toolkit";
    // Position 0 means the error is the first thing printed, with nothing from the toolkit ahead
    // of it.
    EXPECT_EQ(out.find("qbx: unknown command 'frobnicate'"), 0u) << out;
    EXPECT_EQ(RunQbx("export r.qp3 -o r.txt", out), 2);
    // The same refusal as the parse table's, now through the real program.
    EXPECT_EQ(out.find("qbx export: output r.txt must be"), 0u) << "the program named once: " << out;
}

TEST(CommandLine, InfoDescribesPreparedReportsAndTemplates)
{
    std::string out;
    EXPECT_EQ(RunQbx("info " QBX_TEST_DATA "/prepared/small.qp3", out), 0) << out;
    // The whole plain-text description is compared exactly: page count, each page's paper and
    // orientation, the outline indented by depth, anchors with page and top, and the error count.
    EXPECT_EQ(out,
        "prepared report: 2 pages\n"
        "page 1: 297 x 210 mm, landscape\n"
        "page 2: 297 x 210 mm, landscape\n"
        "outline:\n"
        "  Chapter 1  (page 1)\n"
        "    Section 1.1  (page 2)\n"
        "anchors:\n"
        "  Totals  (page 2, top 40)\n"
        "errors: 0\n");
    EXPECT_EQ(RunQbx("info --json " QBX_TEST_DATA "/prepared/small.qp3", out), 0) << out;
    // In JSON a child outline item sits in its parent's children array, and each item carries its
    // top as well as its page.
    EXPECT_NE(out.find("\"outline\":[{\"text\":\"Chapter 1\",\"page\":1,\"top\":0,\"children\":[{\"text\":"
                       "\"Section 1.1\",\"page\":2,\"top\":10,\"children\":[]}]}]"),
        std::string::npos)
        << out;

    EXPECT_EQ(RunQbx("info " QBX_TEST_DATA "/templates/collections.qb3 --json", out), 0) << out;
    // rfind with position 0 tests that the output starts with the given text; --json is accepted
    // after the input file too.
    EXPECT_EQ(out.rfind("{\"kind\":\"template\",", 0), 0u) << out;
    // A template with an unknown class is still described, but the program exits with 1 and lists
    // the error under the count.
    EXPECT_EQ(RunQbx("info " QBX_TEST_DATA "/malformed/unknown-class.qb3", out), 1);
    EXPECT_NE(out.find("errors: 1\n  Cannot find class"), std::string::npos) << out;
    std::string cut = std::string(QBX_TEST_OUTPUT) + "/cut.qp3";
    // The ofstream is a temporary, so it is flushed and closed at the end of this statement,
    // before qbx reads the file.
    std::ofstream(cut) << "<?xml version=\"1.0\"?><preparedreport><previewpages><page0>";
    // A prepared report that cannot be loaded at all is a refusal, code 2, not a list of template
    // errors.
    EXPECT_EQ(RunQbx("info " + cut, out), 2);
    EXPECT_NE(out.find("qbx info: Cannot load the prepared report " + cut + ": Invalid file format"), std::string::npos)
        << out;
}

TEST(CommandLine, PrepareSavesTheRunOrNothing)
{
    std::string folder = std::string(QBX_TEST_OUTPUT) + "/prepare";
    // Old output is removed first so that the exists checks below cannot be satisfied by a file
    // left from an earlier run.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string out;
    EXPECT_EQ(RunQbx("prepare " QBX_TEST_DATA "/templates-run/list.qb3 -o " + folder + "/list.qp3", out), 0) << out;
    EXPECT_EQ(RunQbx("info " + folder + "/list.qp3", out), 0) << out;
    // The prepared report is read back with info, which proves the saved file loads and holds the
    // whole run.
    EXPECT_EQ(out.rfind("prepared report: 10 pages\n", 0), 0u) << "500 rows of 20 under a header of 20" << out;

    // A template that loads but whose run reports an error; the expected message names the header
    // H.
    std::ofstream(folder + "/bad.qb3") << "<?xml version=\"1.0\"?><TqbxReport><TqbxReportPage Name=\"P\">"
                                          "<TqbxMasterData Name=\"M\" RowCount=\"1\" Top=\"0\" Height=\"20\"/>"
                                          "<TqbxHeader Name=\"H\" Top=\"40\" Height=\"20\"/></TqbxReportPage>"
                                          "</TqbxReport>";
    // Errors found while running give exit code 1, and the output file must not be created.
    EXPECT_EQ(RunQbx("prepare " + folder + "/bad.qb3 -o " + folder + "/bad.qp3", out), 1);
    EXPECT_NE(out.find("Unconnected header/footer H"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(folder + "/bad.qp3")) << "no partial prepared report";
    // The XML stops inside the page element, so only part of the template can be read.
    std::ofstream(folder + "/cut.qb3") << "<?xml version=\"1.0\"?><TqbxReport><TqbxReportPage Name=\"P\">";
    EXPECT_EQ(RunQbx("prepare " + folder + "/cut.qb3 -o " + folder + "/cut.qp3", out), 1);
    EXPECT_NE(
        out.find("qbx prepare: the template " + folder + "/cut.qb3 could be read only in part; the report was not run"),
        std::string::npos)
        << out;
    EXPECT_FALSE(std::filesystem::exists(folder + "/cut.qp3"));
    // A folder that does not exist cannot be written to: exit code 2, with the path named in the
    // message.
    EXPECT_EQ(RunQbx("prepare " QBX_TEST_DATA "/templates-run/list.qb3 -o /nonexistent/x.qp3", out), 2);
    EXPECT_NE(out.find("/nonexistent/x.qp3"), std::string::npos) << out;
}

// The width and height of a PNG file, from its header.
std::pair<int, int> PngSize(const std::string& file)
{
    // A file that is missing or too short leaves the buffer zero-filled, which fails the signature
    // check and yields {0, 0}.
    std::ifstream in(file, std::ios::binary);
    std::string header(24, '\0');
    in.read(header.data(), 24);
    // Reads four bytes at the offset as an unsigned big-endian number, the byte order PNG uses.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(header[at]) << 24) | (static_cast<unsigned char>(header[at + 1]) << 16)
            | (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    // Bytes 1 to 3 of a PNG signature spell PNG; the IHDR chunk stores width at byte 16 and height
    // at byte 20.
    return header.compare(1, 3, "PNG") == 0 ? std::pair { be32(16), be32(20) } : std::pair { 0, 0 };
}

TEST(CommandLine, DataFromCsvFilesFillTheReport)
{
    std::string folder = std::string(QBX_TEST_OUTPUT) + "/csv";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string out;
    // The --data value is NAME=FILE.csv; the template reads the data set called People.
    EXPECT_EQ(RunQbx("prepare " QBX_TEST_DATA "/templates-run/people.qb3 --data People=" QBX_TEST_DATA
                     "/templates-run/people.csv -o "
                      + folder + "/people.qp3",
                  out),
        0)
        << out;
    // A clean run of matching data and template prints no warning.
    EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    std::ifstream in(folder + "/people.qp3");
    std::string prepared((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each printed memo shows up in the prepared file as a u attribute; the first expects a comma
    // inside a cell to survive, the third a non-ASCII name kept byte for byte in UTF-8.
    for (const char* line : { "u=\"1. Smith, Anna, Berlin\"", "u=\"2. Bob, Paris\"", "u=\"3. \xC3\x89mile, Lyon\"" })
        EXPECT_NE(prepared.find(line), std::string::npos) << line;

    // The second line has three cells against a header of two, so the run must fail.
    std::ofstream(folder + "/bad.csv") << "Name,City\nBob,Paris,extra\n";
    EXPECT_EQ(RunQbx("prepare " QBX_TEST_DATA "/templates-run/people.qb3 --data People=" + folder + "/bad.csv -o "
                      + folder + "/bad.qp3",
                  out),
        1);
    EXPECT_NE(out.find(folder + "/bad.csv:2:3: the row has 3 cells, the header 2"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(folder + "/bad.qp3"));
}

// A misspelt --data name would leave the report empty without a word: both sides of the mismatch are
// said, and the run still goes on.
TEST(CommandLine, DataNamesTheTemplateDoesNotReadAreWarnedAbout)
{
    std::string folder = std::string(QBX_TEST_OUTPUT) + "/csv-names";
    std::filesystem::create_directories(folder);
    std::string out;
    EXPECT_EQ(RunQbx("prepare " QBX_TEST_DATA "/templates-run/people.qb3 --data Persons=" QBX_TEST_DATA
                     "/templates-run/people.csv -o "
                      + folder + "/people.qp3",
                  out),
        0)
        << out;
    // A --data name nothing in the template reads gets a warning, yet the run still exits with 0.
    EXPECT_NE(out.find("qbx prepare: warning: nothing in " QBX_TEST_DATA "/templates-run/people.qb3 reads a data set "
                       "named Persons"),
        std::string::npos)
        << out;
    // The data set the template does read is named too, with the option that would supply it.
    EXPECT_NE(out.find("reads the data set People, which was not given: add --data People=FILE.csv"), std::string::npos)
        << out;
}

TEST(CommandLine, ExportWritesEveryPageAsAPngOfItsPaper)
{
    std::string folder = std::string(QBX_TEST_OUTPUT) + "/export";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string out;
    // With more than one page the page number goes before the extension, giving list-1.png and
    // list-10.png.
    EXPECT_EQ(RunQbx("export " QBX_TEST_DATA "/templates-run/list.qb3 -o " + folder + "/list.png --pages 1,10", out), 0)
        << out;
    // 210 mm at 96 dpi is 210 / 25.4 × 96 ≈ 793.7, rounded to 794; 297 mm gives ≈ 1122.5, rounded
    // to 1123.
    EXPECT_EQ(PngSize(folder + "/list-1.png"), (std::pair { 794, 1123 })) << "A4 at 96 dpi";
    EXPECT_EQ(PngSize(folder + "/list-10.png"), (std::pair { 794, 1123 }));
    EXPECT_FALSE(std::filesystem::exists(folder + "/list-2.png")) << "only the pages asked for";
    EXPECT_EQ(
        RunQbx("export " QBX_TEST_DATA "/templates-run/list.qb3 -o " + folder + "/p3.png --pages 3 --dpi 300", out), 0)
        << out;
    // At 300 dpi: 210 / 25.4 × 300 ≈ 2480.3, giving 2480; 297 / 25.4 × 300 ≈ 3507.9, giving 3508.
    EXPECT_EQ(PngSize(folder + "/p3.png"), (std::pair { 2480, 3508 })) << "one page keeps the name; A4 at 300 dpi";
    // The report has 10 pages, so 11- selects none and the export is refused.
    EXPECT_EQ(RunQbx("export " QBX_TEST_DATA "/templates-run/list.qb3 -o " + folder + "/x.png --pages 11-", out), 2);
    EXPECT_NE(out.find("no page"), std::string::npos) << out;
    EXPECT_EQ(RunQbx("export " QBX_TEST_DATA "/empty.qb3 -o " + folder + "/empty.pdf", out), 2);
    // The whole output is compared, so the message is the only line printed.
    EXPECT_EQ(out, "qbx export: " QBX_TEST_DATA "/empty.qb3 has no pages; " + folder + "/empty.pdf was not written\n")
        << "a template that makes no pages";
    EXPECT_FALSE(std::filesystem::exists(folder + "/empty.pdf"));
    // --pdfa must still give a PDF that pdfinfo counts as 10 pages and that qpdf --check finds
    // free of syntax errors.
    EXPECT_EQ(RunQbx("export " QBX_TEST_DATA "/templates-run/list.qb3 -o " + folder + "/x.pdf --pdfa", out), 0);
    EXPECT_NE(test::ProgramOutput("pdfinfo " + folder + "/x.pdf").find("Pages:           10"), std::string::npos);
    EXPECT_NE(test::ProgramOutput("qpdf --check " + folder + "/x.pdf").find("No syntax or stream encoding errors"),
        std::string::npos);
    // Contents are compressed and written a few pages at a time: each page must still show its own.
    std::string pages = test::ProgramOutput("pdftotext " + folder + "/x.pdf -"); // a form feed ends each page
    std::size_t at = 0;
    for (int page = 1; page <= 10; ++page) {
        std::string first = "Page " + std::to_string(page) + " of 10\n";
        // at is clamped so substr never starts past the end, where it would throw; a page that is
        // missing then compares an empty string and fails.
        EXPECT_EQ(pages.substr(std::min(at, pages.size()), first.size()), first);
        // When no form feed is left, find returns npos; clamping to the size keeps the + 1 from
        // wrapping around to zero.
        at = std::min(pages.find('\f', at), pages.size()) + 1;
    }

    EXPECT_EQ(RunQbx("export " QBX_TEST_DATA "/templates-run/list.qb3 -o " + folder + "/p1.svg --pages 1", out), 0)
        << out;
    std::ifstream in(folder + "/p1.svg");
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // SVG keeps the paper size in millimetres and, below, the page in pixels: 210 mm at 96 dpi is
    // 793.701, left unrounded.
    EXPECT_NE(svg.find("<svg width=\"210mm\" height=\"297mm\""), std::string::npos) << "the paper's own size";
    EXPECT_NE(svg.find("viewBox=\"0 0 793.701 1122.52\""), std::string::npos) << "the page in page pixels";
    // The letter P of the page text must be an SVG text element, not drawn as outlines.
    EXPECT_NE(svg.find(">P</text>"), std::string::npos) << "text stays text";

    // Characters XML cannot hold are left out of an SVG page, which would otherwise not open at all.
    std::ofstream(folder + "/control.qb3")
        << "<?xml version=\"1.0\"?><TqbxReport><TqbxReportPage Name=\"P\"><TqbxReportTitle Name=\"T\" Height=\"40\">"
           "<TqbxMemoView Name=\"M\" Width=\"200\" Height=\"20\" Text=\"x&#1;\xCC\x81y&#65535;z\"/></TqbxReportTitle>"
           "</TqbxReportPage></TqbxReport>";
    EXPECT_EQ(RunQbx("export " + folder + "/control.qb3 -o " + folder + "/control.svg", out), 0) << out;
    std::ifstream control(folder + "/control.svg");
    std::string drawn((std::istreambuf_iterator<char>(control)), std::istreambuf_iterator<char>());
    for (const char* letter : { ">x</text>", ">y</text>", ">z</text>" })
        EXPECT_NE(drawn.find(letter), std::string::npos) << letter;
    EXPECT_EQ(drawn.find('\x01'), std::string::npos);
    EXPECT_EQ(drawn.find("\xEF\xBF\xBF"), std::string::npos) << "U+FFFF";
}

// Text in a script no installed font has (Vithkuqi here) exports without its letters, and quietly: the
// toolkit's notes about each font it tried for the script are not the user's business.
TEST(CommandLine, ExportOfAScriptWithoutAFontIsQuiet)
{
    std::string folder = std::string(QBX_TEST_OUTPUT) + "/unsupported";
    std::filesystem::create_directories(folder);
    // The CSV is written on each run, holding one row whose cells are in the script the existing
    // comment names.
    std::ofstream(folder + "/vithkuqi.csv") << "Name,City\n\U00010570\U00010571\U00010572,\U00010580\U00010581\n";
    std::string out;
    EXPECT_EQ(RunQbx("export " QBX_TEST_DATA "/templates-run/people.qb3 --data People=" + folder + "/vithkuqi.csv -o "
                      + folder + "/vithkuqi.pdf",
                  out),
        0);
    // The whole output is compared, so any note from the toolkit fails the test.
    EXPECT_EQ(out, "");
    // The row's number and its point still print; only the letters without a font are missing.
    EXPECT_NE(test::ProgramOutput("pdftotext " + folder + "/vithkuqi.pdf -").find("1."), std::string::npos);
}

// On a terminal one page counter rewrites one line and is cleared at the end; `script` gives the
// command a pseudo-terminal, whose output has "\r\n" line ends.
TEST(CommandLine, ExportCountsPagesOnOneTerminalLine)
{
    std::string folder = std::string(QBX_TEST_OUTPUT) + "/terminal";
    std::filesystem::create_directories(folder);
    std::string out;
    // script runs the command on a pseudo-terminal: -q silences its own messages, -e returns the
    // command's exit code, -c gives the command, and /dev/null discards the typescript.
    EXPECT_EQ(test::RunProgram("script -qec '" + std::string(QBX_CLI_PATH)
                      + " export " QBX_TEST_DATA "/templates-run/list.qb3 -o " + folder + "/list.pdf' /dev/null",
                  out),
        0)
        << out;
    // \r moves back to the start of the line and \033[K erases to its end, so each count
    // overwrites the one before.
    for (const char* counter : { "\rqbx export: exporting page 1\033[K", "\rqbx export: exporting page 10\033[K" })
        EXPECT_NE(out.find(counter), std::string::npos) << counter << " in " << out;
    EXPECT_EQ(out.find("Exporting page"), std::string::npos) << "no second counter over the first: " << out;
    // After the last count one more \r\033[K leaves the line blank.
    EXPECT_TRUE(out.ends_with("page 10\033[K\r\033[K")) << "the line is cleared at the end: " << out;
}

TEST(CommandLine, ScriptRunsAFileAndPlacesItsErrors)
{
    std::string folder = std::string(QBX_TEST_OUTPUT) + "/script";
    std::filesystem::create_directories(folder);
    // Writes the file and returns its path, so a call can sit inside the command line it names.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder + "/" + name) << text;
        return folder + "/" + name;
    };
    std::string out;
    // A script that runs to its end prints nothing and exits with 0.
    EXPECT_EQ(RunQbx("script " + write("ok.js", "function f(n) { return n * 2; }\nvar x = f(21);\n"), out), 0) << out;
    EXPECT_EQ(out, "");
    EXPECT_EQ(RunQbx("script " + write("bad.pas", "var x: Integer;\nbegin\n  x := 'a';\nend."), out), 1);
    EXPECT_EQ(out, folder + "/bad.pas:3:3: Incompatible types: 'Integer', 'String'\n");
    // An exception raised while the script runs is placed the same way, with run-time error before
    // its text.
    EXPECT_EQ(RunQbx("script " + write("fails.vb", "x = 1\nRaiseException(\"no \" & x)\n"), out), 1);
    EXPECT_EQ(out, folder + "/fails.vb:2:1: run-time error: no 1\n");
    // The language named on the line wins over the extension.
    EXPECT_EQ(RunQbx("script " + write("c.txt", "int x = 1; { x++; }") + " --language R++Edodod", out), 0) << out;
    // A language name that is not known is a refusal, code 2.
    EXPECT_EQ(RunQbx("script " + folder + "/c.txt --language Cobol", out), 2);
    EXPECT_NE(out.find("Language 'Cobol' not found"), std::string::npos) << out;
    // A script file that does not exist is refused with code 2.
    EXPECT_EQ(RunQbx("script " + folder + "/missing.js", out), 2);
}

// Ctrl-C ends a script that never ends, even a loop with an empty body, which enters no statement.
TEST(CommandLine, ScriptStopsOnAnInterrupt)
{
    std::string folder = std::string(QBX_TEST_OUTPUT) + "/script";
    std::filesystem::create_directories(folder);
    for (const char* source :
        { "begin\n  while true do begin end;\nend.", "var i: Integer;\nbegin\n  while true do i := 1;\nend." }) {
        SCOPED_TRACE(source);
        std::ofstream(folder + "/endless.pas") << source;
        std::string out;
        // SIGINT after a second; one that is not obeyed is followed by SIGKILL five seconds later.
        int code = test::RunProgram("timeout --preserve-status -s INT -k 5 1 " + std::string(QBX_CLI_PATH) + " script "
                + folder + "/endless.pas",
            out);
        // The interrupted script exits with 1 and prints only the one line.
        EXPECT_EQ(code, 1) << out;
        EXPECT_EQ(out, "qbx script: stopped\n");
    }
}

TEST(CommandLine, CheckListsTheErrorsAndSavesTheTemplateBack)
{
    std::string folder = std::string(QBX_TEST_OUTPUT) + "/cli";
    std::filesystem::create_directories(folder);
    // The template holds an element of an unknown class and a property value that is not valid.
    std::ofstream(folder + "/bad.qb3") << "<?xml version=\"1.0\"?><TqbxReport DotMatrixReport=\"Maybe\">"
                                          "<TqbxFoo Name=\"x\"/></TqbxReport>";
    std::string out;
    // check lists both errors and exits with 1, but still writes the template to the -o file.
    EXPECT_EQ(RunQbx("check " + folder + "/bad.qb3 -o " + folder + "/fixed.qb3", out), 1);
    EXPECT_NE(
        out.find("\nCannot find class TqbxFoo\nInvalid value 'Maybe' for property DotMatrixReport"), std::string::npos)
        << out;
    // The saved copy checks clean, so saving dropped the unknown element and the bad value.
    EXPECT_EQ(RunQbx("check " + folder + "/fixed.qb3", out), 0) << out;
    EXPECT_EQ(out, "");
    // As with prepare, an output path that cannot be written gives code 2 and is named.
    EXPECT_EQ(RunQbx("check " + folder + "/fixed.qb3 -o /nonexistent/x.qb3", out), 2);
    EXPECT_NE(out.find("/nonexistent/x.qb3"), std::string::npos) << out;

    // A template cut short is not written over itself: all it did not read would be gone.
    std::string cut = "<?xml version=\"1.0\"?><TqbxReport><TqbxReportPage Name=\"P\"><TqbxMasterData Name=\"M\" "
                      "Height=\"20\"/><TqbxMasterData Name=\"N\" Hei";
    std::ofstream(folder + "/cut.qb3") << cut;
    // Writing a partly read template over its own file is refused, so the file is left as it was.
    EXPECT_EQ(RunQbx("check " + folder + "/cut.qb3 -o " + folder + "/cut.qb3", out), 1);
    EXPECT_NE(out.find("cut.qb3 could not be read to its end; it was not written over"), std::string::npos) << out;
    std::ifstream in(folder + "/cut.qb3");
    // The file must be unchanged byte for byte.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), cut);
    // With a different output file the part that was read is saved, and the exit code stays 1.
    EXPECT_EQ(RunQbx("check " + folder + "/cut.qb3 -o " + folder + "/salvaged.qb3", out), 1);
    EXPECT_TRUE(std::filesystem::exists(folder + "/salvaged.qb3")) << "another file keeps the part that was read";

    // A parent template that is not there is skipped by the loader; the command says so.
    std::ofstream(folder + "/child.qb3") << "<?xml version=\"1.0\"?><TqbxReport ParentReport=\"no-such-base.qb3\">"
                                            "<TqbxReportPage Name=\"P\"/></TqbxReport>";
    // A missing parent is a warning, so the check still exits with 0.
    EXPECT_EQ(RunQbx("check " + folder + "/child.qb3", out), 0) << out;
    EXPECT_EQ(out,
        "qbx check: warning: the parent template no-such-base.qb3 of " + folder
            + "/child.qb3 was not found (beside it or beside the program); the report runs without it\n");
}

} // namespace
} // namespace qbx::cli
