#pragma once

#include <QDebug>
#include <QMetaType>

// Width classes of a window or frame, in logical pixels.
enum class Breakpoint { Compact, Medium, Expanded };

// The named widths: compact below `mediumFrom`, medium below `expandedFrom`, expanded from there.
class Breakpoints {
public:
    static constexpr int kMediumFrom = 600;
    static constexpr int kExpandedFrom = 1024;

    constexpr Breakpoints() = default;
    constexpr Breakpoints(int mediumFrom, int expandedFrom)
        : m_mediumFrom(mediumFrom)
        , m_expandedFrom(expandedFrom < mediumFrom ? mediumFrom : expandedFrom) {}

    constexpr Breakpoint classify(int width) const {
        if (width >= m_expandedFrom) {
            return Breakpoint::Expanded;
        }
        return width >= m_mediumFrom ? Breakpoint::Medium : Breakpoint::Compact;
    }

    constexpr int mediumFrom() const { return m_mediumFrom; }
    constexpr int expandedFrom() const { return m_expandedFrom; }

private:
    int m_mediumFrom = kMediumFrom;
    int m_expandedFrom = kExpandedFrom;
};

QDebug operator<<(QDebug debug, Breakpoint breakpoint);

Q_DECLARE_METATYPE(Breakpoint)
