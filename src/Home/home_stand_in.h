#pragma once

#include <QWidget>

// Stands in for a page the dashboard leads to that has not landed yet: a bar with a way back and
// the page's title, and in the middle a headline and a line saying what to expect. Without its
// own text it says the page comes with a later update.
class HomeStandIn : public QWidget {
    Q_OBJECT

public:
    explicit HomeStandIn(const QString& titleKey, QWidget* parent = nullptr);
    HomeStandIn(const QString& titleKey, const QString& headlineKey, const QString& textKey, char32_t icon,
                QWidget* parent = nullptr);
};
