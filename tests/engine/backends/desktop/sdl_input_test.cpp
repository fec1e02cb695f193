#include "engine/backends/desktop/sdl_input.h"

#include <SDL.h>

#include "tests/engine/input/input_fixture.h"

using namespace engine;

TEST_F(InputTest, SdlEventsBecomeKeysPointersAndTouches) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_g;
  SdlInput::Handle(e);
  e.key.keysym.sym = SDLK_AC_BACK;  // the phone's Back button
  SdlInput::Handle(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 200;
  e.button.y = 100;  // from the top of the window
  SdlInput::Handle(e);
  e.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch: no UI event of its own
  e.type = SDL_MOUSEBUTTONUP;
  SdlInput::Handle(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.25f;
  SdlInput::Handle(e);
  frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::G));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(Input::mousePosition(), Vector3(200, 500, 0));
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(events_[0].pointerId, -1);
  EXPECT_EQ(events_[1].pointerId, 7);
  EXPECT_EQ(events_[1].position, Vector2(200, 450));
  EXPECT_EQ(Input::touchCount(), 1);

  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;  // nothing may stay held
  SdlInput::Handle(e);
  EXPECT_FALSE(Input::wentToBackground());
  frames(1);
  EXPECT_TRUE(Input::wentToBackground());  // for one frame: a ride pauses on it
  EXPECT_FALSE(Input::GetKey(KeyCode::G));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::G));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(events_.back().phase, PointerPhase::Up);
  frames(1);
  EXPECT_FALSE(Input::wentToBackground());
}
