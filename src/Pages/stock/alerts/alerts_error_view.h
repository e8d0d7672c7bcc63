#pragma once

#include "Pages/stock/alerts/alerts_theme.h"

#include <functional>

#include <QWidget>

class PlainLabel;
class QPushButton;

// The failed load: centred, a red error icon, the error's text in grey and an outlined
// "alerts_retry" button that runs the retry action.
class AlertsErrorView : public QWidget {
    Q_OBJECT

public:
    explicit AlertsErrorView(std::function<void()> onRetry,
                             const AlertsTheme::Colours& colours = AlertsTheme::Colours::light(),
                             QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    QPushButton* retryButton() const { return m_retry; }
    void setColours(const AlertsTheme::Colours& colours);

private:
    PlainLabel* m_text;
    QPushButton* m_retry;
};
