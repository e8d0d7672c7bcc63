#pragma once

class QToolButton;

namespace SettingsBackArrow {
// The settings pages' back control in their dark bars: the navigator's own button (it pops the
// page), drawn as the hub draws it, a white arrow pointing to the start of the line.
void dress(QToolButton* back);
} // namespace SettingsBackArrow
