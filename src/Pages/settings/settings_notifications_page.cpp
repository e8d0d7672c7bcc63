/*
 * Lays out two cards on the shared page skeleton: one with a notice and a button that runs the
 * stored callback, and one with fixed information rows built from a table. The callback is set at
 * construction and is the page's only state. All texts are looked up once while building.
 */
#include "Pages/settings/settings_notifications_page.h"

#include "Pages/settings/settings_info_parts.h"
#include "platform/device/desktop_settings.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/theme_palette.h"
#include "services/lang_service.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Hue = ThemePalette::Hue;
namespace Parts = SettingsInfoParts;

// Delegates with a callback that opens the real desktop settings; the other constructor accepts
// any action in its place.
SettingsNotificationsPage::SettingsNotificationsPage(QWidget* parent)
    : SettingsNotificationsPage([] { DesktopSettings::openNotificationSettings(); }, parent) {}

SettingsNotificationsPage::SettingsNotificationsPage(std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent)
    , m_openSettings(std::move(openSettings)) {
    // Named before buildPage(), whose background rule selects the page by this name.
    setObjectName(u"SettingsNotificationsPage"_s);
    QVBoxLayout* column = Parts::buildPage(this, LangService::t(u"appbar_notifications"_s), u"notifBack"_s);

    QVBoxLayout* enable = Parts::addCard(column, u"notifEnableCard"_s);
    Parts::addCardHeader(enable, LangService::t(u"notif_enable_header"_s), Parts::Icon::bell, Hue::teal600);
    Parts::addNotice(enable, u"notifInfo"_s, Hue::teal600, Hue::teal800,
                     LangService::t(u"notif_enable_info"_s));
    auto* open = new QPushButton(IconFont::icon(Parts::Icon::gear, 18, Qt::white),
                                 LangService::t(u"notif_open_settings_btn"_s), enable->parentWidget());
    open->setObjectName(u"notifOpenSettings"_s);
    open->setCursor(Qt::PointingHandCursor);
    open->setMinimumHeight(44);
    open->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 12px;"
        " font-weight: 700; padding: 8px 16px; } QPushButton:pressed { background: %2; }"_s.arg(
            Parts::css(Hue::teal600), Parts::css(Hue::teal700)));
    // Best effort: the desktop may have no such page, and nothing waits for it.
    connect(open, &QPushButton::clicked, this, [this] {
        // An empty callback is allowed and makes the button do nothing, where calling it would
        // throw.
        if (m_openSettings)
            m_openSettings();
    });
    enable->addSpacing(6);
    enable->addWidget(open);

    QVBoxLayout* types = Parts::addCard(column, u"notifTypesCard"_s);
    Parts::addCardHeader(types, LangService::t(u"notif_types_header"_s), Parts::Icon::bellSimple,
                         Hue::amber500);
    struct Row {
        const char16_t* title;
        const char16_t* subtitle;
        char32_t icon;
        QRgb colour;
    };
    // The table holds language keys, not texts, so it can be a compile-time constant; the loop
    // looks the texts up. A new kind of notification needs only a new entry here.
    static constexpr Row rows[]{
        {u"notif_transaction_title", u"notif_transaction_sub", Parts::Icon::receipt, Hue::teal600},
        {u"notif_budget_title", u"notif_budget_sub", Parts::Icon::chartPie, Hue::indigo500},
        {u"notif_bill_title", u"notif_bill_sub", Parts::Icon::alarm, Hue::rose500},
        {u"notif_ai_title", u"notif_ai_sub", Parts::Icon::brain, Hue::violet500},
    };
    for (qsizetype i = 0; i < qsizetype(std::size(rows)); ++i) {
        // Dividers go before every row but the first, so four rows get three and none touches the
        // card's edge.
        if (i > 0)
            Parts::addDivider(types);
        Parts::addInfoRow(types, rows[i].icon, rows[i].colour,
                          LangService::t(QString::fromUtf16(rows[i].title)),
                          LangService::t(QString::fromUtf16(rows[i].subtitle)));
    }
    // The stretch takes the spare height and keeps the cards at the top.
    column->addStretch(1);
}
