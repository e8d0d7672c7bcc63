/*
 * Draws the waiting screen: a turning ring over a line of text, centred by equal stretches on the
 * palette's background. Showing the ring starts its animation and hiding it stops it; each step
 * stores the angle and asks for a repaint. Colours and text are read once in the constructor, so a
 * change of either needs a new view.
 */
#include "Pages/stock/dashboard_loading_view.h"

#include "Pages/stock/dashboard_paint.h"
#include "Pages/stock/dashboard_theme.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
namespace T = DashboardTheme::State;

namespace {

// A three-quarter ring turning while it is shown.
class Spinner : public QWidget {
public:
    Spinner(const QColor& colour, QWidget* parent)
        : QWidget(parent)
        , m_colour(colour)
        , m_turn(new QVariantAnimation(this)) {
        setObjectName(u"dashboardSpinner"_s);
        setFixedSize(T::spinnerSize, T::spinnerSize);
        // One turn takes 900 ms at even speed, so 225 ms gives 90 degrees. The end, 360, looks the
        // same as 0, so the endless loop does not jump.
        m_turn->setStartValue(0.0);
        m_turn->setEndValue(360.0);
        m_turn->setDuration(900);
        m_turn->setLoopCount(-1);
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_angle = value.toDouble();
            update();
        });
    }

protected:
    void showEvent(QShowEvent*) override { m_turn->start(); }
    void hideEvent(QHideEvent*) override { m_turn->stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(m_colour, T::spinnerStroke);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // A pen is centred on its path; without the inset, half the stroke would be cut off at the
        // edge.
        const qreal inset = T::spinnerStroke;
        // Qt counts arcs in sixteenths of a degree, anticlockwise, so the minus turns the ring
        // clockwise: 90 degrees starts at -1440.
        painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), int(-m_angle * 16), 270 * 16);
    }

private:
    QColor m_colour;
    QVariantAnimation* m_turn;
    double m_angle = 0;
};

} // namespace

DashboardLoadingView::DashboardLoadingView(const Palette& palette, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette) {
    setObjectName(u"dashboardLoading"_s);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(T::gap + 4);
    column->addStretch(1);
    column->addWidget(new Spinner(palette.primary, this), 0, Qt::AlignHCenter);
    auto* text = new PlainLabel(LangService::t(u"stock_loading_dashboard"_s), this);
    text->setObjectName(u"dashboardLoadingText"_s);
    text->setFont(DashboardPaint::font(T::textFont));
    text->setAlignment(Qt::AlignCenter);
    DashboardPaint::setTextColour(text, palette.textSecondary);
    column->addWidget(text);
    column->addStretch(1);
}

void DashboardLoadingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_palette.background);
}
