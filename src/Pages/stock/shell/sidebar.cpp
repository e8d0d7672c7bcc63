/*
 * Builds the navigation column and keeps it in step with the selection, the collapsed flag and the
 * palette. The brand row and the dividers read the sidebar's own members through pointers and need
 * only a repaint, while the tiles, the workspace selector and the profile card are told through
 * setters. setCollapsed() switches the contents first with applyCollapsed() and then moves the
 * fixed width to targetWidth(), animated when that can be seen. Clicks on tab tiles go out through
 * onNav, and setSelectedIndex() brings the resulting highlight back.
 */
#include "Pages/stock/shell/sidebar.h"

#include "Pages/settings/settings_page.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_theme.h"
#include "Pages/stock/shell/profile_card.h"
#include "Pages/stock/shell/sidebar_tile.h"
#include "Pages/stock/shell/workspace_selector.h"
#include "platform/ui/navigator.h"
#include "services/lang_service.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
namespace T = ShopTheme::Sidebar;

namespace {

// A soft shadow under a rounded square: a few widening, fading outlines below it.
void softShadow(QPainter& painter, const QRectF& square, qreal radius, const QColor& colour) {
    // Saving and restoring leaves the caller's pen and brush as they were.
    painter.save();
    painter.setPen(Qt::NoPen);
    // The widest shape comes first and the smaller ones pile up on it, so the shadow is densest
    // near the square. The opacity is divided by i + 1: by 5 for the outermost shape and by 2 for
    // the innermost.
    for (int i = 4; i >= 1; --i) {
        painter.setBrush(ShopPaint::withAlpha(colour, ShopTheme::shadowOpacity / (i + 1)));
        // Each shape grows by i on every side and moves down 3 px. At i = 4 it reaches 1 px above
        // the square, 4 px to each side and 7 px below; at i = 1 its top lies 2 px inside the
        // square. The radius grows along, which keeps the corners parallel.
        painter.drawRoundedRect(square.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
    }
    painter.restore();
}

// The gradient square with the wordmark's first letter and, expanded, the wordmark over the
// "my business" line.
class BrandRow : public QWidget {
public:
    // Keeps the addresses of the owner's palette and flag, not copies. Both must outlive the row,
    // and the owner has to call update() after changing either.
    BrandRow(const Palette* palette, const bool* collapsed, QWidget* parent)
        : QWidget(parent)
        , m_palette(palette)
        , m_collapsed(collapsed)
        , m_subtitle(LangService::t(u"stock_my_business"_s)) {
        // Of the 8 spare pixels, paintEvent() leaves 2 above the square and 6 below it, where most
        // of the shadow falls.
        setFixedHeight(T::brandSize + 8);
        setMinimumWidth(0);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal s = T::brandSize;
        // Collapsed, the square is centred in the width; expanded, it starts 2 px from the leading
        // edge to leave room for the texts.
        const QRectF square = ShopPaint::visual(
            this, QRectF(*m_collapsed ? (width() - s) / 2.0 : 2, (height() - s) / 2.0 - 2, s, s));
        softShadow(painter, square, T::brandRadius, m_palette->primary);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ShopPaint::diagonal(square, m_palette->primary, m_palette->accent));
        painter.drawRoundedRect(square, T::brandRadius, T::brandRadius);
        const QString wordmark = ShopTheme::wordmark.toString();
        QFont letter = painter.font();
        letter.setPixelSize(T::brandFont);
        letter.setWeight(QFont::ExtraBold);
        painter.setFont(letter);
        painter.setPen(QColor(ShopTheme::onGradient));
        painter.drawText(square, Qt::AlignCenter, wordmark.left(1));
        if (*m_collapsed) {
            return;
        }
        const qreal left = 2 + s + 12;
        const int textWidth = static_cast<int>(width() - left - 4);
        // Copied from the letter's font, so the wordmark stays extra bold; the subtitle further
        // down sets its weight back to normal.
        QFont mark = painter.font();
        mark.setPixelSize(T::wordmarkFont);
        painter.setFont(mark);
        painter.setPen(m_palette->textPrimary);
        // The two lines share the square's height: the wordmark sits at the bottom of the upper
        // half and the subtitle starts 2 px below the middle. Each is elided to textWidth with the
        // font set just before.
        painter.drawText(ShopPaint::visual(this, QRectF(left, square.top(), textWidth, s / 2 + 1)),
                         Qt::AlignLeft | Qt::AlignBottom,
                         painter.fontMetrics().elidedText(wordmark, Qt::ElideRight, textWidth));
        QFont sub = painter.font();
        sub.setPixelSize(T::subtitleFont);
        sub.setWeight(QFont::Normal);
        painter.setFont(sub);
        painter.setPen(m_palette->textSecondary);
        painter.drawText(ShopPaint::visual(this, QRectF(left, square.top() + s / 2 + 2, textWidth, s / 2)),
                         Qt::AlignLeft | Qt::AlignTop,
                         painter.fontMetrics().elidedText(m_subtitle, Qt::ElideRight, textWidth));
    }

private:
    const Palette* m_palette;
    const bool* m_collapsed;
    QString m_subtitle;
};

// A one-pixel line in the border colour.
class Divider : public QWidget {
public:
    Divider(const Palette* palette, QWidget* parent)
        : QWidget(parent)
        , m_palette(palette) {
        // An odd height centres the line: 9 / 2 gives y 4, with 4 clear pixels above and below.
        setFixedHeight(9);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() / 2, width(), 1), m_palette->border);
    }

