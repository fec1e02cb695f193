/*
 * Keeps a fixed table of ten bike looks, built on first use, and hands out references into it by
 * index. look() fills what every row has, then table() switches on the extras of single bikes. The
 * table lives as long as the program, so a reference from ForBike can be kept.
 */
#include "src/content/bike_looks.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace rr {

namespace {

using engine::Color;
using F = BikeFrame;
using P = BikeFairing;
using E = BikeExhaust;

// Trim and helmet share a type, as do tyre and rearWidth, so swapped arguments still compile.
// Flags such as wing keep their false default.
BikeLook look(F frame, P fairing, E exhaust, uint32_t trim, uint32_t helmet, float tyre,
              float rearWidth, int spokes) {
  BikeLook l;
  l.frame = frame;
  l.fairing = fairing;
  l.exhaust = exhaust;
  l.trim = Color::Hex(trim);
  l.helmet = Color::Hex(helmet);
  l.tyre = tyre;
  l.rearWidth = rearWidth;
  l.spokes = spokes;
  return l;
}

// In the garage's order: a commuter, a trail bike, a streetfighter, an adventure bike, a
// supermoto, a cruiser, a tourer, a sports bike, a superbike and a hyperbike.
const std::array<BikeLook, 10>& table() {
  static const std::array<BikeLook, 10> t = [] {
    std::array<BikeLook, 10> b;
    b[0] = look(F::Standard, P::None, E::Low, 0x3a3d44, 0xf2c230, 0.26f, 1.0f, 3);
    b[1] = look(F::Dirt, P::None, E::High, 0x2b2d31, 0xffffff, 0.3f, 1.0f, 0);
    b[1].numberPlate = true;
    b[2] = look(F::Naked, P::None, E::Underseat, 0xd23c26, 0x1e1e22, 0.22f, 1.15f, 6);
    b[3] = look(F::Adventure, P::Nose, E::High, 0x55606b, 0xe9ecef, 0.27f, 1.0f, 0);
    b[3].panniers = true;
    b[4] = look(F::Dirt, P::Nose, E::Twin, 0xf39c12, 0x8e44ad, 0.2f, 1.1f, 5);
    b[4].numberPlate = true;
    b[5] = look(F::Cruiser, P::None, E::Twin, 0xd9dde3, 0x111111, 0.3f, 1.5f, 0);
    b[6] = look(F::Adventure, P::Full, E::Side, 0xc9d3dc, 0x5dade2, 0.22f, 1.1f, 5);
    b[6].panniers = true;
    b[6].topBox = true;
    b[7] = look(F::Sport, P::Half, E::Side, 0x111111, 0xf1c40f, 0.2f, 1.2f, 3);
    b[8] = look(F::Sport, P::Full, E::Underseat, 0x34495e, 0xe8f8f5, 0.19f, 1.25f, 5);
    b[8].wing = true;
    b[9] = look(F::Sport, P::Full, E::Side, 0xd4a017, 0xc0392b, 0.18f, 1.3f, 6);
    b[9].winglets = true;
    b[9].wing = true;
    return b;
  }();
  return t;
}

}  // namespace

const BikeLook& BikeLook::ForBike(int index) {
  const auto& t = table();
  int n = static_cast<int>(t.size());
  // The remainder of a negative index is negative in C++, hence the second step: -1 gives -1, then
  // 9; 12 gives 2.
  return t[static_cast<std::size_t>(((index % n) + n) % n)];
}

}  // namespace rr
