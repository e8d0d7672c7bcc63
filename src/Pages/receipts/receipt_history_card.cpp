/*
 * Lays out and paints a clickable card for one receipt record. The constructor builds everything
 * once: an upper row with badge, buyer, date and total, and below it m_strip with the receipt
 * number and the payment pill. The card's background, the strip's colour, the divider and the
 * border are drawn by paintEvent, which reads m_strip's geometry to learn where the lower part
 * starts. Afterwards setMoney can rewrite the total from the record the card keeps.
 */
#include "Pages/receipts/receipt_history_card.h"

#include "Pages/receipts/receipt_badge.h"
#include "Pages/receipts/receipt_theme.h"
#include "Pages/receipts/receipt_widgets.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "providers/money_format.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

// The record is moved into the card, while `money` is only used during the call and not kept, so
// the caller's format need not outlive it.
ReceiptHistoryCard::ReceiptHistoryCard(ReceiptRecord record, const MoneyFormat& money, QWidget* parent)
    : QAbstractButton(parent)
    , m_record(std::move(record)) {
    setObjectName(u"receiptHistoryCard"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Makes Qt repaint the card when the pointer enters or leaves; paintEvent relies on that to
    // switch the border colour.
    setAttribute(Qt::WA_Hover);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(ReceiptTheme::cardPadding, 14, ReceiptTheme::cardPadding, 12);
    top->setSpacing(12);
    top->addWidget(new ReceiptBadge(ReceiptTheme::iconReceipt, ReceiptTheme::badge, ReceiptTheme::brandTint,
                                    ReceiptTheme::brand, this),
                   0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* name = ReceiptWidgets::text(m_record.customerName(), ReceiptTheme::bodyFont + 1, QFont::DemiBold,
                                      ReceiptTheme::textPrimary, this);
    name->setObjectName(u"receiptHistoryName"_s);
    name->setWordWrap(true);
    texts->addWidget(name);
    auto* when =
        // The date's figures are written as the card's amount is.
        ReceiptWidgets::text(
            LangService::withDigitsOf(m_record.formattedDate() + u"  ·  "_s + m_record.formattedTime(),
                                      money.locale()),
            ReceiptTheme::smallFont, QFont::Normal, ReceiptTheme::textSecondary, this);
    when->setObjectName(u"receiptHistoryDate"_s);
    texts->addWidget(when);
    // The stretch of 1 gives the texts all spare width, so a long buyer's name wraps while the
    // total keeps its own size.
    top->addLayout(texts, 1);
    // Created empty, because setMoney at the end of the constructor writes the text; the amount is
    // formatted in one place only.
    m_total = ReceiptWidgets::text(QString(), ReceiptTheme::amountFont, QFont::Bold,
                                   ReceiptTheme::textPrimary, this);
    m_total->setObjectName(u"receiptHistoryTotal"_s);
    top->addWidget(m_total, 0, Qt::AlignVCenter);
    column->addLayout(top);

    m_strip = new QWidget(this);
    auto* strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(ReceiptTheme::cardPadding, 8, ReceiptTheme::cardPadding - 4, 8);
    strip->setSpacing(6);
    strip->addWidget(ReceiptWidgets::icon(ReceiptTheme::iconTag, ReceiptTheme::iconSmall,
                                          ReceiptTheme::textHint, m_strip));
    auto* number =
        ReceiptWidgets::text(LangService::withDigitsOf(m_record.receiptNumber(), money.locale()),
                             ReceiptTheme::smallFont, QFont::DemiBold, ReceiptTheme::textSecondary, m_strip);
    number->setObjectName(u"receiptHistoryNumber"_s);
    strip->addWidget(number);
    strip->addStretch(1);

    auto* pill = new QWidget(m_strip);
    pill->setObjectName(u"receiptHistoryPayment"_s);
    pill->setAttribute(Qt::WA_StyledBackground);
    // The selector names the pill by its object name, so the icon and label inside it do not pick
    // up the background. QColor::name() gives #rrggbb, without the alpha part.
    pill->setStyleSheet(u"QWidget#receiptHistoryPayment { background: %1; border-radius: %2px; }"_s.arg(
        QColor::fromRgba(ReceiptTheme::brandTint).name(), QString::number(ReceiptTheme::smallPillRadius)));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(9, 3, 11, 3);
    pillRow->setSpacing(5);
    pillRow->addWidget(ReceiptWidgets::icon(
        ReceiptWidgets::paymentGlyph(ReceiptTexts::paymentIcon(m_record.paymentMethod())),
        ReceiptTheme::iconSmall - 2, ReceiptTheme::brandDark, pill));
    auto* method = ReceiptWidgets::text(m_record.paymentLabel(), ReceiptTheme::tinyFont, QFont::Bold,
                                        ReceiptTheme::brandDark, pill);
    method->setObjectName(u"receiptHistoryPaymentLabel"_s);
    pillRow->addWidget(method);
    strip->addWidget(pill);
    strip->addWidget(ReceiptWidgets::icon(ReceiptTheme::iconCaretRight, ReceiptTheme::iconSmall,
                                          ReceiptTheme::textHint, m_strip));
    column->addWidget(m_strip);

    // The labels only show: clicks and hovers reach the card.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setMoney(money);
}

// Needs m_total, so the constructor may call it only once that label exists.
void ReceiptHistoryCard::setMoney(const MoneyFormat& money) {
    m_total->setText(money.formatExact(m_record.total()));
}

// The constructor installs the layout, so the fallback serves only a card whose layout has been
// taken away.
QSize ReceiptHistoryCard::sizeHint() const {
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

QSize ReceiptHistoryCard::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QAbstractButton::minimumSizeHint();
}

void ReceiptHistoryCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the outline to pixel centres, so the 1 px border fills whole pixels: on a card 100 px
    // wide it runs from 0.5 to 99.5 and covers the outermost columns exactly.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, ReceiptTheme::cardRadius, ReceiptTheme::cardRadius);
    painter.fillPath(outline, QColor::fromRgba(ReceiptTheme::card));
    // The strip takes the card's lower corners.
    painter.save();
    // The clip cuts the square strip fill to the rounded outline. With a height of 100 and the
    // strip starting at 60, the fill covers 60 to 100 and the divider lies at 60.5, one sharp
    // pixel row.
    painter.setClipPath(outline);
    painter.fillRect(QRectF(0, m_strip->geometry().top(), width(), height() - m_strip->geometry().top()),
                     QColor::fromRgba(ReceiptTheme::strip));
    painter.setPen(QPen(QColor::fromRgba(ReceiptTheme::divider), 1));
    painter.drawLine(QPointF(0, m_strip->geometry().top() + 0.5),
                     QPointF(width(), m_strip->geometry().top() + 0.5));
    // The clip must be gone before the border is drawn: half of the pen's width lies outside the
    // outline and would be cut off.
    painter.restore();
    const bool active = underMouse() || isDown() || hasFocus();
    painter.setPen(QPen(QColor::fromRgba(active ? ReceiptTheme::brand : ReceiptTheme::cardBorder), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}
