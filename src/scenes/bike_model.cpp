/*
 * Builds a bike and its rider from simple shapes and hangs the meshes on the game objects it is
 * given. The paint's index picks a look, the look's frame picks a stance, and body, bars, fork and
 * rider are measured from that stance so that they meet. Recipe functions collect coloured shapes,
 * cached() turns them into shared meshes, and drawn() places those under one common material.
 * BikeBody also poses the rider and returns the grips, pegs and exhaust tips; ForkSliders and
 * Wheel work out the look again for themselves and can be called apart from it.
 */
#include "src/scenes/bike_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "src/bike/rider_animator.h"
#include "src/content/bike_looks.h"
#include "src/scenes/mesh_recipe.h"

using namespace engine;

namespace rr::visuals {

namespace {

using H = Color;

// Fixed colours, the same for any bike. What varies comes from the paint (body, accent) and from
// the look (trim, helmet).
const Color kMetal = H::Hex(0xa7abb3), kDark = H::Hex(0x2d2f36), kBlack = H::Hex(0x1c1c1f),
            kChrome = H::Hex(0xdfe3e8), kTyre = H::Hex(0x222326), kLamp = H::Hex(0xfff6c8),
            kTail = H::Hex(0xd11f1f), kGlass = H::Hex(0x40566e), kJacket = H::Hex(0x2f5fa8),
            kPants = H::Hex(0x3a3f4b), kBoot = H::Hex(0x17181b), kVisor = H::Hex(0x1b2230),
            kGlint = H::Hex(0x8fb4d8);

// Axle height and distance from the middle, in the body's space: x to the right, y up, z forward.
// The axles stand 1.5 apart. Fork, swing arm and cruiser fenders are aimed at these points, so the
// axle objects have to rest here for the parts to meet.
constexpr float kAxleY = 0.4f, kAxleZ = 0.75f;
const Vector3 kFront{0, kAxleY, kAxleZ}, kRear{0, kAxleY, -kAxleZ};

// Scales brightness and keeps alpha. The cap at 1 matters for factors above 1: a channel of 0.9 at
// 1.15 would come to 1.035 and becomes 1.
Color shade(Color c, float f) {
  return Color(std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a);
}

// Where the rider meets the bike for each frame: bars, seat, pegs, and how far forward
// the rider may lean to reach the bars.
struct Stance {
  Vector3 head;  // top of the fork
  Vector3 bar;   // centre of the handlebar
  // Half the bar's width, then how far its ends lie above and ahead of the centre. A negative
  // sweep brings the ends back towards the rider.
  float barHalf, rise, sweep;
  Vector3 hip;  // the rider's seat
  Vector3 peg;  // right foot peg
  // Limits in degrees for the lean that restPitch tries; a negative value leans back.
  float minPitch, maxPitch;
};

// Values follow the order of Stance's fields, so a new field must go into each of these lists.
// Standard, and a value outside the enum, falls through to the last one.
Stance stanceOf(BikeFrame f) {
  switch (f) {
    case BikeFrame::Dirt:
      return {{0, 1.08f, 0.56f}, {0, 1.22f, 0.5f},       0.37f, 0.03f, -0.05f,
              {0, 1.1f, -0.12f}, {0.17f, 0.56f, -0.06f}, 10,    40};
    case BikeFrame::Naked:
      return {{0, 1.0f, 0.55f},   {0, 1.13f, 0.48f},      0.34f, 0.02f, -0.04f,
              {0, 1.02f, -0.22f}, {0.17f, 0.56f, -0.18f}, 15,    45};
    case BikeFrame::Adventure:
      return {{0, 1.05f, 0.55f}, {0, 1.24f, 0.45f},     0.37f, 0.03f, -0.06f,
              {0, 1.07f, -0.2f}, {0.17f, 0.53f, -0.1f}, 5,     35};
    // The cruiser is the one stance with pegs ahead of the middle (z 0.3) and a lean that may go
    // backwards, to -5 degrees.
    case BikeFrame::Cruiser:
      return {{0, 1.0f, 0.5f},   {0, 1.2f, 0.4f},      0.4f, 0.06f, -0.16f,
              {0, 0.88f, -0.3f}, {0.22f, 0.48f, 0.3f}, -5,   20};
    // The grips end up at height 1.0 - 0.02 = 0.98, below the seat at 1.05, hence a lean that
    // starts at 30 degrees.
    case BikeFrame::Sport:
      return {{0, 1.0f, 0.56f},   {0, 1.0f, 0.5f},       0.3f, -0.02f, -0.03f,
              {0, 1.05f, -0.24f}, {0.17f, 0.64f, -0.3f}, 30,   62};
    case BikeFrame::Standard:
      break;
  }
  return {{0, 0.98f, 0.55f}, {0, 1.12f, 0.5f},     0.32f, 0.03f, -0.07f,
          {0, 1.0f, -0.2f},  {0.16f, 0.5f, -0.1f}, 10,    40};
}

// The rider's measures, in the rider's and the torso's spaces.
constexpr float kTorsoUp = 0.08f;  // hip joint above the seat
// The right shoulder, measured from the hip joint with the torso upright. The left one mirrors x.
const Vector3 kShoulder{0.18f, 0.46f, 0.0f};
// Lengths between joints. The arm lengths also go to the animator, so the drawn arms and the posed
// arms agree; the leg lengths shape the fixed leg mesh.
constexpr float kUpperArm = 0.31f, kForeArm = 0.31f, kThigh = 0.44f, kShin = 0.45f;

Vector3 gripOf(const Stance& s, float side) {
  return s.bar + Vector3(side * (s.barHalf - 0.055f), s.rise, s.sweep);
}

// The torso leans forward until the shoulders are an easy reach from the grips.
float restPitch(const Stance& s) {
  float best = s.minPitch, bestErr = 1e9f;
  Vector3 grip = gripOf(s, 1);
  // Tries whole degrees, both limits included. One side is enough, since the stance is
  // symmetrical.
  for (float p = s.minPitch; p <= s.maxPitch; p += 1.0f) {
    Vector3 shoulder = s.hip + Vector3(0, kTorsoUp, 0) + Quaternion::Euler(p, 0, 0) * kShoulder;
    // The wanted reach is 0.78 of the 0.62 arm, about 0.484, which leaves the elbows bent. The
    // standard stance settles at 35 degrees, where the shoulder is about 0.485 from the grip.
    float err = std::fabs(Vector3::Distance(shoulder, grip) - 0.78f * (kUpperArm + kForeArm));
    // Strictly smaller, so of two equally good leans the more upright one stays.
    if (err < bestErr) best = p, bestErr = err;
  }
  return best;
}

// --------------------------------------------------------------- bike body

void frameTubes(MeshRecipe& m, const BikeLook& look, const Stance& s, Color paint) {
  const Color tube = look.frame == BikeFrame::Naked ? look.trim : shade(look.trim, 1.0f);
  // The swing arm's front joint. The frames other than the cruiser's also run their tubes to it,
  // so moving it moves both.
  const Vector3 pivot{0, 0.5f, -0.2f};
  switch (look.frame) {
    case BikeFrame::Naked:
      // A trellis: two rails from the head to the pivot, laced with diagonals.
      for (float x : {-0.12f, 0.12f}) {
        Vector3 top0 = s.head + Vector3(x * 0.6f, -0.04f, -0.04f), top1{x, 0.9f, -0.18f};
        Vector3 low0 = s.head + Vector3(x * 0.6f, -0.22f, -0.02f), low1 = pivot + Vector3(x, 0, 0);
        m.Tube(top0, top1, 0.035f, tube);
        m.Tube(low0, low1, 0.035f, tube);
        for (int i = 0; i < 4; ++i) {
          // Four equal sections. A diagonal starts on the top rail at t0 and ends on the lower
          // rail one section further back: the first joins 0 to 0.25, the last 0.75 to 1.
          float t0 = i / 4.0f, t1 = (i + 1) / 4.0f;
          Vector3 a = top0 + (top1 - top0) * t0, b = low0 + (low1 - low0) * t1;
          m.Tube(a, b, 0.028f, tube);
        }
        m.Tube(top1, low1, 0.03f, tube);
      }
      break;
    case BikeFrame::Cruiser:
      m.Tube(s.head, {0, 0.86f, -0.1f}, 0.06f, kBlack);
      m.Tube(s.head + Vector3(0, -0.1f, 0), {0, 0.3f, 0.28f}, 0.055f, kBlack);
      m.Tube({0, 0.3f, 0.28f}, {0, 0.3f, -0.25f}, 0.05f, kBlack);
      m.Tube({0, 0.3f, -0.25f}, {0, 0.86f, -0.1f}, 0.05f, kBlack);
      break;
    case BikeFrame::Sport:
      // A beam frame, mostly under the bodywork.
      for (float x : {-0.13f, 0.13f})
        m.Tube(s.head + Vector3(x * 0.5f, -0.1f, -0.02f), pivot + Vector3(x, 0.12f, 0), 0.07f,
               kMetal);
      break;
    // Dirt, adventure and standard share a closed loop: head to seat joint, down in front of the
    // engine, back beneath it, up to the pivot and on to the seat joint. Each tube starts or ends
    // on a point that another one uses, so change such a point in both places.
    default:
      m.Tube(s.head, {0, 0.93f, -0.08f}, 0.05f, kDark);
      m.Tube(s.head + Vector3(0, -0.06f, 0), {0, 0.36f, 0.3f}, 0.045f, kDark);
      m.Tube({0, 0.36f, 0.3f}, {0, 0.32f, -0.1f}, 0.045f, kDark);
      m.Tube({0, 0.32f, -0.1f}, pivot, 0.045f, kDark);
      m.Tube(pivot, {0, 0.93f, -0.08f}, 0.045f, kDark);
      break;
  }
  // Subframe under the seat to the tail, and the swing arm to the rear axle.
  m.Tube({0.1f, 0.88f, -0.15f}, {0.08f, 0.92f, -0.72f}, 0.03f, kDark);
  // The left rail repeats the right one with x negated; keep the two in step.
  m.Tube({-0.1f, 0.88f, -0.15f}, {-0.08f, 0.92f, -0.72f}, 0.03f, kDark);
  for (float x : {-0.11f, 0.11f})
    m.Tube(pivot + Vector3(x, 0, 0), kRear + Vector3(x, 0, 0),
           look.frame == BikeFrame::Sport ? 0.07f : 0.05f,
           look.frame == BikeFrame::Cruiser ? kChrome : kMetal);
  // Rear shock, and the chain on the left.
  m.Rod({0, 0.55f, -0.45f}, {0, 0.86f, -0.2f}, 0.035f, paint, 6);
  m.Tube({-0.13f, 0.45f, 0.02f}, {-0.13f, 0.42f, -0.75f}, 0.02f, kBlack);
}

void engineBlock(MeshRecipe& m, const BikeLook& look, Color accent) {
  switch (look.frame) {
    case BikeFrame::Cruiser:
      // A V-twin: two finned barrels in a V over a wide crankcase.
      m.Box({0, 0.44f, 0.0f}, {0.32f, 0.22f, 0.46f}, kDark);
      // One barrel leans 32 degrees back and the other 32 forward, both about the bike's x axis.
      for (float a : {-32.0f, 32.0f}) {
        Quaternion q = Quaternion::Euler(a, 0, 0);
        Vector3 c = Vector3(0, 0.64f, 0.0f) + q * Vector3(0, 0.02f, 0);
        m.Cylinder(c, 0.095f, 0.26f, kChrome, q, 8);
        // Fins at -0.08, 0 and 0.08 along the barrel. The offset is turned by q as well, otherwise
        // the fins would stack straight up instead of following the lean.
        for (int i = 0; i < 3; ++i)
          m.Cylinder(c + q * Vector3(0, -0.08f + 0.08f * i, 0), 0.12f, 0.02f, kDark, q, 8);
      }
      // Turning 90 degrees about z lays the cylinder's upright axis across the bike, so this
      // becomes a round cover on the left flank.
      m.Cylinder({-0.18f, 0.45f, 0.02f}, 0.12f, 0.04f, kChrome, Quaternion::Euler(0, 0, 90), 10);
      break;
    case BikeFrame::Dirt:
      m.Box({0, 0.52f, 0.12f}, {0.24f, 0.28f, 0.34f}, kDark);
      m.Box({0, 0.72f, 0.16f}, {0.18f, 0.14f, 0.2f}, kMetal);
      m.Box({0, 0.34f, 0.1f}, {0.26f, 0.04f, 0.42f}, kMetal);  // skid plate
      break;
    default:
      m.Box({0, 0.5f, 0.1f}, {0.28f, 0.3f, 0.42f}, kDark);
      m.Box({0, 0.7f, 0.18f}, {0.24f, 0.12f, 0.26f}, kMetal);
      // Thin dark plates at heights 0.67, 0.705 and 0.74, slightly wider than the 0.24 metal block
      // so that their edges show as cooling fins.
      for (int i = 0; i < 3; ++i)
        m.Box({0, 0.67f + 0.035f * i, 0.3f}, {0.26f, 0.015f, 0.1f}, kDark);
      m.Box({0.15f, 0.46f, 0.06f}, {0.03f, 0.16f, 0.2f}, accent);  // engine cover
      break;
  }
}

// Draws the pipes and also reports their open ends in the body's space. exhausts tells how many
// entries of the array are filled, so a new case has to set both.
void exhaust(MeshRecipe& m, const BikeLook& look, BikeModelPoints& out) {
  const Color pipe = look.frame == BikeFrame::Cruiser ? kChrome : kMetal;
  const Color can = look.frame == BikeFrame::Sport ? shade(look.trim, 1.2f) : kChrome;
  switch (look.exhaust) {
    case BikeExhaust::High: {
      Vector3 a{0.1f, 0.62f, 0.3f}, b{0.16f, 0.72f, 0.02f}, c{0.17f, 0.88f, -0.42f};
      m.Rod(a, b, 0.035f, pipe);
      m.Rod(b, c, 0.035f, pipe);
      Vector3 tip{0.18f, 0.95f, -0.82f};
      m.Rod(c, tip, 0.065f, can, 8);
      // A thin black disc turned to face along the bike: the open mouth of the silencer.
      m.Cylinder(tip, 0.05f, 0.02f, kBlack, Quaternion::Euler(90, 0, 0) * Quaternion::identity());
      out.exhaust[0] = tip;
      out.exhausts = 1;
      break;
    }
    case BikeExhaust::Underseat: {
      m.Rod({0, 0.5f, 0.3f}, {0, 0.36f, -0.05f}, 0.04f, pipe);
      m.Rod({0, 0.36f, -0.05f}, {0, 0.8f, -0.55f}, 0.04f, pipe);
      for (float x : {-0.07f, 0.07f}) {
        Vector3 tip{x, 0.9f, -0.95f};
        m.Rod({x, 0.86f, -0.6f}, tip, 0.055f, can, 8);
      }
      // Index 0 is the right tip and 1 the left, although the loop above draws the left one first.
      // These repeat the loop's end point, so change them together.
      out.exhaust[0] = {0.07f, 0.9f, -0.95f};
      out.exhaust[1] = {-0.07f, 0.9f, -0.95f};
      out.exhausts = 2;
      break;
    }
    case BikeExhaust::Twin: {
      // Two long pipes down the right side, one above the other.
      for (int i = 0; i < 2; ++i) {
        // The lower pipe runs at 0.4 and the upper at 0.52. The upper one also starts 0.2 further
        // back and ends 0.06 sooner, so the tips lie at z -0.9 and -0.84.
        float y = 0.4f + 0.12f * i;
        Vector3 from{0.12f, 0.6f + 0.05f * i, 0.22f - 0.2f * i}, bend{0.18f, y, 0.0f},
            tip{0.2f, y + 0.03f, -0.9f + 0.06f * i};
        m.Rod(from, bend, 0.035f, pipe);
        // The thin pipe ends 0.35 ahead of the tip and the silencer begins at 0.36, so they
        // overlap by 0.01 and no gap opens at the joint.
        m.Rod(bend, tip + Vector3(0, 0, 0.35f), 0.035f, pipe);
        m.Rod(tip + Vector3(0, 0, 0.36f), tip, 0.055f, can, 8);
        out.exhaust[i] = tip;
      }
      out.exhausts = 2;
      break;
    }
    case BikeExhaust::Side: {
      m.Rod({0.05f, 0.45f, 0.35f}, {0.12f, 0.38f, 0.0f}, 0.04f, pipe);
      m.Rod({0.12f, 0.38f, 0.0f}, {0.18f, 0.5f, -0.3f}, 0.04f, pipe);
      Vector3 tip{0.2f, 0.72f, -0.72f};
      // The cone is placed by its middle and stands along y. LookRotation points z down the pipe,
      // and the extra 90 degrees about x brings the cone's axis onto it; the order of the two
      // turns matters.
      m.Cone(
          (Vector3{0.18f, 0.5f, -0.3f} + tip) * 0.5f, 0.075f, 0.06f,
          Vector3::Distance({0.18f, 0.5f, -0.3f}, tip), can,
          Quaternion::LookRotation(tip - Vector3{0.18f, 0.5f, -0.3f}) * Quaternion::Euler(90, 0, 0),
          8);
      out.exhaust[0] = tip;
      out.exhausts = 1;
      break;
    }
    case BikeExhaust::Low: {
      m.Rod({0.05f, 0.55f, 0.33f}, {0.12f, 0.34f, 0.12f}, 0.035f, pipe);
      m.Rod({0.12f, 0.34f, 0.12f}, {0.16f, 0.42f, -0.38f}, 0.035f, pipe);
      Vector3 tip{0.17f, 0.5f, -0.85f};
      m.Rod({0.16f, 0.42f, -0.38f}, tip, 0.06f, can, 8);
      out.exhaust[0] = tip;
      out.exhausts = 1;
      break;
    }
  }
}

// Adds tank, seat and panels for the frame. Positions are mostly fixed numbers in the body's
// space; parts near the fork are measured from the stance's head and so move when the stance
// changes.
void bodywork(MeshRecipe& m, const BikeLook& look, const Stance& s, Color paint, Color accent) {
  const Color seat = kBlack;
  switch (look.frame) {
    case BikeFrame::Dirt:
      m.Box({0, 1.02f, 0.2f}, {0.26f, 0.2f, 0.36f}, paint);  // tank
      for (float x : {-0.15f, 0.15f})                        // radiator shrouds
        m.Box({x, 0.92f, 0.3f}, {0.05f, 0.22f, 0.3f}, paint, Quaternion::Euler(-18, 0, 0));
      // The dirt seat takes the accent colour; the other frames use the black one.
      m.Box({0, 1.08f, -0.3f}, {0.24f, 0.07f, 0.9f}, accent);  // long flat seat
      m.Box({0, 1.09f, -0.86f}, {0.18f, 0.03f, 0.42f}, paint, Quaternion::Euler(-14, 0, 0));
      for (float x : {-0.12f, 0.12f})  // side panels
        m.Box({x, 0.92f, -0.42f}, {0.03f, 0.18f, 0.34f}, paint);
      // High front mudguard off the fork crown.
      m.Box(s.head + Vector3(0, -0.14f, 0.24f), {0.15f, 0.025f, 0.48f}, paint,
            Quaternion::Euler(8, 0, 0));
      break;
    case BikeFrame::Naked:
      m.Box({0, 0.98f, 0.22f}, {0.36f, 0.24f, 0.46f}, paint);
      m.Box({0, 1.11f, 0.18f}, {0.28f, 0.06f, 0.36f}, shade(paint, 1.15f));
      m.Box({0, 0.99f, -0.28f}, {0.27f, 0.08f, 0.34f}, seat);
      m.Box({0, 1.06f, -0.58f}, {0.22f, 0.1f, 0.3f}, paint, Quaternion::Euler(-16, 0, 0));
      m.Box({0, 0.74f, 0.42f}, {0.3f, 0.22f, 0.05f}, kDark);  // radiator
      m.Box(s.head + Vector3(0, -0.16f, 0.22f), {0.16f, 0.03f, 0.36f}, paint,
            Quaternion::Euler(30, 0, 0));
      break;
    case BikeFrame::Adventure:
      m.Box({0, 1.0f, 0.22f}, {0.42f, 0.26f, 0.5f}, paint);
      for (float x : {-0.2f, 0.2f}) m.Box({x, 0.92f, 0.26f}, {0.04f, 0.2f, 0.36f}, accent);
      m.Box({0, 1.04f, -0.3f}, {0.3f, 0.09f, 0.58f}, seat);
      m.Box({0, 1.02f, -0.72f}, {0.28f, 0.05f, 0.3f}, kDark);  // rack
      // A beak under the headlight, and crash bars round the engine.
      m.Box(s.head + Vector3(0, -0.2f, 0.22f), {0.18f, 0.04f, 0.34f}, paint,
            Quaternion::Euler(22, 0, 0));
      for (float x : {-0.2f, 0.2f}) {
        m.Rod({x * 0.7f, 0.88f, 0.38f}, {x, 0.5f, 0.3f}, 0.02f, kMetal, 5);
        m.Rod({x, 0.5f, 0.3f}, {x * 0.8f, 0.38f, 0.0f}, 0.02f, kMetal, 5);
      }
      m.Box({0, 0.34f, 0.1f}, {0.28f, 0.04f, 0.44f}, kMetal);
      break;
    case BikeFrame::Cruiser:
      m.Ball({0, 0.98f, 0.18f}, {0.17f, 0.12f, 0.3f}, paint, Quaternion::Euler(-8, 0, 0), 8, 5);
      m.Cylinder({0, 1.1f, 0.2f}, 0.03f, 0.02f, kChrome);  // filler cap
      m.Box({0, 0.86f, -0.28f}, {0.34f, 0.08f, 0.42f}, seat);
      m.Box({0, 0.9f, -0.5f}, {0.22f, 0.1f, 0.1f}, seat);
      // A deep rear fender over the fat tyre.
      for (int i = 0; i < 4; ++i) {
        // Angles run from straight ahead upwards: 35, 65, 95 and 125 degrees, on a circle of 0.36
        // round the rear axle. Sine gives the height and cosine the forward part.
        float a = (35.0f + 30.0f * i) * Mathf::Deg2Rad;
        Vector3 at = kRear + Vector3(0, std::sin(a), std::cos(a)) * 0.36f;
        // A plate at 90 degrees, right over the axle, lies level; the tilt is the distance from
        // there. At 35 degrees it is +55, nose down at the front, and at 125 it is -35, sloping
        // down behind.
        m.Box(at, {0.3f, 0.03f, 0.2f}, paint,
              Quaternion::Euler(-(35.0f + 30.0f * i - 90.0f), 0, 0));
      }
      for (int i = 0; i < 3; ++i) {
        // The front fender follows the same rule at 50, 80 and 110 degrees. It belongs to the body
        // mesh, so it stays with the body when the front axle object moves.
        float a = (50.0f + 30.0f * i) * Mathf::Deg2Rad;
        Vector3 at = kFront + Vector3(0, std::sin(a), std::cos(a)) * 0.35f;
        m.Box(at, {0.2f, 0.025f, 0.2f}, paint,
              Quaternion::Euler(-(50.0f + 30.0f * i - 90.0f), 0, 0));
      }
      // Set just below the cruiser's pegs, which stand at x 0.22, height 0.48 and the same z, so
      // the boots appear to rest on the boards.
      for (float x : {-0.23f, 0.23f})  // floorboards
        m.Box({x, 0.44f, 0.3f}, {0.12f, 0.025f, 0.24f}, kDark);
      break;
    case BikeFrame::Sport:
      m.Box({0, 1.0f, 0.2f}, {0.34f, 0.2f, 0.42f}, paint, Quaternion::Euler(-6, 0, 0));
      m.Box({0, 1.03f, -0.22f}, {0.25f, 0.07f, 0.3f}, seat);
      m.Box({0, 1.08f, -0.6f}, {0.22f, 0.15f, 0.44f}, paint, Quaternion::Euler(-12, 0, 0));
      m.Box({0, 1.13f, -0.6f}, {0.05f, 0.01f, 0.4f}, accent, Quaternion::Euler(-12, 0, 0));
      break;
    case BikeFrame::Standard:
      m.Box({0, 0.96f, 0.24f}, {0.32f, 0.22f, 0.48f}, paint);
      m.Ball({0, 1.06f, 0.22f}, {0.16f, 0.07f, 0.24f}, paint, Quaternion::identity(), 8, 4);
      // The tank's sides are at 0.16, so strips centred at 0.17 sit outside them and stay visible.
      for (float x : {-0.17f, 0.17f}) m.Box({x, 0.94f, 0.22f}, {0.015f, 0.05f, 0.36f}, accent);
      m.Box({0, 0.99f, -0.32f}, {0.29f, 0.09f, 0.6f}, seat);
      m.Box({0, 0.93f, -0.72f}, {0.24f, 0.14f, 0.3f}, paint);
      for (float x : {-0.15f, 0.15f}) m.Box({x, 0.8f, -0.2f}, {0.05f, 0.15f, 0.22f}, paint);
      m.Box(kFront + Vector3(0, 0.36f, 0.02f), {0.16f, 0.03f, 0.42f}, paint,
            Quaternion::Euler(-4, 0, 0));
      break;
  }
  // Tail light at the back of the seat; a plate under it.
  m.Box({0, 0.95f, -0.935f}, {0.12f, 0.05f, 0.03f}, kTail);
  // Tail light and plate come after the switch, so they have the same place on each frame; a seat
  // or tail that reaches further back than about -0.93 would cover the light.
  m.Box({0, 0.78f, -0.97f}, {0.18f, 0.11f, 0.015f}, H::Hex(0xf0f0e8), Quaternion::Euler(-20, 0, 0));
}

// Draws whatever carries the headlight: bare lamps, a small nose or a full front. Parts hang from
// the fork's head, so they follow the stance, while the side panels of the larger fairings use
// fixed positions beside the engine.
void fairing(MeshRecipe& m, const BikeLook& look, const Stance& s, Color paint, Color accent) {
  const Vector3 nose = s.head + Vector3(0, -0.02f, 0.14f);
  switch (look.fairing) {
    case BikeFairing::None:
      if (look.frame == BikeFrame::Naked) {
        // Twin stacked lamps.
        m.Box(s.head + Vector3(0, -0.1f, 0.12f), {0.12f, 0.07f, 0.06f}, kLamp);
        m.Box(s.head + Vector3(0, -0.19f, 0.11f), {0.1f, 0.06f, 0.06f}, kLamp);
      } else {
        Quaternion q = Quaternion::Euler(90, 0, 0);
        // Lamp radius. The chrome housing is 0.015 wider and ends 0.16 ahead of the head, exactly
        // where the thin lamp disc begins, so the lamp shows inside a chrome ring.
        float r = look.frame == BikeFrame::Cruiser ? 0.1f : 0.08f;
        m.Cylinder(s.head + Vector3(0, -0.1f, 0.12f), r + 0.015f, 0.08f, kChrome, q, 10);
        m.Cylinder(s.head + Vector3(0, -0.1f, 0.165f), r, 0.01f, kLamp, q, 10);
      }
      if (look.numberPlate) {
        m.Box(s.head + Vector3(0, -0.02f, 0.1f), {0.26f, 0.22f, 0.03f}, H::Hex(0xf4f1e6),
              Quaternion::Euler(-15, 0, 0));
        // The plate is 0.015 thick on either side of its middle and this black bar is centred
        // 0.018 further forward, so it stands out from the face instead of vanishing inside the
        // plate.
        m.Box(s.head + Vector3(0, -0.02f, 0.118f), {0.06f, 0.13f, 0.005f}, kBlack,
              Quaternion::Euler(-15, 0, 0));
      }
      return;
    case BikeFairing::Nose:
      m.Box(nose, {0.34f, 0.24f, 0.2f}, paint, Quaternion::Euler(-25, 0, 0));
      m.Box(nose + Vector3(0, 0.2f, -0.04f), {0.3f, 0.26f, 0.02f}, kGlass,
            Quaternion::Euler(-28, 0, 0));
      m.Box(nose + Vector3(0, -0.04f, 0.1f), {0.2f, 0.07f, 0.03f}, kLamp,
            Quaternion::Euler(-25, 0, 0));
      if (look.numberPlate)
        m.Box(nose + Vector3(0, 0.02f, 0.12f), {0.08f, 0.1f, 0.01f}, H::Hex(0xf4f1e6),
              Quaternion::Euler(-25, 0, 0));
      return;
    // Half and full share the nose, lamps, screen and upper flanks. Full adds the lower flanks and
    // the belly pan.
    case BikeFairing::Half:
    case BikeFairing::Full: {
      // A pointed nose with two lamps and a screen, flanks down to the engine.
      m.Box(nose + Vector3(0, -0.06f, 0.0f), {0.42f, 0.3f, 0.28f}, paint,
            Quaternion::Euler(-20, 0, 0));
      m.Cone(nose + Vector3(0, -0.08f, 0.2f), 0.17f, 0.05f, 0.18f, paint,
             Quaternion::Euler(90, 0, 0), 6);
      // The lamp's turn comes from its own offset: 0.09 * 200 = 18 degrees, with the opposite sign
      // on the left, so the two mirror each other.
      for (float x : {-0.09f, 0.09f})
        m.Box(nose + Vector3(x, -0.06f, 0.2f), {0.1f, 0.05f, 0.03f}, kLamp,
              Quaternion::Euler(-30, x * 200.0f, 0));
      // Winglets also choose the screen: 0.24 tall and tilted 45 degrees with them, 0.16 and 35
      // degrees without.
      bool bubble = look.winglets;
      m.Box(nose + Vector3(0, 0.14f, -0.02f), {0.3f, bubble ? 0.24f : 0.16f, 0.02f}, kGlass,
            Quaternion::Euler(bubble ? -45.0f : -35.0f, 0, 0));
      for (float x : {-0.2f, 0.2f}) {
        m.Box({x, 0.8f, 0.34f}, {0.05f, 0.3f, 0.36f}, paint, Quaternion::Euler(-15, 0, 0));
        m.Box({x * 1.02f, 0.82f, 0.3f}, {0.01f, 0.04f, 0.34f}, accent,
              Quaternion::Euler(-15, 0, 0));
        if (look.fairing == BikeFairing::Full)
          m.Box({x * 0.95f, 0.52f, 0.08f}, {0.05f, 0.26f, 0.5f}, paint);
        // The roll changes sign with the side so that both winglets slope the same way seen from
        // the middle.
        if (look.winglets)
          m.Box({x * 1.25f, 0.86f, 0.42f}, {0.14f, 0.02f, 0.12f}, accent,
                Quaternion::Euler(0, 0, x > 0 ? -12.0f : 12.0f));
      }
      if (look.fairing == BikeFairing::Full)
        m.Box({0, 0.34f, 0.12f}, {0.34f, 0.06f, 0.5f}, paint);  // belly pan
      return;
    }
  }
}

// Panniers, top box and wing are separate switches and may be combined; none of them depends on
// the frame.
void luggage(MeshRecipe& m, const BikeLook& look, Color accent) {
  if (look.panniers)
    for (float x : {-0.3f, 0.3f}) {
      m.Box({x, 0.76f, -0.56f}, {0.15f, 0.32f, 0.44f}, H::Hex(0x3b4048));
      m.Box({x * 1.04f, 0.8f, -0.56f}, {0.02f, 0.22f, 0.34f}, accent);
    }
  if (look.topBox) m.Box({0, 1.16f, -0.78f}, {0.34f, 0.24f, 0.32f}, H::Hex(0x3b4048));
  if (look.wing) {
    for (float x : {-0.1f, 0.1f}) m.Box({x, 1.18f, -0.8f}, {0.02f, 0.14f, 0.04f}, kDark);
    m.Box({0, 1.26f, -0.82f}, {0.52f, 0.025f, 0.16f}, accent, Quaternion::Euler(-8, 0, 0));
  }
}

// Gathers what is fixed to the body into one mesh, so a bike's body costs a single renderer. Bars,
// lower fork legs and wheels are kept out because they hang on other objects. The parts are
// independent of each other, and points is filled by the exhaust step.
MeshRecipe bodyRecipe(const BikeLook& look, const Stance& s, Color paint, Color accent,
                      BikeModelPoints& points) {
  MeshRecipe m;
  frameTubes(m, look, s, paint);
  engineBlock(m, look, accent);
  exhaust(m, look, points);
  bodywork(m, look, s, paint, accent);
  fairing(m, look, s, paint, accent);
  luggage(m, look, accent);
  // Fork legs from the crown half way down to the axle, and the crown itself.
  Vector3 rake = (kFront - s.head).normalized();
  // The upper legs cover 0.62 of the way from head to axle and sliderRecipe covers 0.45 from the
  // axle up. Together that is 1.07, so they overlap by 0.07 of the length. On the standard frame
  // the length is about 0.61 and the overlap about 0.04; shrinking either share past that opens a
  // gap at rest.
  float len = Vector3::Distance(kFront, s.head);
  for (float x : {-0.09f, 0.09f})
    m.Rod(s.head + Vector3(x, 0, 0), s.head + Vector3(x, 0, 0) + rake * (len * 0.62f), 0.028f,
          look.frame == BikeFrame::Cruiser ? kChrome : kMetal, 6);
  m.Box(s.head + Vector3(0, -0.03f, 0), {0.24f, 0.05f, 0.09f}, kDark);
  m.Box(s.head + Vector3(0, -0.16f, 0.01f), {0.24f, 0.04f, 0.08f}, kDark);
  // Foot pegs and levers.
  for (float side : {-1.0f, 1.0f}) {
    // s.peg is the right one; the left mirrors x. The rod runs from 0.05 inside that point to 0.04
    // outside it.
    Vector3 peg{s.peg.x * side, s.peg.y, s.peg.z};
    m.Rod(peg - Vector3(0.05f * side, 0, 0), peg + Vector3(0.04f * side, 0, 0), 0.018f, kDark, 5);
  }
  return m;
}

// Drawn in the handlebar's own space, whose origin BikeBody puts at s.bar. Rise and sweep are
// therefore used without adding the bar's position, and the mesh can turn with the handlebar.
MeshRecipe barRecipe(const BikeLook& look, const Stance& s) {
  MeshRecipe m;
  const Color bar = look.frame == BikeFrame::Cruiser ? kChrome : kDark;
  m.Box({0, 0.0f, 0.0f}, {0.16f, 0.05f, 0.06f}, kDark);  // clamp
  // Instruments sit on the bar when there is no fairing.
  if (look.fairing == BikeFairing::None)
    m.Box({0, 0.04f, 0.05f}, {0.13f, 0.07f, 0.05f}, kBlack, Quaternion::Euler(-30, 0, 0));
  for (float side : {-1.0f, 1.0f}) {
    Vector3 end{side * s.barHalf, s.rise, s.sweep};
    Vector3 inner{side * 0.07f, 0.0f, 0.0f};
    // Unit direction from the clamp to the bar's end. Tube, grip, lever and mirror are spaced back
    // from the end along it, so they keep to the bar when its rise or sweep changes.
    Vector3 dir = (end - inner).normalized();
    // Stops 0.11 short of the end, where the black grip takes over.
    m.Rod(inner, end - dir * 0.11f, 0.016f, bar, 5);
    m.Rod(end - dir * 0.11f, end, 0.024f, kBlack, 6);  // grip
    m.Tube(end - dir * 0.13f + Vector3(0, 0, 0.02f), end - dir * 0.05f + Vector3(0, 0, 0.08f),
           0.012f, kMetal);  // lever
    // Mirrors for road bikes without a fairing; the dirt bike goes without. The stalk starts 0.16
    // from the end, which is 0.05 inside the grip.
    if (look.fairing == BikeFairing::None && look.frame != BikeFrame::Dirt) {
      Vector3 foot = end - dir * 0.16f;
      Vector3 top = foot + Vector3(side * 0.06f, 0.2f, -0.02f);
      m.Rod(foot, top, 0.008f, kDark, 4);
      m.Box(top, {0.1f, 0.06f, 0.02f}, kDark);
    }
  }
  return m;
}

// Lower fork legs in the front axle's space, meeting the upper legs at rest.
MeshRecipe sliderRecipe(const BikeLook& look) {
  MeshRecipe m;
  const Stance s = stanceOf(look.frame);
  // The same line from head to axle as in bodyRecipe. Legs start at the origin, the axle, and go
  // against rake, which is upwards. The direction is in the body's axes, so the front axle object
  // must not be turned against the body at rest. At 0.036 they are thicker than the 0.028 upper
  // legs and so swallow them where they overlap.
  Vector3 rake = (kFront - s.head).normalized();
  float len = Vector3::Distance(kFront, s.head);
  const Color c = look.frame == BikeFrame::Cruiser ? kChrome : kDark;
  for (float x : {-0.09f, 0.09f})
    m.Rod(Vector3(x, 0.0f, 0.0f), Vector3(x, 0, 0) - rake * (len * 0.45f), 0.036f, c, 6);
  return m;
}

// --------------------------------------------------------------- rider

MeshRecipe torsoRecipe(const BikeLook& look, Color body, Color accent, float pitch) {
  // Built upright with the origin at the hip joint; the torso object supplies the lean. pitch is
  // needed here for the head alone.
  MeshRecipe m;
  m.Box({0, 0.1f, 0.0f}, {0.3f, 0.2f, 0.2f}, kJacket);
  m.Box({0, 0.33f, 0.0f}, {0.38f, 0.28f, 0.24f}, kJacket);
  m.Box({0, 0.3f, -0.125f}, {0.26f, 0.3f, 0.04f}, shade(kJacket, 0.7f));  // back protector
  for (float x : {-0.12f, 0.12f}) m.Box({x, 0.28f, -0.148f}, {0.03f, 0.26f, 0.01f}, accent);
  // Shoulder pads close to kShoulder (0.18, 0.46), hiding the joint where the separate arm meshes
  // begin.
  for (float x : {-0.19f, 0.19f})
    m.Ball({x, 0.45f, 0.0f}, {0.075f, 0.07f, 0.08f}, kJacket, Quaternion::identity(), 6, 4);
  m.Cylinder({0, 0.52f, 0.02f}, 0.05f, 0.1f, kPants, Quaternion::identity(), 6);
  // The head looks ahead however far the rider leans.
  MeshRecipe head;
  head.Ball({0, 0.12f, 0.02f}, {0.145f, 0.15f, 0.165f}, look.helmet, Quaternion::identity(), 10, 6);
  // A stripe over the helmet: narrow across, but 0.003 larger in height and depth than the shell,
  // so just this band breaks through its surface.
  head.Ball({0, 0.122f, 0.02f}, {0.04f, 0.153f, 0.168f}, body, Quaternion::identity(), 10, 6);
  head.Box({0, 0.13f, 0.155f}, {0.22f, 0.075f, 0.05f}, kVisor);
  head.Box({0, 0.16f, 0.178f}, {0.16f, 0.012f, 0.01f}, kGlint);
  head.Box({0, 0.04f, 0.14f}, {0.16f, 0.06f, 0.06f}, shade(look.helmet, 0.8f));
  // Turns the head back by 0.8 of the lean. At 35 degrees that is 28, so the face ends 7 degrees
  // below level. Because the lean is baked into the mesh, it has to be part of the cache key.
  m.Add(head, Matrix4x4::TRS({0, 0.55f, 0.02f}, Quaternion::Euler(-pitch * 0.8f, 0, 0), {1, 1, 1}));
  return m;
}

// Both legs as one fixed mesh in the rider's space, with the seat as origin. They are bent once to
// reach the pegs and do not move afterwards, unlike the arms.
MeshRecipe legsRecipe(const Stance& s, Color accent) {
  MeshRecipe m;
  m.Box({0, 0.1f, -0.02f}, {0.3f, 0.17f, 0.26f}, kPants);
  for (float side : {-1.0f, 1.0f}) {
    Vector3 hip{side * 0.1f, kTorsoUp, 0.02f};
    // The ankle is 0.07 above the peg and 0.03 behind it; subtracting the seat moves it from the
    // body's space to the rider's. The standard right ankle becomes (0.16, -0.43, 0.07).
    Vector3 ankle = Vector3(s.peg.x * side, s.peg.y, s.peg.z) + Vector3(0, 0.07f, -0.03f) - s.hip;
    // The last argument tells which way the knee points: forward, somewhat up and a little
    // outwards.
    Vector3 knee = RiderAnimator::Bend(hip, ankle, kThigh, kShin, {side * 0.3f, 0.5f, 1.0f});
    // Laid off from the knee by the shin's length instead of taken from the ankle, so the shin
    // keeps its length even if a stance puts the peg out of reach.
    Vector3 foot = knee + (ankle - knee).normalized() * kShin;
    m.Tube(hip, knee, 0.15f, kPants);
    m.Tube(knee, foot, 0.12f, kPants);
    m.Ball(knee, {0.07f, 0.07f, 0.07f}, accent, Quaternion::identity(), 6, 4);
    m.Box(foot + Vector3(0, -0.03f, 0.05f), {0.11f, 0.11f, 0.26f}, kBoot);
  }
  return m;
}

// Runs from the joint at the origin along +z, so the upper arm is aimed by turning z towards the
// elbow.
MeshRecipe upperArmRecipe() {
  MeshRecipe m;
  m.Box({0, 0, kUpperArm * 0.5f}, {0.1f, 0.1f, kUpperArm}, kJacket);
  return m;
}

MeshRecipe foreArmRecipe(Color accent) {
  MeshRecipe m;
  // Sleeve from the elbow at 0 to 0.9 of the length. The glove is centred on the far end, the
  // point that meets the grip.
  m.Box({0, 0, kForeArm * 0.45f}, {0.085f, 0.085f, kForeArm * 0.9f}, kJacket);
  m.Box({0, 0, kForeArm * 0.82f}, {0.1f, 0.1f, 0.05f}, accent);
  m.Box({0, 0, kForeArm}, {0.095f, 0.095f, 0.1f}, kBlack);
  return m;
}

// --------------------------------------------------------------- wheels

MeshRecipe wheelRecipe(const BikeLook& look, float radius, bool front) {
  MeshRecipe m;
  // Thickness of the tyre as a share of the wheel's radius. The upper limit keeps the rim ring at
  // least 0.1 of the radius wide; at 0.5 it would shrink to nothing.
  const float k = std::clamp(look.tyre, 0.1f, 0.45f);
  const float tube = radius * k;
  // Widening applies to the rear wheel alone, so the front keeps its tyre's round section whatever
  // the look says.
  const float width = front ? 1.0f : std::clamp(look.rearWidth, 0.8f, 1.8f);
  const Color rim = look.frame == BikeFrame::Cruiser ? kChrome : look.trim;
  Quaternion side = Quaternion::Euler(0, 90, 0);  // the ring's axis along x
  m.Torus({}, radius - tube, tube, kTyre, side, 16, 5, {1, 1, width});
  m.Torus({}, radius - 2.0f * tube, radius * 0.045f, rim, side, 16, 3);
  m.Cylinder({}, radius * 0.18f, 0.12f, kMetal, Quaternion::Euler(0, 0, 90), 8);
  const float inner = radius - 2.0f * tube;
  if (look.spokes > 0) {
    for (int i = 0; i < look.spokes; ++i) {
      float a = 360.0f / look.spokes * i;
      Quaternion q = Quaternion::Euler(a, 0, 0);
      // Centred at 0.55 of the inner radius and 0.85 of it long, a spoke runs from 0.125 to 0.975:
      // it starts inside the hub and ends in the rim. The offset is turned by q along with the
      // box.
      m.Box(q * Vector3(0, inner * 0.55f, 0), {0.03f, inner * 0.85f, radius * 0.09f}, rim, q);
    }
  } else {
    // No cast spokes means wires: twelve, 30 degrees apart, starting by turns 0.04 left and right
    // of the middle and meeting at the rim's centre, as on a laced wheel.
    for (int i = 0; i < 12; ++i) {
      float a = 30.0f * i * Mathf::Deg2Rad;
      float x = (i % 2 ? 0.04f : -0.04f);
      m.Tube({x, 0, 0}, {0, std::sin(a) * inner, std::cos(a) * inner}, 0.008f, kMetal);
    }
  }
  // One brake disc on the right, at 0.07 and so clear of the hub, which ends at 0.06.
  if (front)
    m.Cylinder({0.07f, 0, 0}, radius * 0.5f, 0.012f, kMetal, Quaternion::Euler(0, 0, 90), 10);
  return m;
}

// Meshes are the same for the same bike and paint, and never changed once made: shared
// across bikes and scene loads.
std::shared_ptr<Mesh> cached(const std::string& part, const BikePaint& p, float extra,
                             const std::function<MeshRecipe()>& recipe) {
  using Key = std::tuple<std::string, int, std::array<float, 9>>;
  // Holds its meshes until the program ends. The key is the part's name, the bike's index, both
  // colours and one extra number. Whatever else a recipe depends on has to follow from the index
  // or go into extra, as the lean and the wheel radius do; otherwise the first mesh made is handed
  // out for different shapes.
  static std::map<Key, std::shared_ptr<Mesh>> made;
  Key key{part,
          p.index,
          {p.body.r, p.body.g, p.body.b, p.body.a, p.accent.r, p.accent.g, p.accent.b, p.accent.a,
           extra}};
  std::shared_ptr<Mesh>& m = made[key];
  // The recipe runs on a miss alone, so nothing may rely on its side effects. That is why BikeBody
  // works out the exhaust points separately.
  if (!m) m = recipe().Make(part);
  return m;
}

// One white material for all the parts, whose colours are given in the recipes. Changing it for
// one part would change it on the rest.
std::shared_ptr<Material> flat() {
  static std::shared_ptr<Material> m = Material::Create(Color::white());
  return m;
}

GameObject* drawn(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                  Vector3 at = {}) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->setLocalPosition(at);
  g->AddComponent<MeshRenderer>(std::move(mesh), flat());
  return g;
}

}  // namespace

