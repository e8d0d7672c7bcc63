/*
 * Lays out one list row from parts the caller supplies and paints the line beneath it. The
 * constructor does nearly all the work: it creates tile, title and subtitle, adopts the optional
 * badge and trailing widget, and nests the title line in a column and the column in the row.
 * Colours are applied at that point; only the hairline's is kept, for paintEvent(). The AlertRows
 * helpers return widgets without a parent, which belong to the caller until a row or a layout
 * adopts them.
 */
#include "Pages/stock/alerts/alert_row.h"

#include "Pages/stock/alerts/alert_glyph.h"
#include "Pages/stock/alerts/alert_pill.h"
#include "platform/ui/elided_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// A stored name on one line that asks for its whole width.
const ElidedLabel::Rules alertLine{.elideAtReadingEnd = false,
                                   .lineBreaksAsBlanks = true,
                                   .width = ElidedLabel::Width::WholeTextAtMost,
                                   .vertical = QSizePolicy::Fixed};

} // namespace

namespace Row = AlertsTheme::Row;

AlertRow::AlertRow(AlertsTheme::Icon icon, const QColor& iconColour, const QColor& tint, const QString& title,
                   const QString& subtitle, QWidget* badge, QWidget* trailing,
                   const AlertsTheme::Colours& colours, QWidget* parent)
    : QWidget(parent)
    , m_tile(alertTile(icon, Row::iconSize, iconColour, tint, Row::tileSize, Row::tileRadius, this))
    , m_title(new ElidedLabel(title, alertLine, this))
    , m_subtitle(new ElidedLabel(subtitle, alertLine, this))
    , m_badge(badge)
    , m_trailing(trailing)
    , m_hairline(colours.hairline) {
    m_tile->setObjectName(u"alertRowTile"_s);
    m_title->setObjectName(u"alertRowTitle"_s);
    m_subtitle->setObjectName(u"alertRowSubtitle"_s);

    QFont titleFont = font();
    titleFont.setPixelSize(Row::titleFont);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    QPalette titleColours = m_title->palette();
    titleColours.setColor(QPalette::WindowText, colours.textPrimary);
    m_title->setPalette(titleColours);

    QFont subtitleFont = font();
    subtitleFont.setPixelSize(Row::subtitleFont);
    m_subtitle->setFont(subtitleFont);
    QPalette subtitleColours = m_subtitle->palette();
    subtitleColours.setColor(QPalette::WindowText, colours.textSecondary);
    m_subtitle->setPalette(subtitleColours);
    // The subtitle may take the whole column; only the title shares its line with the badge.
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* titleLine = new QHBoxLayout;
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(8);
    titleLine->addWidget(m_title);
    if (m_badge) {
        // The title line is not yet part of the row's layout, so adding the badge to it would not
        // give the badge a parent. Any object name the badge came with is replaced.
        m_badge->setParent(this);
        m_badge->setObjectName(u"alertRowBadge"_s);
        titleLine->addWidget(m_badge, 0, Qt::AlignVCenter);
    }
    // Takes the spare width, so the badge stays right behind a short title instead of drifting to
    // the end of the line.
    titleLine->addStretch(1);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addLayout(titleLine);
    column->addWidget(m_subtitle);

    auto* row = new QHBoxLayout(this);
    // The extra pixel at the bottom holds the hairline, which paintEvent() draws at height() - 1:
    // in a row 60 high, at y 59.
    row->setContentsMargins(Row::paddingX, Row::paddingY, Row::paddingX, Row::paddingY + 1);
    row->setSpacing(Row::gap);
    row->addWidget(m_tile, 0, Qt::AlignVCenter);
    row->addLayout(column, 1);
    if (m_trailing) {
        m_trailing->setParent(this);
        row->addWidget(m_trailing, 0, Qt::AlignVCenter | Qt::AlignRight);
    }
}

QString AlertRow::title() const {
    return m_title->text();
}

QString AlertRow::subtitle() const {
    return m_subtitle->text();
}

void AlertRow::setSeparatorVisible(bool visible) {
    if (visible == m_separator)
        return;
    m_separator = visible;
    // Repainting is enough, since the line's pixel is reserved whether it shows or not, and rows
    // keep the same height.
    update();
}

void AlertRow::paintEvent(QPaintEvent*) {
    if (!m_separator)
        return;
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), m_hairline);
}

namespace AlertRows {

AlertPill* badge(const QString& text, const QColor& colour, const QColor& background) {
    return new AlertPill(text, colour, background);
}

QPushButton* reorderButton(std::function<void()> action, const AlertsTheme::Colours& colours) {
    auto* button = new QPushButton(LangService::t(u"alerts_reorder_button"_s));
    // The style sheet below selects by this name; a button renamed later would lose its colours
    // and border.
    button->setObjectName(u"alertReorderButton"_s);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(Row::buttonHeight);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // One arg() call fills all seven places; %3 serves both as the border and as the pressed
    // background. QColor::name() gives #rrggbb, so an alpha value does not reach the sheet.
    button->setStyleSheet(
        u"QPushButton#alertReorderButton { background-color: %1; color: %2; border: 1px solid %3;"
        " border-radius: %4px; padding: 0 %5px; font-size: %6px; font-weight: 600; }"
        "QPushButton#alertReorderButton:hover { background-color: %7; }"
        "QPushButton#alertReorderButton:pressed { background-color: %3; }"_s.arg(
            colours.surface.name(), colours.action.name(), colours.border.name(),
            QString::number(Row::buttonRadius), QString::number(Row::buttonPaddingX),
            QString::number(Row::buttonFont), colours.hairline.name()));
    // The button is also the context object, so the connection and the stored action go when it
    // does. Calling an empty std::function throws, hence the check.
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

} // namespace AlertRows
