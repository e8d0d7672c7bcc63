// The toolkit's own floor: an empty Qt Widgets window shown and painted once; prints how long
// that took after main, and the first-frame mark startup-compare times the whole process by.

#include "first_paint.h"

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QWidget window;
    qint64 mainMs = -1;
    FirstPaint painted([&window](const QWidget* widget) { return widget == &window; },
                       [&] {
                           mainMs = sinceMain.elapsed();
                           printFirstFrameMark();
                           QCoreApplication::quit();
                       });
    window.resize(1100, 720);
    window.show();
    const int code = QApplication::exec();
    std::printf("empty-window-bench: empty window painted %lld ms after main\n",
                static_cast<long long>(mainMs));
    return code;
}
