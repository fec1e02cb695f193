// Reads are what the game does every frame; committed writes are what a save costs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace {

namespace fs = std::filesystem;

// A fresh data folder per run, removed afterwards.
class TempData {
 public:
  TempData() {
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // folder name.
    std::string pattern = (fs::temp_directory_path() / "rr-bench-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~TempData() {
    // The store is closed before its folder is deleted; the error_code overload keeps a failed
    // removal from throwing out of a destructor.
    engine::PlayerPrefs::Close();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

void BM_GetIntFromMemory(benchmark::State& state) {
  TempData data;
  if (!engine::PlayerPrefs::Open(data.dir())) state.SkipWithError("cannot open prefs");
  // Fifty other keys, so the lookup is not timed on a store with a single entry.
  for (int i = 0; i < 50; ++i) engine::PlayerPrefs::SetInt("Key" + std::to_string(i), i);
  const std::string key = "TotalCoinsA";
  engine::PlayerPrefs::SetInt(key, 1234);
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt(key));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntFromMemory);

void BM_SetIntCommitted(benchmark::State& state) {
  TempData data;
  if (!engine::PlayerPrefs::Open(data.dir())) state.SkipWithError("cannot open prefs");
  int i = 0;
  // Counting up gives each write a new value, so none repeats what is already stored.
  for (auto _ : state) engine::PlayerPrefs::SetInt("TotalCoinsA", ++i);
  state.SetItemsProcessed(state.iterations());
}
// Wall time, because time spent waiting for the disk does not count as CPU time.
BENCHMARK(BM_SetIntCommitted)->UseRealTime();

}  // namespace
