/*
 * Shows the sign-in page and runs its two ways in: an e-mail and password form, and a provider
 * sign-in whose session arrives later as an auth event. The constructor puts a brand panel and the
 * form side by side in a card, connects one animation object to both, sets their starting state
 * and only then starts it. The panel keeps its background and glows as cached pixmaps, so an
 * animation frame only lays finished images over each other. Both ways in can end by replacing the
 * whole navigation stack, and the loading flag keeps the event handler out of a password sign-in.
 */
#include "Authentication/login.h"

#include "Authentication/auth_button.h"
#include "Authentication/auth_field.h"
#include "Authentication/auth_snack.h"
#include "Authentication/auth_style.h"
#include "Authentication/auth_theme.h"
#include "Authentication/auth_widgets.h"
#include "Authentication/back_control.h"
#include "Authentication/entrance_animations.h"
#include "Authentication/logo_badge.h"
#include "Authentication/screen_presence.h"
#include "client/client.h"
#include "platform/device/configuration.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "services/lang_service.h"

#include <array>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using AuthWidgets::roleLabel;

constexpr char32_t kShieldCheck = 0xE40C;
constexpr char32_t kGoogleLetter = 0xE292;
constexpr int kCanvasMargin = 24;
// This gap is part of the icon's own width, so googleIcon() and the setIconSize() call in
// buildForm() must both count it, or the mark would be scaled down.
constexpr int kGoogleGap = 10;

// The card's surface: the form panel's colour with the card's rounded corners.
class CardSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgb(AuthTheme::cardBorder), 1));
        painter.setBrush(QColor::fromRgb(AuthTheme::formPanel));
        // A 1 px pen is centred on its path. Half a pixel of inset on each side keeps the whole
        // border inside the widget; without it the outer half would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), AuthTheme::cardRadius,
                                AuthTheme::cardRadius);
    }
};

// The colour falls to zero exactly at the circle's edge, so the ellipse shows no outline. At
// opacity 1.0 the three stops are 1.0, 0.45 and 0. The pen and brush stay changed on the caller's
// painter.
void paintGlow(QPainter& painter, const QRectF& circle, QRgb colour, double opacity) {
    QRadialGradient glow(circle.center(), circle.width() / 2);
    glow.setColorAt(0.0, AuthTheme::colour(colour, opacity));
    glow.setColorAt(0.55, AuthTheme::colour(colour, opacity * 0.45));
    glow.setColorAt(1.0, AuthTheme::colour(colour, 0.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(circle);
}

QIcon googleIcon() {
    // The mark is round, the image square: it is drawn in a circle, with room after it for the label.
    const int size = AuthTheme::googleImageSize;
    // Twice the logical size with a pixel ratio of 2: the drawing below uses logical units and
    // still comes out sharp on a dense screen. The ratio has to be set before the painter opens.
    QPixmap icon(QSize(size + kGoogleGap, size) * 2);
    icon.setDevicePixelRatio(2);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect mark(0, 0, size, size);
    const QPixmap image = AuthWidgets::assetPixmap(u"assets/images/google_logo.jpg"_s, "jpeg");
    if (!image.isNull()) {
        QPainterPath circle;
        circle.addEllipse(QRectF(mark));
        painter.setClipPath(circle);
        painter.drawPixmap(mark, image);
    } else {
        // Without the image, the letter G of the icon font stands in.
        painter.setFont(IconFont::font(size));
        painter.setPen(QColor::fromRgb(AuthTheme::textPrimary));
        painter.drawText(mark, Qt::AlignCenter, IconFont::glyph(kGoogleLetter));
    }
    // The painter is closed first, so that the icon takes a finished picture that no painter still
    // holds.
    painter.end();
    return QIcon(icon);
}

} // namespace

void WorldMapPainter::paint(QPainter& painter, const QRectF& area) {
    // Seeded anew on every paint: the pattern never changes at one size.
    QRandomGenerator random(AuthTheme::dotSeed);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AuthTheme::colour(AuthTheme::teal, AuthTheme::dotOpacity));
    const double r = AuthTheme::dotRadius;
    // The loop order is part of the pattern, because every grid point takes one random number, dot
    // or no dot. On an 18 px grid a height of 36 uses two numbers per column and a height of 37
    // uses three, so every later column then looks different.
    for (int x = 0; x < area.width(); x += AuthTheme::dotGrid) {
        for (int y = 0; y < area.height(); y += AuthTheme::dotGrid) {
            // The random number lies in [0, 1), so a higher threshold gives fewer dots: 0.7 would
            // leave about three points in ten.
            if (random.generateDouble() > AuthTheme::dotThreshold) {
                painter.drawEllipse(QPointF(area.left() + x, area.top() + y), r, r);
            }
        }
    }
    painter.restore();
}

