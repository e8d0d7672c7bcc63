/*
 * Builds and paints the session gate's loading and error screens, with motion derived from a
 * progress value or a clock. EntranceTransition animates one number from 0 to 1 and turns it into
 * its child's opacity and offset. LoadingView owns the splash's clock and frame timer: a tick
 * computes the state of the logo, texts and dots from the elapsed time and pushes it into them, so
 * those widgets need no timers of their own. GateErrorView puts its column into an
 * EntranceTransition and forwards the retry button's tap, which RetryButton holds back until its
 * press animation has played.
 */
#include "Authentication/gate_views.h"

#include "Authentication/gate_theme.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
namespace T = ShellTheme::Gate;

namespace {

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Clamping first lets callers pass a progress that has not begun or is long over: -0.33 gives the
// curve's start, 5.0 its end.
double ease(QEasingCurve::Type type, double progress) {
    return QEasingCurve(type).valueForProgress(clamp01(progress));
}

// Multiplies the colour's own alpha instead of replacing it: T::text at 80 % with an opacity of
// 0.5 ends at 40 %. QColor::fromRgba matters here, as the QColor constructor that takes a QRgb
// ignores the alpha.
QColor rgba(QRgb value, double opacity = 1.0) {
    QColor colour = QColor::fromRgba(value);
    colour.setAlphaF(float(colour.alphaF() * clamp01(opacity)));
    return colour;
}

void setTextColour(QLabel* label, QRgb value, double opacity) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, rgba(value, opacity));
    label->setPalette(palette);
}

QLabel* textLabel(const QString& name, const QString& text, int pixelSize, bool bold, QWidget* parent) {
    // The texts come from the translation tables, which are data: plain text only.
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Milliseconds of a duration as the fraction of a repeating cycle.
double cycleOf(qint64 elapsedMs, std::chrono::milliseconds cycle) {
    // The remainder is taken before the division, so the result stays in [0, 1) however long the
    // clock has run: 2000 ms in an 1800 ms cycle gives 200 / 1800, about 0.11. The cycle must not
    // be zero.
    return double(elapsedMs % cycle.count()) / double(cycle.count());
}

} // namespace

// ---- EntranceTransition -------------------------------------------------------------------------

EntranceTransition::EntranceTransition(QWidget* child, std::chrono::milliseconds duration,
                                       double slideFraction, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_duration(duration)
    , m_slide(slideFraction) {
    // Reparenting makes this widget the child's owner but also hides the child, hence the show()
    // after it.
    m_child->setParent(this);
    m_child->show();
}

void EntranceTransition::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    if (!Navigator::animationsEnabled()) {
        apply(1.0);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(m_child);
    // Opacity and offset get their start values before the first paint; otherwise the child could
    // flash up in full for a frame. The child owns the effect once it is set.
    effect->setOpacity(0.0);
    m_child->setGraphicsEffect(effect);
    apply(0.0);
    m_animation = new QVariantAnimation(this);
    m_animation->setObjectName(u"entranceAnimation"_s);
    m_animation->setDuration(int(m_duration.count()));
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { apply(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        apply(1.0);
        // Effects cost a render per frame: the settled view paints straight.
        m_child->setGraphicsEffect(nullptr);
    });
    // The animation deletes itself when it stops; m_animation is a QPointer and becomes null with
    // it.
    m_animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void EntranceTransition::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The child is placed by hand, not by a layout, so a resize must place it again. The current
    // progress keeps a running entrance where it is; after the end the child fills the new size.
    apply(m_progress);
}

void EntranceTransition::apply(double progress) {
    m_progress = progress;
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_child->graphicsEffect()))
        effect->setOpacity(ease(QEasingCurve::OutQuad, progress));
    // With a slide of 0.05 and a height of 600 the child starts 30 pixels low. At half progress
    // the cubic curve gives 0.875, so 0.125 of the 30 is left, 3.75, rounded to 4.
    const double rise = 1.0 - ease(QEasingCurve::OutCubic, progress);
    const int offset = int(std::lround(m_slide * height() * rise));
    m_child->setGeometry(0, offset, width(), height());
}

