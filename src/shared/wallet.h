#pragma once

namespace rr {

// The stored coin balance ("TotalCoinsA") and the one path coins are granted by: the
// coin-adding operation, a level's pay and the menus' video rewards all add here.
class Wallet {
 public:
  // The balance as every screen reads it: a negative one, which nothing the game pays or
  // spends can leave (an edited or damaged store), reads as 0.
  static int Balance();
  // Adds coins (takes them, when negative): the sum stays within 0 and the 32-bit limit
  // instead of wrapping. Returns the new balance.
  static int Add(int coins);
};

}  // namespace rr
