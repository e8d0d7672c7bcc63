#pragma once

#include <QColor>
#include <QWidget>

// Plain text that wraps freely with a taller line box than the font's own (a line height of 1.55
// gives each line 1.55 × the pixel size). The text is never read as markup.
class ReportsSpacedText : public QWidget {
    Q_OBJECT

public:
    ReportsSpacedText(const QString& text, int pixelSize, qreal lineHeight, const QColor& colour,
                      QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    QColor colour() const { return m_colour; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The lines' text ranges at `width`.
    QList<std::pair<int, int>> lines(int width) const;
    qreal lineAdvance() const;

    QString m_text;
    qreal m_lineHeight;
    QColor m_colour;
};
