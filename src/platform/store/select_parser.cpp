/*
 * Turns a select list into a tree of SelectItem by recursive descent. parse() strips the blanks
 * outside quotes, then a Parser walks the text once with a single cursor that its methods share;
 * an embed's parentheses lead from parseItem back into parseList. A syntax error throws with the
 * stripped text in the message, and names are not checked against a schema here.
 */
#include "platform/store/select_parser.h"

#include "client/backend_error.h"

using namespace Qt::StringLiterals;

namespace {

// Bounds the recursion: the outer list is depth 0, so the list inside a seventeenth nested embed
// is refused.
constexpr int maxDepth = 16;

class Parser {
public:
    explicit Parser(QString text)
        : m_text(std::move(text)) {}

    QList<SelectItem> parseAll() {
        QList<SelectItem> items = parseList(0);
        // A list ends at whatever is not a comma, so "id)" gets this far and is refused only here.
        if (m_pos != m_text.size())
            fail(u"unexpected \""_s + m_text.at(m_pos) + u'"');
        return items;
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        throw BackendError(u"PGRST100"_s, u"\"failed to parse select parameter ("_s + m_text + u")\""_s,
                           what);
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // The null character at the end equals no delimiter, so callers can compare without testing
    // for the end first.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    QList<SelectItem> parseList(int depth) {
        if (depth > maxDepth)
            fail(u"embeds nested too deeply"_s);
        QList<SelectItem> items;
        while (true) {
            // An item must follow each comma; "id," fails with an empty column name.
            items.append(parseItem(depth));
            if (peek() != u',')
                break;
            ++m_pos;
        }
        return items;
    }

    // A name: a quoted one, or the characters up to the next delimiter.
    QString parseName() {
        if (peek() == u'"') {
            ++m_pos;
            QString name;
            while (!atEnd() && peek() != u'"') {
                if (peek() == u'\\' && m_pos + 1 < m_text.size())
                    ++m_pos;
                name += m_text.at(m_pos++);
            }
            if (atEnd())
                fail(u"unterminated quoted name"_s);
            ++m_pos;
            return name;
        }
        const qsizetype start = m_pos;
        while (!atEnd()) {
            const QChar c = peek();
            if (c == u',' || c == u'(' || c == u')' || c == u'!' || c == u':')
                break;
            ++m_pos;
        }
        return m_text.mid(start, m_pos - start);
    }

    SelectItem parseItem(int depth) {
        SelectItem item;
        if (peek() == u'*') {
            ++m_pos;
            item.kind = SelectItem::Kind::Star;
            item.name = u"*"_s;
            return item;
        }
        item.name = parseName();
        // The first name is taken for the column until a colon shows it was the output key:
        // "total:price" gives alias total and name price.
        if (peek() == u':') {
            if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u':')
                fail(u"casts are not supported"_s);
            ++m_pos;
            item.alias = item.name;
            item.name = parseName();
            if (peek() == u':')
                fail(u"casts are not supported"_s);
        }
        if (item.name.isEmpty())
            fail(u"empty column name"_s);
        // Remembers that a hint was written, since "left" is the default and leaves no other
        // trace, yet still needs parentheses after it.
        bool hinted = false;
        while (peek() == u'!') {
            ++m_pos;
            const QString hint = parseName();
            if (hint.isEmpty())
                fail(u"empty embed hint"_s);
            if (hint == u"inner"_s)
                item.inner = true;
            else if (hint != u"left"_s)
                item.hints << hint;
            hinted = true;
        }
        if (peek() == u'(') {
            ++m_pos;
            item.kind = SelectItem::Kind::Embed;
            // Empty parentheses give an embed without children; parseList would refuse them for
            // the missing name.
            if (peek() != u')')
                item.children = parseList(depth + 1);
            if (peek() != u')')
                fail(u"missing \")\""_s);
            ++m_pos;
        } else if (hinted) {
            fail(u"a hint needs an embed"_s);
        }
        return item;
    }

    QString m_text;
    qsizetype m_pos = 0;
};

QString withoutBlanks(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"' && (i == 0 || text.at(i - 1) != u'\\'))
            quoted = !quoted;
        if (!quoted && c.isSpace())
            continue;
        out += c;
    }
    return out;
}

} // namespace

namespace SelectParser {
QList<SelectItem> parse(const QString& text) {
    const QString compact = withoutBlanks(text);
    if (compact.isEmpty())
        return {SelectItem{SelectItem::Kind::Star, u"*"_s, {}, false, {}, {}}};
    return Parser(compact).parseAll();
}
} // namespace SelectParser
