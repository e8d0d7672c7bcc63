#pragma once

#include <QWidget>

class PlainLabel;
class QPushButton;

// A failed load: a round red error icon, the message centred and a retry button with a refresh icon.
class ReceiptErrorView : public QWidget {
    Q_OBJECT

public:
    // `prefix` names the children: prefix + "ErrorMessage", prefix + "Retry".
    ReceiptErrorView(const QString& prefix, const QString& retryText, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;
    void setRetryText(const QString& text);
    QPushButton* retryButton() const { return m_retry; }

signals:
    void retryRequested();

private:
    PlainLabel* m_message = nullptr;
    QPushButton* m_retry = nullptr;
};
