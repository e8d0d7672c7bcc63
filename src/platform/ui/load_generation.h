#pragma once

#include <QtGlobal>

// Late answers lose: a screen that may start a second load before the first has answered takes a
// token for each load and drops an answer whose token is no longer current.
//
//     const auto token = m_loads.next();
//     auto rows = co_await service.list();
//     if (!self || !m_loads.isCurrent(token)) co_return;
class LoadGeneration {
public:
    using Token = quint64;

    // Start a load; every earlier token stops being current.
    Token next();
    bool isCurrent(Token token) const;
    // Drop every load still running (the screen is leaving or the query was cleared).
    void invalidate();
    Token current() const { return m_current; }

private:
    Token m_current = 0;
};
