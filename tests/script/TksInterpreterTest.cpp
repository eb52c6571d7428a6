// Running programs: statements and their flags, procedures and recursion, programs people write in each
// language, stopping, the depth limit, and the host's calls into a script.
#include "ScriptRun.h"
#include "script/TksScript.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace qbx {
namespace {

using test::RunScript;
using test::ScriptRow;

// Loops, jumps and handlers in every language that has them.
const ScriptRow kStatementRows[] = {
    { "for downward range runs nothing", "VeradaZurezi",
        "var i, r: Integer; begin i := 7; r := 0; for i := 5 to 1 do r := r + 1; r := r * 100 + i; end.", "7" },
    { "for leaves the last value", "VeradaZurezi", "var r: Integer; begin for r := 1 to 5 do ; end.", "5" },
    { "for downto", "VeradaZurezi", "var i, r: Integer; begin r := 0; for i := 3 downto 1 do r := r * 10 + i; end.",
        "321" },
    { "for bounds fixed at entry", "VeradaZurezi",
        "var i, n, r: Integer; begin n := 3; r := 0; for i := 1 to n do begin n := 10; r := r + 1; end; end.", "3" },
    { "for bounds fixed at entry", "VidodAvidov",
        "Dim n = 3\r\nr = 0\r\nFor i = 1 To n\r\nn = 10\r\nr = r + 1\r\nNext\r\n", "3" },
    { "vb for with a negative step", "VidodAvidov", "r = 0\r\nFor i = 10 To 1 Step -3\r\nr = r * 100 + i\r\nNext\r\n",
        "10070401" },
    { "break ends the inner loop only", "VeradaZurezi",
        "var i, j, r: Integer; begin r := 0; for i := 1 to 3 do for j := 1 to 3 do begin if j = 2 then break; "
        "r := r + 1; end; end.",
        "3" },
    { "break ends the inner loop only", "JScript",
        "r = 0; for (i = 0; i < 3; i++) { j = 0; while (true) { j++; if (j > 2) break; r++; } }", "6" },
    { "break ends the inner loop only", "R++Edodod",
        "int r = 0, i, j; { for (i = 0; i < 3; i++) for (j = 0; j < 3; j++) { if (j == 1) break; r++; } }", "3" },
    { "break ends the inner loop only", "VidodAvidov",
        "r = 0\r\nFor i = 1 To 3\r\nDo\r\nr = r + 1\r\nIf r Mod 2 = 0 Then Break\r\nLoop While True\r\nNext\r\n", "6" },
    { "continue skips the rest of a pass", "VeradaZurezi",
        "var i, r: Integer; begin r := 0; for i := 1 to 6 do begin if i mod 2 = 0 then continue; r := r + i; end; "
        "end.",
        "9" },
    { "continue in a do loop", "JScript", "r = 0; i = 0; do { i++; if (i == 2) continue; r += i; } while (i < 4);",
        "8" },
    { "repeat until", "VeradaZurezi", "var r: Integer; begin r := 0; repeat r := r + 2; until r >= 7; end.", "8" },
    { "while", "VidodAvidov", "r = 1\r\nWhile r < 100\r\nr = r * 3\r\nWend\r\n", "243" },
    { "exit returns to the caller", "VeradaZurezi",
        "var r: Integer; procedure P; begin r := 1; exit; r := 2; end; begin P; r := r + 10; end.", "11" },
    { "exit returns to the caller", "JScript", "function f() { r = 1; return; r = 2; } f(); r += 10;", "11" },
    { "exit in the main block", "VeradaZurezi", "var r: Integer; begin r := 1; exit; r := 2; end.", "1" },
    { "exit inside finally runs it whole", "VeradaZurezi",
        "var r: String; procedure P; begin try r := r + 'a'; exit; r := r + 'x'; finally r := r + 'b'; "
        "r := r + 'c'; end; r := r + 'y'; end; begin r := ''; P; r := r + 'd'; end.",
        "abcd" },
    { "exit inside finally runs it whole", "R++Edodod",
        "string r = \"\"; void p() { try { r += \"a\"; return; } finally { r += \"b\"; r += \"c\"; } r += \"y\"; } "
        "{ p(); r += \"d\"; }",
        "abcd" },
    { "an error runs finally and goes on", "VeradaZurezi",
        "var r: String; begin r := ''; try try RaiseException('x'); finally r := r + 'f'; end; except "
        "r := r + 'e'; end; end.",
        "fe" },
    { "except catches RaiseException", "VeradaZurezi",
        "var r: String; begin try RaiseException('boom'); r := 'no'; except r := ExceptionClassName + ':' + "
        "ExceptionMessage; end; end.",
        "Exception:boom" },
    { "except catches RaiseException", "JScript",
        "try { RaiseException(\"boom\"); r = \"no\"; } except { r = ExceptionClassName + \":\" + ExceptionMessage; }",
        "Exception:boom" },
    { "except catches RaiseException", "VidodAvidov",
        "Try\r\nRaiseException(\"boom\")\r\nCatch\r\nr = ExceptionClassName & \":\" & ExceptionMessage\r\nEnd "
        "Try\r\n",
        "Exception:boom" },
    { "except catches a run-time error", "VeradaZurezi",
        "var r: String; i: Integer; begin i := 0; try i := 1 div i; except r := ExceptionClassName; end; end.",
        "EZeroDivide" },
    { "an uncaught error has its position", "VeradaZurezi",
        "var r: Integer;\r\nbegin\r\n  r := 1;\r\n  RaiseException('deep');\r\nend.", "run-time error at 4:3: deep" },
    { "an error inside a function is placed in it", "JScript", "function f(a) {\r\n  return a div 0;\r\n}\r\nr = f(1);",
        "run-time error at 2:3: Division by zero" },
    { "a case branch runs once", "VeradaZurezi",
        "var r, i: Integer; begin r := 0; for i := 1 to 5 do case i of 1..2: r := r + 1; 3, 5: r := r + 10 else "
        "r := r + 100 end; end.",
        "122" },
    { "break in a switch ends the switch", "JScript",
        "r = \"\"; for (i = 0; i < 3; i++) { switch (i) { case 1: { r += \"b\"; break; } default: r += \"d\"; } "
        "r += \".\"; }",
        "d.b.d." },
    { "break in a switch ends the switch", "R++Edodod",
        "string r = \"\"; int i; { for (i = 0; i < 3; i++) { switch (i) { case 1: { r += \"b\"; break; } "
        "default: r += \"d\"; } r += \".\"; } }",
        "d.b.d." },
    { "break in a case ends the loop around it", "VeradaZurezi",
        "var r, i: Integer; begin r := 0; for i := 1 to 5 do begin case i of 3: break; end; r := r + 1; end; end.",
        "2" },
    { "break outside a loop does not stop the program", "VeradaZurezi",
        "var r: Integer; begin r := 1; break; r := 2; end.", "1" },
    { "with over a variant", "VeradaZurezi", "var r, v: Variant; begin v := 5; with v do r := 1; end.", "1" },
};

// Traces: when the start of a to-loop is above its end, the loop makes no pass and leaves i at 7,
// so 0 * 100 + 7 is 7. An upward loop leaves r at its last value, 5. The downto loop builds 3, 32,
// 321. Setting n inside the loop does not move the bound, so there are three passes. The Step -3
// loop visits 10, 7, 4 and 1, giving 10070401. In the exit-in-finally rows, exit skips x and y but
// finally still appends b and c, and the caller adds d.
TEST(TksInterpreterTest, Statements)
{
    // Break leaves only the innermost loop. The VeradaZurezi row counts one pass per i, giving 3.
    // The JScript row counts j = 1 and 2 for each i, giving 6. The VidodAvidov row breaks at each
    // even r, ending at 6. Continue skips the even i, summing 1 + 3 + 5 = 9. In the do loop
    // continue still tests the condition, giving 1 + 3 + 4 = 8. The case row adds 1 twice, 10
    // twice and 100 once, for 122. Break in a switch ends only the switch (d.b.d.), while break in
    // a case ends the for loop after two passes.
    test::CheckRows(kStatementRows);
}

// Programs people write, the same in each language.
const ScriptRow kProgramRows[] = {
    { "factorial", "VeradaZurezi",
        "function Fact(n: Integer): Integer;\r\nbegin\r\n  if n <= 1 then Result := 1 else Result := n * Fact(n - "
        "1);\r\n"
        "end;\r\nvar r: Integer;\r\nbegin\r\n  r := Fact(10);\r\nend.",
        "3628800" },
    { "factorial", "R++Edodod",
        "int fact(int n) { if (n <= 1) return 1; return n * fact(n - 1); } int r; { r = fact(10); }", "3628800" },
    { "factorial", "VidodAvidov",
        "Function Fact(n)\r\nIf n <= 1 Then\r\nReturn 1\r\nEnd If\r\nReturn n * Fact(n - 1)\r\nEnd Function\r\nr = "
        "Fact(10)\r\n",
        "3628800" },
    { "factorial", "JScript", "function fact(n) { if (n <= 1) return 1; return n * fact(n - 1); } r = fact(10);",
        "3628800" },
    { "recursive fibonacci with a local", "VeradaZurezi",
        "function Fib(n: Integer): Integer;\r\nvar a: Integer;\r\nbegin\r\n  if n < 2 then Result := n else begin a := "
        "Fib(n - 1); Result := a + Fib(n - 2); end;\r\nend;\r\nvar r: Integer;\r\nbegin r := Fib(20); end.",
        "6765" },
    { "recursive fibonacci with a local", "R++Edodod",
        "int fib(int n) { int a; if (n < 2) return n; a = fib(n - 1); return a + fib(n - 2); } int r; { r = fib(20); }",
        "6765" },
    { "recursive fibonacci with a local", "VidodAvidov",
        "Function Fib(n)\r\nDim a\r\nIf n < 2 Then Return n\r\na = Fib(n - 1)\r\nReturn a + Fib(n - 2)\r\nEnd "
        "Function\r\nr = Fib(20)\r\n",
        "6765" },
    { "recursive fibonacci with a local", "JScript",
        "function fib(n) { var a; if (n < 2) return n; a = fib(n - 1); return a + fib(n - 2); } r = fib(20);", "6765" },
    { "iterative fibonacci", "VeradaZurezi",
        "var a, b, t, i, r: Integer; begin a := 0; b := 1; for i := 1 to 30 do begin t := a + b; a := b; b := t; end; "
        "r := a; end.",
        "832040" },
    { "iterative fibonacci", "R++Edodod",
        "int a = 0, b = 1, t, i, r; { for (i = 0; i < 30; i++) { t = a + b; a = b; b = t; } r = a; }", "832040" },
    { "iterative fibonacci", "VidodAvidov",
        "Dim a = 0, b = 1, t\r\nFor i = 1 To 30\r\nt = a + b\r\na = b\r\nb = t\r\nNext\r\nr = a\r\n", "832040" },
    { "iterative fibonacci", "JScript",
        "var a = 0, b = 1, t; for (i = 0; i < 30; i++) { t = a + b; a = b; b = t; } r = a;", "832040" },
    { "string building", "VeradaZurezi",
        "var r, s: String; i: Integer; begin s := 'abcde'; r := ''; for i := 1 to 5 do r := s[i] + r; "
        "r := r + '!'; end.",
        "edcba!" },
    { "string building", "R++Edodod",
        "string r = \"\", s = \"abcde\"; int i; { for (i = 1; i <= 5; i++) r = s[i] + r; r += \"!\"; }", "edcba!" },
    { "string building", "VidodAvidov",
        "Dim s As String = \"abcde\"\r\nr = \"\"\r\nFor i = 1 To 5\r\nr = s[i] & r\r\nNext\r\nr = r & \"!\"\r\n",
        "edcba!" },
    { "string building", "JScript", "var s = \"abcde\"; r = \"\"; for (i = 1; i <= 5; i++) r = s[i] + r; r += \"!\";",
        "edcba!" },
    { "bubble sort", "VeradaZurezi",
        "var a: array[5] of Integer; i, j, t, r: Integer;\r\nbegin\r\n  a[0] := 5; a[1] := 3; a[2] := 9; a[3] := 1; "
        "a[4] := 7;\r\n  for i := 0 to 3 do\r\n    for j := 0 to 3 - i do\r\n      if a[j] > a[j + 1] then begin t := "
        "a[j]; a[j] := a[j + 1]; a[j + 1] := t; end;\r\n  r := 0;\r\n  for i := 0 to 4 do r := r * 10 + a[i];\r\nend.",
        "13579" },
    { "bubble sort", "R++Edodod",
        "int a[5], i, j, t, r = 0; { a[0] = 5; a[1] = 3; a[2] = 9; a[3] = 1; a[4] = 7; for (i = 0; i < 4; i++) "
        "for (j = 0; j < 4 - i; j++) if (a[j] > a[j + 1]) { t = a[j]; a[j] = a[j + 1]; a[j + 1] = t; } "
        "for (i = 0; i < 5; i++) r = r * 10 + a[i]; }",
        "13579" },
    { "bubble sort", "VidodAvidov",
        "Dim a[5]\r\na[0] = 5\r\na[1] = 3\r\na[2] = 9\r\na[3] = 1\r\na[4] = 7\r\nFor i = 0 To 3\r\nFor j = 0 To 3 - "
        "i\r\nIf a[j] > a[j + 1] Then\r\nt = a[j]\r\na[j] = a[j + 1]\r\na[j + 1] = t\r\nEnd If\r\nNext\r\nNext\r\nr = "
        "0\r\nFor i = 0 To 4\r\nr = r * 10 + a[i]\r\nNext\r\n",
        "13579" },
    { "bubble sort", "JScript",
        "var a[5]; a[0] = 5; a[1] = 3; a[2] = 9; a[3] = 1; a[4] = 7; for (i = 0; i < 4; i++) for (j = 0; j < 4 - i; "
        "j++) if (a[j] > a[j + 1]) { t = a[j]; a[j] = a[j + 1]; a[j + 1] = t; } r = 0; for (i = 0; i < 5; i++) "
        "r = r * 10 + a[i];",
        "13579" },
    { "nested try with exit", "VeradaZurezi",
        "var r: String;\r\nprocedure P;\r\nbegin\r\n  try\r\n    try\r\n      r := r + 'a';\r\n      "
        "RaiseException('boom');\r\n      r := r + 'x';\r\n    except\r\n      r := r + 'b' + ExceptionMessage;\r\n    "
        "  "
        "exit;\r\n    end;\r\n    r := r + 'y';\r\n  finally\r\n    r := r + 'c';\r\n  end;\r\n  r := r + "
        "'z';\r\nend;\r\nbegin\r\n  r := '';\r\n  P;\r\n  r := r + 'd';\r\nend.",
        "abboomcd" },
    { "nested try with exit", "R++Edodod",
        "string r = \"\"; void p() { try { try { r += \"a\"; RaiseException(\"boom\"); r += \"x\"; } except { r += "
        "\"b\" "
        "+ ExceptionMessage; return; } r += \"y\"; } finally { r += \"c\"; } r += \"z\"; } { p(); r += \"d\"; }",
        "abboomcd" },
    { "nested try with exit", "VidodAvidov",
        "r = \"\"\r\nSub P\r\nTry\r\nTry\r\nr = r & \"a\"\r\nRaiseException(\"boom\")\r\nr = r & \"x\"\r\nCatch\r\nr = "
        "r "
        "& \"b\" & ExceptionMessage\r\nExit\r\nEnd Try\r\nr = r & \"y\"\r\nFinally\r\nr = r & \"c\"\r\nEnd Try\r\nr = "
        "r & "
        "\"z\"\r\nEnd Sub\r\nP\r\nr = r & \"d\"\r\n",
        "abboomcd" },
    { "nested try with exit", "JScript",
        "r = \"\"; function p() { try { try { r += \"a\"; RaiseException(\"boom\"); r += \"x\"; } except { r += \"b\" "
        "+ "
        "ExceptionMessage; return; } r += \"y\"; } finally { r += \"c\"; } r += \"z\"; } p(); r += \"d\";",
        "abboomcd" },
    { "case over ranges", "VeradaZurezi",
        "var i: Integer; r: String; begin r := ''; for i := 1 to 7 do case i of 1..2: r := r + 'a'; 3, 5: r := r + "
        "'b'; 4..4: r := r + 'c'; else r := r + 'd'; end; end.",
        "aabcbdd" },
    { "case over ranges", "R++Edodod",
        "string r = \"\"; int i; { for (i = 1; i <= 7; i++) switch (i) { case 1..2: r += \"a\"; case 3, 5: r += \"b\"; "
        "case 4..4: r += \"c\"; default: r += \"d\"; } }",
        "aabcbdd" },
    { "case over ranges", "VidodAvidov",
        "r = \"\"\r\nFor i = 1 To 7\r\nSelect Case i\r\nCase 1..2: r = r & \"a\"\r\nCase 3, 5: r = r & \"b\"\r\nCase "
        "4..4: r = r & \"c\"\r\nCase Else: r = r & \"d\"\r\nEnd Select\r\nNext\r\n",
        "aabcbdd" },
    { "case over ranges", "JScript",
        "r = \"\"; for (i = 1; i <= 7; i++) switch (i) { case 1..2: r += \"a\"; case 3, 5: r += \"b\"; case 4..4: "
        "r += \"c\"; default: r += \"d\"; }",
        "aabcbdd" },
};

// Each program appears once per language with the same expected text, so a single failing row
// points at one language. Fact(10) is 3628800. Fib(20) is 6765. Thirty iterative steps leave a at
// 832040. The string rows index s from 1 and put each character in front, reversing abcde. Bubble
// sort leaves 1, 3, 5, 7, 9, which fold into 13579.
TEST(TksInterpreterTest, Programs)
{
    // Nested try with exit: the error skips x, and the handler appends b and the message boom,
    // then exits. The exit skips y and z, but finally still adds c, and the caller adds d, giving
    // abboomcd. The case-over-ranges rows expect aabcbdd, so a switch branch with no break does
    // not run into the next one: 1 and 2 give a, 3 and 5 give b, 4 gives c, and 6 and 7 take the
    // default.
    test::CheckRows(kProgramRows);
}

// Sets the language before the text, then translates once. A failed translation is reported with
// LastError and LastErrorPos, but the script is still returned, so the caller goes on either way.
TksScript& Compiled(TksScript& script, const std::string& language, const std::string& source)
{
    script.SyntaxType = language;
    script.SetText(source);
    EXPECT_TRUE(script.Translate()) << script.LastError << " at " << script.LastErrorPos;
    return script;
}

TEST(TksInterpreterTest, StopEndsAnEndlessLoopAndTheNextRunStartsAfresh)
{
    // Each language gets its own script running an endless loop, so only Stop can end the run.
    for (const char* language : { "VeradaZurezi", "JScript" }) {
        SCOPED_TRACE(language);
        TksScript script;
        Compiled(script, language,
            std::string(language) == "JScript" ? "n = 0; while (true) { n++; }"
                                               : "var n: Integer; begin n := 0; while True do n := n + 1; end.");
        // Set before the thread starts and overwritten just before Stop. The main thread reads it
        // only after join, which makes the stopper's write visible.
        auto stopAsked = std::chrono::steady_clock::now();
        // The stopper waits about 50 ms so that RunProgram is already inside the loop when Stop
        // arrives from this other thread.
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            stopAsked = std::chrono::steady_clock::now();
            script.Stop();
        });
        script.RunProgram();
        auto ended = std::chrono::steady_clock::now();
        stopper.join();
        // The run must end within 100 ms of the stop request. n above 0 shows the loop really ran,
        // and Terminated being false afterwards shows the stop flag was cleared when the run
        // ended.
        EXPECT_LT(ended - stopAsked, std::chrono::milliseconds(100));
        EXPECT_GT(script.Lookup("n")->Value.AsInteger(), 0);
        EXPECT_FALSE(script.Terminated);

