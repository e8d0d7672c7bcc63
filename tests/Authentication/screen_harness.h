#pragma once

#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/snack_bar.h"

#include <QTest>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

// A window with a navigator whose routes are plain stand-in pages, as the application's root
// registers the real ones. A test puts the screen under test on the stack itself.
class ScreenHarness {
public:
    explicit ScreenHarness(QSize size = {1280, 800}) {
        Navigator::setAnimationsEnabled(false);
        window.resize(size);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        layout->addWidget(navigator);
        for (const QString& name : {QStringLiteral("/Passcheckpage"), QStringLiteral("/Login"),
                                    QStringLiteral("/Signup"), QStringLiteral("/EmailVerifyWait")}) {
            standIn(name);
        }
        window.show();
        ready = QTest::qWaitForWindowExposed(&window);
    }

    // Registers `name` as a labelled page that keeps the argument it was built with.
    void standIn(const QString& name) {
        navigator->registerRoute(name, [this, name](const QVariant& args) -> QWidget* {
            lastArgs[name] = args;
            auto* page = new PlainLabel(name);
            page->setObjectName(QStringLiteral("standIn:") + name);
            return page;
        });
    }

    QString topRoute() const { return navigator->routeName(navigator->currentId()); }

    QString snackText() const {
        const SnackBar* bar = SnackBar::current(&window);
        return bar ? bar->text() : QString();
    }

    QString snackKind() const {
        const SnackBar* bar = SnackBar::current(&window);
        return bar ? bar->property("authSnackKind").toString() : QString();
    }

    void dismissSnack() {
        if (SnackBar* bar = SnackBar::current(&window)) {
            bar->dismiss();
        }
    }

    QWidget window;
    Navigator* navigator = nullptr;
    bool ready = false;
    QHash<QString, QVariant> lastArgs;
};
