#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// A failed load: the no-connection icon, the failure's text and a retry button.
class ReportsErrorView : public QWidget {
    Q_OBJECT

public:
    explicit ReportsErrorView(const QString& message, QWidget* parent = nullptr);

    QString message() const;
    QPushButton* retryButton() const { return m_retry; }

Q_SIGNALS:
    void retry();

private:
    QLabel* m_message;
    QPushButton* m_retry;
};
