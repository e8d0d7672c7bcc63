#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// One line of plain text, cut with an ellipsis when it does not fit; it never interprets markup,
// so it shows names and codes that users typed.
class ProductElidedLabel : public QWidget {
    Q_OBJECT

public:
    ProductElidedLabel(const QString& text, const QFont& font, const QColor& colour,
                       QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setColour(const QColor& colour);
    const QColor& colour() const { return m_colour; }
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_colour;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