private:
    const Palette* m_palette;
};

} // namespace

Sidebar::Sidebar(int selectedIndex, const QList<ShopTabEntry>& entries, std::function<void(int)> onNav,
                 const Palette& palette, bool collapsed, std::function<void()> collapseToggle,
                 QWidget* parent)
    : QWidget(parent)
    , m_entries(entries)
    , m_palette(palette)
    , m_collapsed(collapsed)
    , m_resize(new QVariantAnimation(this)) {
    setObjectName(u"shopSidebar"_s);
    auto* column = new QVBoxLayout(this);
    // The extra pixel on the right makes room for the border line that paintEvent() draws there
    // left to right.
    column->setContentsMargins(T::padding, T::padding, T::padding + 1, T::padding);
    column->setSpacing(10);

    m_brand = new BrandRow(&m_palette, &m_collapsed, this);
    m_brand->setObjectName(u"shopSidebarBrand"_s);
    column->addWidget(m_brand);
    m_selector = new WorkspaceSelector(m_palette, this);
    column->addWidget(m_selector);
    m_dividers.append(new Divider(&m_palette, this));
    column->addWidget(m_dividers.back());

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"shopSidebarTiles"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget(scroll);
    auto* tiles = new QVBoxLayout(list);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(T::tileGap);
    for (int i = 0; i < m_entries.size(); ++i) {
        // The position in m_entries is also the tab index: it goes to onNav and is compared with
        // ShopTabs::alerts, so the entries must be in tab order.
        auto* tile = new SidebarTile(
            m_entries[i].icon, LangService::t(m_entries[i].labelKey), i == selectedIndex, collapsed,
            i == ShopTabs::alerts, m_palette, [onNav, i] { onNav(i); }, list);
        tile->setObjectName(u"shopSidebarTile%1"_s.arg(i));
        tiles->addWidget(tile);
        m_tiles.append(tile);
    }
    // Takes up the spare height, so a short list stays at the top and its tiles are not spread
    // out.
    tiles->addStretch();
    scroll->setWidget(list);
    // setWidget() turns the background on; the area shows its parent's painting.
    list->setAutoFillBackground(false);
    // Only the tiles scroll and stretch. The brand above and the settings, collapse and profile
    // rows below stay in view in a low window.
    column->addWidget(scroll, 1);

    m_dividers.append(new Divider(&m_palette, this));
    column->addWidget(m_dividers.back());
    // The application's settings, over the whole window as from the dashboard's drawer.
    m_settings = new SidebarTile(
        ShopTheme::Icon::gear, LangService::t(u"stock_settings"_s), false, collapsed, false, m_palette,
        [this] {
            // Looked up at the click, when the sidebar has its final place in the widget tree.
            // Without a navigator the click does nothing.
            if (Navigator* navigator = Navigator::of(this))
                navigator->push(new SettingsPage);
        },
        this);
    m_settings->setObjectName(u"shopSidebarSettings"_s);
    column->addWidget(m_settings);
    // The tile only calls the owner's callback; the sidebar itself changes when setCollapsed() is
    // called.
    m_collapse = new SidebarTile(ShopTheme::Icon::caretLeft, LangService::t(u"stock_collapse"_s), false,
                                 collapsed, false, m_palette, std::move(collapseToggle), this);
    m_collapse->setObjectName(u"shopSidebarCollapse"_s);
    column->addWidget(m_collapse);
    m_profile = new ProfileCard(collapsed, m_palette, this);
    column->addWidget(m_profile);

    m_resize->setDuration(static_cast<int>(T::resize.count()));
    m_resize->setEasingCurve(QEasingCurve::OutCubic);
    // A fixed width pins minimum and maximum together, so at each animation step the layout gives
    // the sidebar exactly this width and the content beside it the rest.
    connect(m_resize, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setFixedWidth(value.toInt()); });
    // The initial state is applied directly: setCollapsed() would return early, since the flag
    // already has this value.
    setFixedWidth(targetWidth());
    applyCollapsed();
}

