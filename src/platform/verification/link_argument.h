#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The link a start was given: `--open-link URL`, `--open-link=URL` or a bare `<scheme>:…` (as the
// desktop's scheme handler passes it). A link option that cannot be read is an error of its own,
// never a start without the link.
struct LinkArgument {
    static constexpr qsizetype maxLinkLength = 4096;

    enum class Kind { None, Link, Malformed };

    Kind kind = Kind::None;
    QUrl url;
    // Why a link argument could not be read (Malformed).
    QString problem;

    static LinkArgument fromArguments(const QStringList& arguments, const QString& scheme);
};