// Every point is a fraction of the area, so the curves stretch with it. In an area of 200 by 400
// the first runs from (0, 300) to (20, 200), the second from (200, 40) to (180, 140). The second
// moveTo() keeps them apart within one path.
void GoldCurvePainter::paint(QPainter& painter, const QRectF& area) {
    const double w = area.width();
    const double h = area.height();
    const QPointF o = area.topLeft();
    QPainterPath curves;
    curves.moveTo(o + QPointF(0, 0.75 * h));
    curves.quadTo(o + QPointF(0.15 * w, 0.65 * h), o + QPointF(0.1 * w, 0.5 * h));
    curves.moveTo(o + QPointF(w, 0.1 * h));
    curves.quadTo(o + QPointF(0.85 * w, 0.2 * h), o + QPointF(0.9 * w, 0.35 * h));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AuthTheme::colour(AuthTheme::gold, AuthTheme::curveOpacity), AuthTheme::curveWidth));
    // Without this the caller's brush would fill the space between each curve and its chord.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curves);
    painter.restore();
}

// Redraws the image only when the pixel size, the ratio or the direction differs from the last
// call. The returned reference is to the member itself, so a later call with other arguments
// changes what it shows.
const QPixmap& PatternLayer::image(const QSize& size, qreal devicePixelRatio, Qt::LayoutDirection direction) {
    // The product is rounded to whole pixels: a width of 333 at ratio 1.25 gives 416. The
    // comparison and the new pixmap share this value, so rounding alone never causes a redraw.
    const QSize pixels = size * devicePixelRatio;
    if (m_image.size() != pixels || !qFuzzyCompare(m_image.devicePixelRatio(), devicePixelRatio) ||
        m_direction != direction) {
        m_direction = direction;
        m_image = QPixmap(pixels);
        m_image.setDevicePixelRatio(devicePixelRatio);
        m_image.fill(Qt::transparent);
        QPainter painter(&m_image);
        const QRectF area(QPointF(0, 0), QSizeF(size));
        // Together the two steps send x to width - x: in a width of 300, a point at 40 is drawn at
        // 260. Both painters below are mirrored without knowing it.
        if (direction == Qt::RightToLeft) {
            painter.translate(area.width(), 0);
            painter.scale(-1, 1);
        }
        WorldMapPainter::paint(painter, area);
        GoldCurvePainter::paint(painter, area);
    }
    return m_image;
}

// The left panel of the card: gradient, dots, curves, the two breathing glows, logo and words.
class Login::BrandPanel : public QWidget {
public:
    // The animation object is only borrowed: Login owns it and creates it before the panel. The
    // equal stretches at the top and bottom of the column keep the logo and the words centred in
    // the panel's height.
    BrandPanel(EntranceAnimations* animations, QWidget* parent)
        : QWidget(parent)
        , m_animations(animations) {
        setObjectName(u"loginBrandPanel"_s);
        setFixedWidth(AuthTheme::brandPanelWidth);
        // First, so that the logo and the words lie over them.
        for (Spot*& spot : m_spots) {
            spot = new Spot(this);
        }

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(36, 40, 36, 40);
        column->setSpacing(0);
        column->addStretch(1);

        logo = new LogoBadge(this);
        column->addWidget(logo, 0, Qt::AlignHCenter);
        column->addSpacing(26);

        // One label shows two colours, so they are written into its rich text as names instead of
        // coming from its style role.
        const QString gold = QColor::fromRgb(AuthTheme::gold).name();
        const QString white = QColor::fromRgb(AuthTheme::textPrimary).name();
        auto* word = roleLabel(
            u"<span style=\"color:%1\">Quenvar </span><span style=\"color:%2\">Tallyrow</span>"_s.arg(white,
                                                                                                      gold),
            u"brandWord"_s, this);
        word->setObjectName(u"loginWordmark"_s);
        word->setTextFormat(Qt::RichText);
        word->setAlignment(Qt::AlignCenter);
        column->addWidget(word);
        column->addSpacing(10);

        auto* tagline = roleLabel(LangService::t(u"login_tagline"_s), u"tagline"_s, this);
        tagline->setAlignment(Qt::AlignCenter);
        column->addWidget(tagline);
        column->addSpacing(22);

        auto* rule = new QFrame(this);
        rule->setProperty("authRole", u"goldRule"_s);
        rule->setFixedSize(48, 3);
        column->addWidget(rule, 0, Qt::AlignHCenter);
        column->addSpacing(22);

        auto* first = roleLabel(LangService::t(u"login_brand_line"_s), u"brandLine"_s, this);
        first->setAlignment(Qt::AlignCenter);
        column->addWidget(first);
        column->addSpacing(4);
        auto* second = roleLabel(LangService::t(u"login_brand_line_gold"_s), u"brandLineGold"_s, this);
        second->setAlignment(Qt::AlignCenter);
        column->addWidget(second);
        column->addStretch(1);
    }

