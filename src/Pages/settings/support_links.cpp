/*
 * Assembles mail and chat URLs from contact details as they were entered; opening them is left to
 * the caller.
 */
#include "Pages/settings/support_links.h"

using namespace Qt::StringLiterals;

namespace SupportLinks {

QUrl mail(const QString& email) {
    QUrl url;
    url.setScheme(u"mailto"_s);
    url.setPath(email.trimmed(), QUrl::DecodedMode);
    return url;
}

QUrl mailWithSubject(const QString& email, const QString& subject) {
    QUrl url = mail(email);
    // Percent-encoded text is pure ASCII, so the Latin-1 conversion loses nothing.
    url.setQuery(u"subject="_s + QString::fromLatin1(QUrl::toPercentEncoding(subject)), QUrl::StrictMode);
    return url;
}

QUrl chat(const QString& base, const QString& phone) {
    QString joined = base.trimmed();
    while (joined.endsWith(u'/'))
        joined.chop(1);
    joined += u'/';
    for (const QChar c : phone) {
        // Only ASCII digits pass: "+255 (7) 1" becomes "25571".
        if (c >= u'0' && c <= u'9')
            joined += c;
    }
    QUrl url(joined, QUrl::StrictMode);
    url.setQuery(u"text="_s + kChatGreeting, QUrl::StrictMode);
    return url;
}

} // namespace SupportLinks
