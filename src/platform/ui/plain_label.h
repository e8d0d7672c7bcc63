#pragma once

#include <QLabel>

// A label for text that users, the store or a remote service produced: always Qt::PlainText, so
// "<b>x</b>" or a link in such text is shown as typed and never interpreted.
class PlainLabel : public QLabel {
    Q_OBJECT

public:
    explicit PlainLabel(QWidget* parent = nullptr);
    explicit PlainLabel(const QString& text, QWidget* parent = nullptr);

private:
    // Hidden so that code holding a PlainLabel cannot switch it to rich text.
    using QLabel::setTextFormat;
};