        // A run that stops itself from OnRunLine, and a run after it that is not stopped.
        int lines = 0;
        // The second run reuses the same translated program. The handler counts reported lines and
        // stops the root script from inside the run at the 1000th.
        script.OnRunLine = [&](TksScript& sender, const std::string&, const std::string&) {
            if (++lines == 1000)
                sender.Root().Stop();
        };
        script.RunProgram();
        // Exactly 1000 shows both that the earlier Stop did not cut this run short and that a stop
        // from OnRunLine takes effect before another line is reported.
        EXPECT_EQ(lines, 1000);
    }
}

TEST(TksInterpreterTest, DeepRecursionEndsWithAStackOverflowError)
{
    // Both rows recurse a million levels deep. Their expected text is empty because the loop below
    // checks the outcome only for two phrases.
    const ScriptRow rows[] = {
        { "deep", "VeradaZurezi",
            "function F(n: Integer): Integer;\r\nbegin\r\n  if n = 0 then Result := 0 else Result := F(n - 1) + 1;\r\n"
            "end;\r\nvar r: Integer;\r\nbegin\r\n  r := F(1000000);\r\nend.",
            "" },
        { "deep", "JScript", "function f(n) { if (n == 0) return 0; return f(n - 1) + 1; } r = f(1000000);", "" },
    };
    for (const ScriptRow& row : rows) {
        SCOPED_TRACE(row.language);
        std::string outcome = RunScript(row.language, row.source);
        // The message must name a run-time error and a stack overflow rather than letting the
        // host's own stack fail.
        EXPECT_NE(outcome.find("run-time error"), std::string::npos) << outcome;
        EXPECT_NE(outcome.find("Stack overflow"), std::string::npos) << outcome;
    }
    // Within the limit recursion works.
    EXPECT_EQ(RunScript("JScript", "function f(n) { if (n == 0) return 0; return f(n - 1) + 1; } r = f(500);"), "500");
}

