#include "src/menus/menu_art.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The menu draws only the clouds' band: outside it, and in the row that linear
// filtering reads next to its edges, every texel must be clear.
TEST(MenuArtTest, CloudBandHoldsEveryCloudAndWhatItsEdgesFilterFrom) {
  const auto& tex = rr::MenuArt::Clouds();
  engine::Vector2 band = rr::MenuArt::CloudRows();
  const int h = tex->height();
  const float first = band.x * h, end = band.y * h;
  ASSERT_EQ(first, std::floor(first));
  ASSERT_EQ(end, std::floor(end));
  int clouded = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < tex->width(); ++x) {
      if (tex->GetPixel(x, y).a <= 0.0f) continue;
      ++clouded;
      EXPECT_GT(y, first) << "a cloud at row " << y << " is cut or filtered from outside";
      EXPECT_LT(y, end - 1) << "a cloud at row " << y << " is cut or filtered from outside";
    }
  EXPECT_GT(clouded, 0);
}

}  // namespace
