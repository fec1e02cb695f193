/*
 * Turns every live target off on enable and on again on disable, whatever state it had before.
 */
#include "src/ui/hide_while_shown.h"

namespace rr {

void HideWhileShown::OnEnable() {
  for (auto& t : targets)
    if (t) t->SetActive(false);
}

void HideWhileShown::OnDisable() {
  for (auto& t : targets)
    if (t) t->SetActive(true);
}

}  // namespace rr
