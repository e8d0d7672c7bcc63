/*
 * Builds a framed card for one receipt line from three ready-made strings and a delete button. The
 * texts are shown as given, with no formatting here, and the getters read them back from the
 * labels, so the card keeps no second copy. Deleting is left to the owner: the button only raises
 * removeRequested, and the card does not remove itself.
 */
#include "Pages/receipts/receipt_line_card.h"

#include "Pages/receipts/receipt_theme.h"
#include "Pages/receipts/receipt_widgets.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

ReceiptLineCard::ReceiptLineCard(const QString& name, const QString& details, const QString& amount,
                                 QWidget* parent)
    : QFrame(parent) {
    setObjectName(u"receiptLineCard"_s);
    // The object name in the selector keeps the border on the card itself; a plain QFrame rule
    // would match every child derived from QFrame as well.
    setStyleSheet(
        u"QFrame#receiptLineCard { background: %1; border: 1px solid %2; border-radius: %3px; }"_s.arg(
            QColor::fromRgba(ReceiptTheme::card).name(), QColor::fromRgba(ReceiptTheme::cardBorder).name(),
            QString::number(ReceiptTheme::cardRadius)));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ReceiptTheme::cardPadding, 12, 8, 12);
    row->setSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_name =
        ReceiptWidgets::text(name, ReceiptTheme::bodyFont, QFont::DemiBold, ReceiptTheme::textPrimary, this);
    m_name->setObjectName(u"receiptLineName"_s);
    m_name->setWordWrap(true);
    texts->addWidget(m_name);
    m_details = ReceiptWidgets::text(details, ReceiptTheme::smallFont, QFont::Normal,
                                     ReceiptTheme::textSecondary, this);
    m_details->setObjectName(u"receiptLineDetails"_s);
    m_details->setWordWrap(true);
    texts->addWidget(m_details);
    // The texts take the spare width and wrap within it, so the amount and the delete button stay
    // at the right edge.
    row->addLayout(texts, 1);

    auto* side = new QVBoxLayout;
    side->setSpacing(2);
    m_amount =
        ReceiptWidgets::text(amount, ReceiptTheme::amountFont, QFont::Bold, ReceiptTheme::textPrimary, this);
    m_amount->setObjectName(u"receiptLineAmount"_s);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    side->addWidget(m_amount, 0, Qt::AlignRight);
    m_delete = new QToolButton(this);
    m_delete->setObjectName(u"receiptLineDelete"_s);
    // The button shows nothing but an icon glyph, so the tooltip is where its action is put into
    // words.
    m_delete->setToolTip(LangService::t(u"receipt_remove"_s));
    m_delete->setAutoRaise(true);
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setText(IconFont::glyph(ReceiptTheme::iconTrash));
    m_delete->setFont(IconFont::font(ReceiptTheme::iconMedium));
    ReceiptWidgets::setTextColour(m_delete, ReceiptTheme::danger);
    side->addWidget(m_delete, 0, Qt::AlignRight);
    row->addLayout(side);

    // Signal to signal: the checked flag of clicked() is dropped.
    connect(m_delete, &QToolButton::clicked, this, &ReceiptLineCard::removeRequested);
}

QString ReceiptLineCard::name() const {
    return m_name->text();
}

QString ReceiptLineCard::details() const {
    return m_details->text();
}

QString ReceiptLineCard::amount() const {
    return m_amount->text();
}
