#include "engine/math/float_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

uint64_t pow10(int n) {
  uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Whether digits × 10^(exponent - count + 1) reads as the float f.
bool readsBack(uint64_t digits, int count, int exponent, float f) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%llue%d", static_cast<unsigned long long>(digits),
                exponent - count + 1);
  return std::strtof(buf, nullptr) == f;
}

}  // namespace

std::string ShortestFloatText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  std::string text = std::signbit(value) ? "-" : "";
  float a = std::fabs(value);
  if (a == 0.0f) return text + "0";

  // The fewest significant digits that read back as the same float: the correctly
  // rounded n digits, else a neighbour one unit away (next to a power of two the gap
  // below a float is half the gap above it, so the nearest n digits can miss it).
  uint64_t digits = 0;
  int count = 0, exponent = 0;
  for (int n = 1; n <= 9 && count == 0; ++n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, static_cast<double>(a));
    uint64_t m = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') m = m * 10 + static_cast<uint64_t>(*p - '0');
    int e = std::atoi(p + (*p ? 1 : 0));
    for (int step : {0, 1, -1}) {
      uint64_t c = m + static_cast<uint64_t>(step);
      int ce = e;
      if (c < pow10(n - 1)) {  // 1.00 - 0.01 is 9.99 one decade down
        c = pow10(n) - 1;
        --ce;
      } else if (c >= pow10(n)) {  // 9.99 + 0.01 is 1.00 one decade up
        c = pow10(n - 1);
        ++ce;
      }
      if (readsBack(c, n, ce, a)) {
        digits = c;
        count = n;
        exponent = ce;
        break;
      }
    }
  }
  while (count > 1 && digits % 10 == 0) {
    digits /= 10;
    --count;
  }

  std::string d = std::to_string(digits);
  std::string sci = d.substr(0, 1);
  if (count > 1) sci.append(".").append(d, 1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  sci += exp;

  std::string fixed;
  if (exponent >= count - 1) {
    // A whole number: of the texts of that length, the float's own digits are nearest.
    char whole[48];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(a));
    fixed = whole;
  } else if (exponent >= 0)
    fixed = d.substr(0, static_cast<size_t>(exponent) + 1) + "." +
            d.substr(static_cast<size_t>(exponent) + 1);
  else
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + d;

  return text + (sci.size() < fixed.size() ? sci : fixed);
}

}  // namespace engine