    // Public because Login drives the badge's scale from the animation.
    LogoBadge* logo = nullptr;

    // A glow frame repaints the glows' rectangles only: each spot alone (nothing under it is
    // drawn again) and the rest of the glow, by the card's round corner, through the panel.
    void updateGlows() {
        // The painter blends a glow in 256 steps of opacity: a frame that changes neither step
        // would draw the same pixels.
        const int step = int(m_animations->glow() * AuthTheme::tealGlowOpacity * 256) * 256 +
                         int(m_animations->glow() * AuthTheme::goldGlowOpacity * 256);
        // Both steps are packed into one number, teal above gold. With opacities of 0.2 and 0.1, a
        // glow of 0.5 gives 25 and 12, so 25 * 256 + 12 = 6412; a glow of 0.505 gives the same
        // number and the frame is skipped. The two stay distinct while the gold step is below 256.
        if (step == m_glowStep) {
            return;
        }
        m_glowStep = step;
        // Must come before the loop: the glow areas and the spots' geometry are set only there.
        ensureLayers();
        QRegion rest;
        for (std::size_t i = 0; i < m_spots.size(); ++i) {
            m_spots[i]->update();
            // What the spot does not cover is the part of the glow in the rows of a round corner.
            // There the still layer has transparent pixels, so the panel has to repaint with
            // whatever lies under it.
            rest += QRegion(m_glowAreas[i]) - m_spots[i]->geometry();
        }
        if (!rest.isEmpty()) {
            update(rest);
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The device pixel ratio can change without a resize, for instance when the window moves
        // to another screen, so the layers are checked before each paint.
        ensureLayers();
        QPainter painter(this);
        const QRect dirty = event->rect();
        paintStill(painter, dirty, QPoint(0, 0));
        paintGlows(painter, dirty, QPoint(0, 0));
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Dropping the still layer makes the next line rebuild everything, so the spots get their
        // new places now and not at the next paint.
        m_still = {};
        ensureLayers();
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
            event->type() == QEvent::LayoutDirectionChange) {
            // These changes leave the size and the ratio as they were, so ensureLayers() would not
            // notice them. Emptying the still layer forces a redraw, which waits for the next
            // paint or glow frame.
            m_still = {};
            update();
        }
        QWidget::changeEvent(event);
    }

private:
    // One glow's rectangle where the still layer is opaque: it repaints alone, without the card,
    // its shadow and the page under it.
    class Spot : public QWidget {
    public:
        explicit Spot(BrandPanel* panel)
            : QWidget(panel)
            , m_panel(panel) {
            // Promises Qt that every pixel gets painted, so nothing under the spot is drawn. This
            // holds only because ensureLayers() keeps the spot clear of the rounded corners, where
            // the still layer is transparent.
            setAttribute(Qt::WA_OpaquePaintEvent);
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent* event) override {
            QPainter painter(this);
            // The event's rectangle is in the spot's coordinates and is moved into the panel's.
            // For a spot at (180, 24), its top left 10 by 10 pixels become (180, 24, 10, 10), and
            // paintStill() takes the origin off again to draw them at (0, 0).
            m_panel->paintStill(painter, event->rect().translated(pos()), pos());
            m_panel->paintGlows(painter, event->rect().translated(pos()), pos());
        }

    private:
        BrandPanel* m_panel;
    };

