// The table between Qt's keys and virtual-key codes.
#include "platform/qt/QtKeys.h"

#include "platform/DialogWindows.h"

#include <utility>

namespace qbx {
namespace {

// Pairs of Qt key and virtual-key code, searched in order in both directions; Key_Return and
// Key_Enter both give 13, so QtKeyOfVirtual(13) returns Key_Return, the first match.
constexpr std::pair<int, int> kKeys[] = { { Qt::Key_Backspace, 8 }, { Qt::Key_Tab, 9 }, { Qt::Key_Return, 13 },
    { Qt::Key_Enter, 13 }, { Qt::Key_Shift, 16 }, { Qt::Key_Control, 17 }, { Qt::Key_Alt, 18 }, { Qt::Key_Pause, 19 },
    { Qt::Key_CapsLock, 20 }, { Qt::Key_Escape, 27 }, { Qt::Key_Space, 32 }, { Qt::Key_PageUp, 33 },
    { Qt::Key_PageDown, 34 }, { Qt::Key_End, 35 }, { Qt::Key_Home, 36 }, { Qt::Key_Left, 37 }, { Qt::Key_Up, 38 },
    { Qt::Key_Right, 39 }, { Qt::Key_Down, 40 }, { Qt::Key_Insert, 45 }, { Qt::Key_Delete, 46 }, { Qt::Key_Help, 47 },
    { Qt::Key_NumLock, 144 }, { Qt::Key_ScrollLock, 145 } };

bool LetterOrDigit(int key)
{
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

} // namespace

int VirtualKey(int qtKey)
{
    if (LetterOrDigit(qtKey))
        return qtKey;
    // Function keys run consecutively on both sides: Key_F5 is 4 past Key_F1, so it becomes 0x70 +
    // 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    for (const auto& [qt, vk] : kKeys)
        if (qt == qtKey)
            return vk;
    // QtKeyOfVirtual hands such a masked value back unchanged, not as Qt's full key value.
    return qtKey & 0xFFFF;
}

int QtKeyOfVirtual(int virtualKey)
{
    if (LetterOrDigit(virtualKey))
        return virtualKey;
    // Codes 0x70 to 0x87 are the 24 function keys, the inverse of the F1 to F24 step in
    // VirtualKey.
    if (virtualKey >= 0x70 && virtualKey < 0x70 + 24)
        return Qt::Key_F1 + (virtualKey - 0x70);
    for (const auto& [qt, vk] : kKeys)
        if (vk == virtualKey)
            return qt;
    return virtualKey;
}

int ShiftFlags(Qt::KeyboardModifiers modifiers)
{
    return ((modifiers & Qt::ShiftModifier) ? ssShift : 0) | ((modifiers & Qt::AltModifier) ? ssAlt : 0)
        | ((modifiers & Qt::ControlModifier) ? ssCtrl : 0);
}

} // namespace qbx
