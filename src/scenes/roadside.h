#pragma once
#include <vector>

#include "engine/math/vector3.h"

namespace engine {
class Transform;
}

namespace rr::riding {

struct Palette;

// Metres either side of the riding line (start, then the rings) kept clear: the track
// itself and a verge; only markers and grass stand inside the verge.
constexpr float kTrackHalfWidth = 1.9f;
constexpr float kClearLine = 5.0f;

// Everything along a level's route, grouped by ground cell into a few combined meshes:
// the track that joins start and rings, posts that mark it, and the roadside of the
// environment (forest: trees, undergrowth, rocks, fences, turn signs; valley: snowy pines,
// rocks, drifts, snow poles). Nothing of it collides.
void Roadside(const std::vector<engine::Vector3>& route, const Palette& p,
              engine::Transform* parent);

}  // namespace rr::riding
