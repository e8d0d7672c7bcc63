/*
 * Builds the bottom line as one row of small labels and glyphs and keeps them in lists, so a
 * palette change can recolour them in a loop. The row's text is set once in the constructor,
 * except the sync label, which refresh() rewrites from the clock. The bar paints its own
 * background and top border behind the row.
 */
#include "Pages/stock/shell/status_bar.h"

#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_theme.h"
#include "services/lang_service.h"
#include "services/stock/stock_time.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace T = ShopTheme::StatusBar;

namespace {

// A filled circle in the palette's success colour; it shows no state.
class OnlineDot : public QWidget {
public:
    // Keeps a pointer to the owner's palette, not a copy, so after a palette change the dot needs
    // only a repaint. The pointed-to palette must stay in place while the dot can paint.
    OnlineDot(const Palette* palette, QWidget* parent)
        : QWidget(parent)
        , m_palette(palette) {
        setFixedSize(T::dotSize, T::dotSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_palette->success);
        painter.drawEllipse(rect());
    }

private:
    const Palette* m_palette;
};

} // namespace

// Only the clock's address is kept, so the clock must outlive the bar or be replaced through
// setClock() before the next refresh().
StatusBar::StatusBar(const Palette& palette, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette)
    , m_clock(&clock) {
    setObjectName(u"shopStatusBar"_s);
    setFixedHeight(T::height);
    // Each label made here joins m_labels, which is how setShopPalette() reaches it; one created
    // elsewhere would keep its old colour.
    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        // Plain text keeps any markup characters in a translation from being read as rich text.
        l->setTextFormat(Qt::PlainText);
        QFont font = l->font();
        font.setPixelSize(T::font);
        l->setFont(font);
        m_labels.append(l);
        return l;
    };
    auto icon = [this](char32_t codePoint) {
        auto* glyph = shopGlyph(codePoint, T::icon, m_palette.textSecondary, this);
        m_icons.append(glyph);
        return glyph;
    };
    // The row is created without a parent; addLayout() below hands it to the main row, which then
    // owns it.
    auto pair = [](QWidget* first, QWidget* second) {
        auto* row = new QHBoxLayout;
        row->setSpacing(5);
        row->addWidget(first, 0, Qt::AlignVCenter);
        row->addWidget(second, 0, Qt::AlignVCenter);
        return row;
    };

    // Points at the member, not the constructor's argument, because the member lives on and is
    // overwritten in place by setShopPalette().
    m_dot = new OnlineDot(&m_palette, this);
    auto* row = new QHBoxLayout(this);
    // The 1 px top margin keeps the contents off the border line painted at y = 0.
    row->setContentsMargins(T::padding, 1, T::padding, 0);
    row->setSpacing(T::gap);
    row->addLayout(pair(m_dot, label(u"shopStatusOnline"_s, LangService::t(u"stock_database_online"_s))));
    row->addLayout(
        pair(icon(ShopTheme::Icon::person), label(u"shopStatusOwner"_s, LangService::t(u"stock_owner"_s))));
    row->addLayout(pair(icon(ShopTheme::Icon::storefront),
                        label(u"shopStatusStore"_s, LangService::t(u"stock_store_name"_s))));
    row->addStretch(1);
    // Starts empty; the refresh() at the end of the constructor fills it in.
    m_sync = label(u"shopStatusSync"_s, QString());
    row->addWidget(m_sync);
    row->addWidget(
        label(u"shopStatusVersion"_s,
              LangService::t(u"stock_version"_s,
                             {{u"version"_s, Shop::digits(this, ShopTheme::version.toString())}})));
    // Runs last: the palette loops need the finished lists, and refresh() needs m_sync.
    setShopPalette(palette);
    refresh();
}

QString StatusBar::timeText(const QTime& time, const QLocale& figures) {
    return StockTime::clockText(time, figures);
}

void StatusBar::setShopPalette(const Palette& palette) {
    m_palette = palette;
    for (QLabel* l : m_labels) {
        QPalette colours = l->palette();
        colours.setColor(QPalette::WindowText, palette.textSecondary);
        l->setPalette(colours);
    }
    for (IconGlyph* glyph : m_icons) {
        glyph->setColour(palette.textSecondary);
    }
    m_dot->update();
    update();
}

// Shows the clock's time at the moment of the call. No timer runs here, and setClock() does not
// call this, so the text stays as it is until the next refresh().
void StatusBar::refresh() {
    m_sync->setText(LangService::t(u"stock_last_sync"_s) + u": "_s +
                    timeText(m_clock->now().time(), Shop::figures(this)));
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The surface goes first, as it covers the whole bar and would hide the border line.
    painter.fillRect(rect(), m_palette.surface);
    painter.fillRect(QRect(0, 0, width(), 1), m_palette.border);
}
