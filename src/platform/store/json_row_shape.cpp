/*
 * Builds the null-filled template row and notes each listed key's sorted place: b, a gives 1, 0.
 */
#include "platform/store/json_row_shape.h"

JsonRowShape::JsonRowShape(const QStringList& keys) {
    for (const QString& key : keys)
        m_shape.insert(key, QJsonValue(QJsonValue::Null));
    const QStringList sorted = m_shape.keys();
    for (const QString& key : keys)
        m_slots.append(int(sorted.indexOf(key)));
}
