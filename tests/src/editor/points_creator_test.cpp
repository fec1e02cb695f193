/*
 * Drives the marker tool as an author would: a camera looks down on the mini level, screen points
 * are dropped as markers, and the save is read back with the level reader.
 */
#include "src/editor/points_creator.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "src/content/level_data.h"
#include "tests/src/game/level_fixture.h"

using namespace engine;

namespace rr::testing {

// Authoring: clicks on the ground drop markers; the save writes them as the rings.
TEST_F(LevelTest, PathMarkersBecomeTheLevelsRings) {
  loadMini();
  GameObject* camObj = GameObject::Create("EditorCamera");
  // Pitched 90 degrees to look straight down from above x 30, so the middle of the screen meets
  // the ground at x 30, z 0.
  camObj->transform()->SetPositionAndRotation({30, 100, 0}, Quaternion::Euler(90, 0, 0));
  Camera* cam = camObj->AddComponent<Camera>();
  GameObject* marker = GameObject::CreateTemplate("PathPoint");
  PointsCreator* pc = GameObject::Create("PointsCreator")->AddComponent<PointsCreator>();
  pc->Cam = cam;
  pc->pathPoint = marker;
  std::filesystem::path file = dir / "level_02.json";
  // Saving rewrites the file, so the tool gets a copy in the test's folder.
  std::filesystem::copy_file(LevelFilePath(2), file);
  pc->levelFile = file.string();

  Vector2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  ASSERT_TRUE(pc->DropAt({size.x * 0.5f, size.y * 0.5f, 0}));
  ASSERT_TRUE(pc->DropAt({size.x * 0.75f, size.y * 0.5f, 0}));
  // A point 40 screen heights up misses the ground and leaves no marker, so two remain.
  EXPECT_FALSE(pc->DropAt({size.x * 0.5f, size.y * 40.0f, 0})) << "beyond the ground";
  std::vector<Vector3> m = pc->markers();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NEAR(m[0].x, 30.0f, 0.05f);
  EXPECT_NEAR(m[0].y, 0.8f, 0.01f);
  EXPECT_NEAR(m[0].z, 0.0f, 0.05f);
  EXPECT_GT(m[1].x, 31.0f);
  ASSERT_TRUE(pc->SaveRings());
  std::string err;
  auto d = LoadLevelData(file, err);
  ASSERT_TRUE(d) << err;
  ASSERT_EQ(d->rings.size(), 2u);
  EXPECT_NEAR(d->rings[0].position.x, m[0].x, 0.01f);
  EXPECT_FALSE(d->coins.empty()) << "the rest of the level is kept";
}

}  // namespace rr::testing
