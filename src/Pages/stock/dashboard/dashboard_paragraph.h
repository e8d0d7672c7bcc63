#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class QTextLayout;

// Plain text wrapped at word boundaries with a line height of its own (a multiple of the font's
// pixel size); never read as markup. Its height follows its width.
class DashboardParagraph : public QWidget {
    Q_OBJECT

public:
    DashboardParagraph(const QString& text, const QFont& font, double lineHeight, const QColor& colour,
                       QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setAlignment(Qt::Alignment alignment);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out for `width`; returns the height it takes.
    qreal layOut(QTextLayout& layout, qreal width) const;
    qreal lineStep() const;

    QString m_text;
    QFont m_font;
    double m_lineHeight;
    QColor m_colour;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
