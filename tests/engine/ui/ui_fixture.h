/*
 * Puts a canvas in an empty world so that UI tests can build boxes and images in code and then
 * measure what is drawn. SetUp makes the canvas, box and image hang elements under it, and overlay
 * collects the draw list for the current screen size. The static area and bounds reduce that list
 * to numbers a test can compare, with ExpectRectNear for whole rectangles.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/render_fixture.h"

// An empty world, a 1280x720 screen and a canvas authored at 1280x720.
class UiTest : public RenderTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, since the canvas object needs the world and screen it prepares.
    RenderTest::SetUp();
    engine::GameObject* go = engine::GameObject::Create("Canvas");
    canvas = go->AddComponent<engine::Canvas>();
  }

  engine::RectTransform* box(const std::string& name, engine::Transform* parent,
                             engine::Vector2 pos, engine::Vector2 size,
                             engine::Vector2 anchor = {0.5f, 0.5f}) {
    // A null parent means the canvas root, so top-level boxes can be made without naming it.
    engine::GameObject* go = engine::GameObject::Create(name, parent ? parent : root());
    engine::RectTransform* rt = go->AddComponent<engine::RectTransform>();
    // Both anchors sit on one point, which leaves sizeDelta to carry the box's whole size.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->setAnchoredPosition(pos);
    return rt;
  }
  engine::Image* image(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                       engine::Vector2 size) {
    return box(name, parent, pos, size)->gameObject()->AddComponent<engine::Image>();
  }
  engine::Transform* root() const { return canvas->transform(); }

  // What the UI draws this frame.
  static engine::UiDrawList overlay() {
    engine::UiDrawList l;
    engine::UiSystem::instance().BuildOverlay(l, engine::Screen::width(), engine::Screen::height());
    return l;
  }
  // Area covered by the triangles of a draw list, in square pixels.
  static float area(const engine::UiDrawList& l) {
    float a = 0;
    // The absolute cross product makes winding irrelevant: (0,0), (10,0), (0,10) gives 100 * 0.5 =
    // 50. Triangles that overlap are counted twice, and leftover indices short of a triangle are
    // skipped.
    for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
      const auto &p = l.vertices[l.indices[i]], &q = l.vertices[l.indices[i + 1]],
                 &r = l.vertices[l.indices[i + 2]];
      a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
  }
  static engine::Rect bounds(const engine::UiDrawList& l) {
    // Without this an empty list would return the inverted start values below as a huge rectangle.
    if (l.vertices.empty()) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const auto& v : l.vertices) {
      x0 = std::fmin(x0, v.x), y0 = std::fmin(y0, v.y);
      x1 = std::fmax(x1, v.x), y1 = std::fmax(y1, v.y);
    }
    return engine::Rect::MinMaxRect(x0, y0, x1, y1);
  }

  engine::Canvas* canvas = nullptr;
};

inline void ExpectRectNear(engine::Rect a, engine::Rect b, float eps = 0.01f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.width, b.width, eps);
  EXPECT_NEAR(a.height, b.height, eps);
}
