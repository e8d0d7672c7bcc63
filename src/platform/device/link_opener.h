#pragma once

#include <functional>

#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

// Opens outside links (the web, phone numbers, mail) and nothing else: only https, http, tel and
// mailto, and for the web only the configured hosts when a list is given.
class LinkOpener {
public:
    // What actually hands the address to the desktop; tests pass their own to capture it.
    using OpenFunction = std::function<bool(const QUrl&)>;
    using QueryItems = QList<QPair<QString, QString>>;

    // `allowedHosts` limits http(s) links to these hosts and their subdomains; empty = any host.
    // Without `openFunction` links go to QDesktopServices::openUrl.
    explicit LinkOpener(QStringList allowedHosts = {}, OpenFunction openFunction = {});

    // Whether `url` is a well-formed link with an allowed scheme (and host).
    bool canOpen(const QUrl& url) const;
    // Opens `url` when canOpen() allows it; false when refused or the desktop could not open it.
    bool open(const QUrl& url) const;

    // `base` with `items` appended to its query, keys and values fully percent-encoded, so text
    // with &, #, + or spaces stays one value.
    static QUrl withQuery(const QUrl& base, const QueryItems& items);

private:
    bool hostAllowed(const QString& host) const;

    QStringList m_allowedHosts;
    OpenFunction m_open;
};
