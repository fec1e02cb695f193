#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "input_fixture.h"

using namespace engine;

// The wiring the game uses: every pointer event of the input module goes to the UI.
TEST_F(InputTest, ScriptedTapsClickButtonsThroughTheEventSystem) {
  int wiring = Input::AddPointerListener([](const PointerEvent& e) {
    switch (e.phase) {
      case PointerPhase::Down:
        EventSystem::PointerDown(e.position, e.pointerId);
        break;
      case PointerPhase::Up:
        EventSystem::PointerUp(e.position, e.pointerId);
        break;
      case PointerPhase::Move:
        EventSystem::PointerMove(e.position, e.pointerId);
        break;
    }
  });
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* play = GameObject::Create("Btn_Play", canvas->transform());
  play->AddComponent<RectTransform>()->sizeDelta = {200, 80};
  play->AddComponent<Image>();
  Button* button = play->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Vector2 centre = play->GetComponent<RectTransform>()->screenCenter();

  ScriptedInput::tap(centre);
  frames(1);
  EXPECT_TRUE(button->isHeld());  // pressed this frame, released the next
  EXPECT_EQ(clicks, 0);
  frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isHeld());

  ScriptedInput::tap(centre + Vector2(0, 300));  // beside it: nothing
  ScriptedInput::tap(centre, 0);                 // a finger works like the mouse
  frames(3);
  EXPECT_EQ(clicks, 2);

  Input::RemovePointerListener(wiring);
  EventSystem::Reset();
}
