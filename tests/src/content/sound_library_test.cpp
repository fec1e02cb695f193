#include "src/content/sound_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"

using rr::SoundLibrary;

namespace {
std::vector<float> samplesOf(const engine::AudioClipPtr& c) {
  return {c->data().begin(), c->data().end()};
}

// Largest step between neighbouring frames of one channel, wrapping when asked.
float largestStep(const engine::AudioClip& c, int ch, bool wrap, float* seam) {
  float most = 0;
  const int n = c.samples();
  for (int i = 1; i < n; ++i)
    most = std::max(most, std::fabs(c.sample(i, ch) - c.sample(i - 1, ch)));
  *seam = wrap ? std::fabs(c.sample(0, ch) - c.sample(n - 1, ch)) : 0.0f;
  return most;
}
}  // namespace

TEST(SoundLibraryTest, EverySoundIsBuiltCleanAndLoopsWithoutASeam) {
  ASSERT_EQ(SoundLibrary::Names().size(), 17u);
  for (const std::string& name : SoundLibrary::Names()) {
    SCOPED_TRACE(name);
    engine::AudioClipPtr clip = SoundLibrary::Get(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.05f);
    EXPECT_LT(clip->length(), 17.0f);
    float loudest = 0;
    bool finite = true;
    for (float s : clip->data()) {
      finite = finite && std::isfinite(s);
      loudest = std::max(loudest, std::fabs(s));
    }
    EXPECT_TRUE(finite);
    EXPECT_LE(loudest, 1.0f);
    EXPECT_GT(loudest, 0.1f);  // audible
    const bool loop = SoundLibrary::IsLoop(name);
    for (int ch = 0; ch < clip->channels(); ++ch) {
      float seam = 0;
      float step = largestStep(*clip, ch, loop, &seam);
      // Across the loop point the wave moves no more than it does anywhere else.
      EXPECT_LE(seam, step + 1e-6f);
      if (!loop) {
        EXPECT_LT(std::fabs(clip->sample(0, ch)), 0.02f);  // starts and ends without a click
        EXPECT_LT(std::fabs(clip->sample(clip->samples() - 1, ch)), 0.02f);
      }
    }
  }
  EXPECT_EQ(SoundLibrary::Get("music_ride"), SoundLibrary::Get("music_ride"));  // built once
  EXPECT_EQ(SoundLibrary::Get("timer_beep")->length(), 1.0f);  // one beep a second when replayed
}

TEST(SoundLibraryTest, UnknownNamesGiveNoClip) {
  engine::Log::setEcho(false);
  EXPECT_EQ(SoundLibrary::Get("Engine_Idle"), nullptr);
  EXPECT_EQ(SoundLibrary::Build("nope"), nullptr);
  EXPECT_FALSE(SoundLibrary::IsLoop("nope"));
  engine::Log::setEcho(true);
}

// Made once, then read from the cache folder sample for sample; a damaged file is made
// again rather than played.
TEST(SoundLibraryTest, TheCacheFolderKeepsEachSoundAndRemakesADamagedOne) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("rr-sound-cache-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SoundLibrary::SetCacheDir(dir);
  engine::AudioClipPtr made = SoundLibrary::Load("checkpoint");
  ASSERT_TRUE(made);
  std::vector<fs::path> files;
  for (const auto& f : fs::recursive_directory_iterator(dir))
    if (f.is_regular_file()) files.push_back(f.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "checkpoint.pcm");

  engine::AudioClipPtr read = SoundLibrary::Load("checkpoint");
  ASSERT_TRUE(read);
  EXPECT_NE(read, made);
  EXPECT_EQ(samplesOf(read), samplesOf(SoundLibrary::Build("checkpoint")));
  EXPECT_EQ(read->channels(), made->channels());

  fs::resize_file(files[0], fs::file_size(files[0]) / 2);
  engine::AudioClipPtr again = SoundLibrary::Load("checkpoint");
  ASSERT_TRUE(again);
  EXPECT_EQ(samplesOf(again), samplesOf(made));
  EXPECT_EQ(fs::file_size(files[0]), sizeof(float) * made->data().size() + 24) << "written again";

  // A sound header over samples that are not numbers: made again when first heard, with
  // one warning, and written again so the next run plays it too.
  {
    std::fstream f(files[0], std::ios::in | std::ios::out | std::ios::binary);
    std::vector<float> nan(made->data().size() - 100, std::numeric_limits<float>::quiet_NaN());
    f.seekp(24 + 100 * sizeof(float));
    f.write(reinterpret_cast<const char*>(nan.data()),
            static_cast<std::streamsize>(nan.size() * sizeof(float)));
  }
  std::vector<std::string> warnings;
  int sink = engine::Log::addSink([&](engine::LogLevel l, const std::string& m) {
    if (l >= engine::LogLevel::Warning) warnings.push_back(m);
  });
  engine::AudioClipPtr poisoned = SoundLibrary::Load("checkpoint");
  ASSERT_TRUE(poisoned);
  EXPECT_EQ(samplesOf(poisoned), samplesOf(made));
  EXPECT_EQ(samplesOf(SoundLibrary::Load("checkpoint")), samplesOf(made)) << "written again";
  engine::Log::removeSink(sink);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("checkpoint.pcm"), std::string::npos) << warnings[0];

  // Workers make the rest; asking for one waits for it alone and keeps it.
  SoundLibrary::PreloadInBackground();
  engine::AudioClipPtr menu = SoundLibrary::Get("music_menu");
  SoundLibrary::WaitForBackground();
  EXPECT_EQ(SoundLibrary::Get("music_menu"), menu);
  EXPECT_EQ(samplesOf(menu), samplesOf(SoundLibrary::Build("music_menu")));
  for (const std::string& name : SoundLibrary::Names())
    EXPECT_TRUE(SoundLibrary::Get(name)) << name;
  SoundLibrary::SetCacheDir({});
  fs::remove_all(dir);
}
