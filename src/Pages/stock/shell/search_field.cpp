/*
 * Lines up an icon, a frameless line edit and a key label in one row and draws the rounded box
 * around them itself. setShopPalette() colours the children through their own setters and
 * palettes, while paintEvent() takes the box colours from m_palette and the key cap's place from
 * the label's current geometry. The constructor ends with setShopPalette(), so first and later
 * colours come from the same code.
 */
#include "Pages/stock/shell/search_field.h"

#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_theme.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace T = ShopTheme::Toolbar;

SearchField::SearchField(const Palette& palette, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette) {
    setObjectName(u"shopSearchField"_s);
    setFixedHeight(T::searchHeight);
    setMaximumWidth(T::searchMaxWidth);
    setMinimumWidth(160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_icon = shopGlyph(ShopTheme::Icon::search, 16, palette.textSecondary, this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(u"shopSearchEdit"_s);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(LangService::t(u"stock_search_hint"_s));
    // The hint disappears once text is typed; the accessible name still tells a screen reader what
    // the field is.
    m_edit->setAccessibleName(m_edit->placeholderText());
    QFont font = m_edit->font();
    font.setPixelSize(T::font);
    m_edit->setFont(font);
    // NativeText spells the keys the platform's way, so macOS shows the Command symbol instead of
    // Ctrl.
    m_key = new QLabel(QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText), this);
    m_key->setObjectName(u"shopSearchKey"_s);
    QFont keyFont = m_key->font();
    keyFont.setPixelSize(T::keyFont);
    keyFont.setWeight(QFont::DemiBold);
    m_key->setFont(keyFont);
    // These margins count towards the label's geometry, which gives the painted cap 6 px beside
    // the text and 2 px above and below.
    m_key->setContentsMargins(6, 2, 6, 2);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 7, 0);
    row->setSpacing(8);
    row->addWidget(m_icon);
    row->addWidget(m_edit, 1);
    row->addWidget(m_key, 0, Qt::AlignVCenter);
    setShopPalette(palette);
}

void SearchField::setShopPalette(const Palette& palette) {
    m_palette = palette;
    m_icon->setColour(palette.textSecondary);
    QPalette edit = m_edit->palette();
    // Matches the fill of the painted box, so the edit does not stand out as a rectangle inside
    // it.
    edit.setColor(QPalette::Base, palette.surfaceAlt);
    edit.setColor(QPalette::Text, palette.textPrimary);
    edit.setColor(QPalette::PlaceholderText, palette.textMuted);
    m_edit->setPalette(edit);
    QPalette key = m_key->palette();
    key.setColor(QPalette::WindowText, palette.textSecondary);
    m_key->setPalette(key);
    update();
}

void SearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_edit->hasFocus() ? m_palette.primary : m_palette.border, 1.0));
    painter.setBrush(m_palette.surfaceAlt);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), T::searchRadius, T::searchRadius);
    // The key label sits on a small key cap.
    painter.setPen(QPen(m_palette.border, 1.0));
    painter.setBrush(m_palette.surface);
    // Children paint after their parent, so the label's text lands on top of this cap.
    painter.drawRoundedRect(QRectF(m_key->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}
