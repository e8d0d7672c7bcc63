/*
 * Paints a two-line text header over a gradient. The constructor lays the labels out once and ends
 * with refresh(), which fills them. Later calls to refresh() change the texts and leave the layout
 * alone, so the owner has to call it again when the month, the language or the money digits
 * change. title() and subtitle() read back what the labels hold at that moment.
 */
#include "Pages/reports/reports_header.h"

#include "Pages/reports/reports_dot.h"
#include "Pages/reports/reports_line.h"
#include "Pages/reports/reports_theme.h"
#include "platform/ui/elided_label.h"
#include "services/lang_service.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ReportsTheme::Header;

ReportsHeader::ReportsHeader(QWidget* parent)
    : QWidget(parent)
    , m_title(reportsLine(QString(), T::titleSize, true, T::title, this))
    , m_subtitle(reportsLine(QString(), T::subtitleSize, false, T::subtitle, this)) {
    setObjectName(u"reportsHeader"_s);
    m_title->setObjectName(u"reportsTitle"_s);
    m_subtitle->setObjectName(u"reportsSubtitle"_s);
    setFixedHeight(T::height);

    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(new ReportsDot(T::dotSize, QColor::fromRgba(T::dot), this), 0, Qt::AlignVCenter);
    line->addWidget(m_subtitle, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::sidePadding, 14, T::sidePadding, 14);
    column->setSpacing(6);
    // This stretch and the one at the end share the spare height, which keeps the two lines in the
    // middle of the fixed height.
    column->addStretch();
    column->addWidget(m_title);
    column->addLayout(line);
    column->addStretch();
    refresh();
}

QString ReportsHeader::monthText(const QDate& date, const QLocale& figures) {
    // The month is written by the language's locale first and its digits are exchanged afterwards,
    // so the month's name stays in the language whatever `figures` is.
    return LangService::withDigitsOf(LangService::locale().toString(date, u"MMM yyyy"_s), figures);
}

void ReportsHeader::refresh(const QLocale& figures) {
    m_title->setText(LangService::t(u"report_title"_s));
    m_subtitle->setText(monthText(QDate::currentDate(), figures) + u"  ·  "_s +
                        LangService::t(u"report_appbar_sub"_s));
}

QString ReportsHeader::title() const {
    return m_title->text();
}

QString ReportsHeader::subtitle() const {
    return m_subtitle->text();
}

void ReportsHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    gradient.setColorAt(0, QColor::fromRgba(T::gradientFrom));
    gradient.setColorAt(1, QColor::fromRgba(T::gradientTo));
    painter.fillRect(rect(), gradient);
}
