/*
 * Hands out one process-wide memory, built on the first call.
 */
#include "services/coach/coach_memory.h"

CoachMemory& CoachMemory::shared() {
    static CoachMemory memory;
    return memory;
}
