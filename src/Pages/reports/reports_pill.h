#pragma once

#include <QColor>
#include <QWidget>

// A short text on a rounded tinted capsule.
class ReportsPill : public QWidget {
    Q_OBJECT

public:
    ReportsPill(const QString& text, int pixelSize, const QColor& textColour, const QColor& fill,
                QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    QColor textColour() const { return m_textColour; }

    QSize sizeHint() const override;

    // Draws a pill of `text` into `box` (its height) with `painter`'s font; gives the width used.
    static qreal paint(QPainter& painter, const QRectF& box, const QString& text, const QColor& textColour,
                       const QColor& fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_textColour;
    QColor m_fill;
};
