#pragma once

#include "Pages/stock/common/palette.h"

#include <functional>

#include <QWidget>

class DashboardButton;

// What the dashboard shows when a load failed: on the palette's background, an error tile, "failed
// to load dashboard", the failure's text and a retry button that runs `onRetry`.
class DashboardErrorView : public QWidget {
    Q_OBJECT

public:
    DashboardErrorView(const Palette& palette, const QString& message, std::function<void()> onRetry,
                       QWidget* parent = nullptr);

    const QString& message() const { return m_message; }
    DashboardButton* retryButton() const { return m_retry; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
    QString m_message;
    DashboardButton* m_retry;
};
