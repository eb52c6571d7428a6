// Virtual-key codes, as report scripts know keys, for Qt's keys and back.
#pragma once

namespace qbx {

// Letters and digits are their ASCII codes; keys without a code keep Qt's value in 16 bits.
int VirtualKey(int qtKey);
int QtKeyOfVirtual(int virtualKey);

} // namespace qbx
