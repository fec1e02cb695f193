#pragma once

namespace engine {

class AddressLauncher;
class AudioDevice;
class Clipboard;
class DataFolderLock;
class Display;
class FrameClock;
class InputDevices;
class StorageFolders;
class WebTransport;

// What a platform backend gives the engine, piece by piece. Each backend is a folder of
// engine/backends/ that only start-up names; start-up fills one of these and installs it
// (again as pieces become known: the folders and the web first, the window once the
// settings say how to open it). A piece left null is not there:
//
//   display    engine/render/display.h        nothing is shown; draw lists are still
//                                             built and Screen keeps a settable size
//   input      engine/input/input_devices.h   input comes only from ScriptedInput
//   audio      engine/audio/audio_device.h    the mixer advances on frame time instead;
//                                             AudioSystem::Open(audio) starts the sound
//   clipboard  engine/platform/clipboard.h    shares go to the log
//   clock      engine/core/frame_clock.h      needed by the frame loop
//   storage    engine/core/storage_folders.h  needed before any file is read
//   web        engine/net/web_transport.h     every web request fails at once
//   launcher   engine/platform/address_launcher.h  addresses are only recorded
//   folderLock engine/core/data_folder_lock.h  nothing keeps a second copy of the game
//                                             off the data folder
//
// and one fact: whether the platform runs threads of our own. Without them (a browser
// build) the services answer on the main thread as frames begin, the way their lockstep
// mode does, and work meant for a worker is spread over frames.
struct Backend {
  Display* display = nullptr;
  InputDevices* input = nullptr;
  AudioDevice* audio = nullptr;
  Clipboard* clipboard = nullptr;
  FrameClock* clock = nullptr;
  StorageFolders* storage = nullptr;
  WebTransport* web = nullptr;
  AddressLauncher* launcher = nullptr;
  DataFolderLock* folderLock = nullptr;
  bool threads = true;

  // Hands every piece but the sound device and the folder lock to its module (Window::Use,
  // Input::UseDevices, Clipboard::Use, StorageFolders::Use, WebClient::use,
  // AddressLauncher::Use).
  static void Install(const Backend& backend);
  // What was installed last.
  static const Backend& current() { return current_; }

 private:
  static Backend current_;
};

}  // namespace engine
