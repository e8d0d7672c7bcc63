#pragma once

#include "platform/ui/plain_label.h"

// One line of plain text that is cut with an ellipsis when it does not fit; text() keeps the
// whole text. It asks for its whole width and accepts any less.
class AlertElidedLabel : public PlainLabel {
    Q_OBJECT

public:
    explicit AlertElidedLabel(const QString& text, QWidget* parent = nullptr);

    // What is drawn now: the text, or its start and an ellipsis.
    QString shownText() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
