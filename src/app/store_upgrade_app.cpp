/*
 * Builds a static waiting screen with a title, a body text and a busy bar in one column. It takes
 * no progress and sends no signals of its own, so its owner decides when it goes. The bar moves
 * only while the event loop gets to run.
 */
#include "app/store_upgrade_app.h"

#include "app/crash_theme.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using CrashLook::colour;
using CrashLook::sized;

StoreUpgradeApp::StoreUpgradeApp(QWidget* parent)
    : QWidget(parent) {
    namespace T = ShellTheme::Crash;
    setObjectName(u"storeUpgradeApp"_s);
    setWindowTitle(QString()); // the application's name alone, as on every screen
    setAutoFillBackground(true);
    colour(this, QPalette::Window, T::background);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(14);
    // One part of the spare height goes above and two below, so the block sits above the middle:
    // of 300 spare pixels, 100 are above it.
    column->addStretch(1);
    // `bold` also picks the colour: the title's when true, the dimmed detail colour otherwise.
    const auto line = [this, column](const QString& name, const QString& key, int size, bool bold) {
        auto* label = new PlainLabel(LangService::t(key), this);
        label->setObjectName(name);
        label->setFont(sized(font(), size, bold));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        colour(label, QPalette::WindowText, bold ? T::title : T::detail);
        column->addWidget(label);
        return label;
    };
    line(u"storeUpgradeTitle"_s, u"store_upgrade_title"_s, 20, true);
    line(u"storeUpgradeBody"_s, u"store_upgrade_body"_s, 14, false);
    auto* busy = new QProgressBar(this);
    busy->setObjectName(u"storeUpgradeBusy"_s);
    busy->setRange(0, 0); // no steps to count: only that it is still working
    busy->setTextVisible(false);
    busy->setMaximumWidth(320);
    // The bar shows no text, so assistive tools get the screen's title as its name.
    busy->setAccessibleName(LangService::t(u"store_upgrade_title"_s));
    // With an alignment the bar keeps its preferred width, at most 320, instead of filling the
    // column.
    column->addWidget(busy, 0, Qt::AlignHCenter);
    column->addStretch(2);
}