// An index outside the list, such as -1, leaves no tile selected.
void Sidebar::setSelectedIndex(int index) {
    for (int i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i]->setSelected(i == index);
    }
}

void Sidebar::setCollapsed(bool collapsed) {
    // The frame passes the flag on with every state change, so an unchanged one must not restart
    // the animation.
    if (collapsed == m_collapsed) {
        return;
    }
    m_collapsed = collapsed;
    applyCollapsed();
    // A resize still running would otherwise go on overwriting the width set below.
    m_resize->stop();
    if (!ShopMotion::enabled() || !isVisible()) {
        setFixedWidth(targetWidth());
        return;
    }
    // Starting from the current width lets a toggle in the middle of an animation turn round from
    // where it is, without a jump to either end.
    m_resize->setStartValue(width());
    m_resize->setEndValue(targetWidth());
    m_resize->start();
}

void Sidebar::setShopPalette(const Palette& palette) {
    // Stored before the repaints are requested, because the brand row and the dividers read this
    // member through their pointers.
    m_palette = palette;
    for (SidebarTile* tile : m_tiles) {
        tile->setShopPalette(palette);
    }
    m_settings->setShopPalette(palette);
    m_collapse->setShopPalette(palette);
    m_selector->setShopPalette(palette);
    m_profile->setShopPalette(palette);
    for (QWidget* divider : m_dividers) {
        divider->update();
    }
    m_brand->update();
    update();
}

int Sidebar::targetWidth() const {
    return m_collapsed ? T::collapsedWidth : T::expandedWidth;
}

// Brings the contents in line with m_collapsed and the layout direction, and leaves the width to
// the callers. It can be repeated without harm, which the constructor, setCollapsed() and
// changeEvent() rely on.
void Sidebar::applyCollapsed() {
    m_selector->setVisible(!m_collapsed);
    for (SidebarTile* tile : m_tiles) {
        tile->setCollapsed(m_collapsed);
        // Collapsed, the label moves into a tooltip.
        tile->setToolTip(m_collapsed ? tile->text() : QString());
    }
    m_settings->setCollapsed(m_collapsed);
    m_collapse->setCollapsed(m_collapsed);
    // The caret points the way the sidebar grows or shrinks, which right to left is the other way.
    m_collapse->setGlyph(m_collapsed ? ShopPaint::forwardCaret(this) : ShopPaint::backwardCaret(this));
    m_profile->setCollapsed(m_collapsed);
    m_brand->update();
}

void Sidebar::changeEvent(QEvent* event) {
    // The collapse caret depends on the direction, which a later parent or language may change.
    if (event->type() == QEvent::LayoutDirectionChange)
        applyCollapsed();
    // The base class still has to see the event, as it handles other changes such as font and
    // palette.
    QWidget::changeEvent(event);
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The tile area paints no background of its own, so this fill is also what shows behind the
    // tiles.
    painter.fillRect(rect(), m_palette.surface);
    // The border faces the page: on the right, or on the left right to left.
    painter.fillRect(isRightToLeft() ? QRect(0, 0, 1, height()) : QRect(width() - 1, 0, 1, height()),
                     m_palette.border);
}
