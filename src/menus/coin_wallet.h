#pragma once

namespace rr {

// The menus' view of the stored coin balance ("TotalCoinsA"). Adding goes through the
// wallet, so every screen adds coins one way.
class CoinWallet {
 public:
  static int Total();
  // A video reward; the sum saturates instead of wrapping.
  static void Add(int coins);
  static void Set(int coins);
};

}  // namespace rr
