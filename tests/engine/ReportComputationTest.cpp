// Reports that compute, prepared end to end from small templates and CSV data: group and grand totals,
// page-footer counts with and without running totals, AVG with Nulls, totals of Boolean expressions,
// IIF, expression and script errors, Get of unknown names, and one report scripted alike in every
// language.
#include "OutputFolder.h"
#include "base/Unicode.h"
#include "cli/RunInputs.h"
#include "engine/TqbxPreviewPages.h"
#include "platform/Files.h"
#include "platform/fake/FakePlatform.h"
#include "report/ClassRegistry.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"
#include "report/TqbxVariables.h"
#include "views/TqbxMemoView.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// Three rows: region A twice, B once; the Maybe cell of the second row is empty; Amounts total 35.
const char* const kSales = "Region,Amount,Flag,Maybe\nA,10,1,5\nA,20,0,\nB,5,1,7\n";

// A report page of A4 with 10 mm margins around the bands given as XML.
std::string Template(const std::string& bands, const std::string& script = "", const std::string& language = "")
{
    // The script becomes an XML attribute value, so quotes, angle brackets and & become character
    // references; a newline becomes &#13;&#10;, because a literal line break in an attribute would
    // be read back as a space and the script's line numbers would be lost.
    std::string attributes;
    if (!script.empty()) {
        std::string escaped;
        for (char c : script)
            escaped += c == '"' ? std::string("&#34;")
                : c == '<'      ? std::string("&#60;")
                : c == '>'      ? std::string("&#62;")
                : c == '&'      ? std::string("&#38;")
                : c == '\n'     ? std::string("&#13;&#10;")
                                : std::string(1, c);
        // Both attributes are added only when there is a script, so the root element is then
        // written with a space after TqbxReport.
        attributes = " ScriptLanguage=\"" + language + "\" ScriptText.Text=\"" + escaped + "\"";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TqbxReport" + attributes
        + ">\n<TqbxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" LeftMargin=\"10\" "
          "RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">\n"
        + bands + "</TqbxReportPage>\n</TqbxReport>\n";
}

// A memo at the band's left edge, 600 wide and 18 tall; quotes and angle brackets in the text are
// escaped for the attribute, and & passes through unchanged.
std::string Memo(const std::string& name, const std::string& text, int top = 0)
{
    std::string escaped;
    for (char c : text)
        escaped += c == '"' ? std::string("&#34;")
            : c == '<'      ? std::string("&#60;")
            : c == '>'      ? std::string("&#62;")
                            : std::string(1, c);
    return "<TqbxMemoView Name=\"" + name + "\" Left=\"0\" Top=\"" + std::to_string(top)
        + "\" Width=\"600\" Height=\"18\" Text=\"" + escaped + "\"/>";
}

// attributes is inserted as it stands, so callers start it with a space; height defaults to 20.
std::string Band(const std::string& cls, const std::string& name, int top, const std::string& inside,
    const std::string& attributes = "", int height = 20)
{
    return "<" + cls + " Name=\"" + name + "\" Height=\"" + std::to_string(height) + "\" Top=\"" + std::to_string(top)
        + "\"" + attributes + ">" + inside + "</" + cls + ">\n";
}

// Each test gets a fresh fixture, and Run may be called more than once on the same report.
class ReportComputation : public testing::Test
{
protected:
    ReportComputation()
    {
        // The standard classes are registered before any template is loaded, which needs them to
        // turn element names into objects.
        RegisterStandardClasses();
        // Set once here, so the option holds for every run of the test.
        report.EngineOptions.NewSilentMode = simSilent;
    }

    // Loads the template with the sales data and prepares it; false when the run failed.
    bool Run(const std::string& xml, const std::string& data = kSales)
    {
        // Both files are rewritten on each call, so one test can run several templates in turn
        // against the same report.
        WriteFileAtomically(folder + "/report.qb3", xml);
        WriteFileAtomically(folder + "/sales.csv", data);
        report.LoadFromFile(folder + "/report.qb3", true);
        // EXPECT, not ASSERT: a load error is reported, but the run still goes on.
        EXPECT_TRUE(report.Errors.Empty()) << report.Errors.Text();
        // Applied on every run from the fixture's field, so a test sets convertNulls before it
        // calls Run.
        report.EngineOptions.ConvertNulls = convertNulls;
        // The CSV is attached under the name Sales that the templates use.
        cli::AttachCsvData(report, { { "Sales", folder + "/sales.csv" } });
        return report.PrepareReport(true);
    }

    // The memo texts of a prepared page, in order.
    std::vector<std::string> Texts(int page)
    {
        std::vector<std::string> texts;
        // Texts come in the order AllObjects gives; objects that are not memos are skipped.
        for (TqbxComponent* c : report.PreviewPages().GetPage(page)->AllObjects())
            if (auto* memo = dynamic_cast<TqbxCustomMemoView*>(c)) {
                std::string text = Utf16ToUtf8(memo->Memo.Text());
                // Only trailing line ends are removed; line breaks inside the text are kept.
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                    text.pop_back();
                texts.push_back(text);
            }
        return texts;
    }

    std::string folder = test::OutputFolder("computation");
    bool convertNulls = true;
    // Declared before report, so it is constructed before the report and destroyed after it.
    fake::FakePlatform platform;
    TqbxReport report;
};

TEST_F(ReportComputation, GroupAndGrandTotals)
{
    std::string bands = Band("TqbxGroupHeader", "GH", 0, "", " Condition=\"Sales.&#34;Region&#34;\"")
        + Band("TqbxMasterData", "Rows", 30, Memo("Row", "[Sales.\"Amount\"]"), " DataSetName=\"Sales\"")
        + Band("TqbxGroupFooter", "GF", 60, Memo("GroupTotal", "group [SUM(<Sales.\"Amount\">, Rows)]"))
        + Band("TqbxFooter", "Foot", 90, Memo("FootTotal", "footer [SUM(<Sales.\"Amount\">)] of [COUNT(Rows)]"))
        + Band("TqbxReportSummary", "Summary", 120,
            Memo("Avg", "avg [AVG(<Sales.\"Maybe\">, Rows)] sum [SUM(<Sales.\"Maybe\">)] count [COUNT(Rows)]")
                + Memo("Bool",
                    "flags [SUM(<Sales.\"Flag\"> = 1, Rows)] min [MIN(<Sales.\"Amount\">)] max "
                    "[MAX(<Sales.\"Amount\">)]",
                    20));
    // With Nulls kept, AVG counts only the two filled Maybe cells: (5 + 7) / 2 = 6, while
    // COUNT(Rows) still counts 3 records.
    convertNulls = false; // empty cells stay Null
    ASSERT_TRUE(Run(Template(bands))) << report.Errors.Text();
    // Group totals are A 10 + 20 = 30 and B 5; footer 35 of 3; Flag = 1 holds in two rows; min 5,
    // max 20.
    EXPECT_EQ(Texts(0),
        (std::vector<std::string> { "10", "20", "group 30", "5", "group 5", "footer 35 of 3", "avg 6 sum 12 count 3",
            "flags 2 min 5 max 20" }));
}

TEST_F(ReportComputation, PageFooterCountsWithAndWithoutRunningTotal)
{
    // Rows 400 tall leave room for two records a page, so five records make three pages.
    std::string bands
        = Band("TqbxMasterData", "Rows", 0, Memo("Row", "[Sales.\"Amount\"]"), " DataSetName=\"Sales\"", 400)
        + Band("TqbxPageFooter", "PF", 500,
            Memo("Count", "[COUNT(Rows)] [COUNT(Rows, 2)] [SUM(<Sales.\"Amount\">, Rows, 2)]"));
    ASSERT_TRUE(Run(Template(bands), "Region,Amount\nA,1\nA,2\nB,3\nB,4\nC,5\n")) << report.Errors.Text();
    ASSERT_EQ(report.PreviewPages().PageCount(), 3);
    // COUNT(Rows) counts the records on this page; the 2 makes the count and sum run on: page 1
    // gives 2, 2 and 1 + 2 = 3.
    EXPECT_EQ(Texts(0), (std::vector<std::string> { "1", "2", "2 2 3" }));
    // Page 2: two records, 4 so far, 1 + 2 + 3 + 4 = 10.
    EXPECT_EQ(Texts(1), (std::vector<std::string> { "3", "4", "2 4 10" }));
    // Page 3: one record, 5 so far, running sum 15.
    EXPECT_EQ(Texts(2), (std::vector<std::string> { "5", "1 5 15" }));
}

// A group kept together moves to the next page whole; the page-footer totals follow its records.
TEST_F(ReportComputation, PageFooterTotalsFollowAKeptBlock)
{
    std::string bands = Band("TqbxGroupHeader", "GH", 0, Memo("Head", "[Sales.\"Region\"]"),
                            " Condition=\"Sales.&#34;Region&#34;\" KeepTogether=\"True\"")
        + Band("TqbxMasterData", "Rows", 30, Memo("Row", "[Sales.\"Amount\"]"), " DataSetName=\"Sales\"", 300)
        + Band("TqbxPageFooter", "PF", 400, Memo("Sum", "sum [SUM(<Sales.\"Amount\">, Rows)]"));
    // Group A with its two 300-tall rows fills page 1; B, kept together, starts page 2.
    ASSERT_TRUE(Run(Template(bands), "Region,Amount\nA,10\nA,20\nB,5\nB,7\n")) << report.Errors.Text();
    ASSERT_EQ(report.PreviewPages().PageCount(), 2);
    EXPECT_EQ(Texts(0), (std::vector<std::string> { "A", "10", "20", "sum 30" }));
    // The sum is not running, so page 2 shows only B's 5 + 7 = 12.
    EXPECT_EQ(Texts(1), (std::vector<std::string> { "B", "5", "7", "sum 12" }));
}

TEST_F(ReportComputation, IIFEvaluatesOnlyTheBranchItTakes)
{
    std::string bands = Band("TqbxMasterData", "Rows", 0,
        Memo("Size", "[IIF(<Sales.\"Amount\"> > 15, 1 div 0, 'small')]"), " DataSetName=\"Sales\"");
    // The 20 row takes the 1 div 0 branch, so the run fails with a single error named after the
    // memo.
    EXPECT_FALSE(Run(Template(bands)));
    ASSERT_EQ(report.Errors.Count(), 1) << report.Errors.Text();
    EXPECT_EQ(report.Errors.Items()[0], "Size: Division by zero");
    // No amount is above 100, so the division is never evaluated and the run succeeds.
    ASSERT_TRUE(Run(Template(Band("TqbxMasterData", "Rows", 0,
        Memo("Size", "[IIF(<Sales.\"Amount\"> > 100, 1 div 0, 'small')]"), " DataSetName=\"Sales\""))))
        << report.Errors.Text();
    EXPECT_EQ(Texts(0), (std::vector<std::string> { "small", "small", "small" }));
}

TEST_F(ReportComputation, ErrorsNameTheirObjectAndPlace)
{
    std::string bands = Band("TqbxMasterData", "Rows", 0, Memo("Bad", "[1 +]"), " DataSetName=\"Sales\"");
    EXPECT_FALSE(Run(Template(bands)));
    // The bad expression is met on each of three records, yet only one error line is recorded.
    ASSERT_EQ(report.Errors.Count(), 1) << "one line however many records";
    EXPECT_EQ(report.Errors.Items()[0].rfind("Bad: Error in expression '1 +': ", 0), 0u) << report.Errors.Items()[0];

    EXPECT_FALSE(Run(Template(Band("TqbxMasterData", "Rows", 0, "", " DataSetName=\"Sales\""),
        "var x: Integer;\nbegin\n  x := ;\nend.", "VeradaZurezi")));
    ASSERT_EQ(report.Errors.Count(), 1);
    EXPECT_EQ(report.Errors.Items()[0].rfind("Script error at 3:", 0), 0u) << report.Errors.Items()[0];

    // A handler that shows its own band recurses until the script's depth limit: one error, placed once
    // at the call, however many handlers it passed through.
    std::string recurse = "procedure RowsBeforePrint(Sender: TObject);\nbegin\n  Engine.ShowBand(Rows);\nend;\n"
                          "begin\nend.";
    EXPECT_FALSE(
        Run(Template(Band("TqbxMasterData", "Rows", 0, "", " DataSetName=\"Sales\" OnBeforePrint=\"RowsBeforePrint\""),
            recurse, "VeradaZurezi")));
    EXPECT_EQ(report.Errors.Text(),
        "Script error at 3:3: Stack overflow: the script's calls are nested more than 10000 deep or exhaust the "
        "stack\r\n");

    // A name nothing knows is reported once and reads as nothing; the pages are made all the same.
    EXPECT_FALSE(Run(Template(Band("TqbxMasterData", "Rows", 0, Memo("Who", "<[<Nope>]>"), " DataSetName=\"Sales\""))));
    EXPECT_EQ(report.Errors.Text(), "Unknown variable or datafield: Nope\r\n");
    EXPECT_EQ(Texts(0), (std::vector<std::string> { "<>", "<>", "<>" }));
}

// What the report library gives scripts: date parts, a memo's text and lines, variables, and Terminated.
TEST_F(ReportComputation, TheReportLibraryReachesTheReport)
{
    // Info's text gets two lines, so Lines.Count is 2; MonthOf gives 12 and is stored as a
    // variable.
    std::string script = "begin\n  Info.Text := 'first'#13#10'second';\n  Set('LineCount', Info.Lines.Count);\n"
                         "  Set('Month', MonthOf(EncodeDate(2024, 12, 5)));\nend.";
    std::string bands = Band("TqbxReportTitle", "Title", 0,
        Memo("Info", "")
            + Memo("Parts",
                "[<Month>] [DayOf(EncodeDate(2024, 2, 29))] [YearOf(EncodeDate(1999, 1, 1))] "
                "[<LineCount>] [Report.Title.Name]",
                40));
    ASSERT_TRUE(Run(Template(bands, script, "VeradaZurezi"))) << report.Errors.Text();
    // DayOf of 29 February 2024 gives 29, YearOf 1999; the script's CR LF stays inside the first
    // memo's text.
    EXPECT_EQ(Texts(0), (std::vector<std::string> { "first\r\nsecond", "12 29 1999 2 Title" }));

    // A memo's lines are one object however often they are asked for; the report's objects stay while
    // the report runs.
    std::string keep = "procedure RowsBeforePrint(Sender: TObject);\nbegin\n  if Row.Lines <> Row.Lines then "
                       "RaiseException('two');\n  Row.Free;\nend;\nbegin\nend.";
    EXPECT_FALSE(Run(Template(
        Band("TqbxMasterData", "Rows", 0, Memo("Row", "x"), " DataSetName=\"Sales\" OnBeforePrint=\"RowsBeforePrint\""),
        keep, "VeradaZurezi")));
    EXPECT_EQ(
        report.Errors.Text(), "Script error at 4:3: The report object Row cannot be freed while the report runs\r\n");

    // Terminated stops the running script at its next statement, and the run at its next check.
    std::string stop = "begin\n  Report.Terminated := True;\n  RaiseException('still running');\nend.";
    EXPECT_TRUE(Run(
        Template(Band("TqbxMasterData", "Rows", 0, Memo("Row", "x"), " DataSetName=\"Sales\""), stop, "VeradaZurezi")))
        << report.Errors.Text();
    ASSERT_EQ(report.PreviewPages().PageCount(), 1);
    // The run still counts as a success and makes one page, but RaiseException never ran and no
    // record was printed.
    EXPECT_TRUE(Texts(0).empty()) << "the run stopped before its first record";
}

// OnRunDialogs answers through its by-reference Boolean; False ends the run without pages, and
// OnStopReport runs all the same.
TEST_F(ReportComputation, OnRunDialogsCanEndTheRunWithoutPages)
{
    std::string script
        = "var stopped: Integer;\nprocedure Ask(var Go: Boolean);\nbegin\n  Go := <Answer> = 'yes';\nend;\n"
          "procedure Stop(Sender: TObject);\nbegin\n  qbxGlobalVariables['Stops'] := qbxGlobalVariables['Stops'] + "
          "1;\nend;\n"
          "begin\nend.";
    std::string xml
        = Template(Band("TqbxMasterData", "Rows", 0, Memo("Row", "[Sales.\"Amount\"]"), " DataSetName=\"Sales\""),
            script, "VeradaZurezi");
    // "<TqbxReport " is 12 characters, space included, and exists only because the template has a
    // script; the replacement adds the two event handlers.
    xml.replace(xml.find("<TqbxReport "), 12, "<TqbxReport OnRunDialogs=\"Ask\" OnStopReport=\"Stop\" ");
    // Run is not used here, because the Answer variable has to be set after loading and before
    // preparing.
    for (const char* answer : { "no", "yes" }) {
        SCOPED_TRACE(answer);
        WriteFileAtomically(folder + "/report.qb3", xml);
        WriteFileAtomically(folder + "/sales.csv", kSales);
        report.LoadFromFile(folder + "/report.qb3", true);
        cli::AttachCsvData(report, { { "Sales", folder + "/sales.csv" } });
        // The value is given in single quotes, as a string to compare with the script's 'yes'.
        report.Variables.Set("Answer", Variant(std::string("'") + answer + "'"));
        bool yes = std::string(answer) == "yes";
        // Reset before each run, so each answer shows Stop running exactly once.
        qbxGlobalVariables().Set("Stops", Variant(0));
        // no gives false and 0 pages; yes gives true and 1 page; neither records an error.
        EXPECT_EQ(report.PrepareReport(true), yes) << report.Errors.Text();
        EXPECT_TRUE(report.Errors.Empty()) << report.Errors.Text();
        EXPECT_EQ(report.PreviewPages().PageCount(), yes ? 1 : 0);
        EXPECT_EQ(qbxGlobalVariables().Get("Stops").AsInteger(), 1);
    }
    // Cleared at the end, because these variables are not part of the report, and Stops would
    // outlive the fixture.
    qbxGlobalVariables().Clear();
}

// The same report in each language: a handler hides the rows under 10, a script function doubles the
// amounts in a memo, and every group adds an outline item.
struct LanguageRow
{
    const char* language;
    const char* script;
};

// Each language's script defines the same three names the template's bands call: Twice,
// RowsBeforePrint and GHBeforePrint.
const LanguageRow kLanguages[] = {
    { "VeradaZurezi",
        "function Twice(x: Variant): Variant;\nbegin\n  Result := x * 2;\nend;\n"
        "procedure RowsBeforePrint(Sender: TObject);\nbegin\n  Rows.Visible := <Sales.\"Amount\"> >= 10;\nend;\n"
        "procedure GHBeforePrint(Sender: TObject);\nbegin\n  Outline.LevelRoot;\n  "
        "Outline.AddItem(<Sales.\"Region\">);\nend;\n"
        "begin\nend." },
    { "R++Edodod",
        "Variant Twice(Variant x) { return x * 2; }\n"
        "void RowsBeforePrint(Variant Sender) { Rows.Visible = <Sales.\"Amount\"> >= 10; }\n"
        "void GHBeforePrint(Variant Sender) { Outline.LevelRoot(); Outline.AddItem(<Sales.\"Region\">); }\n{}" },
    { "VidodAvidov",
        "Function Twice(x)\n  Return x * 2\nEnd Function\n"
        "Sub RowsBeforePrint(Sender)\n  Rows.Visible = <Sales.\"Amount\"> >= 10\nEnd Sub\n"
        "Sub GHBeforePrint(Sender)\n  Outline.LevelRoot\n  Outline.AddItem(<Sales.\"Region\">)\nEnd Sub\n" },
    { "JScript",
        "function Twice(x) { return x * 2; }\n"
        "function RowsBeforePrint(Sender) { Rows.Visible = <Sales.\"Amount\"> >= 10; }\n"
        "function GHBeforePrint(Sender) { Outline.LevelRoot(); Outline.AddItem(<Sales.\"Region\">); }\n" },
};

TEST_F(ReportComputation, EveryLanguageScriptsTheSameReport)
{
    std::string bands = Band("TqbxGroupHeader", "GH", 0, Memo("Head", "Region [Sales.\"Region\"]"),
                            " Condition=\"Sales.&#34;Region&#34;\" OnBeforePrint=\"GHBeforePrint\"")
        + Band("TqbxMasterData", "Rows", 30, Memo("Row", "[Twice(<Sales.\"Amount\">)]"),
            " DataSetName=\"Sales\" OnBeforePrint=\"RowsBeforePrint\"")
        + Band("TqbxReportSummary", "Summary", 60, Memo("Total", "[SUM(<Sales.\"Amount\">, Rows)]"));
    for (const LanguageRow& row : kLanguages) {
        SCOPED_TRACE(row.language);
        // Run reloads the report each time, so every language starts from the same template.
        ASSERT_TRUE(Run(Template(bands, row.script, row.language))) << report.Errors.Text();
        // B's only row, 5, is below 10 and hidden; A's 10 and 20 print doubled as 20 and 40, and
        // the summary SUM over Rows counts only printed rows: 10 + 20 = 30.
        EXPECT_EQ(Texts(0), (std::vector<std::string> { "Region A", "20", "40", "Region B", "30" }));
        std::string text;
        int page = 0, top = 0;
        // The outline is moved to its root first, so Count and GetItem see the top-level items.
        report.PreviewPages().Outline().LevelRoot();
        ASSERT_EQ(report.PreviewPages().Outline().Count(), 2);
        // Each group header added one root item, so item 1 is region B.
        report.PreviewPages().Outline().GetItem(1, text, page, top);
        EXPECT_EQ(text, "B");
    }
}

} // namespace
} // namespace qbx
