/*
 * Paints a row of labelled segments that light up and dim gradually as setup steps change.
 * setLit() stores the new state in m_lit and gives the segment's tween a new target, and
 * paintEvent() draws purely from the tween values. isLit() therefore answers with the new state at
 * once, while the picture may still be on its way there.
 */
#include "Pages/setup/completion_bar.h"

#include "Pages/setup/setup_paint.h"
#include "Pages/setup/setup_theme.h"
#include "Pages/setup/setup_tween.h"
#include "platform/ui/layout_mirror.h"
#include "services/lang_service.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
constexpr int kGap = 8;
constexpr int kLabelTop = 10;
constexpr int kLabelHeight = 16;
} // namespace

CompletionBar::CompletionBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"setupCompletionBar"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The label ends at kSegmentHeight + 23 (1 above the bar, 6 below it, 16 of text), which
    // leaves five pixels free underneath.
    setFixedHeight(SetupTheme::kSegmentHeight + kLabelTop + kLabelHeight + 2);
    // A reference to the pointer, so the new tween is stored in the array itself; each starts at
    // 0, unlit.
    for (SetupTween*& glow : m_glow) {
        glow = new SetupTween(this, SetupTheme::kSegmentChange, QEasingCurve::OutCubic, 0);
    }
}

QString CompletionBar::label(int segment) {
    // Looked up on every call: the shown language may change while the process runs.
    static const std::array<QString, kSegments> keys = {u"setup_step_language"_s, u"setup_step_currency"_s,
                                                        u"setup_step_country"_s, u"setup_step_workspace"_s};
    // The range is checked before the cast, as -1 converted to size_t would index far outside the
    // array.
    return segment >= 0 && segment < kSegments ? LangService::t(keys[size_t(segment)]) : QString();
}

void CompletionBar::setLit(int segment, bool lit) {
    // A repeated state returns early too, so a fade already running is not given its target again.
    if (segment < 0 || segment >= kSegments || m_lit[size_t(segment)] == lit) {
        return;
    }
    m_lit[size_t(segment)] = lit;
    m_glow[size_t(segment)]->setTarget(lit ? 1 : 0);
}

bool CompletionBar::isLit(int segment) const {
    return segment >= 0 && segment < kSegments && m_lit[size_t(segment)];
}

QSize CompletionBar::sizeHint() const {
    return {360, height()};
}

void CompletionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // At 360 pixels with four segments this is (360 - 24) / 4 = 84, and the third segment starts
    // at 2 * (84 + 8) = 184.
    const qreal segmentWidth = (width() - kGap * (kSegments - 1)) / qreal(kSegments);
    const qreal barHeight = SetupTheme::kSegmentHeight;
    painter.setFont(SetupPaint::textFont(SetupTheme::kSegmentLabelFont, QFont::DemiBold));
    for (int i = 0; i < kSegments; ++i) {
        const double lit = m_glow[size_t(i)]->value();
        const qreal left = i * (segmentWidth + kGap);
        // The first step at the start side: the right in a window laid out right to left.
        const QRectF bar = LayoutMirror::visual(this, QRectF(left, 1, segmentWidth, barHeight));
        painter.setPen(Qt::NoPen);
        // A dark segment gets no glow. Halfway through a fade the glow has 0.5 * 0.6 = 0.3 of its
        // colour's own opacity.
        if (lit > 0) {
            QColor glow = QColor::fromRgba(SetupTheme::kSegmentGlow);
            glow.setAlphaF(glow.alphaF() * lit * 0.6);
            painter.setBrush(glow);
            painter.drawRoundedRect(bar.adjusted(-1, -1, 1, 1), barHeight, barHeight);
        }
        painter.setBrush(SetupPaint::mix(QColor::fromRgba(SetupTheme::kSegmentDim),
                                         QColor::fromRgba(SetupTheme::kSegmentLit), lit));
        // Drawn after the glow, which reaches one pixel further on each side and so shows as a
        // rim.
        painter.drawRoundedRect(bar, barHeight / 2, barHeight / 2);
        painter.setPen(SetupPaint::mix(QColor::fromRgba(SetupTheme::kSegmentLabelDim),
                                       QColor::fromRgba(SetupTheme::kSegmentLabelLit), lit));
        // Mirrored by the same helper as the bar, so that each label stays under its own segment.
        SetupPaint::elidedText(painter,
                               LayoutMirror::visual(this, QRectF(left, 1 + barHeight + kLabelTop - 4,
                                                                 segmentWidth, kLabelHeight)),
                               Qt::AlignLeft | Qt::AlignVCenter, label(i));
    }
}
