#pragma once

// The process's local zone, read once. Without TZ, the C library looks at the zone file again for
// every local time Qt makes, a file system call per timestamp: a page of tasks or bills spent more
// on that than on its query. Naming the default file in TZ lets the library keep what it read.
// A zone changed on the machine while the program runs is seen at its next start.
namespace LocalZone {

// Call first in main, before any thread starts: it changes the environment. A zone the user or a
// test named in TZ is kept as it stands.
void readOnce();

} // namespace LocalZone