    // `dirty` in the panel's coordinates; the painter's origin sits at `origin` of the panel.
    void paintStill(QPainter& painter, const QRect& dirty, QPoint origin) const {
        // The target rectangle is in logical units, the source in the pixmap's own pixels. At
        // ratio 2 a dirty rectangle of (10, 20, 30, 40) reads (20, 40, 60, 80).
        const qreal ratio = m_still.devicePixelRatio();
        painter.drawPixmap(dirty.translated(-origin), m_still,
                           QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
    }

    // The images are stored at full strength, so the animation only changes the painter's opacity:
    // a glow of 0.5 with a limit of 0.4 is drawn at 0.2.
    void paintGlows(QPainter& painter, const QRect& dirty, QPoint origin) const {
        const double strength = m_animations->glow();
        for (std::size_t i = 0; i < m_glowAreas.size(); ++i) {
            // Each spot tests both glows, not just its own: where the two areas overlap, an opaque
            // spot must show the light of the other one too.
            if (m_glowAreas[i].intersects(dirty)) {
                painter.setOpacity(strength * m_glowOpacities[i]);
                painter.drawPixmap(m_glowAreas[i].topLeft() - origin, m_glowImages[i]);
            }
        }
        painter.setOpacity(1.0);
    }

    struct Glow {
        // May reach beyond the panel's edges; the gradient needs the whole circle to keep its
        // centre.
        QRectF circle;
        QRect area; // the circle's part inside the panel
        QRgb colour;
        double opacity;
    };

    // Gold comes first and teal second, and the panel's arrays follow this order. In a panel of
    // 400 by 600, a gold size of 200 gives a circle at (260, -60), of which the area (260, 0, 140,
    // 140) lies inside.
    std::array<Glow, 2> glows() const {
        const QRectF area = rect();
        const double gold = AuthTheme::goldGlowSize;
        const double teal = AuthTheme::tealGlowSize;
        std::array<Glow, 2> shapes{
            Glow{QRectF(area.width() - gold * 0.7, -gold * 0.3, gold, gold),
                 {},
                 AuthTheme::gold,
                 AuthTheme::goldGlowOpacity},
            Glow{QRectF(-teal * 0.4, area.height() * 0.62, teal, teal),
                 {},
                 AuthTheme::tealGlow,
                 AuthTheme::tealGlowOpacity},
        };
        for (Glow& glow : shapes) {
            if (isRightToLeft()) {
                // Mirrors the circle about the panel's middle: in a width of 400, one that spans
                // 260 to 460 moves to -60 to 140. The area is taken afterwards, so it follows the
                // mirrored place.
                glow.circle.moveLeft(area.width() - glow.circle.right());
            }
            glow.area = glow.circle.toAlignedRect() & rect();
        }
        return shapes;
    }

    QPainterPath clipPath() const {
        // Only the card's outer corners are round (the left ones, the right ones when mirrored); the
        // inner edge meets the form panel.
        QPainterPath clip;
        const QRectF area = rect();
        const int radius = AuthTheme::cardRadius;
        // The rectangle is a radius too wide on the inner side, which pushes its inner round
        // corners out of the panel. With a width of 400 and a radius of 20 it ends at 420, and its
        // right corners begin to curve only at 400.
        clip.addRoundedRect(isRightToLeft() ? area.adjusted(-radius, 0, 0, 0)
                                            : area.adjusted(0, 0, radius, 0),
                            radius, radius);
        return clip;
    }

    // The gradient, dots and curves, and each glow at full strength, drawn once per size, device
    // pixel ratio and palette; a frame lays the glows over the still layer with their opacity.
    void ensureLayers() {
        const qreal ratio = devicePixelRatioF();
        // A null still layer stands for "everything is out of date", both before the first use and
        // after a change event. The glow images and spots have no check of their own and are
        // rebuilt together with it.
        if (!m_still.isNull() && m_still.size() == size() * ratio &&
            qFuzzyCompare(m_still.devicePixelRatio(), ratio)) {
            return;
        }
        const QRectF area = rect();
        const QPainterPath clip = clipPath();
        m_still = QPixmap(size() * ratio);
        m_still.setDevicePixelRatio(ratio);
        // The pixels outside the clip must stay transparent, so that the card's own rounded edge
        // shows behind the panel's corners.
        m_still.fill(Qt::transparent);
        {
            QPainter painter(&m_still);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipPath(clip);
            // 0.65 is 0.35 mirrored. The pattern is not mirrored here, as image() does that itself
            // from the direction it is given.
            const double across = isRightToLeft() ? 0.65 : 0.35;
            QRadialGradient background(QPointF(area.width() * across, area.height() * 0.3),
                                       std::max(area.width(), area.height()) * 0.85);
            background.setColorAt(0.0, QColor::fromRgb(AuthTheme::brandGradientInner));
            background.setColorAt(1.0, QColor::fromRgb(AuthTheme::brandGradientOuter));
            painter.fillRect(area, background);
            painter.drawPixmap(QPointF(0, 0), m_pattern.image(size(), ratio, layoutDirection()));
        }
        const std::array<Glow, 2> shapes = glows();
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            QPixmap image(shapes[i].area.size() * ratio);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // Lets the circle and the clip be used in the panel's coordinates: for an area at
            // (260, 0), the panel's point (300, 50) lands at (40, 50). The clip is set after the
            // move, since it is placed by the transform in force at that moment.
            painter.translate(-shapes[i].area.topLeft());
            painter.setClipPath(clip);
            paintGlow(painter, shapes[i].circle, shapes[i].colour, 1.0);
            painter.end();
            m_glowImages[i] = image;
            m_glowAreas[i] = shapes[i].area;
            m_glowOpacities[i] = shapes[i].opacity;
            // Clear of the round corners at the panel's outer edge.
            QRect opaque = shapes[i].area;
            // Tests whether the area touches the outermost columns, where the corners curve. With
            // a radius of 20, a glow that starts at x = 0 does and one that starts at 260 does
            // not, so the latter keeps its full height.
            const bool nearCorners = isRightToLeft() ? opaque.right() >= width() - AuthTheme::cardRadius
                                                     : opaque.left() < AuthTheme::cardRadius;
            if (nearCorners) {
                opaque.setTop(std::max(opaque.top(), AuthTheme::cardRadius));
                // The last row is height - 1. At a height of 600 and a radius of 20 the spot ends
                // at row 579, and rows 580 to 599 are left to the panel.
                opaque.setBottom(std::min(opaque.bottom(), height() - 1 - AuthTheme::cardRadius));
            }
            // A glow that lies wholly in the corner rows leaves no valid rectangle. Its spot is
            // then empty, and updateGlows() repaints the whole glow through the panel.
            m_spots[i]->setGeometry(opaque.isValid() ? opaque : QRect());
        }
    }

