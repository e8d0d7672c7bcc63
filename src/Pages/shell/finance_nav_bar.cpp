/*
 * Draws a floating bar and a row of hand-painted tiles whose looks follow a few animated numbers.
 * A tap does not select anything: the tile emits tapped(), the bar passes it on with the tile's
 * index, and the selection moves when setCurrentIndex() is called. That goes through refresh(),
 * which shows, marks and places the tiles, and then starts the pop of the new one. Indices count
 * the full list from allItems(), including tiles that are hidden at the time.
 */
#include "Pages/shell/finance_nav_bar.h"

#include "Pages/shell/shell_tab_theme.h"
#include "platform/ui/accessible_tap.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
namespace T = ShellTheme::Shell;

namespace {

// Blends each channel, alpha included, in a straight line: t = 0 gives `from` and t = 1 gives
// `to`. t is not clamped here, so callers must keep it between 0 and 1.
QColor mix(QRgb from, QRgb to, double t) {
    const QColor a = QColor::fromRgba(from);
    const QColor b = QColor::fromRgba(to);
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()),
                            lerp(a.blueF(), b.blueF()), lerp(a.alphaF(), b.alphaF()));
}

// The input is clamped but the result is not: an elastic curve may go past 1 on its way.
double eased(QEasingCurve::Type type, double progress) {
    return QEasingCurve(type).valueForProgress(std::clamp(progress, 0.0, 1.0));
}

constexpr int kLabelGap = 4;
constexpr int kIndicatorGap = 4;

} // namespace

// ---- NavTile ------------------------------------------------------------------------------------

NavTile::NavTile(NavItem item, QWidget* parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_selectionAnimation(new QVariantAnimation(this))
    , m_pressAnimation(new QVariantAnimation(this)) {
    // Built from the text key, so the name stays the same in every language.
    setObjectName(u"navTile_"_s + m_item.labelKey);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    m_selectionAnimation->setDuration(int(T::fill.count()));
    // Kept linear because paintEvent() derives three differently paced values from this one
    // progress; a curve here would be applied on top of theirs.
    m_selectionAnimation->setEasingCurve(QEasingCurve::Linear);
    connect(m_selectionAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_selection = value.toDouble();
        update();
    });
    m_pressAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_pressAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_press = value.toDouble();
        update();
    });
    // The callback emits the same signal as the mouse and the keys, so each way of activating a
    // tile reaches the bar by one path.
    AccessibleTap::expose(this, QAccessible::PageTab, [this] { emit tapped(); });
    relabel();
}

// The animations are children, deleted only in the base destructor, when this class's own members
// are already gone. Stopping them here ends the steps that write to those members.
NavTile::~NavTile() {
    m_selectionAnimation->stop();
    m_pressAnimation->stop();
}

QString NavTile::label() const {
    return m_label;
}

// Looks the text up again by its key, so it serves both the constructor and a later change of
// language.
void NavTile::relabel() {
    m_label = LangService::t(m_item.labelKey);
    setAccessibleName(m_label);
    setToolTip(m_label);
    update();
}

void NavTile::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_selectionAnimation->stop();
    // A tile nobody can see takes its final look at once. This also covers a tile that refresh()
    // has hidden just before calling here.
    if (!isVisible()) {
        m_selection = selected ? 1.0 : 0.0;
        update();
        return;
    }
    // Starts from the progress reached so far, so a tile deselected halfway fades from there and
    // does not flash to full first.
    m_selectionAnimation->setStartValue(m_selection);
    m_selectionAnimation->setEndValue(selected ? 1.0 : 0.0);
    m_selectionAnimation->start();
}

void NavTile::setPopScale(double scale) {
    m_pop = scale;
    update();
}

// Adds up the pill, label, dot and the gaps between them. paintEvent() centres its column with
// this height, so a change to the painted parts has to be made here as well.
QSize NavTile::sizeHint() const {
    const int label = T::labelSize + 4;
    return {T::tileWidth, T::pillHeight + kLabelGap + label + kIndicatorGap + T::indicatorSize};
}

void NavTile::pressTo(double target) {
    m_pressAnimation->stop();
    // Going down and coming back have their own durations, picked by direction. A release at 0.4
    // runs from 0.4 to 0 with the pressBack time.
    m_pressAnimation->setDuration(int((target > m_press ? T::pressForward : T::pressBack).count()));
    m_pressAnimation->setStartValue(m_press);
    m_pressAnimation->setEndValue(target);
    m_pressAnimation->start();
}

void NavTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Remembers that the press began on this tile; without it the release handler hands the event
    // to the base class.
    m_pressed = true;
    pressTo(1.0);
    event->accept();
}

void NavTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The press is settled before tapped() goes out, so a slot that hides or reselects tiles meets
    // no press still pending.
    m_pressed = false;
    pressTo(0.0);
    event->accept();
    // A release outside the tile cancels the press: it only scales back.
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}

void NavTile::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit tapped();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NavTile::focusInEvent(QFocusEvent* event) {
    // Decided now and stored, because the reason for the focus is known only in this event and not
    // when painting.
    m_focusRing = ShellTheme::showsFocusRing(event->reason());
    QWidget::focusInEvent(event);
    update();
}

void NavTile::focusOutEvent(QFocusEvent* event) {
    m_focusRing = false;
    QWidget::focusOutEvent(event);
    update();
}

void NavTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // A press of 0 gives scale 1 and a press of 1 gives pressedScale. If that were 0.9, half a
    // press would give 0.95.
    const double pressScale = 1.0 - (1.0 - T::pressedScale) * m_press;
    const QPointF centre = QRectF(rect()).center();
    // Moving the centre to the origin and back makes the tile shrink towards its middle instead of
    // its top-left corner. This stays in force for everything painted below.
    painter.translate(centre);
    painter.scale(pressScale, pressScale);
    painter.translate(-centre);

    const double fill = eased(QEasingCurve::OutCubic, m_selection);
    // Turns the shared progress into elapsed time and measures it against the label's own
    // duration. With 300 ms for the fill and 200 for the label, a progress of 0.5 would be 150 ms
    // and give 0.75.
    const double style =
        std::clamp(m_selection * double(T::fill.count()) / double(T::label.count()), 0.0, 1.0);
    const double dot = eased(QEasingCurve::OutQuad, m_selection);
    const int column = (height() - sizeHint().height()) / 2;

    // The pill, popping from its centre.
    const QRectF pill((width() - T::pillWidth) / 2.0, column, T::pillWidth, T::pillHeight);
    // The saved state confines the pop to the pill and its icon; the label, dot and focus ring are
    // drawn without it.
    painter.save();
    painter.translate(pill.center());
    painter.scale(m_pop, m_pop);
    painter.translate(-pill.center());
    if (fill > 0.0) {
        painter.setPen(Qt::NoPen);
        QColor shadow = QColor::fromRgba(T::pillShadow);
        // The shadow colour has an alpha of its own, which is scaled by the fill. The gradient
        // colours below take the fill as their alpha outright.
        shadow.setAlphaF(float(shadow.alphaF() * fill));
        painter.setBrush(shadow);
        // The shadow's bottom lies 3 px below the pill, while its sides and top are drawn in so
        // that they stay hidden behind the filled pill.
        painter.drawRoundedRect(pill.translated(0, 3).adjusted(2, 2, -2, 0), T::pillRadius, T::pillRadius);
        QLinearGradient gradient(pill.topLeft(), pill.bottomRight());
        QColor start = QColor::fromRgba(T::tealStart);
        QColor end = QColor::fromRgba(T::tealEnd);
        start.setAlphaF(float(fill));
        end.setAlphaF(float(fill));
        gradient.setColorAt(0.0, start);
        gradient.setColorAt(1.0, end);
        painter.setBrush(gradient);
        // The shape rounds out as it fills.
        const double radius = T::pillRadius * (0.6 + 0.4 * fill);
        painter.drawRoundedRect(pill, radius, radius);
    }
    painter.setPen(mix(T::idleIcon, T::selectedIcon, fill));
    painter.setFont(IconFont::font(T::iconSize));
    painter.drawText(pill, Qt::AlignCenter, IconFont::glyph(m_item.icon));
    painter.restore();

    // The label, one line, centred; it may use the whole tile width.
    QFont labelFont = font();
    labelFont.setPixelSize(T::labelSize);
    // The weight has just two steps here, so it switches at the halfway point while colour and
    // letter spacing change gradually.
    labelFont.setWeight(style >= 0.5 ? QFont::Bold : QFont::Medium);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, T::selectedLetterSpacing * style);
    painter.setFont(labelFont);
    painter.setPen(mix(T::idleLabel, T::selectedLabel, style));
    // Taken after weight and spacing are set, so that the text is shortened by the width it will
    // really have.
    const QFontMetrics metrics(labelFont);
    const QRectF labelRect(0, pill.bottom() + kLabelGap, width(), metrics.height());
    // A script the label font lacks (Arabic, Devanagari) is drawn in a fallback font that may
    // reach below this font's line: never cut it off.
    painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                     metrics.elidedText(m_label, Qt::ElideRight, width()));

    // The indicator dot grows from zero width.
    if (dot > 0.0) {
        const double w = T::indicatorSize * dot;
        // Half the width lies on each side of the tile's centre, so the dot opens evenly both
        // ways. Its height is full from the start.
        const QRectF indicator(centre.x() - w / 2.0, labelRect.bottom() + kIndicatorGap, w, T::indicatorSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(T::tealEnd));
        painter.drawRoundedRect(indicator, T::indicatorSize / 2.0, T::indicatorSize / 2.0);
    }

    // Painted last to lie on top. It surrounds the pill at its resting size, so it does not pop
    // along, but it does shrink with a press.
    if (hasFocus() && m_focusRing) {
        QPen focus(QColor::fromRgba(T::tealStart), 1.5, Qt::DotLine);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(pill.adjusted(-2, -2, 2, 2), T::pillRadius, T::pillRadius);
    }
}

