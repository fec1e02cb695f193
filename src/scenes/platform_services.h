#pragma once

namespace engine {
class GameObject;
}

namespace rr {

// Analytics, social login, share, reminders and the full-screen switch on the first
// scene's surviving services object.
void AddPlatformServices(engine::GameObject* services);

}  // namespace rr
