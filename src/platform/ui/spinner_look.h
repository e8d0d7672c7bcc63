#pragma once

#include <chrono>

#include <QtGlobal>

// How a busy spinner is drawn, apart from its size and colour. Angles are Qt's: degrees counted
// anticlockwise from three o'clock; a negative span runs clockwise.
struct SpinnerLook {
    qreal stroke = 0; // 0: the diameter divided by strokeDivisor, never thinner than 2
    int strokeDivisor = 9;
    qreal trackAlpha = 0; // opacity of a faint full ring under the arc; 0 draws none
    int arcStart = 0;
    int arcSpan = 270;
    std::chrono::milliseconds turn{900}; // one full turn
};
