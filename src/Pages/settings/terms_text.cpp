/*
 * Turns a key of the terms into finished text: text() fetches the translation and fill() puts the
 * values into it. Two static tables steer this, sections() for the order and grouping of the keys
 * and placeholders() for which key accepts which value. A new paragraph that uses a placeholder
 * needs an entry in both tables, or its braces stay visible.
 */
#include "Pages/settings/terms_text.h"

#include "services/lang_service.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace TermsText {

namespace {

// Placeholder → the value it takes, by the keys it is filled in.
struct Placeholder {
    // Stored with its braces, because fill() looks up the whole "{…}" piece.
    QString name;
    // A pointer to a member instead of a value, so the one static table serves whichever Values
    // object is passed in.
    QString Values::*value;
    QStringList keys;
};

const QList<Placeholder>& placeholders() {
    static const QList<Placeholder> all{
        {u"{app}"_s,
         &Values::app,
         {u"terms_effective_date_notice"_s, u"terms_p1a"_s, u"terms_p2a"_s, u"terms_p3a"_s, u"terms_p4a"_s,
          u"terms_p5a"_s, u"terms_p6a"_s, u"terms_p8a"_s, u"terms_p12"_s}},
        {u"{company}"_s,
         &Values::company,
         {u"terms_p1a"_s, u"terms_p6a"_s, u"terms_p7a"_s, u"terms_p8a"_s, u"terms_p9a"_s,
          u"terms_copyright"_s, u"terms_closing_line"_s}},
        {u"{jurisdiction}"_s,
         &Values::jurisdiction,
         {u"terms_p1a"_s, u"terms_p7a"_s, u"terms_p9a"_s, u"terms_p11a"_s, u"terms_p11b"_s,
          u"terms_closing_line"_s}},
        {u"{email}"_s, &Values::email, {u"terms_p3a"_s, u"terms_p10a"_s, u"terms_p11a"_s, u"terms_p13a"_s}},
        {u"{website}"_s, &Values::website, {u"terms_p13a"_s}},
        {u"{date}"_s, &Values::date, {u"terms_effective_date_notice"_s}},
        {u"{year}"_s, &Values::year, {u"terms_copyright"_s}},
    };
    return all;
}

} // namespace

const QList<Section>& sections() {
    static const QList<Section> all{
        {u"terms_h1"_s, {u"terms_p1a"_s, u"terms_p1b"_s}},
        {u"terms_h2"_s, {u"terms_p2a"_s, u"terms_p2b"_s}},
        {u"terms_h3"_s, {u"terms_p3a"_s, u"terms_p3b"_s}},
        {u"terms_h4"_s, {u"terms_p4a"_s, u"terms_p4b"_s, u"terms_p4c"_s}},
        {u"terms_h5"_s, {u"terms_p5a"_s, u"terms_p5b"_s}},
        {u"terms_h6"_s, {u"terms_p6a"_s, u"terms_p6b"_s}},
        {u"terms_h7"_s, {u"terms_p7a"_s, u"terms_p7b"_s}},
        {u"terms_h8"_s, {u"terms_p8a"_s, u"terms_p8b"_s}},
        {u"terms_h9"_s, {u"terms_p9a"_s, u"terms_p9b"_s}},
        {u"terms_h10"_s, {u"terms_p10a"_s, u"terms_p10b"_s}},
        {u"terms_h11"_s, {u"terms_p11a"_s, u"terms_p11b"_s}},
        {u"terms_h12"_s, {u"terms_p12"_s}},
        {u"terms_h13"_s, {u"terms_p13a"_s}},
    };
    return all;
}

QString fill(const QString& key, QString text, const Values& values) {
    // Each value goes in once, left to right, so a value that itself holds "{…}" is never read
    // as a placeholder.
    QHash<QString, QString> active;
    // Gathers the values allowed for this key. For "terms_p13a" these are {email} and {website},
    // so an "{app}" in that text would stay as written.
    for (const Placeholder& placeholder : placeholders()) {
        if (placeholder.keys.contains(key))
            active.insert(placeholder.name, values.*placeholder.value);
    }
    if (active.isEmpty())
        return text;
    QString filled;
    filled.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'{', at);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'}', open);
        if (close < 0)
            break;
        const auto found = active.constFind(text.mid(open, close - open + 1));
        // Not a placeholder of this key: only the "{" is copied and the search resumes right after
        // it. In "{a {app}" the inner {app} is therefore still found.
        if (found == active.constEnd()) {
            filled += QStringView(text).mid(at, open + 1 - at);
            at = open + 1;
            continue;
        }
        // In "Use {app} now", open is 4 and close is 8: "Use " is copied, the value follows, and
        // the scan goes on at 9.
        filled += QStringView(text).mid(at, open - at);
        filled += *found;
        at = close + 1;
    }
    // Copies what is left after the last replacement, including an opening brace that is never
    // closed.
    filled += QStringView(text).mid(at);
    return filled;
}

QString text(const QString& key, const Values& values) {
    return fill(key, LangService::t(key), values);
}

} // namespace TermsText
