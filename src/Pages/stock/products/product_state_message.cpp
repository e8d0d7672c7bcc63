/*
 * Switches one column of four widgets between three states by showing and hiding them; hidden
 * widgets take no room in the layout, so no state needs a layout of its own. The constructor
 * builds and styles all four and starts in Loading. The show methods can then be called in any
 * order, since each one sets the visibility of all four.
 */
#include "Pages/stock/products/product_state_message.h"

#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

ProductStateMessage::ProductStateMessage(const Palette& palette, std::function<void()> onRetry,
                                         QWidget* parent)
    : QWidget(parent)
    , m_palette(palette)
    , m_spinner(new BusySpinner(T::Size::spinner, palette.primary, T::Size::spinnerLook, this))
    , m_icon(shopGlyph(T::Icon::box, 44, palette.textMuted, this))
    , m_text(new PlainLabel(this))
    , m_retry(new QPushButton(LangService::t(u"products_retry"_s), this)) {
    setObjectName(u"productsStateMessage"_s);
    m_spinner->setObjectName(u"productsSpinner"_s);
    m_text->setObjectName(u"productsStateText"_s);
    m_retry->setObjectName(u"productsRetryButton"_s);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setFont(ProductPaint::font(T::Font::body + 1));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setFixedHeight(40);
    m_retry->setFont(ProductPaint::font(T::Font::body, true));
    // The callback is moved into the connection, which lasts as long as the button and this
    // widget; an empty one makes the click do nothing.
    connect(m_retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, T::Size::tableSpinnerSpace, 24, T::Size::tableSpinnerSpace);
    column->setSpacing(12);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addWidget(m_text);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    restyle();
    showLoading();
}

void ProductStateMessage::showLoading() {
    m_state = State::Loading;
    m_spinner->show();
    m_icon->hide();
    m_text->hide();
    m_retry->hide();
}

void ProductStateMessage::showError(const QString& text) {
    m_state = State::Error;
    m_spinner->hide();
    // One icon widget serves both Error and Empty, so its code point and colour are set again on
    // each switch.
    m_icon->setCodePoint(T::Icon::error);
    m_icon->setColour(QColor(T::Colour::danger));
    m_icon->show();
    m_text->setText(text);
    m_text->show();
    m_retry->show();
}

void ProductStateMessage::showEmpty() {
    m_state = State::Empty;
    m_spinner->hide();
    m_icon->setCodePoint(T::Icon::box);
    m_icon->setColour(m_palette.textMuted);
    m_icon->show();
    m_text->setText(LangService::t(u"products_no_products"_s));
    m_text->show();
    m_retry->hide();
}

QString ProductStateMessage::text() const {
    // isVisibleTo() ignores hidden ancestors, so the text is reported even before the page is
    // shown. While loading the result is empty, though the hidden label still holds its last text.
    return m_text->isVisibleTo(this) ? m_text->text() : QString();
}

void ProductStateMessage::setShopPalette(const Palette& palette) {
    m_palette = palette;
    restyle();
    // Only the empty state's icon follows the palette: the error icon has a fixed colour, and
    // while loading the hidden icon gets its colour from the next show method.
    if (m_state == State::Empty)
        m_icon->setColour(palette.textMuted);
}

void ProductStateMessage::restyle() {
    m_spinner->setColour(m_palette.primary);
    m_text->setStyleSheet(u"color: %1;"_s.arg(T::css(m_palette.textSecondary)));
    m_retry->setStyleSheet(u"QPushButton { color: %1; background: transparent; border: 1px solid %1;"
                           " border-radius: 10px; padding: 0 18px; }"
                           "QPushButton:hover { background: %2; }"_s.arg(T::css(m_palette.primary),
                                                                         T::css(m_palette.surfaceAlt)));
}
