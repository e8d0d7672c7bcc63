#pragma once

#include <QTimer>
#include <QWidget>

class QVariantAnimation;

// The display's number: very large bold type shrunk to fit the width, always written left to
// right (an Arabic window mirrors its place, not the digits' order), springing to full size when
// a result arrives. A long press asks for a copy.
class CalculatorNumberView : public QWidget {
    Q_OBJECT

public:
    explicit CalculatorNumberView(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColour(const QColor& colour);
    // Runs the spring from nothing to full size.
    void spring();
    // The pixel size the text is drawn at in the present width.
    int fittedPixelSize() const;
    // A press is held and will ask for a copy if it lasts.
    bool isLongPressPending() const { return m_longPress.isActive(); }

    QSize sizeHint() const override;

signals:
    void copyRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_text;
    QColor m_colour;
    qreal m_scale = 1;
    QVariantAnimation* m_spring;
    QTimer m_longPress;
};
