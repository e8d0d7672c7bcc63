#pragma once

#include <QImage>
#include <QString>

// The system clipboard.
class Clipboard {
public:
    // Puts `text` on the clipboard.
    static void setText(const QString& text);
    // Puts `image` on the clipboard.
    static void setImage(const QImage& image);
};