// ---- FinanceNavBar ------------------------------------------------------------------------------

const QList<NavItem>& FinanceNavBar::allItems() {
    // A position in this list is the index that tapped() reports and setCurrentIndex() takes, so
    // inserting an item shifts the ones after it. The last field marks items shown only in
    // business mode.
    static const QList<NavItem> items = {
        {u"nav_home"_s, 0xE2C2, false},    {u"nav_tasks"_s, 0xE186, false},
        {u"nav_records"_s, 0xE710, false}, {u"nav_reports"_s, 0xE150, false},
        {u"nav_explore"_s, 0xE1C8, false}, {u"nav_my_shop"_s, 0xE390, true},
    };
    return items;
}

FinanceNavBar::FinanceNavBar(QWidget* parent)
    : QWidget(parent)
    , m_controller(new QVariantAnimation(this)) {
    setObjectName(u"financeNavBar"_s);
    // Lets whatever lies behind show through around the rounded corners and in the shadow margin.
    setAttribute(Qt::WA_TranslucentBackground);
    for (int i = 0; i < allItems().size(); ++i) {
        auto* tile = new NavTile(allItems().at(i), this);
        // `i` is captured by value, so each tile keeps its own index after the loop has moved on.
        connect(tile, &NavTile::tapped, this, [this, i] {
            // light-impact haptic: no such feedback on the desktop
            emit tapped(i);
        });
        m_tiles.append(tile);
    }
    m_controller->setDuration(int(T::pop.count()));
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // OutElastic swings past 1 before it settles, so the tile briefly grows beyond its normal
        // size. With a popFrom of 0.8, an eased value of 1.1 gives 0.8 + 0.2 * 1.1 = 1.02.
        const double scale =
            T::popFrom + (1.0 - T::popFrom) * eased(QEasingCurve::OutElastic, value.toDouble());
        // setCurrentIndex() accepts any number, so an index outside the list has to be ruled out
        // before the tile is fetched.
        if (m_currentIndex >= 0 && m_currentIndex < m_tiles.size())
            m_tiles.at(m_currentIndex)->setPopScale(scale);
    });
    connect(m_controller, &QVariantAnimation::finished, this, [this] {
        for (NavTile* tile : std::as_const(m_tiles))
            tile->setPopScale(1.0);
    });
    // Labels follow a language change at once.
    connect(&LangService::langNotifier(), &LangNotifier::changed, this, [this] {
        for (NavTile* tile : std::as_const(m_tiles))
            tile->relabel();
    });
    refresh();
}

// The animation outlives m_tiles during destruction, as it is a child deleted by the base class;
// it must not step once the list is gone.
FinanceNavBar::~FinanceNavBar() {
    m_controller->stop();
}

void FinanceNavBar::setCurrentIndex(int index) {
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    // Stopping an animation early does not emit finished(), so a tile whose pop is cut short would
    // keep its half-way scale without this reset.
    for (NavTile* tile : std::as_const(m_tiles))
        tile->setPopScale(1.0);
    refresh();
    // A bar that is not on screen changes its selection without a pop.
    if (isVisible()) {
        m_controller->stop();
        m_controller->start();
    }
}

