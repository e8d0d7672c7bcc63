/*
 * Turns the program's arguments into one result: no link, a parsed link, or the reason a link
 * could not be read. The scan runs left to right and settles on the first argument that looks like
 * a link, so a malformed one is reported even if a good one follows.
 */
#include "platform/verification/link_argument.h"

using namespace Qt::StringLiterals;

namespace {
LinkArgument malformed(QString problem) {
    LinkArgument argument;
    argument.kind = LinkArgument::Kind::Malformed;
    argument.problem = std::move(problem);
    return argument;
}
} // namespace

LinkArgument LinkArgument::fromArguments(const QStringList& arguments, const QString& scheme) {
    const QString option = u"--open-link"_s;
    const QString prefix = scheme + u':';
    // The first argument is the program.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString text;
        if (argument == option) {
            if (i + 1 >= arguments.size())
                return malformed(u"--open-link needs a link"_s);
            text = arguments.at(i + 1);
        } else if (argument.startsWith(option + u'=')) {
            // Skips the option and its equals sign; `--open-link=` leaves an empty text, refused
            // below.
            text = argument.mid(option.size() + 1);
        } else if (argument.startsWith(prefix, Qt::CaseInsensitive)) {
            text = argument;
        } else {
            continue;
        }
        if (text.isEmpty())
            return malformed(u"--open-link needs a link"_s);
        if (text.size() > maxLinkLength)
            return malformed(u"the link is longer than %1 characters"_s.arg(maxLinkLength));
        const QUrl url(text, QUrl::StrictMode);
        // A relative reference such as `verify-email?token=x` can parse as valid, so the scheme is
        // checked too.
        if (!url.isValid() || url.scheme().isEmpty())
            return malformed(u"\"%1\" is not a link"_s.arg(text.left(200)));
        LinkArgument link;
        link.kind = Kind::Link;
        link.url = url;
        return link;
    }
    return {};
}
