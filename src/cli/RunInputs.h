// What a run takes from the command line: the template, --data NAME=FILE.csv and --var NAME=VALUE.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace qbx {
class TqbxReport;
}

namespace qbx::cli {
struct Options;
}

namespace qbx::cli {

// Adds a CSV data set per entry to the report's data page, with the entry's name as user name, lists it
// among the report's data sets, and binds the report, its pages, data bands and views whose DataSetName
// is that name. Returns the names nothing bound; raises an error naming the file when it cannot be read.
std::vector<std::string> AttachCsvData(
    TqbxReport& report, const std::vector<std::pair<std::string, std::string>>& data);

// A parent template that the loaded one names but that was not found is skipped by the loader; this
// says so on `err`, one warning each.
void WarnAboutMissingParents(const TqbxReport& report, const Options& options, std::ostream& err);

// Loads options.Input, then gives it the --data sets and the --var variables; without a display the
// --var values answer the report's dialog pages, which are then not shown. Warns on `err` about a
// --data name nothing in the template reads, a data set the template reads that was not given, and
// a parent template that was not found.
// False when the template had errors (the headless message box has printed them); raises for a data
// file that cannot be read.
bool LoadForRun(TqbxReport& report, const Options& options, std::ostream& err);

class TerminalProgress;

// The pages of options.Input: a .qp3 is read as it is, a template is loaded with the run's inputs and
// prepared. exitSuccess when they are ready; exitReportErrors when the template had errors; exitUsage
// when Ctrl-C stopped the run (`undone` says what that leaves undone). Raises for a file that cannot
// be read.
int ReadyPages(TqbxReport& report, const Options& options, TerminalProgress& progress, const std::string& undone,
    std::ostream& err);

} // namespace qbx::cli