    EntranceAnimations* m_animations;
    PatternLayer m_pattern;
    QPixmap m_still;
    // In these arrays one index means the same glow, in the order that glows() returns them.
    std::array<QPixmap, 2> m_glowImages;
    std::array<QRect, 2> m_glowAreas;
    std::array<double, 2> m_glowOpacities{};
    std::array<Spot*, 2> m_spots{};
    // Real steps are zero or more, so -1 lets the first glow frame through.
    int m_glowStep = -1;
};

// Centres the card in the scrolled area and draws its shadow.
class Login::Canvas : public QWidget {
public:
    Canvas(Login* login, QWidget* parent)
        : QWidget(parent)
        , m_login(login) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // The canvas exists before the constructor has created the card's frame.
        if (!m_login->m_cardFrame) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setOpacity(m_login->m_animations->fade());
        const QRectF card = m_login->m_cardFrame->geometry();
        const int spread = AuthTheme::cardShadowSpread;
        // Draws from the outside in, and the layers add up towards the card. With a spread of 40
        // the outermost adds an opacity of 0.01, and the one at i = 20 adds 0.05 * 0.25 + 0.01 =
        // 0.0225. The corner radius grows with i to keep the corners concentric.
        for (int i = spread; i > 0; i -= 2) {
            const double strength = 1.0 - double(i) / spread;
            painter.setBrush(AuthTheme::colour(AuthTheme::shadow, 0.05 * strength * strength + 0.01));
            painter.drawRoundedRect(card.adjusted(-i, -i + 14, i, i + 14), AuthTheme::cardRadius + i,
                                    AuthTheme::cardRadius + i);
        }
    }

private:
    Login* m_login;
};

