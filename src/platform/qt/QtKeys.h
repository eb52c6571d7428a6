// Virtual-key codes, as report scripts know keys, for Qt's keys and back.
#pragma once

#include <QtCore/qnamespace.h>

namespace qbx {

// Letters and digits are their ASCII codes; keys without a code keep Qt's value in 16 bits.
int VirtualKey(int qtKey);
int QtKeyOfVirtual(int virtualKey);
// The shift-state flags (ssShift, ssAlt, ssCtrl) of Qt's keyboard modifiers.
int ShiftFlags(Qt::KeyboardModifiers modifiers);

} // namespace qbx
