#pragma once

#include "platform/ui/plain_label.h"

// One line of plain text cut with an ellipsis when the label is narrower than the text; text()
// keeps the whole text. What differs between screens is in Rules.
class ElidedLabel : public PlainLabel {
    Q_OBJECT

public:
    struct Rules {
        // The ellipsis goes at the end of the reading direction (left in right-to-left layouts);
        // off, it is always at the right.
        bool elideAtReadingEnd = true;
        // Line breaks in stored text would start a second line; shown as blanks instead.
        bool lineBreaksAsBlanks = false;
        // Asks for the whole line's width and accepts any less (down to nothing); otherwise the
        // width is left to the layout and never goes below two ellipses.
        bool asksForWholeText = false;
        QSizePolicy::Policy vertical = QSizePolicy::Preferred;
    };

    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);
    ElidedLabel(const QString& text, const Rules& rules, QWidget* parent = nullptr);

    // The text as it is drawn now.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString line() const;

    Rules m_rules;
};
