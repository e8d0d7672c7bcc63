#pragma once

#include <QWidget>

// Stands in for a page the dashboard leads to that has not landed yet (the coach, the community,
// the settings and the privacy policy): its title, a line saying it comes soon, and a way back.
class HomeStandIn : public QWidget {
    Q_OBJECT

public:
    explicit HomeStandIn(const QString& titleKey, QWidget* parent = nullptr);
};
