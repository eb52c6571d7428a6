// Compiling and running a script for a test, and what came of it as one line of text.
#pragma once

#include "script/TksScript.h"

#include <exception>
#include <string>

#include <gtest/gtest.h>

namespace qbx::test {

// The row of a script table: a source in a language and what running it gives (see Outcome).
struct ScriptRow
{
    const char* name;
    const char* language;
    const char* source;
    const char* expected;
};

// The value of the variable `result` after the run, as text; or "compile error at L:C: MESSAGE" when
// the script does not translate; or "run-time error at L:C: MESSAGE" when the run raised.
inline std::string Outcome(TksScript& script, const std::string& result = "r")
{
    if (!script.Translate())
        return "compile error at " + script.LastErrorPos + ": " + script.LastError;
    try {
        script.RunProgram();
    } catch (const std::exception& error) {
        return "run-time error at " + script.ErrorPos + ": " + error.what();
    }
    TksCustomVariable* variable = script.Lookup(result);
    if (!variable)
        return "no variable " + result;
    Variant value;
    variable->GetValue(value);
    return value.IsNull() ? "Null" : value.ToText();
}

inline std::string RunScript(const std::string& language, const std::string& source, const std::string& result = "r")
{
    TksScript script;
    script.SyntaxType = language;
    script.SetText(source);
    return Outcome(script, result);
}

// Runs every row and compares what came of it, each under its language and name.
template <typename Rows> void CheckRows(const Rows& rows)
{
    for (const ScriptRow& row : rows) {
        SCOPED_TRACE(std::string(row.language) + ": " + row.name);
        EXPECT_EQ(RunScript(row.language, row.source), row.expected);
    }
}

} // namespace qbx::test
