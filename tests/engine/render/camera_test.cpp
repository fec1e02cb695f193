/*
 * Checks how a camera maps between world and screen, where its picking rays start and point, and
 * how the main camera and the aspect ratio are found. The numbers rest on a screen of 1280 by 720,
 * with its centre at 640, 360 and y growing upwards.
 */
#include "engine/render/camera.h"

#include "engine/core/transform.h"
#include "render_fixture.h"

using namespace engine;

namespace {
Camera* makeCamera(Vector3 pos, Quaternion rot, const char* tag = "MainCamera") {
  GameObject* go = GameObject::Create("Cam");
  go->tag = tag;
  go->transform()->SetPositionAndRotation(pos, rot);
  return go->AddComponent<Camera>();
}
}  // namespace

using CameraTest = RenderTest;

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
  Camera* cam = makeCamera({1, 2, -10}, Quaternion::Euler(10, 20, 0));
  Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 25.0f;
  // A point 25 units straight ahead lands in the centre, and z carries its depth, which the way
  // back to world space needs.
  Vector3 s = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 640, 0.01f);
  EXPECT_NEAR(s.y, 360, 0.01f);
  EXPECT_NEAR(s.z, 25, 1e-3f);
  const Vector3 points[] = {{3, 4, 5}, {-8, 1, 30}, {0, -3, 2}};
  for (Vector3 p : points) {
    Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
    EXPECT_NEAR(Vector3::Distance(back, p), 0.0f, 1e-3f);
  }
  // Right of the camera is the right of the screen, above it the top.
  Vector3 right = cam->WorldToScreenPoint(ahead + cam->transform()->right() * 3.0f);
  Vector3 up = cam->WorldToScreenPoint(ahead + cam->transform()->up() * 3.0f);
  EXPECT_GT(right.x, 640);
  EXPECT_GT(up.y, 360);
}

TEST_F(CameraTest, ScreenPointRaysStartOnTheNearPlaneAndPassThroughThePixel) {
  Camera* cam = makeCamera({0, 1, 0}, Quaternion::identity());
  // 90 degrees from top to bottom leaves 45 on either side of the centre.
  cam->fieldOfView = 90;
  Ray centre = cam->ScreenPointToRay({640, 360});
  EXPECT_NEAR(Vector3::Distance(centre.origin, {0, 1, cam->nearClipPlane}), 0, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(centre.direction, Vector3::forward()), 0, 1e-4f);
  // Top edge at 90 degrees vertical: 45 degrees up.
  Ray top = cam->ScreenPointToRay({640, 720});
  EXPECT_NEAR(Vector3::Angle(top.direction, Vector3::forward()), 45, 0.01f);
  EXPECT_GT(top.direction.y, 0);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraAndAspectFollowsTheScreen) {
  Camera* other = makeCamera({}, Quaternion::identity(), "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* main = makeCamera({}, Quaternion::identity());
  EXPECT_EQ(Camera::main(), main);
  main->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Of the two cameras made, the disabled one leaves this list too.
  EXPECT_EQ(Camera::allCameras().size(), 1u);
  EXPECT_NEAR(other->aspect(), 1280.0f / 720.0f, 1e-5f);
  Screen::SetResolution(600, 800);
  // 600 / 800 = 0.75, without touching the camera.
  EXPECT_NEAR(other->aspect(), 0.75f, 1e-5f);
  other->rect = {0, 0, 0.5f, 1};
  // rect is given in fractions of the screen: 0.5 of 600 is 300.
  EXPECT_NEAR(other->pixelRect().width, 300, 1e-3f);
}
