/*
 * Loads and invalidations advance one counter, so only the latest token matches; 0 is never
 * current.
 */
#include "platform/ui/load_generation.h"

LoadGeneration::Token LoadGeneration::next() {
    return ++m_current;
}

bool LoadGeneration::isCurrent(Token token) const {
    return token != 0 && token == m_current;
}

void LoadGeneration::invalidate() {
    ++m_current;
}
