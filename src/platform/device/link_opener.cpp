/*
 * Checks links by scheme and host before handing them to the open function, which open() calls
 * only after canOpen() agrees. withQuery() is independent of that check and only builds addresses.
 */
#include "platform/device/link_opener.h"

#include <QDesktopServices>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

LinkOpener::LinkOpener(QStringList allowedHosts, OpenFunction openFunction)
    : m_open(std::move(openFunction)) {
    for (const QString& host : allowedHosts) {
        const QString cleaned = host.trimmed().toLower();
        if (!cleaned.isEmpty())
            m_allowedHosts.append(cleaned);
    }
    if (!m_open)
        m_open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool LinkOpener::canOpen(const QUrl& url) const {
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s || scheme == u"http"_s)
        return !url.host().isEmpty() && url.userInfo().isEmpty() && hostAllowed(url.host());
    if (scheme == u"tel"_s || scheme == u"mailto"_s)
        return !url.path().trimmed().isEmpty() && url.host().isEmpty();
    return false;
}

bool LinkOpener::open(const QUrl& url) const {
    return canOpen(url) && m_open(url);
}

QUrl LinkOpener::withQuery(const QUrl& base, const QueryItems& items) {
    // QUrlQuery alone leaves "+" as it is (read as a space by many servers) and keeps some
    // delimiters; encoding every byte ourselves means a value can never start another parameter.
    QUrlQuery query(base);
    for (const auto& [key, value] : items) {
        // Percent-encoded output is pure ASCII, so fromLatin1 loses nothing; "a&b" is added as
        // "a%26b".
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                           QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    QUrl url = base;
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

bool LinkOpener::hostAllowed(const QString& host) const {
    if (m_allowedHosts.isEmpty())
        return true;
    const QString lower = host.toLower();
    for (const QString& allowed : m_allowedHosts) {
        // The added dot limits suffix matches to real subdomains: "example.com" admits
        // "shop.example.com" but not "myexample.com".
        if (lower == allowed || lower.endsWith(u'.' + allowed))
            return true;
    }
    return false;
}
