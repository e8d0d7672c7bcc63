/*
 * Lays out a card's heading: an icon tile on the left, with the title above the subtitle beside
 * it. Everything is set up in the constructor, and the two getters read the text back from the
 * labels, so no second copy can drift from what they hold.
 */
#include "Pages/reports/report_card_header.h"

#include "Pages/reports/reports_icon.h"
#include "Pages/reports/reports_line.h"
#include "Pages/reports/reports_theme.h"
#include "platform/ui/elided_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace T = ReportsTheme::Card;

ReportCardHeader::ReportCardHeader(char32_t icon, QRgb colour, const QString& title, const QString& subtitle,
                                   QWidget* parent)
    : QWidget(parent)
    , m_title(reportsLine(title, T::titleSize, true, T::title, this))
    , m_subtitle(reportsLine(subtitle, T::subtitleSize, false, T::subtitle, this)) {
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_subtitle->setObjectName(QStringLiteral("cardSubtitle"));
    QColor tint = QColor::fromRgba(colour);
    // The tile behind the icon is the icon's own colour with a lower alpha, so one colour argument
    // sets both.
    tint.setAlpha(T::headerIconTintAlpha);
    auto* glyph = reportsTile(icon, T::headerIconSize, QColor::fromRgba(colour), T::headerIconBox,
                              T::headerIconRadius, tint, this);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);

    auto* row = new QHBoxLayout(this);
    // A widget's top layout would otherwise take its margins from the style and push the header in
    // from its surroundings.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    // The texts take the remaining width, and the icon tile keeps its own.
    row->addLayout(texts, 1);
}

QString ReportCardHeader::title() const {
    return m_title->text();
}

QString ReportCardHeader::subtitle() const {
    return m_subtitle->text();
}
