// Every test program starts as a headless run of the game does: the desktop's own web
// transport, no window, no sound device.
#include <gtest/gtest.h>

#include "engine/backends/desktop/curl_web_transport.h"
#include "engine/net/web_client.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::WebClient::get().use(&engine::CurlWebTransport::get());
  return RUN_ALL_TESTS();
}
