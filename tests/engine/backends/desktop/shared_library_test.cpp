/*
 * Loads the system maths library and a library that does not exist, checking that find fills typed
 * function pointers and that failures collect in error() without stopping later lookups.
 */
#include "engine/backends/desktop/shared_library.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(SharedLibraryTest, FindsTheFunctionsOfALibraryThatIsThere) {
  SharedLibrary libm("libm.so.6");
  double (*cosine)(double) = nullptr;
  libm.find(cosine, "cos");
  ASSERT_TRUE(libm.ok()) << libm.error();
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(SharedLibraryTest, ErrorsNameTheMissingLibraryOrEveryMissingSymbol) {
  SharedLibrary absent("libno-such-library.so.7");
  // Starts non-null, so the null check below shows that find itself cleared it.
  void (*fn)() = reinterpret_cast<void (*)()>(1);
  absent.find(fn, "anything");
  EXPECT_FALSE(absent.ok());
  EXPECT_EQ(fn, nullptr);
  EXPECT_NE(absent.error().find("libno-such-library.so.7"), std::string::npos) << absent.error();

  SharedLibrary libm("libm.so.6");
  double (*cosine)(double) = nullptr;
  // A hit between two misses: the message must list both misses, in call order.
  libm.find(fn, "no_such_function_a");
  libm.find(cosine, "cos");
  libm.find(fn, "no_such_function_b");
  EXPECT_FALSE(libm.ok());
  EXPECT_NE(cosine, nullptr);  // what is there is still found
  EXPECT_EQ(libm.error(), "libm.so.6 lacks no_such_function_a, no_such_function_b");
}
