/*
 * Feeds a caller's function progress values through an animation that can be reused from one
 * change to the next.
 */
#include "platform/ui/look_change.h"

#include "platform/ui/navigator.h"

#include <QVariantAnimation>

namespace LookChange {

void run(QVariantAnimation& animation, QObject* context, std::function<void(double)> apply,
         std::chrono::milliseconds duration) {
    animation.stop();
    // Otherwise the previous run's `apply` would be called alongside the new one. This drops all
    // valueChanged connections to `context`.
    QObject::disconnect(&animation, &QVariantAnimation::valueChanged, context, nullptr);
    if (!Navigator::animationsEnabled()) {
        apply(1);
        return;
    }
    apply(0);
    animation.setDuration(int(duration.count()));
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    QObject::connect(&animation, &QVariantAnimation::valueChanged, context,
                     [apply = std::move(apply)](const QVariant& value) { apply(value.toDouble()); });
    animation.start();
}

} // namespace LookChange
