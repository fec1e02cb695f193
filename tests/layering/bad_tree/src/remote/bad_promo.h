// The other half of the cycle, written relatively.
#include "../rewards/bad_gift.h"
