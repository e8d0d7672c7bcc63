#pragma once

#include "platform/ui/plain_label.h"

#include <QColor>

// One line of plain text cut with an ellipsis when the label is narrower than the text; text()
// keeps the whole text. What differs between screens is in Rules.
class ElidedLabel : public PlainLabel {
    Q_OBJECT

public:
    enum class Width {
        // Left to the layout; never below two ellipses.
        FromLayout,
        // Asks for the whole line's width and accepts any less, down to nothing.
        WholeTextAtMost,
        // Asks for the whole line's width, takes more when the layout gives it, and keeps room
        // for one ellipsis at the least.
        WholeText,
    };

    struct Rules {
        // The ellipsis goes at the end of the reading direction (left in right-to-left layouts);
        // off, it is always at the right.
        bool elideAtReadingEnd = true;
        // Line breaks in stored text would start a second line; shown as blanks instead.
        bool lineBreaksAsBlanks = false;
        Width width = Width::FromLayout;
        // Pixels asked beyond the text in the whole-text widths: rows laid out around a label
        // that asked one or two more keep their places.
        int slack = 1;
        // The text is also the accessible name, for labels that stand for a value on their own.
        bool textIsAccessibleName = false;
        QSizePolicy::Policy vertical = QSizePolicy::Preferred;
    };

    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);
    ElidedLabel(const QString& text, const Rules& rules, QWidget* parent = nullptr);

    void setText(const QString& text);
    // A valid colour paints the text in it whatever the palette or a parent's style sheet says.
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    void setPixelSize(int pixelSize, bool bold = false);

    // The text as it is drawn now.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString line() const;

    Rules m_rules;
    QColor m_colour;
};
