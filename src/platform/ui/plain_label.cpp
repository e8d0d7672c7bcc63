/*
 * Sets plain format before the text, so markup is not interpreted.
 */
#include "platform/ui/plain_label.h"

PlainLabel::PlainLabel(QWidget* parent)
    : PlainLabel(QString(), parent) {}

PlainLabel::PlainLabel(const QString& text, QWidget* parent)
    : QLabel(parent) {
    QLabel::setTextFormat(Qt::PlainText);
    setText(text);
}
