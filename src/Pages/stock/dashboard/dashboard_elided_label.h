#pragma once

#include "platform/ui/plain_label.h"

// A one-line plain-text label that cuts its text with an ellipsis when it is narrower than the
// text; text() keeps the whole text.
class DashboardElidedLabel : public PlainLabel {
    Q_OBJECT

public:
    explicit DashboardElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as it is drawn now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
