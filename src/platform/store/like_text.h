#pragma once

#include <QString>

namespace LikeText {
// `%text%`: a LIKE pattern that finds `text` anywhere, its own `%`, `_` and `\` taken as they are.
QString containing(const QString& text);
} // namespace LikeText
