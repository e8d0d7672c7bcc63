#pragma once

#include <initializer_list>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The keys of the objects a store function answers with, laid out once. Each row starts as a copy
// of the shape, so its storage is made at its final size instead of growing key by key, which is
// most of what a page of a hundred rows costs.
class JsonRowShape {
public:
    JsonRowShape(std::initializer_list<QString> keys)
        : JsonRowShape(QStringList(keys)) {}
    explicit JsonRowShape(const QStringList& keys);

    // An object with the shape's keys: `value(i)` gives the value of the i-th key as listed.
    template <class F>
    QJsonObject make(F&& value) const {
        QJsonObject row = m_shape;
        const QJsonObject::iterator first = row.begin();
        for (qsizetype i = 0; i < m_slots.size(); ++i)
            first[m_slots.at(i)] = value(int(i));
        return row;
    }

private:
    QJsonObject m_shape;
    // Where each listed key sits in the object (its keys are kept in order).
    QList<int> m_slots;
};
