#include "ui/x11/key_meaning.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <array>
#include <utility>

#include "ui/x11/keysym_character.h"

namespace teklo::ui::x11 {

std::uint8_t VirtualKeyOf(KeySym keysym) {
    if (keysym >= XK_a && keysym <= XK_z) {
        return static_cast<std::uint8_t>('A' + (keysym - XK_a));
    }
    if (keysym >= XK_A && keysym <= XK_Z) {
        return static_cast<std::uint8_t>('A' + (keysym - XK_A));
    }
    if (keysym >= XK_0 && keysym <= XK_9) {
        return static_cast<std::uint8_t>('0' + (keysym - XK_0));
    }
    if (keysym >= XK_F1 && keysym <= XK_F24) {
        return static_cast<std::uint8_t>(vk::F1 + (keysym - XK_F1));
    }
    static constexpr std::array<std::pair<KeySym, std::uint8_t>, 19> kNamed{{
        {XK_BackSpace, vk::Back},  {XK_Tab, vk::Tab},       {XK_Return, vk::Return},
        {XK_KP_Enter, vk::Return}, {XK_Escape, vk::Escape}, {XK_space, vk::Space},
        {XK_Prior, vk::Prior},     {XK_Next, vk::Next},     {XK_End, vk::End},
        {XK_Home, vk::Home},       {XK_Left, vk::Left},     {XK_Up, vk::Up},
        {XK_KP_Up, vk::Up},        {XK_Right, vk::Right},   {XK_Down, vk::Down},
        {XK_KP_Down, vk::Down},    {XK_Insert, vk::Insert}, {XK_Delete, vk::Delete},
        {XK_Menu, vk::Apps},
    }};
    for (const auto& [named, code] : kNamed) {
        if (named == keysym) {
            return code;
        }
    }
    return 0;
}

namespace {

// The letters and digits by their place on the keyboard, as the evdev
// driver numbers the keys, for a key no layout gives a Latin meaning.
std::uint8_t VirtualKeyAtPosition(unsigned keycode) {
    static constexpr std::array<std::pair<unsigned, char>, 36> kPositions{{
        {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'},
        {18, '9'}, {19, '0'}, {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'},
        {30, 'U'}, {31, 'I'}, {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'},
        {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'},
        {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
    }};
    for (const auto& [position, letter] : kPositions) {
        if (position == keycode) {
            return static_cast<std::uint8_t>(letter);
        }
    }
    return 0;
}

}  // namespace

KeyMeaning ReadKey(Display* display, const XKeyEvent& event) {
    KeyMeaning meaning;
    // The keysym of the key with the event's modifiers and group, as the
    // keyboard's types apply them. XLookupString would say the same, but
    // its text loads Xlib's locale database, which the keysym's character
    // does not need.
    unsigned consumed = 0;
    if (!XkbLookupKeySym(display, static_cast<KeyCode>(event.keycode), event.state, &consumed,
                         &meaning.keysym)) {
        meaning.keysym = NoSymbol;
    }
    meaning.character = KeysymCharacter(static_cast<std::uint32_t>(meaning.keysym));

    // The first group whose first level has a Latin or named meaning, so
    // Ctrl+X stays Ctrl+X under a Cyrillic layout.
    const auto keycode = static_cast<KeyCode>(event.keycode);
    for (unsigned group = 0; group < 4 && meaning.virtualKey == 0; ++group) {
        const KeySym keysym = XkbKeycodeToKeysym(display, keycode, group, 0);
        if (keysym == NoSymbol) {
            continue;
        }
        meaning.virtualKey = VirtualKeyOf(keysym);
    }
    if (meaning.virtualKey == 0) {
        meaning.virtualKey = VirtualKeyAtPosition(event.keycode);
    }
    meaning.modifiers =
        MakeShortCut(0, (event.state & ShiftMask) != 0, (event.state & ControlMask) != 0,
                     (event.state & Mod1Mask) != 0);
    meaning.shortCut = meaning.virtualKey == 0
                           ? 0
                           : static_cast<TShortCut>(meaning.virtualKey | meaning.modifiers);
    return meaning;
}

}  // namespace teklo::ui::x11
