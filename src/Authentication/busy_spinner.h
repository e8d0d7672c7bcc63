#pragma once

// The spinner is shared by every screen; this name stays for the sign-in screens that include it.
#include "platform/ui/busy_spinner.h"