FadeRoute::FadeRoute(QWidget* child, QWidget* parent)
    : EntranceTransition(child, T::fadeRoute, 0.0, parent) {
    setObjectName(u"fadeRoute"_s);
}

SplashTransition::SplashTransition(QWidget* child, QWidget* parent)
    : EntranceTransition(child, T::splashTransition, T::splashSlide, parent) {
    setObjectName(u"splashTransition"_s);
}

// ---- AnimatedDots -------------------------------------------------------------------------------

AnimatedDots::AnimatedDots(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"splashDots"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

double AnimatedDots::bell(double p) {
    if (p < 0.0 || p > 0.5)
        return 0.0;
    // The constants are pi and half of pi, but no sine is taken: the value rises and falls in
    // straight lines around p = 0.25. A p of 0.125 gives 0.5, 0.25 gives 1 and 0.5 almost 0.
    return clamp01(1.0 - std::abs(p / 0.5 * 3.14159 - 1.5708) / 1.5708);
}

double AnimatedDots::phase(double cycle, int index) {
    // std::fmod keeps the sign of its first argument, so 1 is added to stay above zero: dot 1 at
    // cycle 0.1 gives 0.1 - 0.333 + 1 = 0.767. Dot i therefore begins to light up at cycle i / 3.
    return std::fmod(cycle - index / 3.0 + 1.0, 1.0);
}

double AnimatedDots::opacity(double cycle, int index) {
    return 0.3 + 0.7 * bell(phase(cycle, index));
}

double AnimatedDots::scale(double cycle, int index) {
    return 1.0 + 0.5 * bell(phase(cycle, index));
}

void AnimatedDots::setCycle(double cycle) {
    m_cycle = cycle;
    update();
}

void AnimatedDots::setOpacity(double opacity) {
    m_opacity = opacity;
    update();
}

QSize AnimatedDots::sizeHint() const {
    // Room for a dot at its largest (1.5 times) on each side.
    const int big = int(std::ceil(T::dotSize * 1.5));
    return {3 * big + 2 * T::dotGap, big};
}

void AnimatedDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A slot is one dot at its largest plus a gap, 12 + 8 = 20 pixels; the last gap is taken off
    // to centre the row. At the hinted width of 52, left is 0 and the centres lie at 6, 26 and 46.
    // Keep this in step with sizeHint(), or the outer dots can be cut off at their peak.
    const double slot = std::ceil(T::dotSize * 1.5) + T::dotGap;
    const double left = (width() - (3 * slot - T::dotGap)) / 2.0;
    for (int i = 0; i < 3; ++i) {
        const double radius = T::dotSize / 2.0 * scale(m_cycle, i);
        const QPointF centre(left + i * slot + (slot - T::dotGap) / 2.0, height() / 2.0);
        painter.setBrush(rgba(T::dot, opacity(m_cycle, i) * m_opacity));
        painter.drawEllipse(centre, radius, radius);
    }
}

// ---- SplashLogo ---------------------------------------------------------------------------------

