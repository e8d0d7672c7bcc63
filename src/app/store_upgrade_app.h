#pragma once

#include <QWidget>

// Shown while a store written by an earlier version is brought up to date before the first screen:
// on a large shop that takes seconds, and an empty desktop would look like a start that failed.
class StoreUpgradeApp : public QWidget {
    Q_OBJECT
public:
    explicit StoreUpgradeApp(QWidget* parent = nullptr);
};
