/*
 * Checks the translation tables against the source code and against each other. Regular
 * expressions collect the keys looked up in the sources; these and the keys declared under
 * docs/lang-keys must be in the English table. That table is then the reference for the other
 * languages, which need the same keys, non-empty texts and the same placeholders, with some
 * freedom for plural forms. The scanner is itself tested on small snippets, since a pattern that
 * found nothing would let the key check pass.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

// Reads the source tree as it is now, so keys of screens added later are checked as well.
namespace {

// The macro must expand to a string literal. The files are read from this directory at run time,
// so the source tree has to be present where the test runs.
const QString kSource = QStringLiteral(TALLYROW_SOURCE_DIR);
// Each code here becomes a data row and needs its own JSON file in assets/lang.
const QStringList kOtherLanguages{u"sw"_s, u"hi"_s, u"es"_s, u"ar"_s, u"fr"_s, u"pt"_s};

// On failure the result is empty and *error says why. On success *error isn't touched, so callers
// pass in an empty string and test it afterwards.
QJsonObject readObject(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot read "_s + path;
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    // A file holding an array parses without error, so the kind of root is checked as well.
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        *error = path + u" is not a JSON object: "_s + parse.errorString();
        return {};
    }
    return document.object();
}

QSet<QString> keysOf(const QJsonObject& object) {
    // Held in a variable because begin and end must come from the same list; two calls to keys()
    // would give two.
    const QStringList keys = object.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

QString listed(QSet<QString> keys) {
    QStringList sorted(keys.begin(), keys.end());
    // A set has no fixed order, so sorting keeps the failure text the same from run to run.
    sorted.sort();
    return sorted.join(u", "_s);
}

// Keys looked up with LangService::t(u"key"_s ...) or a bare t(u"key"_s ...), literals only.
QSet<QString> keysLookedUpIn(const QString& text) {
    // A bare t( counts only if no word character, dot, ">" or ":" stands before it, which rules
    // out text(, row.t( and other->t(. The white space after the bracket may include line breaks,
    // and escaped quotes don't end the key.
    static const QRegularExpression call(
        uR"re((?:\bLangService::|(?<![\w.>:]))t\(\s*(?:u"((?:[^"\\]|\\.)*)"_s|QStringLiteral\("((?:[^"\\]|\\.)*)"\)))re"_s);
    QSet<QString> keys;
    for (const QRegularExpressionMatch& match : call.globalMatch(text)) {
        // Just one of the two groups takes part in a match, depending on how the literal is
        // written; the other gives a null string.
        const QString key = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
        if (!key.isEmpty())
            keys.insert(key);
    }
    return keys;
}

// Counted texts, LangService::plural(u"key"_s, n ...): the table holds "key_one" and "key_other".
QSet<QString> pluralKeysLookedUpIn(const QString& text) {
    // \x22 is the double quote, written as an escape inside the pattern.
    static const QRegularExpression call(
        uR"re(\bLangService::plural\(\s*u\x22((?:[^\x22\\]|\\.)*)\x22_s)re"_s);
    QSet<QString> keys;
    for (const QRegularExpressionMatch& match : call.globalMatch(text)) {
        // The code names only the stem, so "shop_products" requires both "shop_products_one" and
        // "shop_products_other".
        keys.insert(match.captured(1) + u"_one"_s);
        keys.insert(match.captured(1) + u"_other"_s);
    }
    return keys;
}

// The forms a language may add beside a counted text's "_one" and "_other" (Arabic uses them).
bool isExtraPluralForm(const QString& key, const QSet<QString>& englishKeys) {
    static const QRegularExpression form(u"\\A(.+)_(zero|two|few|many)\\z"_s);
    const QRegularExpressionMatch match = form.match(key);
    // "items_few" is accepted only if English has "items_other". Without that check, any key that
    // happens to end in "_two" or "_many" would pass as a plural form.
    return match.hasMatch() && englishKeys.contains(match.captured(1) + u"_other"_s);
}

QSet<QString> keysLookedUpInCode() {
    QSet<QString> keys;
    // Files are scanned as plain text, so a look-up written inside a comment counts too.
    QDirIterator it(kSource + u"/src"_s, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(file.readAll());
            keys.unite(keysLookedUpIn(text));
            keys.unite(pluralKeysLookedUpIn(text));
        }
    }
    return keys;
}

// Returns a set, so a translation may reorder or repeat placeholders: "{a} of {b}" and "{b}: {a}"
// are equal.
QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression placeholder(u"\\{[A-Za-z0-9_]+\\}"_s);
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

} // namespace

class TestTranslationTables : public QObject {
    Q_OBJECT

private:
    // A failed read only warns and gives an empty table. englishTextsAreTexts then fails on it, as
    // does each test that looks for keys in it.
    QJsonObject english() {
        QString error;
        const QJsonObject table = readObject(kSource + u"/assets/lang/en.json"_s, &error);
        if (!error.isEmpty())
            qWarning().noquote() << error;
        return table;
    }

private slots:
    void scannerFindsLookUps_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("keys");
        QTest::addRow("qualified") << uR"(label->setText(LangService::t(u"nav_home"_s));)"_s
                                   << QStringList{u"nav_home"_s};
        QTest::addRow("with fallback")
            << uR"(LangService::t(u"retry"_s, {}, u"Try Again"_s))"_s << QStringList{u"retry"_s};
        QTest::addRow("over two lines")
            << u"LangService::t(\n        u\"stock_title\"_s, args)"_s << QStringList{u"stock_title"_s};
        QTest::addRow("bare call") << uR"(const QString a = t(u"nav_tasks"_s);)"_s
                                   << QStringList{u"nav_tasks"_s};
        QTest::addRow("string literal macro")
            << uR"(LangService::t(QStringLiteral("loading")))"_s << QStringList{u"loading"_s};
        // These rows expect no keys at all, guarding against a pattern that matches too much.
        QTest::addRow("other functions ending in t")
            << uR"(text(u"name"_s), select(u"id"_s))"_s << QStringList();
        QTest::addRow("member call") << uR"(row.t(u"x"_s); other->t(u"y"_s))"_s << QStringList();
        QTest::addRow("counted text") << uR"(LangService::plural(u"shop_products"_s, n))"_s
                                      << QStringList{u"shop_products_one"_s, u"shop_products_other"_s};
    }
    void scannerFindsLookUps() {
        QFETCH(QString, code);
        QFETCH(QStringList, keys);
        // Both scanners run on every snippet, so a key found by the wrong one shows up as a
        // surplus.
        QCOMPARE(keysLookedUpIn(code) + pluralKeysLookedUpIn(code), QSet<QString>(keys.begin(), keys.end()));
    }

    void englishHasEveryKeyTheCodeLooksUp() {
        const QSet<QString> used = keysLookedUpInCode();
        // The check goes one way: a key in the English table that no code looks up is accepted.
        const QSet<QString> missing = used - keysOf(english());
        QVERIFY2(missing.isEmpty(), qPrintable(u"missing from en.json: "_s + listed(missing)));
    }

    void englishHasEveryDeclaredKey() {
        const QSet<QString> englishKeys = keysOf(english());
        QDirIterator it(kSource + u"/docs/lang-keys"_s, {u"*.json"_s}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QString error;
            const QJsonObject declared = readObject(path, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const QSet<QString> missing = keysOf(declared) - englishKeys;
            QVERIFY2(missing.isEmpty(),
                     qPrintable(path + u" has keys missing from en.json: "_s + listed(missing)));
        }
    }

    void englishTextsAreTexts() {
        const QJsonObject table = english();
        // The loop below would pass on an empty table, so that case is ruled out first.
        QVERIFY(!table.isEmpty());
        for (auto it = table.begin(); it != table.end(); ++it)
            QVERIFY2(it.value().isString() && !it.value().toString().isEmpty(), qPrintable(it.key()));
    }

    void everyTableHasTheEnglishKeys_data() {
        QTest::addColumn<QString>("language");
        // One row per language lets the others still run when one fails, and the row's name tells
        // which it was.
        for (const QString& language : kOtherLanguages)
            QTest::addRow("%s", qPrintable(language)) << language;
    }
    void everyTableHasTheEnglishKeys() {
        QFETCH(QString, language);
        const QJsonObject reference = english();
        QString error;
        const QJsonObject table = readObject(kSource + u"/assets/lang/"_s + language + u".json"_s, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QSet<QString> missing = keysOf(reference) - keysOf(table);
        QSet<QString> extra = keysOf(table) - keysOf(reference);
        const QSet<QString> englishKeys = keysOf(reference);
        // Forms such as "_few" have no English counterpart, so they are dropped before what is
        // left counts as surplus.
        extra.removeIf([&](const QString& key) { return isExtraPluralForm(key, englishKeys); });
        QVERIFY2(missing.isEmpty(), qPrintable(u"missing: "_s + listed(missing)));
        QVERIFY2(extra.isEmpty(), qPrintable(u"not in en.json: "_s + listed(extra)));
        for (auto it = table.begin(); it != table.end(); ++it) {
            QVERIFY2(it.value().isString() && !it.value().toString().isEmpty(), qPrintable(it.key()));
            // A translation keeps the placeholders that the code fills in.
            // An extra plural form may leave "{count}" out ("منتجان"), as the "_one" form may.
            const QString englishKey = isExtraPluralForm(it.key(), englishKeys)
                                           ? it.key().section(u'_', 0, -2) + u"_other"_s
                                           : it.key();
            // An extra form is compared with the English "_other" text: "items_few" loses its last
            // part and becomes "items_other". Any other key is compared with its own English text.
            QSet<QString> expected = placeholders(reference.value(englishKey).toString());
            QSet<QString> found = placeholders(it.value().toString());
            // "{count}" is taken out of both sides, so either text may have it or not. Other
            // placeholders must still agree: a "_one" text may drop "{count}" but not "{name}".
            if (englishKey != it.key() || englishKey.endsWith(u"_one"_s)) {
                expected.remove(u"{count}"_s);
                found.remove(u"{count}"_s);
            }
            QVERIFY2(found == expected, qPrintable(it.key()));
        }
    }
};

QTEST_GUILESS_MAIN(TestTranslationTables)
#include "tst_translation_tables.moc"
