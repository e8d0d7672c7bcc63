#include "app/application.h"

#include <QApplication>
#include <QMainWindow>

int runApplication(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    return app.exec();
}
