// The real start-up, on fresh configuration and data folders, until the first screen (the sign-in
// screen) has been painted; prints how long that took after main, in process. Loading the
// libraries before main is not counted here: startup-compare times the whole process.

#include "Authentication/auth_gate.h"
#include "app/application.h"
#include "client/client.h"
#include "first_paint.h"
#include "platform/ui/coroutine_guard.h"

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());

    QApplication app(argc, argv);
    Application::prepareProcess();
    qint64 mainMs = -1;
    FirstPaint firstScreen(
        [](const QWidget* widget) {
            // The screen the root gate shows without a session.
            const auto* gate = qobject_cast<const AuthGate*>(widget->parentWidget());
            return gate && gate->content() == widget;
        },
        [&] {
            mainMs = sinceMain.elapsed();
            QCoreApplication::quit();
        });
    int code = 0;
    {
        Application application;
        startGuarded(&application, application.start(), {});
        code = QApplication::exec();
        if (application.crashed())
            code = 1;
    }
    installClient(nullptr);
    std::printf("startup-bench: sign-in screen painted %lld ms after main\n", static_cast<long long>(mainMs));
    return code;
}
