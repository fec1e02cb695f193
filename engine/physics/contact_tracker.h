#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/physics/collision.h"

class btCollisionDispatcher;
class btPersistentManifold;
class btVector3;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

namespace physics_detail {

// Trigger and contact messages: after each step, the touching pairs of colliders are
// compared with the last step's, and each side hears Enter, Stay or Exit (triggers by the
// other collider, solid contacts with the points, impulse and relative velocity).
class ContactTracker {
 public:
  // Solid contacts count this far apart.
  static constexpr float kContactSlop = 0.01f;

  // Reads this step's touching pairs from Bullet's manifolds.
  void gather(const btCollisionDispatcher& dispatcher);
  // Sends the messages: exits, then enters, then stays. Stops as soon as `generation`
  // changes (a message reset the world).
  void dispatch(const uint64_t& generation);
  // A collider leaving the world sends nothing more.
  void forget(const Collider* c);
  void clear();

 private:
  struct RawPair {
    uint64_t idA, idB;
    Collider* a;
    Collider* b;
    const btPersistentManifold* manifold;
    bool flip;  // a is the manifold's body 1
    bool trigger;
  };
  struct ActivePair {
    uint64_t idA = 0, idB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    uint32_t contactStart = 0, contactCount = 0;
    Vector3 relativeVelocity, impulse;  // as seen from a
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    ActivePair pair;
    GameObject* objA;
    GameObject* bodyObjA;
    GameObject* objB;
    GameObject* bodyObjB;
    Rigidbody* bodyA;
    Rigidbody* bodyB;
  };

  static Vector3 pointVelocity(const Collider* c, const btVector3& p);
  static bool keyLess(const ActivePair& x, const ActivePair& y);
  static Event makeEvent(Kind k, const ActivePair& p);
  bool sendTo(GameObject* obj, Kind kind, bool trigger, Collider* other, const Collision& c,
              uint64_t gen);
  bool deliver(const Event& e, uint64_t gen);

  std::vector<RawPair> raw_;
  std::vector<ActivePair> prev_, cur_;
  std::vector<ContactPoint> contacts_;
  std::vector<Event> events_;
  const uint64_t* generation_ = nullptr;
};

}  // namespace physics_detail
}  // namespace engine
