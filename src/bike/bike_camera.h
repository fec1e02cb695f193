#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"

namespace engine {
class Rigidbody;
class Image;
class Text;
}  // namespace engine

namespace rr {

class BikeControl;

// The chase camera: follows the ridden bike from behind and above, widens its view with
// speed, offers the bike's own viewpoints and draws speed, gear, revs and nitro.
// The on-screen buttons reach the bike through its hooks.
//
// The chase view keeps the horizon of level ground at `horizonFromTop` of the screen's
// height and the bike where it was at the resting field of view: as the view widens the
// camera closes in (the bike keeps its size while the world streams past), and the pitch
// follows the field of view.
class BikeCamera : public engine::Component {
 public:
  struct BikeUIClass {
    engine::Ref<engine::Image> tachometerNeedle;
    engine::Ref<engine::Image> barShiftGUI;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> GearText;
  };

  static inline engine::Ref<BikeCamera> _instance;

  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Transform> BikerMan;
  float smooth = 0.3f;
  // Behind the bike at the resting field of view of 60 degrees, and above its origin.
  float distance = 7.7f;
  float height = 4.1f;
  // The pitch in use, degrees: set every frame from the horizon's place and the view.
  float Angle = 8.2f;
  float horizonFromTop = 0.375f;
  std::vector<engine::Ref<engine::Transform>> cameraSwitchView;
  BikeUIClass BikeUI;
  int lineOfSightMask = 0;
  int Switch = 0;

  void BikeAccelForward(float amount);
  void BikeAccelBack(float amount);
  void BikeSteer(float amount);
  void BikeHandBrake(bool HBrakeing);
  void BikeShift(bool Shifting);
  void RestBike();
  void CameraSwitch();
  void PoliceLightSwitch();
  void ShowBikeUI();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // What the displays show, also when no widgets are attached.
  float fieldOfView() const { return fov_; }
  float needleAngle() const { return thisAngle; }
  const std::string& shownSpeed() const { return shownSpeed_; }
  const std::string& shownGear() const { return shownGear_; }
  engine::Color shownGearColor() const { return shownGearColor_; }
  float shownNitro() const { return shownNitro_; }
  float restLockout() const { return restTime; }
  BikeControl* bike() const { return bikeScript.get(); }
  // The camera's jolt after the bike lands from a jump, metres from its chase place.
  engine::Vector3 shakeOffset() const { return shake_; }

  // The field of view the chase settles at for a display speed.
  static float FieldOfViewFor(float speed);

 private:
  void takeTarget();
  void followLandings(float dt);

  float yVelocity = 0.0f;
  int gearst = 0;
  float thisAngle = -150.0f;
  float restTime = 0.0f;
  engine::Ref<engine::Rigidbody> myRigidbody;
  engine::Ref<BikeControl> bikeScript;
  int PLValue = 0;

  engine::Ref<engine::Transform> takenFrom_;
  float fov_ = 60.0f;
  long long shownWhole_ = 0;
  std::string shownSpeed_ = "0";
  std::string shownGear_ = "N";
  engine::Color shownGearColor_ = engine::Color::white();
  float shownNitro_ = 1.0f;
  // Landings: how long the bike has been in the air and how fast it came down.
  float airTime_ = 0.0f, fallSpeed_ = 0.0f;
  float shakeSize_ = 0.0f, shakeAge_ = 0.0f;
  engine::Vector3 shake_;
};

}  // namespace rr
