// The toolkit's own floor: an empty Qt Widgets window shown and painted once; prints how long
// that took after main, and the first-frame mark startup-compare times the whole process by.
// With --text the window holds one label and one line edit, in the toolkit's default font: the
// least any screen with text costs (the system's font list, a font engine, shaping).

#include "first_paint.h"

#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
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
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new QLabel(QStringLiteral("Welcome back")));
        column->addWidget(new QLineEdit);
    }
    window.resize(1100, 720);
    window.show();
    const int code = QApplication::exec();
    std::printf("empty-window-bench: window painted %lld ms after main\n", static_cast<long long>(mainMs));
    return code;
}
