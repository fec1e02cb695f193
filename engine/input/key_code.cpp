/*
 * Converts between key codes and their text names through one table kept in enum order. Code to
 * name is a direct index; name to code is a linear search that ignores ASCII case. A compile-time
 * check ties the table to the enum, so a missing, extra or misplaced entry stops the build.
 */
#include "engine/input/key_code.h"

#include <string>

namespace engine {

namespace {
struct Named {
  KeyCode key;
  std::string_view name;
};
// Names must be in lower case: KeyCodeFromName lowers only its input, so an entry with a capital
// would never match. The main Return key is "return", while "enter" means the keypad's.
constexpr Named kNames[] = {
    {KeyCode::None, "none"},
    {KeyCode::Backspace, "backspace"},
    {KeyCode::Tab, "tab"},
    {KeyCode::Return, "return"},
    {KeyCode::Escape, "escape"},
    {KeyCode::Space, "space"},
    {KeyCode::Delete, "delete"},
    {KeyCode::Insert, "insert"},
    {KeyCode::Home, "home"},
    {KeyCode::End, "end"},
    {KeyCode::PageUp, "page up"},
    {KeyCode::PageDown, "page down"},
    {KeyCode::UpArrow, "up"},
    {KeyCode::DownArrow, "down"},
    {KeyCode::RightArrow, "right"},
    {KeyCode::LeftArrow, "left"},
    {KeyCode::Alpha0, "0"},
    {KeyCode::Alpha1, "1"},
    {KeyCode::Alpha2, "2"},
    {KeyCode::Alpha3, "3"},
    {KeyCode::Alpha4, "4"},
    {KeyCode::Alpha5, "5"},
    {KeyCode::Alpha6, "6"},
    {KeyCode::Alpha7, "7"},
    {KeyCode::Alpha8, "8"},
    {KeyCode::Alpha9, "9"},
    {KeyCode::A, "a"},
    {KeyCode::B, "b"},
    {KeyCode::C, "c"},
    {KeyCode::D, "d"},
    {KeyCode::E, "e"},
    {KeyCode::F, "f"},
    {KeyCode::G, "g"},
    {KeyCode::H, "h"},
    {KeyCode::I, "i"},
    {KeyCode::J, "j"},
    {KeyCode::K, "k"},
    {KeyCode::L, "l"},
    {KeyCode::M, "m"},
    {KeyCode::N, "n"},
    {KeyCode::O, "o"},
    {KeyCode::P, "p"},
    {KeyCode::Q, "q"},
    {KeyCode::R, "r"},
    {KeyCode::S, "s"},
    {KeyCode::T, "t"},
    {KeyCode::U, "u"},
    {KeyCode::V, "v"},
    {KeyCode::W, "w"},
    {KeyCode::X, "x"},
    {KeyCode::Y, "y"},
    {KeyCode::Z, "z"},
    {KeyCode::F1, "f1"},
    {KeyCode::F2, "f2"},
    {KeyCode::F3, "f3"},
    {KeyCode::F4, "f4"},
    {KeyCode::F5, "f5"},
    {KeyCode::F6, "f6"},
    {KeyCode::F7, "f7"},
    {KeyCode::F8, "f8"},
    {KeyCode::F9, "f9"},
    {KeyCode::F10, "f10"},
    {KeyCode::F11, "f11"},
    {KeyCode::F12, "f12"},
    {KeyCode::LeftShift, "left shift"},
    {KeyCode::RightShift, "right shift"},
    {KeyCode::LeftControl, "left ctrl"},
    {KeyCode::RightControl, "right ctrl"},
    {KeyCode::LeftAlt, "left alt"},
    {KeyCode::RightAlt, "right alt"},
    {KeyCode::Comma, ","},
    {KeyCode::Period, "."},
    {KeyCode::Minus, "-"},
    {KeyCode::Equals, "="},
    {KeyCode::Slash, "/"},
    {KeyCode::Backslash, "\\"},
    {KeyCode::Semicolon, ";"},
    {KeyCode::Quote, "'"},
    {KeyCode::Backquote, "`"},
    {KeyCode::LeftBracket, "["},
    {KeyCode::RightBracket, "]"},
    {KeyCode::KeypadEnter, "enter"},
    {KeyCode::KeypadPlus, "[+]"},
    {KeyCode::KeypadMinus, "[-]"},
    {KeyCode::Mouse0, "mouse 0"},
    {KeyCode::Mouse1, "mouse 1"},
    {KeyCode::Mouse2, "mouse 2"},
};
// Entry i must hold the key with value i, because KeyCodeName indexes without searching. The final
// size comparison catches entries left off the end, which the loop alone would miss.
constexpr bool namesInKeyOrder() {
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (static_cast<size_t>(kNames[i].key) != i) return false;
  return std::size(kNames) == static_cast<size_t>(kKeyCodeCount);
}
static_assert(namesInKeyOrder(), "one name per key, in enum order");
}  // namespace

std::string_view KeyCodeName(KeyCode k) {
  int i = static_cast<int>(k);
  // A value out of range reads as "none", the same as KeyCode::None, so the result can't tell the
  // two apart.
  if (i < 0 || i >= kKeyCodeCount) return "none";
  return kNames[i].name;
}

// The name "none" is a match and returns KeyCode::None; only an unknown name returns nullopt.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  std::string lower(name);
  // Changes A to Z only, whatever the locale, so "Page Up" finds "page up" and other bytes are
  // compared as they are.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const Named& n : kNames)
    if (n.name == lower) return n.key;
  return std::nullopt;
}

}  // namespace engine