SplashLogo::SplashLogo(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"splashLogo"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Grows while it fades: at cycle 0.5 the curve gives 0.75, so the scale is 1.15 and the opacity
// 0.125. The restart does not show as a jump, because the old ring has faded to 0 and the new one
// begins smaller than the settled badge painted over it.
SplashLogo::Ring SplashLogo::firstRing(double cycle) {
    const double eased = ease(QEasingCurve::OutQuad, cycle);
    return {0.85 + 0.4 * eased, 0.5 - 0.5 * eased};
}

SplashLogo::Ring SplashLogo::secondRing(double cycle) {
    // The shift wraps round: cycle 0.8 becomes 1.1, then 0.1, for a scale of 0.89 and an opacity
    // of 0.45. This ring moves linearly, not on the first one's curve, so the distance between the
    // two varies.
    const double p = std::fmod(cycle + T::secondRingShift, 1.0);
    return {0.85 + 0.4 * p, std::clamp(0.5 - 0.5 * p, 0.0, 0.5)};
}

void SplashLogo::setState(double logoProgress, double ringCycle) {
    m_logo = logoProgress;
    m_cycle = ringCycle;
    update();
}

QSize SplashLogo::sizeHint() const {
    // A ring reaches 110 pixels; 8 more leave 4 on each side for its 2-pixel outline.
    const int side = int(std::ceil(T::ringBaseSize * 1.25)) + 8;
    return {side, side};
}

void SplashLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();

    // The rings are painted before the badge's opacity and transform are set, so they lie beneath
    // it and do not fade or scale in with it.
    for (const Ring ring : {firstRing(m_cycle), secondRing(m_cycle)}) {
        const double radius = T::ringBaseSize / 2.0 * ring.scale;
        painter.setPen(QPen(rgba(T::ring, ring.opacity), 2.0));
        painter.setBrush(rgba(T::ring, ring.opacity * 0.25));
        painter.drawEllipse(centre, radius, radius);
    }

    // OutBack runs past 1 before it settles, so the badge swells to about 1.04 and then returns to
    // 1.
    const double logoScale = 0.6 + 0.4 * ease(QEasingCurve::OutBack, m_logo);
    painter.setOpacity(ease(QEasingCurve::OutQuad, m_logo));
    painter.translate(centre);
    painter.scale(logoScale, logoScale);
    const double radius = T::badgeSize / 2.0;
    QLinearGradient fill(QPointF(-radius, -radius), QPointF(radius, radius));
    fill.setColorAt(0.0, QColor::fromRgba(T::badgeTop));
    fill.setColorAt(1.0, QColor::fromRgba(T::badgeBottom));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QPointF(0, 0), radius, radius);
    painter.setPen(QColor::fromRgba(T::badgeIcon));
    painter.setFont(IconFont::font(T::badgeIconSize));
    painter.drawText(QRectF(-radius, -radius, 2 * radius, 2 * radius), Qt::AlignCenter,
                     IconFont::glyph(ShellTheme::Icon::wallet));
}

// ---- LoadingView --------------------------------------------------------------------------------

LoadingView::LoadingView(QWidget* parent)
    : QWidget(parent)
    , m_logo(new SplashLogo(this))
    , m_title(textLabel(u"splashTitle"_s, LangService::t(u"splash_title"_s), T::titleSize, true, this))
    , m_loading(textLabel(u"splashLoading"_s,
                          LangService::t(u"loading"_s, {}, u"Getting things ready\u2026"_s), T::textSize,
                          false, this))
    , m_dots(new AnimatedDots(this))
    , m_tagline(textLabel(u"splashTagline"_s,
                          LangService::t(u"tagline"_s, {}, u"Your money, clearly organised."_s),
                          T::taglineSize, false, this))
    , m_frames(new QTimer(this)) {
    setObjectName(u"loadingView"_s);
    m_frames->setInterval(16);
    connect(m_frames, &QTimer::timeout, this, &LoadingView::tick);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(0);
    // Stretches of 3 above and 4 below keep the logo group a little above the middle and push the
    // tagline to the bottom.
    column->addStretch(3);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(m_title);
    column->addSpacing(8);
    column->addWidget(m_loading);
    column->addSpacing(16);
    column->addWidget(m_dots, 0, Qt::AlignHCenter);
    column->addStretch(4);
    column->addWidget(m_tagline);
    // The clock has not started yet, so this tick sees 0 ms and makes the texts and dots
    // transparent before the first paint.
    tick();
}

LoadingView::~LoadingView() {
    m_frames->stop();
}

bool LoadingView::isAnimating() const {
    return m_frames->isActive();
}

void LoadingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The clock starts once and keeps counting while the view is hidden. A view shown again does
    // not restart its entrance; its loops continue at the phase the elapsed time gives.
    if (!m_everShown) {
        m_everShown = true;
        m_clock.start();
    }
    m_frames->start();
    tick();
}

void LoadingView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_frames->stop();
}