Login::Login(QWidget* parent)
    : QWidget(parent)
    , m_animations(new EntranceAnimations(this)) {
    setObjectName(u"login"_s);
    setStyleSheet(AuthStyle::styleSheet());

    m_scroll = AuthWidgets::pageScroll(this, u"loginScroll"_s);

    m_canvas = new Canvas(this, m_scroll);
    m_scroll->setWidget(m_canvas);
    // In a window narrower than the card the form is what the user came for: the view keeps to it,
    // also as the window narrows, until the user scrolls across.
    QScrollBar* across = m_scroll->horizontalScrollBar();
    connect(across, &QAbstractSlider::rangeChanged, this, [this, across](int, int maximum) {
        // The form is at the right end of the card, so the largest value brings it into view.
        if (!m_scrolledAcross)
            across->setValue(maximum);
    });
    // setValue() does not emit this signal, so the jump above is not taken for a scroll by the
    // user.
    connect(across, &QAbstractSlider::actionTriggered, this, [this] { m_scrolledAcross = true; });

    auto* card = new CardSurface();
    card->setObjectName(u"loginCard"_s);
    card->setFixedHeight(AuthTheme::cardHeight);
    card->setMaximumWidth(AuthTheme::cardMaxWidth);
    // In a window narrower than this the card stops shrinking and the page scrolls across.
    card->setMinimumWidth(AuthTheme::brandPanelWidth + AuthTheme::formMinWidth);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_brand = new BrandPanel(m_animations, card);
    row->addWidget(m_brand);

    auto* formArea = new QWidget(card);
    auto* formColumn = new QVBoxLayout(formArea);
    formColumn->setContentsMargins(40, 32, 40, 32);
    // buildForm() also fills the pointers to the fields and buttons, which are null until this
    // call.
    m_formFrame = new EntranceFrame(buildForm(), formArea);
    m_formFrame->setPreferredWidth(AuthTheme::formMaxWidth);
    formColumn->addStretch(1);
    formColumn->addWidget(m_formFrame, 0, Qt::AlignHCenter);
    formColumn->addStretch(1);
    row->addWidget(formArea, 1);

    m_cardFrame = new EntranceFrame(card, m_canvas);
    // The layout places the frame and not the card inside it, so the frame repeats the card's
    // limits.
    m_cardFrame->setMaximumWidth(AuthTheme::cardMaxWidth);
    m_cardFrame->setMinimumWidth(card->minimumWidth());
    m_cardFrame->setFixedHeight(AuthTheme::cardHeight);
    // The bottom margin is 14 larger, the distance by which the canvas shifts the shadow down.
    AuthWidgets::centreInGrid(m_canvas, m_cardFrame, kCanvasMargin, kCanvasMargin, kCanvasMargin,
                              kCanvasMargin + 14);

    connect(m_animations, &EntranceAnimations::fadeChanged, this, [this] {
        m_cardFrame->setState(m_animations->fade(), m_animations->slide());
        // The shadow lies outside the frame and is painted by the canvas, so it needs its own
        // repaint to fade along with the card.
        m_canvas->update();
    });
    connect(m_animations, &EntranceAnimations::logoChanged, this,
            [this] { m_brand->logo->setScale(m_animations->logoScale()); });
    connect(m_animations, &EntranceAnimations::formChanged, this,
            [this] { m_formFrame->setState(m_animations->formFade(), m_animations->formSlide()); });
    connect(m_animations, &EntranceAnimations::glowChanged, m_brand, [this] { m_brand->updateGlows(); });
    // The starting values are set by hand, so that the page does not show in its final state
    // before the first signals arrive.
    m_cardFrame->setState(0.0, AuthTheme::fadeSlideFrom);
    m_formFrame->setState(0.0, AuthTheme::formSlideFrom);
    m_brand->logo->setScale(AuthTheme::logoScaleFrom);
    m_animations->start();

    new BackControl(this);
    // Without a client the page is still built and shown; it just does not follow auth events.
    if (hasClient()) {
        connect(&supabase().auth(), &Auth::authStateChanged, this, &Login::onAuthStateChanged);
    }
}

Login::~Login() = default;

