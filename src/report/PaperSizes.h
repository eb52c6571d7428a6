// The printer paper codes and their sizes.
#pragma once

#include <vector>

namespace qbx {

inline constexpr int kCustomPaperSize = 256;

// Width and height in millimetres of a paper code; false for a code the table lacks (48, 49, > 68).
bool PaperDimensions(int code, long double& width, long double& height);

// The codes of the paper table in its order (66 papers).
std::vector<int> PaperTableCodes();

} // namespace qbx