void LoadingView::tick() {
    const qint64 ms = m_clock.isValid() ? m_clock.elapsed() : 0;
    m_logo->setState(double(ms) / double(T::logo.count()), cycleOf(ms, T::ringCycle));
    // The texts start 300 ms after the first show: the title over the first 60 %, the rest from
    // 30 % to the end.
    const double texts = double(ms - T::textsDelay.count()) / double(T::texts.count());
    // At 660 ms texts is 360 / 900 = 0.4: the title is 0.67 along its curve, opacity 0.89, and the
    // rest 0.1 / 0.7 = 0.14 along, opacity 0.27. Before 300 ms both inputs are negative and ease()
    // clamps them to 0.
    const double titleOpacity = ease(QEasingCurve::OutQuad, texts / 0.6);
    const double restOpacity = ease(QEasingCurve::OutQuad, (texts - 0.3) / 0.7);
    setTextColour(m_title, T::title, titleOpacity);
    setTextColour(m_loading, T::text, restOpacity);
    setTextColour(m_tagline, T::tagline, restOpacity);
    m_dots->setOpacity(restOpacity);
    m_dots->setCycle(cycleOf(ms, T::dotsCycle));
}

void LoadingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgba(T::decoration));
    const double w = width();
    const double h = height();
    // Sized by the shorter side, so a wide window does not fill up with them.
    const double side = std::min(w, h);
    painter.drawEllipse(QPointF(w * 0.9, h * 0.08), side * 0.35, side * 0.35);
    painter.drawEllipse(QPointF(w * 0.05, h * 0.55), side * 0.22, side * 0.22);
    painter.drawEllipse(QPointF(w * 0.7, h * 0.98), side * 0.28, side * 0.28);
}

// ---- RetryButton --------------------------------------------------------------------------------

RetryButton::RetryButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , m_animation(new QVariantAnimation(this)) {
    setObjectName(u"gateRetry"_s);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = this->font();
    font.setPixelSize(15);
    font.setBold(true);
    setFont(font);

    m_animation->setDuration(int(T::retryPress.count()));
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_press = value.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, &RetryButton::onAnimationFinished);

    connect(this, &QAbstractButton::pressed, this, [this] {
        // A new press forgets a tap still waiting to be reported, so a press during the way back
        // replaces it with its own outcome.
        m_released = false;
        m_tapPending = false;
        runTo(1.0);
    });
    // A release inside the button is followed by clicked(), a cancelled press is not; both first
    // let the press run to its end, then scale back.
    connect(this, &QAbstractButton::released, this, [this] {
        // While the press is still running, onAnimationFinished() starts the way back instead.
        // Released at 40 ms, the press ends at 110 ms and the return at about 220 ms; after a long
        // hold the return starts at the release.
        m_released = true;
        if (m_animation->state() != QAbstractAnimation::Running)
            runTo(0.0);
    });
    // QAbstractButton emits released() before clicked(), so the return may already be running; the
    // flag is still set before that run ends and onAnimationFinished() reads it.
    connect(this, &QAbstractButton::clicked, this, [this] { m_tapPending = true; });
}

RetryButton::~RetryButton() {
    m_animation->stop();
}

QSize RetryButton::sizeHint() const {
    return {T::contentWidth, T::retryHeight};
}

void RetryButton::focusInEvent(QFocusEvent* event) {
    m_focusRing = ShellTheme::showsFocusRing(event->reason());
    QAbstractButton::focusInEvent(event);
}

void RetryButton::focusOutEvent(QFocusEvent* event) {
    m_focusRing = false;
    QAbstractButton::focusOutEvent(event);
}

void RetryButton::runTo(double target) {
    m_target = target;
    // Stopping early emits no finished(), so a change of direction does not reach
    // onAnimationFinished(). Starting from m_press avoids a jump when a press interrupts the
    // return.
    m_animation->stop();
    m_animation->setStartValue(m_press);
    m_animation->setEndValue(target);
    m_animation->start();
}

void RetryButton::onAnimationFinished() {
    // m_target tells which run has ended. After the press, a button still held stays small and
    // waits for released(); after the return, a pending tap is reported. A cancelled press never
    // set the flag and reports nothing.
    if (m_target >= 1.0) {
        if (m_released)
            runTo(0.0);
        return;
    }
    if (m_tapPending) {
        m_tapPending = false;
        emit tapped();
    }
}

void RetryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = 1.0 - (1.0 - T::retryPressedScale) * m_press;
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);

    // One pixel less on each side keeps the outer half of the 2-pixel focus outline inside the
    // widget.
    const QRectF body = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(hasFocus() && m_focusRing ? QPen(QColor::fromRgba(T::retryFocus), 2.0) : Qt::NoPen);
    painter.setBrush(QColor::fromRgba(isDown() ? T::retryFillPressed : T::retryFill));
    painter.drawRoundedRect(body, T::retryRadius, T::retryRadius);

    const QFont iconFont = IconFont::font(T::retryIconSize);
    const QString icon = IconFont::glyph(ShellTheme::Icon::refresh);
    const int iconWidth = QFontMetrics(iconFont).horizontalAdvance(icon);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int gap = 8;
    // Centres icon, gap and text as one group: widths of 18, 8 and 70 start 48 pixels left of the
    // middle.
    const double left = body.center().x() - (iconWidth + gap + textWidth) / 2.0;
    painter.setPen(QColor::fromRgba(T::retryText));
    painter.setFont(iconFont);
    painter.drawText(QRectF(left, body.top(), iconWidth, body.height()), Qt::AlignCenter, icon);
    painter.setFont(font());
    painter.drawText(QRectF(left + iconWidth + gap, body.top(), textWidth + 2, body.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ---- GateErrorView ------------------------------------------------------------------------------

namespace {
// The no-connection icon in its round badge.
class ErrorBadge : public QWidget {
public:
    explicit ErrorBadge(QWidget* parent)
        : QWidget(parent) {
        setObjectName(u"gateErrorIcon"_s);
        setFixedSize(T::errorBadgeSize, T::errorBadgeSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(T::errorBadge));
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(QColor::fromRgba(T::errorIcon));
        painter.setFont(IconFont::font(T::errorIconSize));
        painter.drawText(rect(), Qt::AlignCenter, IconFont::glyph(ShellTheme::Icon::noConnection));
    }
};
} // namespace

GateErrorView::GateErrorView(QWidget* parent)
    : QWidget(parent)
    , m_retry(new RetryButton(LangService::t(u"retry"_s, {}, u"Try Again"_s))) {
    setObjectName(u"gateErrorView"_s);
    auto* content = new QWidget;
    content->setObjectName(u"gateErrorContent"_s);
    auto* title =
        textLabel(u"gateErrorTitle"_s, LangService::t(u"error_title"_s, {}, u"Connection Problem"_s),
                  T::errorTitleSize, true, content);
    setTextColour(title, T::title, 1.0);
    auto* body =
        textLabel(u"gateErrorBody"_s,
                  LangService::t(u"error_body"_s, {},
                                 u"We couldn't reach our servers.\nCheck your connection and try again."_s),
                  T::textSize, false, content);
    setTextColour(body, T::text, 1.0);
    auto* hint =
        textLabel(u"gateErrorHint"_s, LangService::t(u"error_hint"_s, {}, u"Tap retry to try again"_s),
                  T::taglineSize, false, content);
    setTextColour(hint, T::tagline, 1.0);
    m_retry->setParent(content);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(new ErrorBadge(content), 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(title);
    column->addSpacing(10);
    column->addWidget(body);
    column->addSpacing(28);
    column->addWidget(m_retry);
    column->addSpacing(14);
    column->addWidget(hint);
    column->addStretch();
    // The 48 are the two side margins of 24, so the column inside them is at most contentWidth
    // wide.
    content->setMaximumWidth(T::contentWidth + 48);

    // The entrance places its child over its whole area; the column is centred inside that.
    auto* area = new QWidget;
    auto* centring = new QHBoxLayout(area);
    centring->setContentsMargins(0, 0, 0, 0);
    // The content gets 12 of 14 parts: 360 of a width of 420. At 700 its share would be 600, so
    // its maximum of 388 applies and the side stretches take the rest.
    centring->addStretch(1);
    centring->addWidget(content, 12);
    centring->addStretch(1);
    auto* entrance = new EntranceTransition(area, T::errorTransition, T::errorSlide, this);
    entrance->setObjectName(u"gateErrorEntrance"_s);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(entrance);
    // Connected to tapped and not to clicked(), which comes before the button has sprung back.
    connect(m_retry, &RetryButton::tapped, this, &GateErrorView::retryRequested);
}
