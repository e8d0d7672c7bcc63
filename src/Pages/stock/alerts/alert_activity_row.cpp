/*
 * Turns one stock movement into an AlertRow whose icon, colours and plus sign all follow from
 * isAddition(). The texts come from static helpers that need no row: quantityOf(), movementLabel()
 * and formatTime(). trailingOf() builds the right-hand column first and hands it to the base
 * constructor, which takes it over; the row then looks up the two labels in it by object name. The
 * text getters read straight from those labels, so no second copy of the texts is kept.
 */
#include "Pages/stock/alerts/alert_activity_row.h"

#include "Pages/stock/common/shop_money.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QLocale>

using namespace Qt::StringLiterals;
namespace Status = AlertsTheme::Status;
namespace Row = AlertsTheme::Row;

namespace {

// The trailing column, built before the row so the row can take it.
QWidget* trailingOf(const StockMovementItem& item, const AlertsTheme::Colours& colours) {
    auto* column = new QWidget;
    column->setObjectName(u"alertActivityTrailing"_s);
    auto* quantity = new PlainLabel(ActivityRow::quantityOf(item, Shop::figures(column)), column);
    // The constructor finds this label again by this exact name, and the movement label below by
    // its own. Under another name findChild() would return null and the text getter would
    // dereference it.
    quantity->setObjectName(u"alertActivityQuantity"_s);
    auto* label = new PlainLabel(ActivityRow::movementLabel(item.movementType), column);
    label->setObjectName(u"alertActivityLabel"_s);

    QFont quantityFont = quantity->font();
    quantityFont.setPixelSize(Row::quantityFont);
    quantityFont.setBold(true);
    quantity->setFont(quantityFont);
    QPalette quantityColours = quantity->palette();
    quantityColours.setColor(
        QPalette::WindowText,
        QColor::fromRgb(ActivityRow::isAddition(item) ? Status::addition : Status::removal));
    quantity->setPalette(quantityColours);

    QFont labelFont = label->font();
    labelFont.setPixelSize(Row::labelFont);
    label->setFont(labelFont);
    QPalette labelColours = label->palette();
    labelColours.setColor(QPalette::WindowText, colours.textSecondary);
    label->setPalette(labelColours);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(quantity, 0, Qt::AlignRight);
    layout->addWidget(label, 0, Qt::AlignRight);
    return column;
}

} // namespace

// The base is built before the members, so trailing() already returns the new column when the two
// lookups run. The digits for the time are taken from the parent, because the row itself is not
// constructed yet at that point.
ActivityRow::ActivityRow(const StockMovementItem& item, const AlertsTheme::Colours& colours, QWidget* parent)
    : AlertRow(isAddition(item) ? AlertsTheme::Icons::plusBox : AlertsTheme::Icons::minusCircle,
               QColor::fromRgb(isAddition(item) ? Status::addition : Status::removal),
               QColor::fromRgb(isAddition(item) ? Status::additionTint : Status::removalTint),
               item.productName, formatTime(item.createdAt, Shop::figures(parent)), nullptr,
               trailingOf(item, colours), colours, parent)
    , m_quantity(trailing()->findChild<QLabel*>(u"alertActivityQuantity"_s))
    , m_label(trailing()->findChild<QLabel*>(u"alertActivityLabel"_s)) {
    setObjectName(u"alertActivityRow"_s);
}

QString ActivityRow::quantityText() const {
    return m_quantity->text();
}

QString ActivityRow::movementText() const {
    return m_label->text();
}

QString ActivityRow::quantityOf(const StockMovementItem& item, const QLocale& figures) {
    // QString::number() brings the minus of a negative quantity itself, so only the plus has to be
    // added.
    const QString number = QString::number(item.quantity);
    return LangService::withDigitsOf(isAddition(item) ? u"+"_s + number : number, figures);
}

QString ActivityRow::movementLabel(const QString& type) {
    // The list is built once but holds keys, not translated text, so every call looks the label up
    // anew.
    static const QList<std::pair<QString, QString>> labels{
        {u"sale"_s, u"alerts_movement_sold"_s},
        {u"restock"_s, u"alerts_movement_restocked"_s},
        {u"purchase"_s, u"alerts_movement_stock_added"_s},
        {u"adjustment"_s, u"alerts_movement_adjusted"_s},
        {u"return"_s, u"alerts_movement_returned"_s},
    };
    const QString lower = type.toLower();
    for (const auto& [known, key] : labels) {
        if (lower == known)
            return LangService::t(key);
    }
    return type;
}

QString ActivityRow::formatTime(const QDateTime& at, const QLocale& figures) {
    const QDateTime local = at.toLocalTime();
    const QTime time = local.time();
    // The day half comes from the tables: the platform writes Hindi's in Latin letters.
    const QString half = time.hour() < 12 ? LangService::t(u"stock_time_am"_s, {}, u"AM"_s)
                                          : LangService::t(u"stock_time_pm"_s, {}, u"PM"_s);
    // Turns 24 hours into 12: 0 and 12 both give 12, and 15 gives 3.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString text = LangService::locale().toString(local.date(), u"dd MMM"_s) + u" • "_s +
                         u"%1:%2"_s.arg(hour, 2, 10, QChar(u'0')).arg(time.minute(), 2, 10, QChar(u'0'));
    // The half of the day is joined on after the digits are converted. In English, 15:05 on 7
    // March gives "07 Mar • 03:05" and then "PM".
    return LangService::withDigitsOf(text, figures) + u' ' + half;
}