void FinanceNavBar::setBusiness(bool business) {
    if (business == m_isBusiness)
        return;
    // The current index is left alone. If the business tile was current and gets hidden, no tile
    // is marked, and switching business mode back on marks it again.
    m_isBusiness = business;
    refresh();
}

// Goes by the item's flag and not by isVisible(), which is false for all tiles until the bar
// itself is on screen. Layout therefore works before the first show.
QList<NavTile*> FinanceNavBar::visibleTiles() const {
    QList<NavTile*> shown;
    for (NavTile* tile : m_tiles) {
        if (!tile->item().businessOnly || m_isBusiness)
            shown.append(tile);
    }
    return shown;
}

QStringList FinanceNavBar::visibleKeys() const {
    QStringList keys;
    for (const NavTile* tile : visibleTiles())
        keys.append(tile->item().labelKey);
    return keys;
}

void FinanceNavBar::refresh() {
    for (int i = 0; i < m_tiles.size(); ++i) {
        NavTile* tile = m_tiles.at(i);
        const bool shown = !tile->item().businessOnly || m_isBusiness;
        // Visibility is set before the selection, because setSelected() looks at it to choose
        // between animating and jumping.
        tile->setVisible(shown);
        // The item at the current index is marked only while it is shown.
        tile->setSelected(shown && i == m_currentIndex);
    }
    placeTiles();
}

// Counts all tiles, hidden ones too, so the preferred width stays the same when business mode
// changes.
QSize FinanceNavBar::sizeHint() const {
    return {T::tileWidth * int(m_tiles.size()) + 2 * T::barPaddingX + 2 * shadowMargin,
            T::barHeight + 2 * shadowMargin};
}

// The widget is larger than the visible bar by shadowMargin on each side. Tiles and the body are
// placed inside this inner rectangle.
QRect FinanceNavBar::barRect() const {
    return rect().adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

void FinanceNavBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTiles();
}

void FinanceNavBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeTiles();
}

void FinanceNavBar::placeTiles() {
    const QList<NavTile*> shown = visibleTiles();
    // Also keeps the division by the number of tiles below from dividing by zero.
    if (shown.isEmpty())
        return;
    // Spread evenly: every tile in the middle of an equal slot.
    const QRect bar = barRect();
    const double inner = std::max(0, bar.width() - 2 * T::barPaddingX);
    const double slot = inner / double(shown.size());
    // Leaves 2 px between neighbours when there is room. An inner width of 600 with six tiles
    // gives slots of 100 and tiles of 98, unless T::tileWidth is larger: that is the minimum even
    // if slots are narrower.
    const int tileWidth = std::max(T::tileWidth, int(std::floor(slot)) - 2);
    // Right to left, the first item sits at the right end.
    const bool mirrored = isRightToLeft();
    for (int i = 0; i < shown.size(); ++i) {
        // With five tiles shown right to left, item 0 gets place 4 and item 4 gets place 0. The
        // tile order and the indices stay untouched.
        const int place = mirrored ? int(shown.size()) - 1 - i : i;
        const double middle = bar.left() + T::barPaddingX + slot * (place + 0.5);
        // A tile takes the bar's full height, so clicks above and below the painted column count
        // too.
        shown.at(i)->setGeometry(int(std::lround(middle - tileWidth / 2.0)), bar.top(), tileWidth,
                                 bar.height());
    }
}

void FinanceNavBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in from the edge, so the 1-px border falls on whole pixels.
    const QRectF body = QRectF(barRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A soft shadow under the floating bar, then the frosted white body.
    painter.setPen(Qt::NoPen);
    // Goes from the widest layer to the narrowest, dividing the alpha by the distance: the outer
    // edge is faintest, and the overlapping layers add up towards the bar. A layer of 3 reaches 2
    // px out at the sides, 1 px above and 3 px below, which makes the shadow hang downwards.
    for (int i = shadowMargin; i >= 1; --i) {
        QColor shadow = QColor::fromRgba(T::barShadow);
        shadow.setAlphaF(float(shadow.alphaF() / double(i)));
        painter.setBrush(shadow);
        const double grow = i;
        painter.drawRoundedRect(body.adjusted(-grow + 1, -grow + 2, grow - 1, grow), T::barRadius + grow,
                                T::barRadius + grow);
    }
    // Drawn after the shadow layers, so the body lies over their middle.
    painter.setBrush(QColor::fromRgba(T::barFill));
    painter.setPen(QPen(QColor::fromRgba(T::barBorder), 1.0));
    painter.drawRoundedRect(body, T::barRadius, T::barRadius);
}
