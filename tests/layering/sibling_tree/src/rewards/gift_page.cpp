// A reward page that includes a promotion page, one way only: allowed between siblings.
#include "src/remote/promo_page.h"
