/*
 * Lays out one fixed-height row: back button, title, then whatever actions are added later. The
 * constructor builds the first two, and addAction appends to the same row, so actions stand in the
 * order of the calls. Both kinds of button go through one styling helper, which keeps their size
 * and states alike. The prefix keeps the object names of different screens' bars apart.
 */
#include "Pages/receipts/receipt_app_bar.h"

#include "Pages/receipts/receipt_theme.h"
#include "Pages/receipts/receipt_widgets.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

void styleIconButton(QToolButton* button, char32_t icon) {
    button->setText(IconFont::glyph(icon));
    button->setFont(IconFont::font(ReceiptTheme::iconMedium + 2));
    button->setFixedSize(ReceiptTheme::iconButton, ReceiptTheme::iconButton);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    // The multi-argument arg() fills markers by number, not by position: %4, though first in the
    // text, takes the fourth argument. Half the side of the square button as radius makes the
    // hover fill a circle.
    button->setStyleSheet(
        u"QToolButton { border: none; border-radius: %4px; background: transparent; color: %1; }"
        "QToolButton:hover, QToolButton:focus { background: %2; }"
        "QToolButton:disabled { color: %3; }"_s.arg(QColor::fromRgba(ReceiptTheme::textPrimary).name(),
                                                    QColor::fromRgba(ReceiptTheme::tileIdle).name(),
                                                    QColor::fromRgba(ReceiptTheme::textHint).name(),
                                                    QString::number(ReceiptTheme::iconButton / 2)));
}

} // namespace

ReceiptAppBar::ReceiptAppBar(QWidget* page, const QString& prefix, const QString& title)
    : QWidget(page) {
    setObjectName(prefix + u"AppBar"_s);
    ReceiptWidgets::setBackground(this, ReceiptTheme::card);
    setFixedHeight(ReceiptTheme::appBarHeight);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(6, 0, 8, 0);
    m_row->setSpacing(4);

    // The navigator's own back button pops only while its page is the one shown.
    m_back = Navigator::createBackButton(page);
    // The button is created for the page but is a child of the bar, whose layout places it.
    m_back->setParent(this);
    m_back->setObjectName(prefix + u"Back"_s);
    // With an arrow type set, a tool button draws the arrow instead of its text, and the glyph is
    // set as text.
    m_back->setArrowType(Qt::NoArrow);
    m_back->setToolTip(LangService::t(u"receipt_back"_s));
    styleIconButton(m_back, ReceiptTheme::iconBack);
    m_row->addWidget(m_back);

    m_title =
        ReceiptWidgets::text(title, ReceiptTheme::titleFont, QFont::Bold, ReceiptTheme::textPrimary, this);
    m_title->setObjectName(prefix + u"Title"_s);
    // The stretch gives the title all spare width, which pushes later actions to the right edge.
    m_row->addWidget(m_title, 1);
}

void ReceiptAppBar::setTitle(const QString& title) {
    m_title->setText(title);
}

QString ReceiptAppBar::title() const {
    return m_title->text();
}

QToolButton* ReceiptAppBar::addAction(const QString& objectName, char32_t icon, const QString& toolTip) {
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    styleIconButton(button, icon);
    m_row->addWidget(button);
    return button;
}
