#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A round badge: a filled circle with an icon of the icon font, or a short text such as a currency
// symbol, in its middle.
class ReceiptBadge : public QWidget {
    Q_OBJECT

public:
    // An icon badge.
    ReceiptBadge(char32_t icon, int diameter, QRgb fill, QRgb ink, QWidget* parent = nullptr);
    // A text badge (the text is shown as plain text).
    ReceiptBadge(const QString& text, int diameter, QRgb fill, QRgb ink, QWidget* parent = nullptr);

    void setIcon(char32_t icon);
    void setText(const QString& text);
    const QString& text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    int m_diameter;
    QColor m_fill;
    QColor m_ink;
};