QWidget* Login::buildForm() {
    auto* form = new QWidget();
    form->setObjectName(u"loginForm"_s);
    form->setMaximumWidth(AuthTheme::formMaxWidth);
    form->setMinimumWidth(280);
    form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(roleLabel(LangService::t(u"login_welcome_back"_s), u"heading"_s, form));
    column->addSpacing(6);
    column->addWidget(roleLabel(LangService::t(u"login_subtitle"_s), u"subheading"_s, form));
    column->addSpacing(28);

    m_email = new AuthField(u"loginEmail"_s,
                            {.label = {},
                             .hint = LangService::t(u"login_email_hint"_s),
                             .icon = AuthWidgets::envelopeGlyph,
                             .secret = false,
                             .emailKeyboard = true},
                            form);
    column->addWidget(m_email);
    column->addSpacing(14);
    m_password = new AuthField(u"loginPassword"_s,
                               {.label = {},
                                .hint = LangService::t(u"login_password_hint"_s),
                                .icon = AuthWidgets::lockGlyph,
                                .secret = true,
                                .emailKeyboard = false},
                               form);
    column->addWidget(m_password);
    column->addSpacing(12);

    auto* hint = new QWidget(form);
    auto* hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(2, 0, 0, 0);
    hintRow->setSpacing(6);
    auto* shield = roleLabel(IconFont::glyph(kShieldCheck), u"hintIcon"_s, hint);
    shield->setFont(IconFont::font(14));
    hintRow->addWidget(shield);
    hintRow->addWidget(roleLabel(LangService::t(u"login_password_rule"_s), u"hint"_s, hint), 1);
    column->addWidget(hint);
    column->addSpacing(24);

    m_signIn = new AuthButton(LangService::t(u"login_sign_in"_s), form);
    m_signIn->setObjectName(u"loginSignIn"_s);
    column->addWidget(m_signIn);
    column->addSpacing(22);
    column->addWidget(AuthWidgets::orDivider(form));
    column->addSpacing(22);

    m_google =
        AuthWidgets::roleButton(LangService::t(u"login_google"_s), u"outline"_s, u"loginGoogle"_s, form);
    m_google->setIcon(googleIcon());
    m_google->setIconSize(QSize(AuthTheme::googleImageSize + kGoogleGap, AuthTheme::googleImageSize));
    column->addWidget(m_google);
    column->addSpacing(26);

    const AuthWidgets::LinkRow footer =
        AuthWidgets::linkRow(LangService::t(u"login_no_account"_s), LangService::t(u"login_sign_up_link"_s),
                             u"loginSignUp"_s, form);
    m_signUp = footer.link;
    column->addWidget(footer.row);

    connect(m_email->edit(), &QLineEdit::returnPressed, this, [this] { m_password->edit()->setFocus(); });
    connect(m_password->edit(), &QLineEdit::returnPressed, this, [this] {
        if (!m_loading) {
            login();
        }
    });
    connect(m_signIn, &QPushButton::clicked, this, &Login::login);
    connect(m_google, &QPushButton::clicked, this, &Login::loginWithGoogle);
    connect(m_signUp, &QPushButton::clicked, this, [this] {
        // With no navigator around this widget the click does nothing.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pushNamed(u"/Signup"_s);
        }
    });
    // Each pair starts with the widget that ended the one before, which makes a single chain; the
    // order of these calls matters.
    setTabOrder(m_email->edit(), m_password->edit());
    setTabOrder(m_password->edit(), m_signIn);
    setTabOrder(m_signIn, m_google);
    setTabOrder(m_google, m_signUp);
    return form;
}

// Both fields are checked on every call, so two mistakes show together. Each branch sets or clears
// its field's error, and the result is read back from the fields, so no old error can block a
// corrected form.
bool Login::validate() {
    // The form checks its fields only when "SIGN IN" is pressed.
    const QString email = m_email->text();
    // Blanks alone count as missing. Beyond that only the @ sign is looked for: "abc" is refused
    // and "a@b" passes.
    if (email.trimmed().isEmpty()) {
        m_email->setError(LangService::t(u"login_email_required"_s));
    } else if (!email.contains(u'@')) {
        m_email->setError(LangService::t(u"login_email_invalid"_s));
    } else {
        m_email->setError({});
    }
    // The password is counted as typed, blanks included.
    const QString password = m_password->text();
    if (password.isEmpty()) {
        // Five characters are too short and six are enough. size() counts UTF-16 units, so a
        // character outside the basic plane counts as two.
        m_password->setError(LangService::t(u"login_password_required"_s));
    } else if (password.size() < 6) {
        m_password->setError(LangService::t(u"login_password_short"_s));
    } else {
        m_password->setError({});
    }
    return !m_email->hasError() && !m_password->hasError();
}

// The flag does more than mark the button as busy: login() refuses a second start while it is set,
// and onAuthStateChanged() leaves the navigation to the running sign-in.
void Login::setLoading(bool loading) {
    m_loading = loading;
    m_signIn->setBusy(loading);
}

