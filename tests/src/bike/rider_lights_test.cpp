/*
 * Checks what goes with the bike: the rider's pose and grip, the ragdoll switch, the booster
 * effect, recovery from a crash, the level-complete hold and the police lights. Most tests ride or
 * set a flag, run steps and then read the result. Where the immediate effect matters, they call
 * the method and check before a step can alter it. The crash flag links bike and rider: the bike's
 * physics step reacts to it, and the rider's frame clears it.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/math/mathf.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "src/bike/bike_animation.h"
#include "src/bike/police_lights.h"
#include "src/bike/rider_animator.h"
#include "tests/src/bike/bike_fixture.h"

using namespace engine;

namespace rr::testing {
namespace {

TEST_F(BikeTest, RiderFollowsSteeringSpeedAndGroundAndIsReseatedAfterReset) {
  load();
  BikeAnimation* ba = BikeAnimation::_instance;
  ASSERT_TRUE(ba);
  RiderAnimator* anim = bike->bikeSetting.bikerMan->gameObject()->GetComponent<RiderAnimator>();
  ASSERT_TRUE(anim);
  settle();
  cam->BikeAccelForward(1.0f);
  steps(400);
  ASSERT_GT(bike->speed, 50.0f);
  cam->BikeSteer(0.5f);
  steps(30);
  // The animator gets the bike's ramped steering, not the raw 0.5 handed to the camera.
  EXPECT_NEAR(anim->GetFloat("right"), bike->steer, 1e-5f);
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), bike->speed);
  EXPECT_TRUE(anim->GetBool("grounded"));

  // knocked off its seat, the rider is put back on MainBody at the resting pose
  Transform* rider = bike->bikeSetting.bikerMan;
  // Taken in local space before the rider is detached, so it can be compared after reseating even
  // though the bike has moved on in the meantime.
  Vector3 seat = rider->localPosition();
  rider->SetParent(nullptr);
  rider->setPosition({100, 5, 100});
  bike->crash = true;
  ba->Reset_Bike();
  steps(1);
  EXPECT_EQ(rider->parent(), bike->bikeSetting.MainBody.get());
  EXPECT_LT(Vector3::Distance(rider->localPosition(), seat), 1e-4f);
  EXPECT_FALSE(bike->crash);
}

// Through a slalom at speed the bars turn and the bike leans, and the rider holds on:
// both hands stay on the grips, and the rider leans the way the bike does.
TEST_F(BikeTest, RiderKeepsBothHandsOnTheGripsThroughTurnsAndLeans) {
  load();
  RiderAnimator* anim = bike->bikeSetting.bikerMan->gameObject()->GetComponent<RiderAnimator>();
  ASSERT_TRUE(anim && anim->torso);
  settle();
  cam->BikeAccelForward(1.0f);
  steps(200);
  Transform* body = bike->bikeSetting.MainBody;
  float widestLean = 0.0f, widestSteer = 0.0f, farthestHand = 0.0f;
  for (int i = 0; i < 400; ++i) {
    // Whole-number division makes blocks of 100 frames: 1 for frames 0 to 99, -1 for 100 to 199,
    // and so on.
    cam->BikeSteer((i / 100) % 2 ? -1.0f : 1.0f);
    steps(1);
    for (const RiderAnimator::Arm& arm : anim->arms) {
      ASSERT_TRUE(arm.fore && arm.grip);
      // The fore arm's own position is its near end; the hand lies foreArmLength further along its
      // forward axis.
      Vector3 hand = arm.fore->position() + arm.fore->forward() * anim->foreArmLength;
      farthestHand = std::max(farthestHand, Vector3::Distance(hand, arm.grip->position()));
    }
    // Lean: how far an up axis tips across the bike, seen along the bike's heading.
    Transform* bt = bike->transform();
    // Both parts are measured against the bike's own axes, so its heading drops out. An up axis
    // with 0.17 along right and 0.98 along up leans about 10 degrees, and a lean to the other side
    // is negative.
    auto lean = [bt](Vector3 up) {
      return std::atan2(Vector3::Dot(up, bt->right()), Vector3::Dot(up, bt->up())) * Mathf::Rad2Deg;
    };
    float bodyLean = lean(body->up()), riderLean = lean(anim->torso->up());
    // Between turns the lean passes through zero, where a tiny difference between bike and rider
    // would give opposite signs. The direction is compared only beyond 5 degrees; the 15 degree
    // limit below applies to every frame.
    if (std::fabs(bodyLean) > 5.0f) {
      EXPECT_EQ(bodyLean > 0, riderLean > 0) << "frame " << i;
    }
    EXPECT_LT(std::fabs(riderLean - bodyLean), 15.0f) << "frame " << i;
    widestLean = std::max(widestLean, std::fabs(bodyLean));
    widestSteer = std::max(widestSteer, std::fabs(bike->wheels[0].collider->steerAngle()));
  }
  EXPECT_LT(farthestHand, 0.02f);
  // These two minimums keep the test meaningful: on a straight, upright ride the grip and lean
  // checks would prove little.
  EXPECT_GT(widestLean, 8.0f) << "the slalom leaned the bike";
  EXPECT_GT(widestSteer, 3.0f) << "and turned the bars";
}

// The argument works opposite to the method's name: true makes the limb physical, with a
// non-kinematic body and its collider on, and false undoes both.
TEST_F(BikeTest, RagdollPartsArePhysicalOnlyWhenActive) {
  load();
  Transform* rider = bike->bikeSetting.bikerMan;
  GameObject* limb = GameObject::Create("Limb", rider);
  Rigidbody* body = limb->AddComponent<Rigidbody>();
  Collider* shape = limb->AddComponent<SphereCollider>();
  BikeAnimation::_instance->DisableRagdoll(true);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(shape->enabled());
  BikeAnimation::_instance->DisableRagdoll(false);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(shape->enabled());
}

TEST_F(BikeTest, BoosterPlaysTheCameraEffect) {
  load();
  // The effect is found by its place as the second child of the main camera, so reordering those
  // children breaks this lookup.
  ParticleSystem* fx =
      Camera::main()->transform()->GetChild(1)->gameObject()->GetComponent<ParticleSystem>();
  ASSERT_TRUE(fx);
  bike->Enable_Booster();
  EXPECT_TRUE(fx->isPlaying());
  // At 0.02 s a step this is 2.2 seconds. Emission is what must have ended by then; particles
  // already in the air may live longer.
  steps(110);
  EXPECT_FALSE(fx->isEmitting());
}

TEST_F(BikeTest, CrashFreesTheBodyUntilTheRiderStraightensIt) {
  load();
  settle(0.5f);
  bike->crash = true;
  // Only the physics step runs here, because a full frame would also let the rider clear the crash
  // before the freed state could be seen. In that state the wheel colliders are off and the
  // wheel's plain collider takes over.
  bike->FixedUpdate();
  EXPECT_EQ(rb().constraints(), RigidbodyConstraints::None);
  EXPECT_FALSE(front().enabled());
  EXPECT_FALSE(rear().enabled());
  Collider* plain = bike->wheels[1].wheel->gameObject()->GetComponent<Collider>();
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->enabled());
  steps(1);  // the rider's frame puts the bike back on its wheels
  EXPECT_FALSE(bike->crash);
  // Clearing the flag does not restore the wheels by itself; the next physics step sees it and
  // swaps colliders and constraints back.
  steps(1);
  EXPECT_EQ(rb().constraints(), RigidbodyConstraints::FreezeRotationZ);
  EXPECT_TRUE(rear().enabled());
  EXPECT_FALSE(plain->enabled());
}

TEST_F(BikeTest, LevelCompleteActionHoldsTheBike) {
  load();
  // No step follows, so the brake, the full back pedal and gear 0 must all be set by the call
  // itself.
  BikeAnimation::_instance->LC_Action();
  EXPECT_TRUE(bike->brake);
  EXPECT_FLOAT_EQ(bike->accelBack, -1.0f);
  EXPECT_EQ(bike->currentGear, 0);
}

TEST_F(BikeTest, PoliceLightsFlashInTurnsAndSwitchOffWithE) {
  load();
  GameObject* redObj = GameObject::Create("Red", bike->transform());
  GameObject* blueObj = GameObject::Create("Blue", bike->transform());
  Light* red = redObj->AddComponent<Light>();
  Light* blue = blueObj->AddComponent<Light>();
  AudioSource* siren = bike->gameObject()->AddComponent<AudioSource>();
  PoliceLights* pl = bike->gameObject()->AddComponent<PoliceLights>();
  pl->RedLights = {red};
  pl->BlueLights = {blue};
  pl->policeAudioSource = siren;
  // 50 steps per second times 0.02 s is one step per frame, so the 24 frames below cover the
  // 12-step cycle twice and no step is skipped.
  pl->time = 50.0f;  // one light step per frame of 0.02 s

  cam->PoliceLightSwitch();
  EXPECT_TRUE(pl->activeLight);
  bool sawRed = false, sawBlue = false, sawBoth = false;
  for (int i = 0; i < 24; ++i) {
    steps(1);
    sawRed |= red->intensity > 0 && blue->intensity == 0;
    sawBlue |= blue->intensity > 0 && red->intensity == 0;
    sawBoth |= red->intensity > 0 && blue->intensity > 0;
    EXPECT_GE(pl->step(), 1);
    EXPECT_LE(pl->step(), 12);
  }
  EXPECT_TRUE(sawRed);
  EXPECT_TRUE(sawBlue);
  EXPECT_FALSE(sawBoth);
  EXPECT_FALSE(siren->isPlaying());  // no clips: nothing to play

  cam->PoliceLightSwitch();
  EXPECT_FALSE(pl->activeLight);
  // The switch only changes the flag that is checked above; the lights are read after a further
  // frame, by which time both must be at 0.
  steps(1);
  EXPECT_EQ(red->intensity, 0.0f);
  EXPECT_EQ(blue->intensity, 0.0f);
}

}  // namespace
}  // namespace rr::testing
