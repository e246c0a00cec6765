/*
 * Builds a shortcut's menu text: KeyName names the low byte, then the Shift, Ctrl and Alt prefixes
 * are added in that fixed order.
 */
#include "shortcut.h"

#include <array>
#include <utility>

namespace teklo {
namespace {

std::string KeyName(std::uint8_t key) {
    if (key >= vk::F1 && key <= vk::F24) {
        // Function keys are numbered by their offset from F1; for example, 0x72 gives "F3".
        return "F" + std::to_string(key - vk::F1 + 1);
    }
    // Letter and digit keys have codes equal to their uppercase ASCII characters, so the code
    // itself is the name.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return std::string(1, static_cast<char>(key));
    }
    static constexpr std::array<std::pair<std::uint8_t, const char*>, 15> kNamed{{
        {vk::Back, "BkSp"},
        {vk::Tab, "Tab"},
        {vk::Return, "Enter"},
        {vk::Escape, "Esc"},
        {vk::Space, "Space"},
        {vk::Prior, "PgUp"},
        {vk::Next, "PgDn"},
        {vk::End, "End"},
        {vk::Home, "Home"},
        {vk::Left, "Left"},
        {vk::Up, "Up"},
        {vk::Right, "Right"},
        {vk::Down, "Down"},
        {vk::Insert, "Ins"},
        {vk::Delete, "Del"},
    }};
    for (const auto& [code, name] : kNamed) {
        if (code == key) {
            return name;
        }
    }
    // Any other key, vk::Apps among them, has no name.
    return {};
}

}  // namespace

std::string ShortCutToText(TShortCut shortcut) {
    std::string name = KeyName(static_cast<std::uint8_t>(shortcut & 0xFF));
    // A key with no name yields empty text even when modifiers are set, and 0 yields empty text
    // because code 0 has no name.
    if (name.empty()) {
        return {};
    }
    std::string text;
    if (shortcut & scShift) {
        text += "Shift+";
    }
    if (shortcut & scCtrl) {
        text += "Ctrl+";
    }
    if (shortcut & scAlt) {
        text += "Alt+";
    }
    return text + name;
}

}  // namespace teklo
