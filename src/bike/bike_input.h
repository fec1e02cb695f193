#pragma once

// What the bike and its camera read from the player's devices, in one place.
namespace rr::bike_input {

enum class Key { PageUp, PageDown, LeftShift, RightShift, B, G, R, E, C, O };

float axis(const char* name);
bool button(const char* name);
bool held(Key k);
bool pressed(Key k);
float accelerationX();

}  // namespace rr::bike_input
