/*
 * Renders part of a widget into a uniquely named PNG and deletes such files again; rendering puts
 * on the name prefix that removal later demands.
 */
#include "platform/ui/widget_image.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryFile>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

const QString filePrefix = u"tallyrow-share-"_s;

// Keeps a mistaken ratio from asking for a gigantic image.
constexpr qreal maxRatio = 8.0;

} // namespace

QString WidgetImage::renderToPng(QWidget* widget, const QRect& region, qreal devicePixelRatio) {
    // The negated comparison refuses NaN along with zero and negative ratios.
    if (!widget || !(devicePixelRatio > 0.0) || devicePixelRatio > maxRatio)
        return QString();
    const QRect area = region.isEmpty() ? widget->rect() : region.intersected(widget->rect());
    if (area.isEmpty())
        return QString();

    QImage image(area.size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QString();
    // Set before rendering, so painting stays in logical units: a 100 by 50 area at ratio 2 fills
    // 200 by 100 pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(area));

    QTemporaryFile file(QDir::temp().filePath(filePrefix + u"XXXXXX.png"_s));
    // The file must outlive this object, so a failed save has to delete it by hand.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    if (!image.save(&file, "PNG")) {
        file.remove();
        return QString();
    }
    return file.fileName();
}

bool WidgetImage::remove(const QString& path) {
    // Only our own files in the temporary folder: the path may come back from elsewhere.
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || !info.fileName().startsWith(filePrefix) ||
        !info.fileName().endsWith(u".png"_s))
        return false;
    // Canonical paths on both sides let a temporary folder reached through a symbolic link still
    // match.
    if (QFileInfo(info.absolutePath()).canonicalFilePath() != QFileInfo(QDir::tempPath()).canonicalFilePath())
        return false;
    return QFile::remove(info.absoluteFilePath());
}