// Adds new children on each call, so call it once per set of objects; a second call would draw the
// bike twice. The positions assume that the handlebar and the rider sit directly under the body,
// and the torso under the rider.
BikeModelPoints BikeBody(GameObject* mainBody, GameObject* handlebar, GameObject* rider,
                         GameObject* torso, const BikePaint& paint) {
  const BikeLook& look = BikeLook::ForBike(paint.index);
  const Stance s = stanceOf(look.frame);
  const float pitch = restPitch(s);
  BikeModelPoints points;
  Transform* body = mainBody->transform();

  MeshRecipe pipes;  // only the pipe ends are wanted from it here
  // Needed even when the mesh is already cached: then bodyRecipe does not run, and the returned
  // exhaust points would stay unset.
  exhaust(pipes, look, points);
  drawn("Frame", body, cached("BikeBody", paint, 0, [&] {
          BikeModelPoints unused;
          return bodyRecipe(look, s, paint.body, paint.accent, unused);
        }));

  Transform* bar = handlebar->transform();
  bar->setLocalPosition(s.bar);
  drawn("Bars", bar, cached("BikeBars", paint, 0, [&] { return barRecipe(look, s); }));
  // Index 0 is right and 1 left for grips, pegs and arms alike; the arms below rely on it to take
  // the grip of their own side.
  const float sides[2] = {1.0f, -1.0f};
  for (int i = 0; i < 2; ++i) {
    GameObject* grip = GameObject::Create(i == 0 ? "GripR" : "GripL", bar);
    // gripOf answers in the body's space and the grip is a child of the bar, so the bar's position
    // is taken off. The standard right grip becomes (0.265, 0.03, -0.07). As a child it turns with
    // the handlebar.
    grip->transform()->setLocalPosition(gripOf(s, sides[i]) - s.bar);
    points.grips[i] = grip->transform();
    GameObject* peg = GameObject::Create(i == 0 ? "PegR" : "PegL", body);
    peg->transform()->setLocalPosition({s.peg.x * sides[i], s.peg.y, s.peg.z});
    points.pegs[i] = peg->transform();
  }

  Transform* r = rider->transform();
  r->setLocalPosition(s.hip);
  r->setLocalRotation(Quaternion::identity());
  drawn("Legs", r, cached("RiderLegs", paint, 0, [&] { return legsRecipe(s, paint.accent); }));
  Transform* t = torso->transform();
  t->setLocalPosition({0, kTorsoUp, 0});
  // The same lean that was baked, reversed, into the head's mesh below; the two must come from one
  // value.
  t->setLocalRotation(Quaternion::Euler(pitch, 0, 0));
  drawn("Jacket", t, cached("RiderTorso", paint, pitch, [&] {
          return torsoRecipe(look, paint.body, paint.accent, pitch);
        }));

  RiderAnimator* anim = rider->GetComponent<RiderAnimator>();
  // Reuses an animator already on the rider, so there are not two posing the same arms.
  if (!anim) anim = rider->AddComponent<RiderAnimator>();
  anim->torso = t;
  anim->upperArmLength = kUpperArm;
  anim->foreArmLength = kForeArm;
  // An empty paint in the key: the upper arm shows no paint colour, so one mesh serves all bikes.
  // The forearm has an accent cuff and needs the real paint.
  auto upper = cached("UpperArm", {}, 0, [] { return upperArmRecipe(); });
  auto fore = cached("ForeArm", paint, 0, [&] { return foreArmRecipe(paint.accent); });
  for (int i = 0; i < 2; ++i) {
    RiderAnimator::Arm& arm = anim->arms[i];
    arm.upper = drawn(i == 0 ? "UpperArmR" : "UpperArmL", r, upper)->transform();
    arm.fore = drawn(i == 0 ? "ForeArmR" : "ForeArmL", r, fore)->transform();
    arm.grip = points.grips[i];
    // Given in the torso's space, though the arm objects are children of the rider, so the
    // animator has to carry it over through the torso's pose.
    arm.shoulder = {kShoulder.x * sides[i], kShoulder.y, kShoulder.z};
    arm.side = sides[i];
  }
  // Comes after the torso's lean, the lengths and both arms are set, since the pose is taken from
  // them. Reaching for the grips then puts the arms in place at once.
  anim->TakeRestPose();
  anim->ReachForGrips();
  return points;
}

