#pragma once

#include <QColor>
#include <QWidget>

// One line of plain text, cut with an ellipsis when it does not fit; for names and amounts that
// users and the store produced.
class ReportsElidedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ReportsElidedLabel(QWidget* parent = nullptr);
    ReportsElidedLabel(const QString& text, int pixelSize, bool bold, QRgb colour, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    void setPixelSize(int pixelSize, bool bold);
    void setAlignment(Qt::Alignment alignment);
    // The text as it is drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_colour;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
