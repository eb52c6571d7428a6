// qbx script: compiles and runs a script file outside any report.
#pragma once

#include "cli/CommandLine.h"

#include <iosfwd>

namespace qbx::cli {

// Compile errors print as FILE:LINE:COLUMN: message, a run-time error with the position of the
// statement that failed; either gives exit code 1. Ctrl-C stops the script between statements.
int RunScript(const Options& options, std::ostream& out, std::ostream& err);

// The language of a script file by its extension (.pas, .cpp, .vb, .js); VeradaZurezi otherwise.
std::string LanguageOfScript(const std::string& fileName);

} // namespace qbx::cli