// A child of the front axle object, so the lower legs travel with the wheel while the upper ones
// stay on the body.
void ForkSliders(GameObject* frontAxle, const BikePaint& paint) {
  const BikeLook& look = BikeLook::ForBike(paint.index);
  drawn("ForkSliders", frontAxle->transform(),
        cached("ForkSliders", paint, 0, [&] { return sliderRecipe(look); }));
}

void Wheel(GameObject* wheel, float radius, const BikePaint& paint, bool front) {
  const BikeLook& look = BikeLook::ForBike(paint.index);
  // The tyre's own forward is the axle, as a ring round its z axis turned across the bike
  // has it: the wheel is drawn that way round.
  auto mesh = cached(front ? "FrontWheel" : "RearWheel", paint, radius, [&] {
    // wheelRecipe has the axle along x. Turning the mesh by -90 degrees and the object by +90
    // cancels out, so the wheel looks as it was built while the Tyre object's own z lies along the
    // axle. Change one turn and the other must follow.
    MeshRecipe turned;
    turned.Add(wheelRecipe(look, radius, front),
               Matrix4x4::TRS({}, Quaternion::Euler(0, -90, 0), {1, 1, 1}));
    return turned;
  });
  drawn("Tyre", wheel->transform(), mesh)
      ->transform()
      ->setLocalRotation(Quaternion::Euler(0, 90, 0));
}

}  // namespace rr::visuals
