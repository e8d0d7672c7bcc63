/*
 * Builds Record values from store rows and derives the texts a list shows for them. fromMap()
 * checks each column's type and throws on the first mismatch, so a Record made from a row has a
 * valid time and a numeric amount. The labels are worked out on each call from the stored type,
 * time and current language, and copyWith() makes an edited copy instead of changing the record.
 */
#include "services/records/record.h"

#include "services/lang_service.h"

#include <stdexcept>

#include <QJsonValue>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void typeError(const QString& column, const char* what) {
    throw std::invalid_argument(
        QString(u"Invalid record row: \"%1\" is not %2"_s.arg(column, QString::fromLatin1(what)))
            .toStdString());
}

QString requiredText(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    if (!value.isString())
        typeError(column, "a text");
    return value.toString();
}

std::optional<QString> optionalText(const QJsonObject& row, const QString& column) {
    const QJsonValue value = row.value(column);
    // A missing column and a null one are treated alike, while an empty text is kept as an empty
    // text.
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (!value.isString())
        typeError(column, "a text or null");
    return value.toString();
}

} // namespace

Record::Record(QString id, QString userId, QString type, std::optional<QString> itemName,
               std::optional<QString> category, double amount, std::optional<QString> note,
               QDateTime createdAt)
    : m_id(std::move(id))
    , m_userId(std::move(userId))
    , m_type(std::move(type))
    , m_itemName(std::move(itemName))
    , m_category(std::move(category))
    , m_amount(amount)
    , m_note(std::move(note))
    , m_createdAt(std::move(createdAt)) {}

QDateTime Record::parseCreatedAt(const QString& text) {
    // An ISO date takes ten characters, so index 10 is the separator: "2025-03-05 10:00:00Z"
    // becomes "2025-03-05T10:00:00Z". The length check keeps at(10) within a short or empty text,
    // which then fails to parse and gives an invalid time.
    QString normalised = text.trimmed();
    // The store may write a blank between date and time.
    if (normalised.size() > 10 && normalised.at(10) == u' ')
        normalised[10] = u'T';
    const QDateTime parsed = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    // A text without an offset parses as local time already and stays as written.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toLocalTime();
}

Record Record::fromMap(const QJsonObject& row) {
    // The columns are read into locals first, so a bad row throws before a Record exists.
    QString id = requiredText(row, u"id"_s);
    QString userId = requiredText(row, u"user_id"_s);
    QString type = requiredText(row, u"type"_s);
    std::optional<QString> itemName = optionalText(row, u"item_name"_s);
    std::optional<QString> category = optionalText(row, u"category"_s);
    const QJsonValue amount = row.value(u"amount"_s);
    if (!amount.isDouble())
        typeError(u"amount"_s, "a number");
    std::optional<QString> note = optionalText(row, u"note"_s);
    const QDateTime createdAt = parseCreatedAt(requiredText(row, u"created_at"_s));
    // parseCreatedAt() reports a bad text by an invalid time, not by throwing, so the check is
    // made here.
    if (!createdAt.isValid())
        typeError(u"created_at"_s, "an ISO-8601 time");
    return Record(std::move(id), std::move(userId), std::move(type), std::move(itemName), std::move(category),
                  amount.toDouble(), std::move(note), createdAt);
}

bool Record::isSale() const {
    return m_type == u"sale"_s;
}

bool Record::isExpense() const {
    return m_type == u"expense"_s;
}

QString Record::label() const {
    // Anything that is not a sale is named by its category; a missing name gives an empty text.
    return (isSale() ? m_itemName : m_category).value_or(QString());
}

// A record from 23:50 viewed at 00:10 is "Yesterday" after twenty minutes. One dated after `now`
// gives a negative count and is shown as a plain date.
QString Record::dateLabel(const QDateTime& now) const {
    // Calendar days, so a 23- or 25-hour day still counts as one.
    const qint64 days = m_createdAt.toLocalTime().date().daysTo(now.toLocalTime().date());
    if (days == 0)
        return LangService::t(u"record_date_today"_s);
    if (days == 1)
        return LangService::t(u"record_date_yesterday"_s);
    return LangService::locale().toString(m_createdAt.toLocalTime().date(), u"dd/MM/yyyy"_s);
}

QString Record::timeLabel() const {
    return LangService::locale().toString(m_createdAt.toLocalTime().time(), u"HH:mm"_s);
}

Record Record::copyWith(double amount, const std::optional<QString>& note, bool clearNote,
                        const std::optional<QString>& itemName,
                        const std::optional<QString>& category) const {
    // An unset note means "keep the old one", so removing it needs clearNote, which wins even when
    // a note is passed. Item name and category have no such flag and can be replaced but not
    // cleared. The amount is always replaced; id, user, type and creation time carry over.
    std::optional<QString> newNote = clearNote ? std::nullopt : (note ? note : m_note);
    return Record(m_id, m_userId, m_type, itemName ? itemName : m_itemName, category ? category : m_category,
                  amount, std::move(newNote), m_createdAt);
}
