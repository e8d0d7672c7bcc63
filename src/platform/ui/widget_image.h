#pragma once

#include <QRect>
#include <QString>

class QWidget;

// Pictures of widgets for sharing: a region rendered to a PNG file in the temporary folder.
class WidgetImage {
public:
    // Renders `region` of `widget` (the whole widget when empty) at `devicePixelRatio` into a new
    // PNG file in the temporary folder; returns its path, or empty when it could not be made.
    static QString renderToPng(QWidget* widget, const QRect& region = {}, qreal devicePixelRatio = 1.0);

    // Deletes a file made by renderToPng(); other paths are left alone and give false.
    static bool remove(const QString& path);
};
