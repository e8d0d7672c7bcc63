#include "app/application.h"

#include "app/app_paths.h"
#include "app/backend_factory.h"
#include "app/configuration.h"
#include "client/client.h"
#include "platform/device/debug_log.h"
#include "platform/device/package_info.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"

#include <exception>

#include <QApplication>
#include <QMainWindow>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QWidget* messagePage(const QString& title, const QString& text) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* heading = new PlainLabel(title);
    heading->setObjectName(u"pageTitle"_s);
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setPixelSize(24);
    font.setBold(true);
    heading->setFont(font);
    auto* body = new PlainLabel(text);
    body->setObjectName(u"pageText"_s);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(body);
    layout->addStretch();
    return page;
}
} // namespace

int runApplication(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"quenvar-tallyrow"_s);
    QApplication::setApplicationDisplayName(u"Quenvar Tallyrow"_s);
    QApplication::setApplicationVersion(PackageInfo::version());
    DebugLog::install(AppPaths::dataDir() + u"/tallyrow.log"_s);
    Fonts::install();
    IconFont::available();

    QMainWindow window;
    window.setObjectName(u"mainWindow"_s);
    window.resize(1100, 720);
    try {
        const Configuration config = Configuration::load();
        installClient(createClient(config, AppPaths::dataDir()));
        window.setCentralWidget(messagePage(u"Quenvar Tallyrow"_s, u"The store is ready."_s));
        DebugLog::write(u"Store opened in "_s + AppPaths::dataDir());
    } catch (const std::exception& error) {
        DebugLog::write(u"❌ FATAL startup error: "_s + QString::fromUtf8(error.what()));
        window.setCentralWidget(
            messagePage(u"Something went wrong on startup"_s, QString::fromUtf8(error.what())));
    }
    window.show();
    const int code = app.exec();
    installClient(nullptr);
    return code;
}
