// Input reaching up into the UI, written relatively.
#include "../ui/button.h"
