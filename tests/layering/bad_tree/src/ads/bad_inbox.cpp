// An adapter keeping an inbox of its own behind a lock instead of posting to the main
// thread: refused; the queue it should use is allowed.
#include <mutex>

#include "engine/core/main_thread_queue.h"
