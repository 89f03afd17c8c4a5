/*
 * Builds the default key bindings and finds the command for a pressed key. The bindings are a
 * fixed table plus twenty generated ones, which tie Ctrl and Ctrl+Shift with a digit to the marker
 * commands. A pressed key is first brought into the form the bindings use, without the keypad flag
 * and with shifted symbols turned back into their keys. Key and modifiers are then compared
 * together, so a binding matches only with exactly its own modifiers.
 */
#include "Keystrokes.h"

#include <algorithm>

namespace {

using enum TEditorCommand;

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAltShift = Qt::AltModifier | Qt::ShiftModifier;

struct Binding {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    TEditorCommand command;
};

// clang-format off
constexpr Binding kBindings[] = {
    { kNone, Qt::Key_Up, ecUp }, { kShift, Qt::Key_Up, ecSelUp }, { kCtrl, Qt::Key_Up, ecScrollUp },
    { kNone, Qt::Key_Down, ecDown }, { kShift, Qt::Key_Down, ecSelDown }, { kCtrl, Qt::Key_Down, ecScrollDown },
    { kNone, Qt::Key_Left, ecLeft }, { kShift, Qt::Key_Left, ecSelLeft },
    { kCtrl, Qt::Key_Left, ecWordLeft }, { kCtrlShift, Qt::Key_Left, ecSelWordLeft },
    { kNone, Qt::Key_Right, ecRight }, { kShift, Qt::Key_Right, ecSelRight },
    { kCtrl, Qt::Key_Right, ecWordRight }, { kCtrlShift, Qt::Key_Right, ecSelWordRight },
    { kNone, Qt::Key_PageDown, ecPageDown }, { kShift, Qt::Key_PageDown, ecSelPageDown },
    { kCtrl, Qt::Key_PageDown, ecPageBottom }, { kCtrlShift, Qt::Key_PageDown, ecSelPageBottom },
    { kNone, Qt::Key_PageUp, ecPageUp }, { kShift, Qt::Key_PageUp, ecSelPageUp },
    { kCtrl, Qt::Key_PageUp, ecPageTop }, { kCtrlShift, Qt::Key_PageUp, ecSelPageTop },
    { kNone, Qt::Key_Home, ecLineStart }, { kShift, Qt::Key_Home, ecSelLineStart },
    { kCtrl, Qt::Key_Home, ecEditorTop }, { kCtrlShift, Qt::Key_Home, ecSelEditorTop },
    { kNone, Qt::Key_End, ecLineEnd }, { kShift, Qt::Key_End, ecSelLineEnd },
    { kCtrl, Qt::Key_End, ecEditorBottom }, { kCtrlShift, Qt::Key_End, ecSelEditorBottom },
    { kNone, Qt::Key_Insert, ecToggleMode }, { kCtrl, Qt::Key_Insert, ecCopy }, { kShift, Qt::Key_Insert, ecPaste },
    { kNone, Qt::Key_Delete, ecDeleteChar }, { kShift, Qt::Key_Delete, ecCut },
    { kNone, Qt::Key_Backspace, ecDeleteLastChar }, { kCtrl, Qt::Key_Backspace, ecDeleteLastWord },
    { kAlt, Qt::Key_Backspace, ecUndo }, { kAltShift, Qt::Key_Backspace, ecRedo },
    { kNone, Qt::Key_Return, ecLineBreak },
    { kCtrl, Qt::Key_A, ecSelectAll }, { kCtrl, Qt::Key_C, ecCopy }, { kCtrlShift, Qt::Key_I, ecBlockIndent },
    { kCtrl, Qt::Key_M, ecLineBreak }, { kCtrl, Qt::Key_N, ecInsertLine }, { kCtrl, Qt::Key_T, ecDeleteWord },
    { kCtrlShift, Qt::Key_U, ecBlockUnindent }, { kCtrl, Qt::Key_V, ecPaste }, { kCtrl, Qt::Key_X, ecCut },
    { kCtrl, Qt::Key_Y, ecDeleteLine }, { kCtrlShift, Qt::Key_Y, ecDeleteEOL },
    { kCtrl, Qt::Key_Z, ecUndo }, { kCtrlShift, Qt::Key_Z, ecRedo },
    { kCtrlShift, Qt::Key_N, ecNormalSelect }, { kCtrlShift, Qt::Key_C, ecColumnSelect }, { kCtrlShift, Qt::Key_L, ecLineSelect },
    { kShift, Qt::Key_Backtab, ecBlockUnindent },
    { kCtrl, Qt::Key_BracketRight, ecMatchBracket }, { kCtrlShift, Qt::Key_BracketRight, ecSelMatchBracket },
};
// clang-format on

TEditorCommand nth(TEditorCommand first, int n)
{
    // Relies on the ten commands of each marker group having consecutive values in TEditorCommand:
    // nth(ecGotoMarker0, 3) is the value three after ecGotoMarker0. Putting another command
    // between them would bind digits to the wrong commands.
    return static_cast<TEditorCommand>(static_cast<int>(first) + n);
}

// With Shift held, the platform reports a digit key by the symbol above it; these
// are the symbols of the common US layout, from 0 to 9.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

Qt::Key mainKeyboardKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Qt reports the keypad's Enter as a key of its own, not as Return with a keypad flag.
    if (key == Qt::Key_Enter)
        return Qt::Key_Return;
    if (modifiers & Qt::ShiftModifier) {
        // Shift turns the right bracket into a brace, and the binding for ecSelMatchBracket names
        // the bracket.
        if (key == Qt::Key_BraceRight)
            return Qt::Key_BracketRight;
        // Qt's codes for these symbols equal their ASCII codes, so the characters compare
        // directly. Shift with # is found at index 3 and gives Qt::Key_3. A key that arrives as a
        // digit already passes through unchanged.
        for (int digit = 0; digit < 10; ++digit)
            if (key == static_cast<Qt::Key>(kShiftedDigits[digit]))
                return static_cast<Qt::Key>(Qt::Key_0 + digit);
    }
    return key;
}

} // namespace

TKeystrokes defaultKeystrokes()
{
    TKeystrokes keystrokes;
    for (const Binding& b : kBindings)
        keystrokes.push_back({ QKeyCombination(b.modifiers, b.key), b.command });
    for (int digit = 0; digit < 10; ++digit) {
        const auto key = static_cast<Qt::Key>(Qt::Key_0 + digit);
        // Ctrl with a digit goes to that marker, and Ctrl+Shift with the same digit sets it.
        keystrokes.push_back({ QKeyCombination(kCtrl, key), nth(ecGotoMarker0, digit) });
        keystrokes.push_back({ QKeyCombination(kCtrlShift, key), nth(ecSetMarker0, digit) });
    }
    return keystrokes;
}

std::optional<TEditorCommand> commandFor(const TKeystrokes& keystrokes, QKeyCombination key)
{
    // The comparison below covers all modifiers, so the keypad flag has to go first or keypad
    // arrows would match nothing.
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    // Only the pressed key is rewritten, not the stored ones. Bindings must therefore name
    // Key_Return, the plain digits and no keypad flag; one stored with Key_Enter is never found.
    const QKeyCombination wanted(modifiers, mainKeyboardKey(key.key(), modifiers));
    // The first match wins, so of two bindings for the same key the later one has no effect.
    const auto found = std::find_if(keystrokes.begin(), keystrokes.end(), [&](const TKeystroke& k) { return k.key == wanted; });
    if (found == keystrokes.end())
        return std::nullopt;
    return found->command;
}
