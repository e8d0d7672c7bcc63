/*
 * Builds the toolbar's controls, lays them out in one row and passes palette changes on to them.
 * Controls with their own palette copy get the new one through a setter, while the avatar and the
 * divider read the toolbar's member through a pointer and are only repainted. Theme glyph, colours
 * and date each have their own update method, and the constructor ends by calling all three for
 * the first state. The date follows the clock only when refresh() is called.
 */
#include "Pages/stock/shell/top_toolbar.h"

#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_theme.h"
#include "Pages/stock/shell/search_field.h"
#include "Pages/stock/shell/toolbar_icon_button.h"
#include "Pages/stock/shell/toolbar_pill.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace T = ShopTheme::Toolbar;

namespace {

// The gradient circle with the owner's placeholder initial.
class Avatar : public QWidget {
public:
    // Holds a pointer to the toolbar's palette, so update() is enough to pick up new colours; the
    // palette has to stay at the same address.
    Avatar(const Palette* palette, QWidget* parent)
        : QWidget(parent)
        , m_palette(palette) {
        setFixedSize(T::avatarSize, T::avatarSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        painter.setPen(Qt::NoPen);
        // Runs from accent to primary, the reverse of the quick-add pill's gradient.
        painter.setBrush(ShopPaint::diagonal(r, m_palette->accent, m_palette->primary));
        painter.drawEllipse(r);
        QFont font = painter.font();
        font.setPixelSize(13);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(ShopTheme::onGradient));
        painter.drawText(r, Qt::AlignCenter, ShopTheme::ownerInitial.toString());
    }

private:
    const Palette* m_palette;
};

// A fixed-size line in the border colour, read through the toolbar's palette pointer as in Avatar.
class VerticalDivider : public QWidget {
public:
    VerticalDivider(const Palette* palette, QWidget* parent)
        : QWidget(parent)
        , m_palette(palette) {
        setFixedSize(T::dividerWidth, T::dividerHeight);
    }

protected:
    // The temporary painter lives until the end of the statement, so painting is finished before
    // the handler returns.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_palette->border); }

private:
    const Palette* m_palette;
};

} // namespace

// The clock is kept by address and must outlive the toolbar unless setClock() replaces it. The
// toggle callback is moved into the theme button, which runs it from then on.
TopToolbar::TopToolbar(const Palette& palette, bool dark, std::function<void()> themeToggle, Clock& clock,
                       QWidget* parent)
    : QWidget(parent)
    , m_palette(palette)
    , m_clock(&clock) {
    setObjectName(u"shopTopToolbar"_s);
    setFixedHeight(T::height);
    m_search = new SearchField(palette, this);
    // The quick-add pill, the mail and the notifications buttons have nothing to open yet.
    m_quickAdd =
        new ToolbarPill(ShopTheme::Icon::plus, LangService::t(u"stock_quick_add"_s), palette, {}, this);
    m_quickAdd->setObjectName(u"shopQuickAdd"_s);
    m_mail = new ToolbarIconButton(ShopTheme::Icon::mail, palette, false, {}, this);
    m_mail->setObjectName(u"shopMailButton"_s);
    m_mail->setAccessibleName(LangService::t(u"stock_toolbar_mail"_s));
    // The true argument turns on the danger dot. It is fixed here and does not follow a count of
    // notifications.
    m_bell = new ToolbarIconButton(ShopTheme::Icon::bell, palette, true, {}, this);
    m_bell->setObjectName(u"shopNotificationsButton"_s);
    m_bell->setAccessibleName(LangService::t(u"stock_toolbar_notifications"_s));
    // This glyph is only a starting value; setDark() below picks the one that fits the current
    // theme.
    m_theme = new ToolbarIconButton(ShopTheme::Icon::darkMode, palette, false, std::move(themeToggle), this);
    m_theme->setObjectName(u"shopThemeButton"_s);
    m_theme->setAccessibleName(LangService::t(u"stock_toolbar_theme"_s));
    // The address of the member, not of the argument, which may be gone by the time of the first
    // paint.
    m_divider = new VerticalDivider(&m_palette, this);
    m_sync = shopGlyph(ShopTheme::Icon::sync, 15, palette.success, this);
    m_date = new QLabel(this);
    m_date->setObjectName(u"shopToolbarDate"_s);
    QFont dateFont = m_date->font();
    dateFont.setPixelSize(T::font);
    dateFont.setWeight(QFont::Medium);
    m_date->setFont(dateFont);
    m_avatar = new Avatar(&m_palette, this);
    m_avatar->setObjectName(u"shopToolbarAvatar"_s);

    auto* row = new QHBoxLayout(this);
    // The 1 px bottom margin keeps the row clear of the border line painted along the lower edge.
    row->setContentsMargins(T::padding, 0, T::padding, 1);
    row->setSpacing(T::gap);
    // Stretch 1 gives the search box first claim on spare width; the zero-stretch spacer after it
    // takes up only what the box cannot use, keeping the other controls at the far end.
    row->addWidget(m_search, 1);
    row->addStretch(0);
    row->addWidget(m_quickAdd);
    row->addWidget(m_mail);
    row->addWidget(m_bell);
    row->addWidget(m_theme);
    row->addWidget(m_divider);
    // A nested row, so the sync icon and the date sit 6 px apart whatever the toolbar's own gap
    // is.
    auto* sync = new QHBoxLayout;
    sync->setSpacing(6);
    sync->addWidget(m_sync);
    sync->addWidget(m_date);
    row->addLayout(sync);
    row->addWidget(m_avatar);

    // These three calls use the widgets created above, so they must stay after all of them.
    setDark(dark);
    setShopPalette(palette);
    refresh();
}

QString TopToolbar::dateText(const QDate& date, const QLocale& figures) {
    // An invalid date gives an empty string, which leaves the label blank.
    if (!date.isValid()) {
        return {};
    }
    // The names of day and month come from the shown language first; the digits are then exchanged
    // for those of `figures`, so the two can differ. A single d gives "3", not "03".
    return LangService::withDigitsOf(LangService::locale().toString(date, u"ddd, d MMM"_s), figures);
}

void TopToolbar::setShopPalette(const Palette& palette) {
    // Must come before the divider and avatar updates, since both read this member when they
    // paint.
    m_palette = palette;
    m_search->setShopPalette(palette);
    m_quickAdd->setShopPalette(palette);
    m_mail->setShopPalette(palette);
    m_bell->setShopPalette(palette);
    m_theme->setShopPalette(palette);
    m_sync->setColour(palette.success);
    QPalette date = m_date->palette();
    // Changes one role in the label's existing palette and leaves its other colours alone.
    date.setColor(QPalette::WindowText, palette.textSecondary);
    m_date->setPalette(date);
    m_divider->update();
    m_avatar->update();
    update();
}

// Swaps the glyph only; the colours of the new theme arrive separately through setShopPalette().
void TopToolbar::setDark(bool dark) {
    m_theme->setGlyph(dark ? ShopTheme::Icon::lightMode : ShopTheme::Icon::darkMode);
}

// Replacing the clock with setClock() does not change the label until this runs.
void TopToolbar::refresh() {
    m_date->setText(dateText(m_clock->now().date(), Shop::figures(this)));
}

void TopToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_palette.surface);
    // Drawn over the surface on the last pixel row, at y = 59 when the toolbar is 60 px high.
    painter.fillRect(QRect(0, height() - 1, width(), 1), m_palette.border);
}
