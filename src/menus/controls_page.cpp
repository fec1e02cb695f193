/*
 * Builds the key binding page in code and runs it in two states held by waiting_: Count means
 * idle, any other action means the next accepted key or pad button is bound to it. OnBtnClick
 * starts a wait and Update ends it on an answer or on Escape. Opening, closing, resetting and
 * destroying the page end it too. Each of these goes through stopWaiting, because focus navigation
 * is suspended as long as an action waits. The bindings themselves live in RideBindings, and
 * refresh copies them to the labels.
 */
#include "src/menus/controls_page.h"

#include <cctype>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/game/sound_manager.h"
#include "src/menus/menu_widgets.h"

namespace rr {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::PadButton;
using engine::Ref;
using engine::Vector2;
using W = MenuWidgets;
using S = MenuStyle;

namespace {
void playClick() {
  if (SoundManager::_instance && SoundManager::_instance->Btn_audioSource)
    SoundManager::_instance->Btn_audioSource->Play();
}
}  // namespace

// Raises the first letter of each word and drops the blanks, so "hand brake" gives
// "Btn_Bind_HandBrake". Build names the rows with it and OnBtnClick compares against it, so a
// change here keeps the two in agreement.
std::string ControlsPage::RowButtonName(RideAction a) {
  std::string name = "Btn_Bind_";
  bool up = true;
  for (const char* c = RideBindings::ActionName(a); *c; ++c) {
    if (*c == ' ') {
      up = true;
      continue;
    }
    // The cast matters: toupper is undefined for a negative char other than EOF.
    name += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    up = false;
  }
  return name;
}

ControlsPage* ControlsPage::Build(GameObject* canvas) {
  GameObject* root = W::Fill("Page_Controls", canvas);
  auto* page = root->AddComponent<ControlsPage>();
  _instance = page;  // it starts closed, and a closed page is not awake yet
  // A dimmed screen that takes every press, so nothing below it can be reached.
  auto* dim = root->AddComponent<engine::Image>();
  dim->color = engine::Color(0, 0, 0, 0.55f);
  dim->raycastTarget = true;

  const Vector2 top{0.5f, 1}, bottom{0.5f, 0};
  // Low enough that its title band stays inside the screen; the buttons under the last row.
  GameObject* card =
      W::Panel("Card", root, {0.5f, 0.5f}, {0, -20}, {860, 660}, S::kPanel)->gameObject();
  GameObject* band = W::Panel("TitleBand", card, top, {0, 30}, {600, 76}, S::kBlue)->gameObject();
  W::Caption(band, "CONTROLS", 36, S::kWhite);
  W::Label("Hint", card, "Choose an action, then press its new key or pad button (Escape cancels)",
           18, engine::Color(0.11f, 0.17f, 0.23f, 0.75f), top, {0, -50}, {800, 28});
  W::Label("KeyHeading", card, "KEY", 18, S::kInk, top, {40, -80}, {220, 24}, true);
  W::Label("PadHeading", card, "PAD", 18, S::kInk, top, {270, -80}, {200, 24}, true);

  Ref<ControlsPage> self(page);
  for (int i = 0; i < kRideActionCount; ++i) {
    auto a = static_cast<RideAction>(i);
    // Rows are 34 high and 37 apart, which leaves 3 between them: row 0 sits at -106, row 2 at
    // -180. The buttons below are placed from the card's bottom edge, so added rows move towards
    // them.
    float y = -106.0f - 37.0f * static_cast<float>(i);
    engine::Button* row = W::TextButton(
        RowButtonName(a), card, "", top, {0, y}, {800, 34},
        i % 2 ? S::kWhite : engine::Color::Hex(0xe8eef5),
        [self, a] {
          if (self) self->OnBtnClick(RowButtonName(a));
        },
        18);
    GameObject* r = row->gameObject();
    if (i == 0) r->AddComponent<engine::Navigation>()->firstSelected = true;
    W::Label("Action", r, RideBindings::ActionLabel(a), 20, S::kInk, {0, 0.5f}, {28, 0}, {300, 34})
        ->alignment = engine::TextAnchor::MiddleLeft;
    page->Text_Keys[i] =
        W::Label("Key", r, "", 20, S::kBlue, {0.5f, 0.5f}, {40, 0}, {220, 34}, true);
    page->Text_Pads[i] = W::Label("Pad", r, "", 20, S::kInk, {0.5f, 0.5f}, {270, 0}, {200, 34});
  }
  W::TextButton(
      "Btn_ControlsDefaults", card, "RESET TO DEFAULTS", bottom, {-140, 24}, {340, 64}, S::kAction,
      [self] {
        if (self) self->OnBtnClick("Btn_ControlsDefaults");
      },
      24);
  W::TextButton(
      "Btn_ControlsBack", card, "BACK", bottom, {170, 24}, {200, 64}, S::kBlue,
      [self] {
        if (self) self->OnBtnClick("Btn_ControlsBack");
      },
      26);
  page->mg_Panel = root;
  root->SetActive(false);
  return page;
}

void ControlsPage::Awake() {
  _instance = this;
}

void ControlsPage::OnDestroy() {
  // Without this, a page destroyed during a wait would leave focus navigation suspended for
  // whatever UI comes next.
  stopWaiting();
  if (_instance.get() == this) _instance = nullptr;
}

bool ControlsPage::IsOpen() const {
  return mg_Panel && mg_Panel->activeSelf();
}

void ControlsPage::Open() {
  stopWaiting();
  RideBindings::Load();  // what the store holds now, whoever wrote it
  refresh();
  if (mg_Panel) mg_Panel->SetActive(true);
}

void ControlsPage::Close() {
  stopWaiting();
  if (mg_Panel) mg_Panel->SetActive(false);
}

void ControlsPage::OnBtnClick(const std::string& name) {
  playClick();
  if (name == "Btn_ControlsBack") {
    Close();
  } else if (name == "Btn_ControlsDefaults") {
    stopWaiting();
    RideBindings::ResetToDefaults();
    refresh();
  } else {
    // A name that matches no row changes nothing beyond the click sound.
    for (int i = 0; i < kRideActionCount; ++i) {
      auto a = static_cast<RideAction>(i);
      if (name != RowButtonName(a)) continue;
      // Puts the labels back on a row that was already waiting, so only the newly chosen one shows
      // the prompt.
      refresh();
      waiting_ = a;
      // The key or button that chose the row must not be taken as the answer.
      waitingSince_ = engine::Time::frameCount;
      // Arrows and the D-pad are keys to bind now, not focus moves.
      engine::FocusNavigator::suspended = true;
      if (Text_Keys[i]) Text_Keys[i]->text = "press a key";
      if (Text_Pads[i]) Text_Pads[i]->text = "or a button";
    }
  }
}

void ControlsPage::Update() {
  if (!IsOpen()) return;
  // Back closes the page only while idle; during a wait Escape cancels the wait and the page stays
  // open.
  if (waiting_ == RideAction::Count) {
    if (Input::UseBack()) Close();
    return;
  }
  // A row chosen in frame 100 is first answered in frame 101, since the two counts are still equal
  // in frame 100.
  if (engine::Time::frameCount <= waitingSince_) return;
  // Comes before the key scan, so Escape cancels whatever Bindable says about it.
  if (Input::UseKeyDown(KeyCode::Escape)) {
    stopWaiting();
    refresh();
    return;
  }
  // Keys go before pad buttons and the first match returns, so one wait binds one input. Of two
  // bindable keys pressed in the same frame, the one with the lower code wins.
  for (int k = 0; k < engine::kKeyCodeCount; ++k) {
    auto key = static_cast<KeyCode>(k);
    if (RideBindings::Bindable(key) && Input::GetKeyDown(key)) {
      // The binding has to be set before stopWaiting, which resets waiting_ to Count.
      RideBindings::SetKey(waiting_, key);
      stopWaiting();
      refresh();
      return;
    }
  }
  for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
    auto button = static_cast<PadButton>(b);
    if (engine::Gamepad::UseButtonDown(button)) {
      RideBindings::SetPad(waiting_, button);
      stopWaiting();
      refresh();
      return;
    }
  }
}

void ControlsPage::stopWaiting() {
  // Focus navigation is released only if a wait was on, so a call while idle does not lift a
  // suspension made elsewhere.
  if (waiting_ != RideAction::Count) engine::FocusNavigator::suspended = false;
  waiting_ = RideAction::Count;
}

void ControlsPage::refresh() {
  for (int i = 0; i < kRideActionCount; ++i) {
    RideBinding b = RideBindings::Get(static_cast<RideAction>(i));
    if (Text_Keys[i]) Text_Keys[i]->text = RideBindings::KeyLabel(b.key);
    if (Text_Pads[i]) Text_Pads[i]->text = RideBindings::PadLabel(b.pad);
  }
}

}  // namespace rr