// Builds a zero-based Variant array in the form CallProcedure and CallProcedureRef take; three
// values give bounds 0..2.
Variant Arguments(std::initializer_list<Variant> values)
{
    Variant array = Variant::CreateArray({ { 0, static_cast<int>(values.size()) - 1 } });
    int i = 0;
    // i advances with the list, so element i holds the i-th value.
    for (const Variant& value : values)
        array.Element(i++) = value;
    return array;
}

TEST(TksInterpreterTest, HostCallsIntoTheScript)
{
    TksScript script;
    Compiled(script, "VeradaZurezi",
        "var calls: Integer;\r\nconst Limit = 10;\r\nfunction Twice(a: Integer): Integer;\r\nbegin\r\n  calls := calls "
        "+ "
        "1;\r\n  Result := a * 2;\r\nend;\r\nprocedure Swap(var a, b: Variant);\r\nvar t: Variant;\r\nbegin\r\n  t := "
        "a; a := b; b := t;\r\nend;\r\nbegin\r\n  calls := 0;\r\nend.");
    // RunProgram runs the main block first, which sets calls to 0 before the host calls Twice.
    script.RunProgram();
    EXPECT_EQ(script.CallProcedure("Twice", Arguments({ Variant(21) })).AsInteger(), 42);
    // Procedure names are matched regardless of case, and each call of Twice adds one to calls.
    EXPECT_EQ(script.CallProcedure("twice", Arguments({ Variant(5) })).AsInteger(), 10);
    Variant pair = Arguments({ Variant("x"), Variant("y") });
    // CallProcedureRef lets Swap's var parameters write back into the array's elements; Swap is a
    // procedure, so its result is Null.
    EXPECT_TRUE(script.CallProcedureRef("Swap", pair).IsNull());
    EXPECT_EQ(pair.Element(0).ToText(), "y");
    EXPECT_EQ(pair.Element(1).ToText(), "x");
    // Not a procedure: Null, and nothing runs.
    EXPECT_TRUE(script.CallProcedure("calls").IsNull());
    EXPECT_TRUE(script.CallProcedure("Missing").IsNull());
    // Only the two Twice calls were counted, which confirms the calls that returned Null ran
    // nothing.
    EXPECT_EQ(script.Lookup("calls")->Value.AsInteger(), 2);
    // A constant keeps its value; an unknown name becomes a variable.
    script.SetVariableValue("Limit", Variant(99));
    EXPECT_EQ(script.Lookup("Limit")->Value.AsInteger(), 10);
    script.SetVariableValue("Fresh", Variant("new"));
    // Lookup ignores case, so the variable created as Fresh is found as fresh.
    EXPECT_EQ(script.Lookup("fresh")->Value.ToText(), "new");
}

