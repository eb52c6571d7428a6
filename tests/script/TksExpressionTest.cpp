// Expressions and the program builder: operator priority and types, short-circuit, sets and "in",
// designators with indexes, calls and by-reference parameters, declarations, and every build error
// with its position.
#include "script/TksExpression.h"

#include "ScriptRun.h"
#include "script/TksStatements.h"

#include <gtest/gtest.h>

namespace qbx {
namespace {

using test::RunScript;
using test::ScriptRow;

// Each row gives a name, a language, a source and the text Outcome is expected to give for the
// variable r; errors carry line:column. Rows that share a name check one rule in several
// languages. In R++Edodod, 100 - 10 - 5 * 3 - 2 is 100 - 10 - 15 - 2 = 73, and -7 % 3 is -1, so
// the remainder takes the sign of the dividend. 16 + 64 + (6 xor 3 = 5) is 85. In the Pascal
// short-circuit row, only "True and Touch" calls Touch, so r goes 0, 10, 11, 111. Strings index
// from 1: s[2] := 'xyz' stores only 'x'.
const ScriptRow kExpressionRows[] = {
    { "priority", "VeradaZurezi", "var r: Integer; begin r := 2 + 3 * 4; end.", "14" },
    { "brackets", "VeradaZurezi", "var r: Integer; begin r := (2 + 3) * 4; end.", "20" },
    { "left to right", "VeradaZurezi", "var r: Integer; begin r := 10 - 4 - 3; end.", "3" },
    { "left to right", "R++Edodod", "int r; { r = 100 - 10 - 5 * 3 - 2; }", "73" },
    { "division gives a float", "VeradaZurezi", "var r: Extended; begin r := 7 / 2; end.", "3.5" },
    { "division of integers cannot be an Integer", "VeradaZurezi", "var r: Integer;\r\nbegin\r\n  r := 7 / 2;\r\nend.",
        "compile error at 3:3: Incompatible types: 'Integer', 'Extended'" },
    { "div and mod", "VeradaZurezi", "var r: Integer; begin r := (7 div 2) * 10 + 7 mod 2; end.", "31" },
    { "div and mod", "R++Edodod", "int r; { r = -7 % 3; }", "-1" },
    { "backslash divides integers", "VidodAvidov", "r = 7 \\ 2", "3" },
    { "not binds tighter than =", "VeradaZurezi", "var r: Boolean; begin r := not 1 = 2; end.", "False" },
    { "unary minus", "VeradaZurezi", "var r: Integer; begin r := -2 * (-3) - (-1); end.", "7" },
    { "shifts and xor", "VeradaZurezi", "var r: Integer; begin r := (1 shl 4) + (256 shr 2) + (6 xor 3); end.", "85" },
    { "shifts", "R++Edodod", "int r; { r = (1 << 4) + (256 >> 2); }", "80" },
    { "and on integers is bitwise", "VeradaZurezi", "var r: Integer; begin r := 1 and 3; end.", "1" },
    { "or on integers is bitwise", "JScript", "r = 4 || 1;", "5" },
    { "and skips the right side", "VeradaZurezi",
        "var r: Integer; function Touch: Boolean; begin r := r + 1; Result := True; end;\r\nbegin r := 0; if False and "
        "Touch then r := 100; if True or Touch then r := r + 10; if True and Touch then r := r + 100; end.",
        "111" },
    { "and skips the right side", "JScript",
        "r = 0; function touch() { r++; return true; } if (false && touch()) r = 100; if (true || touch()) r += 10;",
        "10" },
    { "comparisons", "JScript", "r = (1 < 2) && (2 <= 2) && (3 > 2) && (3 >= 4 == false) && (1 != 2) && !(1 == 2);",
        "True" },
    { "comparisons of text", "VeradaZurezi", "var r: Boolean; begin r := ('abc' < 'abd') and ('b' > 'abc'); end.",
        "True" },
    { "text plus a number does not build", "VeradaZurezi", "var r: Variant;\r\nbegin\r\n  r := 'a' + 1;\r\nend.",
        "compile error at 3:13: Incompatible types" },
    { "a variant with text plus a number runs", "VeradaZurezi", "var r, v: Variant; begin v := '2'; r := v + 1; end.",
        "3" },
    { "& joins text", "VidodAvidov", "r = \"1\" & 2", "12" },
    { "& on numbers adds", "VidodAvidov", "r = 1 & 2", "3" },
    { "a Boolean takes no arithmetic", "VeradaZurezi", "var r: Variant; begin r := True + 1; end.",
        "compile error at 1:34: Incompatible types" },
    { "in a set with a range", "VeradaZurezi",
        "var r: String; x: Integer; begin r := ''; for x := 1 to 6 do if x in [1, 3..5] then r := r + 'y' else r := "
        "r + 'n'; end.",
        "ynyyyn" },
    { "in an array", "VeradaZurezi",
        "var a: array[3] of Integer; r: Boolean; begin a[0] := 1; a[1] := 2; a[2] := 3; r := (3 in a) and not (4 in "
        "a); end.",
        "True" },
    { "in an array", "JScript", "var a[3]; a[0] = 1; a[1] = 2; a[2] = 3; r = 3 in a;", "True" },
    { "a string's characters", "VeradaZurezi",
        "var s, r: String; begin s := 'abc'; r := s[1]; s[2] := 'xyz'; r := r + s; end.", "aaxc" },
    { "a string's characters", "R++Edodod", "string s = \"abc\", r; { r = s[3]; s[1] = \"z\"; r = r + s; }", "czbc" },
    { "text is kept in order", "VeradaZurezi", "var r: String; begin r := 'b'; r := 'a' + r; r := r + 'c'; end.",
        "abc" },
    { "products are rewritten in either order", "VeradaZurezi",
        "var r: Integer; begin r := 3; r := 2 * r; r := r - 1; r := 10 - r; end.", "5" },
    { "a compound assignment", "JScript", "r = 10; r -= 3; r *= 4; r /= 8;", "3.5" },
    { "two-dimensional array", "VeradaZurezi",
        "var a: array[1..2, 3] of Integer; r: Integer; begin a[2, 1] := 5; a[1, 2] := 7; r := a[2, 1] * 10 + a[1, 2]; "
        "end.",
        "57" },
    { "an array outside its bounds", "VeradaZurezi",
        "var a: array[3] of Integer; r: Integer;\r\nbegin\r\n  r := a[3];\r\nend.",
        "run-time error at 3:3: Array index 3 is outside 0..2" },
    { "hexadecimal and large numbers", "VeradaZurezi", "var r: Variant; begin r := $FF + 3000000000; end.",
        "3000000255" },
    { "a float literal", "JScript", "r = 1.25 * 2;", "2.5" },
    { "division by zero", "VeradaZurezi", "var r: Integer;\r\nbegin\r\n  r := 0;\r\n  r := 1 div r;\r\nend.",
        "run-time error at 4:3: Division by zero" },
};

TEST(TksExpressionTest, Operators)
{
    // CheckRows traces each row with its language and name, so a failing row is reported by its
    // label.
    test::CheckRows(kExpressionRows);
}

// F(2) takes b = 5, so F(2) + F(1, 1) is 10 + 1 = 11. In Inc2(r, b), r becomes 3 and the by-value
// b stays 7, which gives 37. The computed argument r + 1 is passed as a temporary: a becomes 4 and
// r becomes 5, then Inc2(5) makes a 7 and r 12. F(1,2,3) swaps its arguments three times and ends
// at F(2,1,0), which is 21. Each call of sum keeps its own local here, so the result is 5 * 10 + 2
// = 52.
const ScriptRow kCallRows[] = {
    { "too few arguments", "VeradaZurezi", "procedure P(a, b: Integer); begin end;\r\nbegin\r\n  P(1);\r\nend.",
        "compile error at 3:4: Not enough actual parameters" },
    { "too many arguments", "JScript", "function f(a) { }\r\nf(1, 2);",
        "compile error at 2:2: Too many actual parameters" },
    { "an omitted optional argument takes its default", "VeradaZurezi",
        "var r: Integer; function F(a: Integer; b: Integer = 5): Integer; begin Result := a * b; end; begin r := F(2) "
        "+ F(1, 1); end.",
        "11" },
    { "an omitted optional argument takes its default", "R++Edodod",
        "int f(int a, int b = 5) { return a * b; } int r; { r = f(2) + f(1, 1); }", "11" },
    { "an argument of the wrong type", "VeradaZurezi",
        "procedure P(a: Integer); begin end;\r\nbegin\r\n  P('x');\r\nend.",
        "compile error at 3:4: Incompatible types: 'Integer', 'String'" },
    { "by-reference parameters write back", "VeradaZurezi",
        "var r, b: Integer; procedure Inc2(var a: Integer; c: Integer); begin a := a + 2; c := 0; end; begin r := 1; "
        "b := 7; Inc2(r, b); r := r * 10 + b; end.",
        "37" },
    { "by-reference parameters write back", "R++Edodod", "int r = 1; void inc2(int &a) { a = a + 2; } { inc2(r); }",
        "3" },
    { "a computed by-reference argument is evaluated only", "VeradaZurezi",
        "var r: Integer; procedure Inc2(var a: Integer); begin a := a + 2; r := r + a; end; begin r := 1; Inc2(r + 1); "
        "Inc2(5); end.",
        "12" },
    { "a call before the declaration", "VeradaZurezi",
        "function A(n: Integer): Integer; begin Result := B(n) + 1; end;\r\nfunction B(n: Integer): Integer; begin "
        "Result := n * 2; end;\r\nvar r: Integer; begin r := A(2); end.",
        "5" },
    { "a call before the declaration", "JScript", "r = later(4); function later(a) { return a + 1; }", "5" },
    { "arguments see the old parameter values", "VeradaZurezi",
        "var r: Integer; function F(a, b, n: Integer): Integer; begin if n = 0 then Result := a * 10 + b else Result "
        ":= F(b, a, n - 1); end; begin r := F(1, 2, 3); end.",
        "21" },
    { "a procedure has no value", "VeradaZurezi", "var r: Variant; procedure P; begin end; begin r := 1; r := P; end.",
        "Null" },
    { "a local variable of a recursive function", "JScript",
        "function sum(n) { var here = n; if (n > 0) sum(n - 1); return here; } r = sum(5) * 10 + sum(2);", "52" },
    { "an undeclared variable in a function is global", "VidodAvidov",
        "Sub P\r\nhidden = 42\r\nEnd Sub\r\nP\r\nr = hidden\r\n", "42" },
    { "an undeclared variable in a function is global", "JScript", "function p() { hidden = 42; } p(); r = hidden;",
        "42" },
};

TEST(TksExpressionTest, Calls)
{
    // Every call row is checked through RunScript, with r as the result variable.
    test::CheckRows(kCallRows);
}

// "initial values run where the declaration stands": r starts at 1 and ends at 2. In the
// empty-then row, r stays 1 after the first If, and the second If takes its Else, so r becomes 3.
// The nested procedure's own r hides the global one, which stays 1. In JScript, an untyped var
// that held true takes the 1 assigned later.
const ScriptRow kBuildRows[] = {
    { "variables with initial values", "R++Edodod", "int a = 1, b[3], r; { b[2] = 4; r = a * 10 + b[2]; }", "14" },
    { "an array from 0 to n-1", "R++Edodod", "int b[3], r;\r\n{ r = b[3]; }",
        "run-time error at 2:3: Array index 3 is outside 0..2" },
    { "one initial value for a list", "VeradaZurezi", "var a, b: Integer = 5; r: Integer; begin r := a + b; end.",
        "10" },
    { "initial values run where the declaration stands", "VeradaZurezi", "var r: Integer = 1; begin r := r + 1; end.",
        "2" },
    { "an empty then part", "VidodAvidov",
        "r = 1\r\nIf r = 1 Then\r\nElse\r\nr = 2\r\nEnd If\r\nIf r = 2 Then\r\nElse\r\nr = 3\r\nEnd If\r\n", "3" },
    { "a name declared twice", "VeradaZurezi", "var x: Integer;\r\nvar x: String;\r\nbegin end.",
        "compile error at 2:6: Identifier redeclared: 'x'" },
    { "a name declared twice", "R++Edodod", "int x;\r\nstring x;\r\n{ }",
        "compile error at 2:9: Identifier redeclared: 'x'" },
    { "the same name in a nested procedure", "VeradaZurezi",
        "var r: Integer; procedure P; var r: Integer; begin r := 5; end; begin r := 1; P; end.", "1" },
    { "an undeclared name", "VeradaZurezi", "var r: Integer;\r\nbegin\r\n  r := missing;\r\nend.",
        "compile error at 3:15: Undeclared identifier: 'missing'" },
    { "an undeclared name", "R++Edodod", "int r;\r\n{ r = missing; }",
        "compile error at 2:14: Undeclared identifier: 'missing'" },
    { "an unknown type", "VeradaZurezi", "var r: Nonsense;\r\nbegin end.",
        "compile error at 1:6: Unknown type: 'Nonsense'" },
    { "a for loop over text", "VeradaZurezi", "var s: String;\r\nbegin\r\n  for s := 1 to 2 do ;\r\nend.",
        "compile error at 3:3: For loop variable must be numeric variable" },
    { "a for loop over text", "VidodAvidov", "Dim s As String\r\nFor s = 1 To 2\r\nNext\r\n",
        "compile error at 2:1: For loop variable must be numeric variable" },
    { "a float bound for an Integer counter", "VeradaZurezi",
        "var i: Integer;\r\nbegin\r\n  for i := 1 to 2.5 do ;\r\nend.",
        "compile error at 3:20: Incompatible types: 'Integer', 'Extended'" },
    { "assigning to a constant", "VeradaZurezi", "const C = 1;\r\nbegin\r\n  C := 2;\r\nend.",
        "compile error at 3:3: Left side cannot be assigned to" },
    { "stepping a constant", "JScript", "function f() { }\r\nf++;",
        "compile error at 2:1: Left side cannot be assigned to" },
    { "a constant's value", "VeradaZurezi", "const C = 6 * 7; var r: Integer; begin r := C; end.", "42" },
    { "with over a number", "VeradaZurezi", "var i: Integer;\r\nbegin\r\n  with i do ;\r\nend.",
        "compile error at 3:9: Class type required" },
    { "a text assigned to a Boolean", "JScript", "var b = true;\r\nb = 1;\r\nr = b;", "1" },
    { "a text assigned to an Integer", "VeradaZurezi", "var i: Integer;\r\nbegin\r\n  i := 'x';\r\nend.",
        "compile error at 3:3: Incompatible types: 'Integer', 'String'" },
    { "a declared variable is required", "VeradaZurezi", "begin\r\n  x := 1;\r\nend.",
        "compile error at 2:4: Undeclared identifier: 'x'" },
};

TEST(TksExpressionTest, Builder)
{
    // Every build row is checked through RunScript, with r as the result variable.
    test::CheckRows(kBuildRows);
}

// Each with statement keeps its object in a hidden local whose name is its nesting depth, so two
// nested withs create exactly "0" and "1" and no "2".
TEST(TksExpressionTest, NestedWithStatementsUseTheHiddenNamesZeroAndOne)
{
    TksScript script;
    // No SyntaxType is set, so the script is translated in its default language.
    script.SetText("var a, b, r: Variant; begin a := 1; b := 2; with a do with b do r := 3; end.");
    ASSERT_TRUE(script.Translate()) << script.LastError;
    EXPECT_NE(script.LookupLocal("0"), nullptr);
    EXPECT_NE(script.LookupLocal("1"), nullptr);
    EXPECT_EQ(script.LookupLocal("2"), nullptr);
    script.RunProgram();
    // The assignment inside both withs still reaches the outer variable r.
    EXPECT_EQ(script.Lookup("r")->Value.AsInteger(), 3);
}

// What the type check gives each expression and which statements the assignments become.
TEST(TksExpressionTest, KindsAndAssignmentRewrites)
{
    TksScript script;
    script.SetText(
        "var i: Integer; f: Extended; s: String; v: Variant;\r\nbegin\r\n  i := i - 2;\r\n  f := 3 * f;\r\n  "
        "s := 'a' + s;\r\n  v := v + 1;\r\n  i := 2 * 3;\r\nend.");
    ASSERT_TRUE(script.Translate()) << script.LastError;
    // The main statement holds one child statement per assignment, in source order.
    TksStatement& main = *script.MainStatement();
    ASSERT_EQ(main.Count(), 5);
    // i := i - 2 becomes a subtract-in-place statement, and f := 3 * f becomes a multiply-in-place
    // one even though f is the right operand of the product.
    EXPECT_NE(dynamic_cast<TksAssignMinusStmt*>(main.Statement(0)), nullptr);
    EXPECT_NE(dynamic_cast<TksAssignMulStmt*>(main.Statement(1)), nullptr);
    // Text and variants keep the order of their operands.
    EXPECT_EQ(typeid(*main.Statement(2)), typeid(TksAssignmentStmt));
    // v := v + 1, with the variant on the left of the sum, becomes an add-in-place statement.
    EXPECT_NE(dynamic_cast<TksAssignPlusStmt*>(main.Statement(3)), nullptr);
    // i := 2 * 3 does not name i on its right side, so it stays a plain assignment.
    EXPECT_EQ(typeid(*main.Statement(4)), typeid(TksAssignmentStmt));
    // The static_cast holds only for statements that the typeid checks above showed to be plain
    // TksAssignmentStmt, here 2 and 4.
    auto kind
        = [&](int statement) { return static_cast<TksAssignmentStmt*>(main.Statement(statement))->Expression->Kind; };
    // 'a' + s is typed as a string and 2 * 3 as an integer.
    EXPECT_EQ(kind(2), vkString);
    EXPECT_EQ(kind(4), vkInteger);
}

} // namespace
} // namespace qbx
