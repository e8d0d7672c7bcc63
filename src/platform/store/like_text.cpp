/*
 * Puts a backslash before each LIKE wildcard and backslash, so `5%` becomes `%5\%%`; the query
 * must use backslash as its escape character.
 */
#include "platform/store/like_text.h"

namespace LikeText {

QString containing(const QString& text) {
    QString pattern;
    pattern.reserve(text.size() + 2);
    pattern += u'%';
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            pattern += u'\\';
        pattern += c;
    }
    pattern += u'%';
    return pattern;
}

} // namespace LikeText
