#pragma once

#include <QString>

// The one style sheet of the account screens, built from AuthTheme; widgets pick their look by the
// dynamic property "authRole".
namespace AuthStyle {
QString styleSheet();
} // namespace AuthStyle