TEST(TksInterpreterTest, RunLinesAndCodeLines)
{
    TksScript script;
    Compiled(script, "VeradaZurezi", "var i: Integer;\r\nbegin\r\n  i := 1;\r\n  if i = 1 then\r\n    i := 2;\r\nend.");
    std::vector<std::string> positions;
    // Records the unit and the line:column of each statement as it runs; the unit is empty for the
    // main text.
    script.OnRunLine
        = [&](TksScript&, const std::string& unit, const std::string& pos) { positions.push_back(unit + "@" + pos); };
    script.RunProgram();
    EXPECT_EQ(positions, (std::vector<std::string> { "@3:3", "@4:3", "@5:5" }));
    // One entry for the single unit, pairing its empty name with its code lines as comma-separated
    // text.
    ASSERT_EQ(script.CodeLines.size(), 1u);
    EXPECT_EQ(script.CodeLines[0].first, "");
    EXPECT_EQ(script.CodeLines[0].second, "3,4,5");
}

TEST(TksInterpreterTest, ResetProgramKeepsTheLibrariesAndAllowsANewTranslation)
{
    TksScript script;
    Compiled(script, "VeradaZurezi", "var r: Integer; begin r := 1; end.");
    script.SetText("var r: Integer; begin r := 2; end.");
    // Translating a second text into the same script fails, because r is still declared from the
    // first translation.
    EXPECT_FALSE(script.Translate());
    EXPECT_EQ(script.LastError, "Identifier redeclared: 'r'");
    // ResetProgram drops the program's own declarations, so the new text translates and its r
    // reads 2. Library routines such as RaiseException stay declared.
    script.ResetProgram();
    EXPECT_TRUE(script.Translate()) << script.LastError;
    script.RunProgram();
    EXPECT_EQ(script.Lookup("r")->Value.AsInteger(), 2);
    EXPECT_NE(script.Lookup("RaiseException"), nullptr);
}

} // namespace
} // namespace qbx
