// qbx print: prepared pages sent to an installed printer.
#pragma once

#include <iosfwd>

namespace qbx::cli {

struct Options;

// Prepares a template first (a .qp3 is read as it is) and prints the pages in --pages, --copies times,
// on --printer or the system's default printer, without the print dialog.
int RunPrint(const Options& options, std::ostream& err);

} // namespace qbx::cli
