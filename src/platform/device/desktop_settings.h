#pragma once

// The desktop's own settings pages. Linux desktops have no common way to open them, so these try
// the known tools in turn and report whether one started.
namespace DesktopSettings {

// Starts the desktop's notification settings when one of the known tools is installed; never
// waits for it. False, with a line in the log, when none is.
bool openNotificationSettings();

} // namespace DesktopSettings
