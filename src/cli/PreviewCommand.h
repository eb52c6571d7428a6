// qbx preview: the preview window on a template's prepared pages or on a prepared report.
#pragma once

#include <iosfwd>

namespace qbx::cli {

struct Options;

// Opens the preview window and returns when it is closed. A template fills the window while it is
// being prepared. Without a display it says so and exits 2.
int RunPreview(const Options& options, std::ostream& err);

} // namespace qbx::cli
