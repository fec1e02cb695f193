// A reward page and a promotion page that include each other: siblings in a cycle.
#include "src/remote/bad_promo.h"