void Login::login() {
    if (m_loading || !validate()) {
        return;
    }
    // Set before the coroutine starts, because the signed-in event may arrive while it waits.
    setLoading(true);
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text().trimmed();
    // The service is a stateless value: the coroutine keeps its own copy, since the screen may be
    // gone (a gate took the session) before the sign-in has finished.
    runGuarded(
        this,
        [self = QPointer<Login>(this), auth = m_auth, email, password]() mutable -> QCoro::Task<void> {
            // Kept until after the try block, since this failure ends the sign-in, whereas one in
            // the profile step below is ignored.
            std::exception_ptr failure;
            try {
                co_await auth.signinn(email, password);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                // The pointer turns null when the screen is destroyed, which can happen during any
                // co_await, so it is tested again after each wait before use.
                if (self) {
                    self->showError(CoroutineGuard::describe(failure));
                    self->setLoading(false);
                }
                co_return;
            }
            try {
                const std::optional<QJsonObject> profile = co_await auth.getProfile();
                const QJsonValue language = profile ? profile->value(u"language"_s) : QJsonValue();
                // A missing profile, a value that is not a string and an empty string all leave
                // the language as it is. This step comes before the navigation, so the next page
                // is created in the user's language.
                if (language.isString() && !language.toString().isEmpty()) {
                    co_await LangService::setLanguage(language.toString());
                }
            } catch (...) {
                // The session gate reads the language again; the sign-in goes on.
            }
            // If the screen is no longer shown, something else has already moved the user on, and
            // a second replacement would undo that.
            if (self && isScreenShown(self)) {
                Navigator::of(self)->replaceAllNamed(u"/Passcheckpage"_s);
            }
            // Tested once more, because replacing the stack may have destroyed this screen.
            if (self) {
                self->setLoading(false);
            }
        },
        [self = QPointer<Login>(this)](const QString& message) {
            // Without this reset a failure reported here would leave the button busy and block
            // every further attempt.
            if (self) {
                self->showError(message);
                self->setLoading(false);
            }
        });
}

void Login::loginWithGoogle() {
    // The installation's deep link: "oauth_redirect" when it names one, else the application's own
    // link scheme.
    QString returnAddress;
    try {
        const Configuration config = Configuration::load();
        returnAddress = config.value(u"oauth_redirect"_s);
        // An explicit redirect wins over the scheme. When both are empty, the address stays empty
        // and is passed on like that.
        if (returnAddress.isEmpty() && !config.value(u"link_scheme"_s).isEmpty()) {
            returnAddress = config.value(u"link_scheme"_s) + u"://login-callback"_s;
        }
    } catch (const std::exception&) {
        // Without a configuration the provider call reports the problem itself.
    }
    // The loading flag is left alone on purpose: the session comes back as an auth event, and
    // onAuthStateChanged() ignores events while the flag is set.
    runGuarded(
        this,
        [returnAddress]() -> QCoro::Task<void> {
            co_await supabase().auth().signInWithOAuth(u"google"_s, returnAddress);
        },
        [self = QPointer<Login>(this)](const QString& message) {
            if (self) {
                self->showError(message);
            }
        });
}

void Login::showError(const QString& message) {
    if (!isScreenShown(this)) {
        return;
    }
    AuthSnack::show(this, message,
                    {.kind = AuthSnack::Kind::Error, .radius = AuthTheme::loginSnackRadius, .bold = false});
}

void Login::onAuthStateChanged(AuthChangeEvent event, const std::optional<AuthSession>& session) {
    // A password sign-in of this screen navigates by itself.
    if (event != AuthChangeEvent::SignedIn || !session || m_loading) {
        return;
    }
    // A gate in the stack answers the event first (it replaces the stack, or puts this screen aside
    // in its own place). When none did, nobody else leads the user on, so this screen does.
    QTimer::singleShot(0, this, [this] {
        // Runs once control is back in the event loop, after the other direct handlers of the
        // signal. Everything is tested again because each may have changed since: a password
        // sign-in begun, the screen covered, the session gone. If the screen is destroyed first,
        // the timer never calls this.
        if (m_loading || !isScreenShown(this) || !hasClient() || !supabase().auth().currentSession()) {
            return;
        }
        Navigator::of(this)->replaceAllNamed(u"/Passcheckpage"_s);
    });
}

void Login::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(AuthTheme::pageBackground));
}

// The glow runs only between a show and the next hide, so a hidden page causes no repaints. The
// two handlers must stay a pair.
void Login::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_animations->setGlowRunning(true);
}

void Login::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_animations->setGlowRunning(false);
}
