/*
 * Wraps one filter value in double quotes, putting a backslash before inner quotes and
 * backslashes.
 */
#include "client/query.h"

QString quoteFilterValue(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}
