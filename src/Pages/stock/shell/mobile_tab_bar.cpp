/*
 * Builds the compact header: a monogram, title and bell above a row of tab chips that scrolls
 * sideways. A click on a chip or the bell only calls onNav; the highlight moves when the owner
 * answers with setSelectedIndex, which updates each chip and then scrolls the selected one into
 * view. The chips fade between two looks, and the bar paints the background that shows through the
 * transparent scroll area. Texts are translated once, in the constructor, so a new language needs
 * a new bar.
 */
#include "Pages/stock/shell/mobile_tab_bar.h"

#include "Pages/stock/common/look_fade.h"
#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_button.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/common/shop_theme.h"
#include "services/lang_service.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
namespace T = ShopTheme::Mobile;

namespace {

// The compact header keeps the light set's colours in both themes.
const Palette& fixedLight() {
    return Palette::light();
}

// Transparent margin on each side of a chip, inside its widget, where the shadow is drawn. The
// widest shadow layer reaches 4 px below the chip, so a smaller value would clip it. The strip's
// margins and spacing subtract this room again.
constexpr int kShadowRoom = 4;

// A tab chip: icon and label; selected, the primary-to-accent gradient with a soft primary shadow
// and white content, otherwise light grey with grey content.
class TabChip : public ShopButton {
public:
    // The fade knows two looks, 0 for idle and 1 for selected. It starts on the chip's initial
    // look, so that a new bar shows its selected chip without a change of look.
    TabChip(char32_t icon, const QString& label, bool selected, std::function<void()> action, QWidget* parent)
        : ShopButton(std::move(action), parent)
        , m_icon(icon)
        , m_selected(selected)
        , m_fade(new LookFade(this, ShopTheme::Sidebar::resize, selected ? 1 : 0)) {
        setText(label);
        setFixedHeight(T::chipHeight + 2 * kShadowRoom);
    }

    // m_selected switches at once while the fade runs, so the icon and text take their new colour
    // and weight immediately and only the fill and shadow blend over.
    void setSelected(bool selected) {
        m_selected = selected;
        m_fade->setLook(selected ? 1 : 0);
        update();
    }
    bool isSelected() const { return m_selected; }

