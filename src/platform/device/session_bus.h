#pragma once

#include <chrono>

// Whether the desktop's session bus answers, asked without QtDBus. QtDBus connects to the bus on
// first use and waits for the daemon's handshake with no bound of ours; a bus that accepts the
// connection and never answers would hold the caller (and every later QtDBus user) there. The
// probe connects itself and waits at most `limit` for the daemon's first word.
namespace SessionBus {

enum class Reach {
    Answers, // the daemon replied
    Absent,  // nothing listens: QtDBus fails at once too
    Silent,  // it accepted and did not reply in time
    Unknown, // a transport not probed here (tcp, launchd, autolaunch): left to libdbus
};

// Probes the bus that DBUS_SESSION_BUS_ADDRESS names, or $XDG_RUNTIME_DIR/bus without one, as
// libdbus does. The answer is kept per address for the rest of the process, so a silent bus
// costs one wait.
Reach probe(std::chrono::milliseconds limit);

// False when the bus is known to be silent: QtDBus must then not be used in this process.
bool mayConnect(std::chrono::milliseconds limit);

// When the bus is silent, points this process (and what it starts) at no bus at all, so nothing in
// it waits on that bus, Qt's own integrations included. Call before the first QtDBus use.
// Answers whether it did.
bool shutOutIfSilent(std::chrono::milliseconds limit);

} // namespace SessionBus
