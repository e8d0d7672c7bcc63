/*
 * Assembles a chart card from a heading, a stack of three pages (chart, empty message, loading
 * block) and an insight box. setState chooses the page and sizes the stack to it, and setInsight
 * fills or hides the box. Both go through fadeIn, which puts a temporary opacity effect on the
 * changed part when the card is on screen. setPalette recolours the labels, the loading block and
 * the insight box and keeps the palette for paintEvent, which draws the card's rounded surface.
 */
#include "Pages/stock/analytics/analytics_card.h"

#include "Pages/stock/analytics/analytics_shimmer.h"
#include "Pages/stock/analytics/analytics_theme.h"
#include "Pages/stock/common/shop_glyph.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

// A placeholder block of the card's chart while its figures load.
class Block : public AnalyticsShimmer {
public:
    Block(int height, const Palette& palette) {
        setFixedHeight(height);
        setPalette(palette);
    }
    // This hides QWidget::setPalette, which takes a QPalette, so it is reached only through a
    // Block pointer; that is why the card casts m_skeleton.
    void setPalette(const Palette& palette) { setColours(palette.surface, palette.surfaceAlt); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill());
        p.drawRoundedRect(rect(), 14, 14);
    }
};

void setColour(QWidget* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

// The chart, like the other parts made here, is parented by the stack or layout it is added to, so
// the card owns it from then on.
AnalyticsCard::AnalyticsCard(const QString& title, const QString& subtitle, QWidget* chart,
                             char32_t emptyIcon, const QString& emptyMessage, const Palette& palette,
                             QWidget* parent)
    : QFrame(parent)
    , m_palette(palette) {
    auto* column = new QVBoxLayout(this);
    const int pad = AnalyticsTheme::cardPadding;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(12);

    m_title = new PlainLabel(title);
    m_title->setObjectName(u"analyticsCardTitle"_s);
    // A long title (or a narrow card) wraps rather than widening the card past the page.
    m_title->setWordWrap(true);
    QFont bold = m_title->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    m_title->setFont(bold);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    // Without a subtitle m_subtitle stays null, and setPalette has to check for that.
    if (!subtitle.isEmpty()) {
        m_subtitle = new PlainLabel(subtitle);
        m_subtitle->setObjectName(u"analyticsCardSubtitle"_s);
        m_subtitle->setWordWrap(true);
        QFont small = m_subtitle->font();
        small.setPixelSize(12);
        m_subtitle->setFont(small);
        texts->addWidget(m_subtitle);
    }
    m_head = new QHBoxLayout;
    m_head->addLayout(texts, 1);
    column->addLayout(m_head);

    auto* empty = new QWidget;
    empty->setObjectName(u"analyticsCardEmpty"_s);
    empty->setFixedHeight(AnalyticsTheme::emptyHeight);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(shopGlyph(emptyIcon, 32, palette.textMuted), 0, Qt::AlignHCenter);
    m_emptyText = new PlainLabel(emptyMessage);
    m_emptyText->setObjectName(u"analyticsCardEmptyText"_s);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch(1);

    auto* skeleton = new Block(220, palette);
    m_skeleton = skeleton;
    m_body = new QStackedWidget;
    m_body->setObjectName(u"analyticsCardBody"_s);
    // The pages are added in the order of the State values, Chart, Empty, Loading, because
    // setState uses the value as the page index. A new state needs its page at the same position.
    m_body->addWidget(chart);
    m_body->addWidget(empty);
    m_body->addWidget(skeleton);
    column->addWidget(m_body);

    m_insightBox = new QFrame;
    m_insightBox->setObjectName(u"analyticsInsight"_s);
    auto* insight = new QVBoxLayout(m_insightBox);
    insight->setContentsMargins(12, 10, 12, 10);
    insight->setSpacing(4);
    // The mark is the icon font's, not an emoji: the colour emoji font costs a frame to load.
    m_insightMark = shopGlyph(AnalyticsTheme::Icons::insight, 13, palette.primaryDark);
    m_insightHead = new PlainLabel(LangService::t(u"sales_ai_insight_label"_s));
    QFont head = m_insightHead->font();
    head.setPixelSize(12);
    head.setBold(true);
    m_insightHead->setFont(head);
    auto* headRow = new QHBoxLayout;
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(4);
    headRow->addWidget(m_insightMark);
    headRow->addWidget(m_insightHead, 1);
    m_insightText = new PlainLabel;
    m_insightText->setObjectName(u"analyticsInsightText"_s);
    m_insightText->setWordWrap(true);
    insight->addLayout(headRow);
    insight->addWidget(m_insightText);
    // Hidden explicitly, because insight() and setInsight() read isHidden() to learn whether there
    // is an insight.
    m_insightBox->hide();
    column->addWidget(m_insightBox);
    // These come last, since they reach into the labels, the loading block and the stack. m_state
    // already is Loading, so the first setState starts no fade.
    setPalette(palette);
    setState(State::Loading);
}

// The results are thrown away; the calls are made for the style and font work they trigger. The
// two wrapping texts are also measured at a sample width of 320, because their height depends on
// the width.
void AnalyticsCard::prepare() {
    ensurePolished();
    const QList<QWidget*> parts = findChildren<QWidget*>();
    for (QWidget* part : parts) {
        part->ensurePolished();
        (void)part->sizeHint();
    }
    (void)m_insightText->heightForWidth(320);
    (void)m_emptyText->heightForWidth(320);
    (void)sizeHint();
}

// The heading has the stretch, so the control keeps its own width at the end of the row. The card
// takes ownership, and a second call adds another control beside the first.
void AnalyticsCard::setTrailing(QWidget* control) {
    m_head->addWidget(control, 0, Qt::AlignTop);
}

// Fades a part from transparent to opaque. Call it before the change is made, so that the new
// content is first painted at opacity 0.
void AnalyticsCard::fadeIn(QWidget* part) {
    // Only what is on screen fades; a hidden card changes at once.
    if (!isVisible())
        return;
    auto* effect = new QGraphicsOpacityEffect(part);
    effect->setOpacity(0);
    part->setGraphicsEffect(effect); // drops a fade still running
    // The animation is a child of the effect. When a newer fade replaces the effect, Qt deletes
    // the old one and its animation goes with it.
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setObjectName(u"analyticsFade"_s);
    fade->setDuration(AnalyticsTheme::fadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Either object may be gone by the time the queued call runs, and guarded pointers then read
    // as null. Comparing the current effect with `done` keeps a late call from removing the effect
    // of a newer fade.
    QPointer<QGraphicsOpacityEffect> done(effect);
    QPointer<QWidget> target(part);
    // The effect goes once the fade is over (not from inside its own signal): painting without it
    // costs nothing.
    connect(fade, &QPropertyAnimation::finished, part, [done, target] {
        QMetaObject::invokeMethod(
            target,
            [done, target] {
                if (target && done && target->graphicsEffect() == done)
                    target->setGraphicsEffect(nullptr);
            },
            Qt::QueuedConnection);
    });
    fade->start();
}

// The effect itself is the flag, so this stays true until the queued call after the animation has
// removed it.
bool AnalyticsCard::isFading() const {
    return m_body->graphicsEffect() || m_insightBox->graphicsEffect();
}

// Setting the same state again starts no fade but still measures the page anew. The stack's height
// is fixed only here, so a chart whose size hint changes, say by gaining a legend, needs another
// call.
void AnalyticsCard::setState(State state) {
    if (state != m_state)
        fadeIn(m_body);
    m_state = state;
    m_body->setCurrentIndex(int(state));
    // The stack takes the height of the page it shows, not of its tallest one.
    for (int i = 0; i < m_body->count(); ++i)
        m_body->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                         i == int(state) ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // Runs after the page switch because it reads the current widget. An AnalyticsChart hints 246
    // pixels, or 268 with a legend, and the stack takes that; a page that hints less than 220
    // still gets 220, the height of the loading block.
    m_body->setFixedHeight(state == State::Empty
                               ? AnalyticsTheme::emptyHeight
                               : std::max(220, m_body->currentWidget()->sizeHint().height()));
}

// Only a newly shown box or a different text fades, so repeating the same insight does not
// flicker. An empty string still counts as an insight and shows the box; only nullopt hides it.
void AnalyticsCard::setInsight(const std::optional<QString>& insight) {
    if (insight && (m_insightBox->isHidden() || m_insightText->text() != *insight))
        fadeIn(m_insightBox);
    m_insightText->setText(insight.value_or(QString()));
    m_insightBox->setVisible(insight.has_value());
}

// Asks isHidden() and not isVisible(), so an insight is reported even while the card itself is off
// screen.
std::optional<QString> AnalyticsCard::insight() const {
    if (m_insightBox->isHidden())
        return std::nullopt;
    return m_insightText->text();
}

void AnalyticsCard::setPalette(const Palette& palette) {
    m_palette = palette;
    setColour(m_title, palette.textPrimary);
    if (m_subtitle)
        setColour(m_subtitle, palette.textSecondary);
    setColour(m_emptyText, palette.textSecondary);
    setColour(m_insightHead, palette.primaryDark);
    m_insightMark->setColour(palette.primaryDark);
    setColour(m_insightText, palette.textPrimary);
    static_cast<Block*>(m_skeleton)->setPalette(palette);
    QPalette box = m_insightBox->palette();
    // A tenth of the primary colour lets the card's surface show through. The Window role is
    // painted only because autoFillBackground is switched on below.
    QColor tint = palette.primary;
    tint.setAlphaF(0.10);
    box.setColor(QPalette::Window, tint);
    m_insightBox->setPalette(box);
    m_insightBox->setAutoFillBackground(true);
    update();
}

void AnalyticsCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_palette.border, 1));
    p.setBrush(m_palette.surface);
    // The half pixel inset puts the one pixel pen fully inside the widget, so no side of the
    // border is cut.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), AnalyticsTheme::cardRadius,
                      AnalyticsTheme::cardRadius);
}
