/*
 * Turns filter text into a tree of FilterTerm, or into a plain list, by recursive descent over one
 * cursor, m_pos. Each reader leaves the cursor on the first character it did not take, so its
 * caller decides whether a comma, a closing parenthesis or the end may follow. Both entry points
 * demand that the text is used up, and text that does not fit throws from fail(), so no partial
 * result gets out.
 */
#include "platform/store/filter_parser.h"

#include "client/backend_error.h"

using namespace Qt::StringLiterals;

namespace {

// Bounds the recursion between parseChildren and parseTerm, so deeply nested text ends in an error
// and not in an exhausted stack. The top level is 0: sixteen nested groups parse, the seventeenth
// fails.
constexpr int maxDepth = 16;

bool knownOperator(const QString& op) {
    static const QStringList ops = {u"eq"_s,  u"neq"_s,  u"gt"_s,    u"gte"_s, u"lt"_s,
                                    u"lte"_s, u"like"_s, u"ilike"_s, u"in"_s,  u"is"_s};
    return ops.contains(op);
}

class Parser {
public:
    explicit Parser(const QString& text)
        : m_text(text) {}

    FilterTerm parseTop() {
        if (m_text.isEmpty())
            fail(u"empty alternatives"_s);
        FilterTerm top;
        top.kind = FilterTerm::Kind::Or;
        top.children = parseChildren(0);
        if (!atEnd())
            fail(u"unexpected \""_s + peek() + u'"');
        return top;
    }

    QStringList parseListOnly() {
        QStringList list = parseList();
        if (!atEnd())
            fail(u"unexpected text after the list"_s);
        return list;
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        throw BackendError(u"PGRST100"_s, u"\"failed to parse logic tree ("_s + m_text + u")\""_s, what);
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Gives a null QChar at the end, which equals no delimiter, so callers may compare without
    // asking atEnd() first.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    bool startsWith(QStringView word) const { return QStringView(m_text).sliced(m_pos).startsWith(word); }

    QList<FilterTerm> parseChildren(int depth) {
        if (depth > maxDepth)
            fail(u"nested too deeply"_s);
        QList<FilterTerm> terms;
        while (true) {
            // Reads a term before looking for a comma, so "and()" and a trailing comma both fail.
            terms.append(parseTerm(depth));
            if (peek() != u',')
                break;
            ++m_pos;
        }
        return terms;
    }

    FilterTerm parseTerm(int depth) {
        FilterTerm term;
        const qsizetype start = m_pos;
        // Skips only "not.", which leaves the cursor on the group name for the next test. The
        // parenthesis is part of each test, so a column named "and" still reads as a leaf:
        // "and.eq.1".
        if (startsWith(u"not.and(") || startsWith(u"not.or(")) {
            term.negated = true;
            m_pos += 4;
        }
        if (startsWith(u"and(") || startsWith(u"or(")) {
            term.kind = startsWith(u"and(") ? FilterTerm::Kind::And : FilterTerm::Kind::Or;
            m_pos += term.kind == FilterTerm::Kind::And ? 4 : 3;
            term.children = parseChildren(depth + 1);
            if (peek() != u')')
                fail(u"missing \")\""_s);
            ++m_pos;
            return term;
        }
        m_pos = start;
        term.negated = false;
        term.column = readUntilDot().trimmed();
        if (term.column.isEmpty())
            fail(u"a term needs a column"_s);
        term.op = readUntilDot();
        // A leaf is negated after its column: "stock.not.is.null" gives column stock, operator is,
        // value null.
        if (term.op == u"not"_s) {
            term.negated = true;
            term.op = readUntilDot();
        }
        if (!knownOperator(term.op))
            fail(u"unknown operator \""_s + term.op + u'"');
        if (term.op == u"in"_s)
            term.list = parseList();
        else
            term.value = parseValue();
        // Matters after a quoted value or a list, as in a.eq."x"y; an unquoted value already runs
        // up to a delimiter.
        if (!atEnd() && peek() != u',' && peek() != u')')
            fail(u"unexpected \""_s + peek() + u"\" after a value"_s);
        return term;
    }

    // The next segment and its dot. Columns and operators never hold dots or delimiters.
    QString readUntilDot() {
        const qsizetype start = m_pos;
        while (!atEnd() && peek() != u'.') {
            const QChar c = peek();
            // Without this, "a,b.eq.1" would yield a column named "a,b".
            if (c == u',' || c == u'(' || c == u')' || c == u'"')
                fail(u"expected \"column.operator.value\""_s);
            ++m_pos;
        }
        if (atEnd())
            fail(u"expected \"column.operator.value\""_s);
        const QString segment = m_text.mid(start, m_pos - start);
        ++m_pos; // the dot
        return segment;
    }

    QString parseQuoted() {
        ++m_pos; // opening quote
        QString value;
        while (!atEnd() && peek() != u'"') {
            // Drops the backslash and takes the next character as text, so an escaped quote does
            // not end the value. A backslash at the very end leads to the unterminated error.
            if (peek() == u'\\') {
                ++m_pos;
                if (atEnd())
                    break;
            }
            value += m_text.at(m_pos++);
        }
        if (atEnd())
            fail(u"unterminated quoted value"_s);
        ++m_pos; // closing quote
        return value;
    }

    QString parseValue() {
        if (peek() == u'"')
            return parseQuoted();
        const qsizetype start = m_pos;
        // Dots do not end a value: price.eq.1.5 gives "1.5".
        while (!atEnd() && peek() != u',' && peek() != u')')
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    QStringList parseList() {
        if (peek() != u'(')
            fail(u"\"in\" takes a list in parentheses"_s);
        ++m_pos;
        QStringList list;
        // Without this case "()" would go through the loop and give one empty item instead of
        // none.
        if (peek() == u')') {
            ++m_pos;
            return list;
        }
        while (true) {
            if (peek() == u'"') {
                list << parseQuoted();
            } else {
                const qsizetype start = m_pos;
                while (!atEnd() && peek() != u',' && peek() != u')')
                    ++m_pos;
                list << m_text.mid(start, m_pos - start);
            }
            // An item is read after each comma, even an empty one: "(1,)" gives "1" and an empty
            // text.
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u')') {
                ++m_pos;
                return list;
            }
            fail(u"missing \")\" after the list"_s);
        }
    }

    // Held by reference, so the text must outlive the parser.
    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

namespace FilterParser {
FilterTerm parseAlternatives(const QString& text) {
    return Parser(text).parseTop();
}
QStringList parseList(const QString& text) {
    return Parser(text).parseListOnly();
}
} // namespace FilterParser
