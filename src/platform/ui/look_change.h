#pragma once

#include <chrono>
#include <functional>

class QObject;
class QVariantAnimation;

namespace LookChange {

// Draws a change of look: runs `apply` from 0 to 1 over `duration` on `animation`, or once with 1
// when animations are switched off. A change started on the same animation replaces the one still
// running, which stops where it was; `apply` runs in `context` and never after it is gone.
void run(QVariantAnimation& animation, QObject* context, std::function<void(double)> apply,
         std::chrono::milliseconds duration);

} // namespace LookChange