    // Measures the label in bold even when the chip is idle, so selecting a chip does not change
    // its width and push its neighbours along. The text is painted 21 px plus the icon size from
    // the chip's left edge, which leaves 15 px free to its right at this width.
    QSize sizeHint() const override {
        return {kShadowRoom * 2 + 14 + T::chipIcon + 6 +
                    QFontMetrics(labelFont(true)).horizontalAdvance(text()) + 16,
                T::chipHeight + 2 * kShadowRoom};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF chip = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
        // The selected look's share of the fade between idle (0) and selected (1).
        const double share = (m_fade->to() == 1 ? m_fade->progress() : 0.0) +
                             (m_fade->from() == 1 ? 1.0 - m_fade->progress() : 0.0);
        const Palette& light = fixedLight();
        painter.setPen(Qt::NoPen);
        // The grey fill stays opaque underneath during a fade, so the half-transparent gradient
        // blends with it and not with the bar behind; at a full share it would be covered anyway.
        if (share < 1.0) {
            painter.setBrush(QColor(T::idleFill));
            painter.drawRoundedRect(chip, T::chipRadius, T::chipRadius);
        }
        if (share > 0.0) {
            painter.setOpacity(share);
            // Three stacked layers form the soft shadow, the largest and faintest first. At i = 3
            // the layer is 2 px wider on each side, ends 4 px lower and has a quarter of the
            // shadow opacity; at i = 1 it is the chip's own size moved 2 px down, at half.
            for (int i = 3; i >= 1; --i) {
                painter.setBrush(ShopPaint::withAlpha(light.primary, ShopTheme::shadowOpacity / (i + 1)));
                painter.drawRoundedRect(chip.adjusted(-i + 1, -i + 3, i - 1, i + 1), T::chipRadius + i,
                                        T::chipRadius + i);
            }
            painter.setBrush(ShopPaint::diagonal(chip, light.primary, light.accent));
            painter.drawRoundedRect(chip, T::chipRadius, T::chipRadius);
            // Restored so that the focus ring, icon and label are drawn in full during a fade.
            painter.setOpacity(1.0);
        }
        if (showsFocusRing()) {
            ShopPaint::outline(painter, chip, T::chipRadius, light.primary);
        }
        const QColor content = m_selected ? QColor(T::onGradient) : QColor(T::idleText);
        const QRectF icon(chip.left() + 14, chip.center().y() - (T::chipIcon + 2) / 2.0, T::chipIcon + 2,
                          T::chipIcon + 2);
        ShopPaint::glyph(painter, icon, m_icon, T::chipIcon, content);
        painter.setFont(labelFont(m_selected));
        painter.setPen(content);
        painter.drawText(QRectF(icon.right() + 5, chip.top(), chip.right() - icon.right() - 5, chip.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QFont labelFont(bool bold) const {
        QFont f = font();
        f.setPixelSize(T::chipFont);
        f.setWeight(bold ? QFont::Bold : QFont::Medium);
        return f;
    }

    char32_t m_icon;
    bool m_selected;
    LookFade* m_fade;
};

// The bell: a light grey square with the notifications icon and a danger dot ringed in white.
class BellButton : public ShopButton {
public:
    BellButton(std::function<void()> action, QWidget* parent)
        : ShopButton(std::move(action), parent) {
        setFixedSize(T::tileSize, T::tileSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(T::bellFill));
        painter.drawRoundedRect(rect(), T::tileRadius, T::tileRadius);
        if (showsFocusRing()) {
            ShopPaint::outline(painter, rect(), T::tileRadius, fixedLight().primary);
        }
        ShopPaint::glyph(painter, rect(), ShopTheme::Icon::bell, 19, QColor(T::title));
        ShopPaint::dot(painter, QPointF(width() - 10, 10), T::dotSize, fixedLight().danger,
                       QColor(T::barBackground), 2);
    }
};

// The monogram square: the wordmark's first letter in white on the gradient.
class Monogram : public QWidget {
public:
    explicit Monogram(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(T::tileSize, T::tileSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ShopPaint::diagonal(rect(), fixedLight().primary, fixedLight().accent));
        painter.drawRoundedRect(rect(), T::tileRadius, T::tileRadius);
        QFont letter = font();
        letter.setPixelSize(17);
        letter.setWeight(QFont::ExtraBold);
        painter.setFont(letter);
        painter.setPen(QColor(T::onGradient));
        painter.drawText(rect(), Qt::AlignCenter, ShopTheme::wordmark.toString().left(1));
    }
};

} // namespace

// A chip's position in `entries` is the index it hands to onNav, so the list must be in tab order.
// Each button keeps its own copy of onNav, which therefore has to stay callable for as long as the
// bar lives.
MobileTabBar::MobileTabBar(int selectedIndex, const QList<ShopTabEntry>& entries,
                           std::function<void(int)> onNav, QWidget* parent)
    : QWidget(parent)
    , m_selected(selectedIndex) {
    setObjectName(u"shopMobileTabBar"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* monogram = new Monogram(this);
    monogram->setObjectName(u"shopMobileMonogram"_s);
    auto* title = new QLabel(LangService::t(u"stock_my_business"_s), this);
    title->setObjectName(u"shopMobileTitle"_s);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setPixelSize(T::titleFont);
    titleFont.setWeight(QFont::ExtraBold);
    title->setFont(titleFont);
    QPalette titleColours = title->palette();
    titleColours.setColor(QPalette::WindowText, QColor(T::title));
    title->setPalette(titleColours);
    // A desktop has no haptics: the bell only selects the alerts tab.
    m_bell = new BellButton([onNav] { onNav(ShopTabs::alerts); }, this);
    m_bell->setObjectName(u"shopMobileBell"_s);
    m_bell->setAccessibleName(LangService::t(u"stock_toolbar_notifications"_s));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(T::barPadding, 0, T::barPadding, 0);
    header->setSpacing(10);
    header->addWidget(monogram);
    header->addWidget(title, 1);
    header->addWidget(m_bell);

    m_chipScroll = new QScrollArea(this);
    m_chipScroll->setObjectName(u"shopMobileChips"_s);
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setWidgetResizable(true);
    m_chipScroll->viewport()->setAutoFillBackground(false);
    // The viewport is watched because a scroll area receives its wheel events through it;
    // eventFilter() can then take them before the area does.
    m_chipScroll->viewport()->installEventFilter(this);
    auto* strip = new QWidget(m_chipScroll);
    auto* chips = new QHBoxLayout(strip);
    // Takes the chips' transparent room off the margin, so the first visible chip lines up with
    // the monogram above. The spacing loses it twice, once for each neighbour, which leaves
    // exactly T::chipGap between two visible chips.
    chips->setContentsMargins(T::barPadding - kShadowRoom, 0, T::barPadding - kShadowRoom, 0);
    chips->setSpacing(T::chipGap - 2 * kShadowRoom);
    for (int i = 0; i < entries.size(); ++i) {
        auto* chip = new TabChip(
            entries[i].icon, LangService::t(entries[i].labelKey), i == selectedIndex,
            [onNav, i] { onNav(i); }, strip);
        chip->setObjectName(u"shopMobileChip%1"_s.arg(i));
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    // Takes up the spare width, so the chips stay together at the start of a wide bar.
    chips->addStretch();
    m_chipScroll->setWidget(strip);
    // setWidget() turns the background on; the area shows its parent's painting.
    strip->setAutoFillBackground(false);
    m_chipScroll->setFixedHeight(T::chipHeight + 2 * kShadowRoom + 2);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, T::barPadding, 0, T::barPadding - 2);
    column->setSpacing(12 - kShadowRoom);
    column->addLayout(header);
    column->addWidget(m_chipScroll);
}

// An index outside the chips leaves them all idle and scrolls nowhere. The cast relies on the
// constructor, which puts only TabChip objects into m_chips.
void MobileTabBar::setSelectedIndex(int index) {
    m_selected = index;
    for (int i = 0; i < m_chips.size(); ++i) {
        static_cast<TabChip*>(m_chips[i])->setSelected(i == index);
    }
    revealSelected();
}

void MobileTabBar::revealSelected() {
    // After the chips have their places: the bar may just have been shown or resized.
    QTimer::singleShot(0, this, [this] {
        // m_selected is read when the timer fires, so several queued calls all reveal the latest
        // tab. value() returns null for an index out of range, and `this` as the timer's context
        // drops the call if the bar is destroyed first.
        if (QAbstractButton* selected = m_chips.value(m_selected)) {
            m_chipScroll->ensureWidgetVisible(selected, 24, 0);
        }
    });
}

void MobileTabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    revealSelected();
}

bool MobileTabBar::eventFilter(QObject* watched, QEvent* event) {
    // A mouse wheel without a sideways axis scrolls the chip row sideways.
    if (watched == m_chipScroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        if (delta.x() == 0 && delta.y() != 0) {
            QScrollBar* bar = m_chipScroll->horizontalScrollBar();
            // One usual notch down is -120, which moves the row 60 px onwards; the scroll bar
            // keeps the value within its range. Returning true stops the area from handling the
            // same event again, while wheels with a sideways delta pass through untouched.
            bar->setValue(bar->value() - delta.y() / 2);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Fills the whole bar first and then draws the divider over its bottom pixel row; in the opposite
// order the fill would cover the line.
void MobileTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(T::barBackground));
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(T::barDivider));
}
