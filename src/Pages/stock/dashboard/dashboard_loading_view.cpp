/*
 * Shows a spinner with a line of text under it, in the middle of a plain background, while the
 * dashboard loads. The constructor lays out both, and the paint event only fills the area behind
 * them.
 */
#include "Pages/stock/dashboard/dashboard_loading_view.h"

#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = DashboardTheme::State;

DashboardLoadingView::DashboardLoadingView(const Palette& palette, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette) {
    setObjectName(u"dashboardLoading"_s);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(T::gap + 4);
    // This stretch and the equal one at the end share the spare height, which keeps the pair
    // centred vertically.
    column->addStretch(1);
    auto* spinner = new BusySpinner(T::spinnerSize, palette.primary, {.stroke = T::spinnerStroke}, this);
    spinner->setObjectName(u"dashboardSpinner"_s);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* text = new PlainLabel(LangService::t(u"stock_loading_dashboard"_s), this);
    text->setObjectName(u"dashboardLoadingText"_s);
    text->setFont(DashboardPaint::font(T::textFont));
    // The label spans the full width, so its text must be centred inside it; the spinner is
    // centred by the layout instead.
    text->setAlignment(Qt::AlignCenter);
    DashboardPaint::setTextColour(text, palette.textSecondary);
    column->addWidget(text);
    column->addStretch(1);
}

void DashboardLoadingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Children are painted after their parent, so the fill lies beneath the spinner and text.
    painter.fillRect(rect(), m_palette.background);
}
