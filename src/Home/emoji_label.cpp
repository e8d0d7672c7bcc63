/*
 * Draws one emoji from a cached picture. The size hints and the painting share one measured box,
 * so the room a layout reserves fits what is drawn. Sizes stay in a hash for the life of the
 * process; pictures lie in QPixmapCache, which may drop them, and are then drawn again at the next
 * paint.
 */
#include "Home/emoji_label.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

QFont emojiFont(const QFont& base, int pixelSize) {
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(false);
    return font;
}

// The emoji's box in the label's font, measured once per emoji, size and family.
QSize measured(const QString& emoji, const QFont& font) {
    static QHash<QString, QSize> sizes;
    const QString key = emoji + u'/' + font.key();
    auto it = sizes.constFind(key);
    if (it == sizes.cend()) {
        const QFontMetrics metrics(font);
        it = sizes.insert(key, QSize(metrics.horizontalAdvance(emoji), metrics.height()));
    }
    return *it;
}

} // namespace

EmojiLabel::EmojiLabel(const QString& emoji, int pixelSize, QWidget* parent)
    : QLabel(parent)
    , m_pixelSize(pixelSize) {
    setTextFormat(Qt::PlainText);
    setText(emoji);
    setFont(emojiFont(font(), pixelSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize EmojiLabel::sizeHint() const {
    return measured(text(), font()).grownBy(contentsMargins());
}

QSize EmojiLabel::minimumSizeHint() const {
    return sizeHint();
}

void EmojiLabel::paintEvent(QPaintEvent*) {
    const QSize box = measured(text(), font());
    if (box.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // The key holds what alters the pixels: emoji, font, screen ratio and text colour. A changed
    // palette or a move to a denser screen thus makes a new picture instead of reusing an unfit
    // one.
    const QString key = u"homeEmoji/"_s + text() + u'/' + font().key() + u'/' +
                        QString::number(ratio, 'f', 2) + u'/' +
                        QString::number(palette().color(QPalette::WindowText).rgba(), 16);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        // The pixmap is sized in device pixels while the painter works in logical ones: a box of
        // 20 by 24 at ratio 2 makes 40 by 48 pixels.
        picture = QPixmap(box * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(QPoint(0, 0), box), Qt::AlignCenter | Qt::TextSingleLine, text());
        painter.end();
        QPixmapCache::insert(key, picture);
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    const QRect target = QStyle::alignedRect(layoutDirection(), alignment(), box, area);
    painter.drawPixmap(target.topLeft(), picture);
}
