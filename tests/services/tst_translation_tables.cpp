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

const QString kSource = QStringLiteral(TALLYROW_SOURCE_DIR);
const QStringList kOtherLanguages{u"sw"_s, u"hi"_s, u"es"_s, u"ar"_s, u"fr"_s, u"pt"_s};

QJsonObject readObject(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot read "_s + path;
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        *error = path + u" is not a JSON object: "_s + parse.errorString();
        return {};
    }
    return document.object();
}

QSet<QString> keysOf(const QJsonObject& object) {
    const QStringList keys = object.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

QString listed(QSet<QString> keys) {
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    return sorted.join(u", "_s);
}

// Keys looked up with LangService::t(u"key"_s ...) or a bare t(u"key"_s ...), literals only.
QSet<QString> keysLookedUpIn(const QString& text) {
    static const QRegularExpression call(
        uR"re((?:\bLangService::|(?<![\w.>:]))t\(\s*(?:u"((?:[^"\\]|\\.)*)"_s|QStringLiteral\("((?:[^"\\]|\\.)*)"\)))re"_s);
    QSet<QString> keys;
    for (const QRegularExpressionMatch& match : call.globalMatch(text)) {
        const QString key = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
        if (!key.isEmpty())
            keys.insert(key);
    }
    return keys;
}

QSet<QString> keysLookedUpInCode() {
    QSet<QString> keys;
    QDirIterator it(kSource + u"/src"_s, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            keys.unite(keysLookedUpIn(QString::fromUtf8(file.readAll())));
    }
    return keys;
}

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
        QTest::addRow("other functions ending in t")
            << uR"(text(u"name"_s), select(u"id"_s))"_s << QStringList();
        QTest::addRow("member call") << uR"(row.t(u"x"_s); other->t(u"y"_s))"_s << QStringList();
    }
    void scannerFindsLookUps() {
        QFETCH(QString, code);
        QFETCH(QStringList, keys);
        QCOMPARE(keysLookedUpIn(code), QSet<QString>(keys.begin(), keys.end()));
    }

    void englishHasEveryKeyTheCodeLooksUp() {
        const QSet<QString> used = keysLookedUpInCode();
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
        QVERIFY(!table.isEmpty());
        for (auto it = table.begin(); it != table.end(); ++it)
            QVERIFY2(it.value().isString() && !it.value().toString().isEmpty(), qPrintable(it.key()));
    }

    void everyTableHasTheEnglishKeys_data() {
        QTest::addColumn<QString>("language");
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
        const QSet<QString> extra = keysOf(table) - keysOf(reference);
        QVERIFY2(missing.isEmpty(), qPrintable(u"missing: "_s + listed(missing)));
        QVERIFY2(extra.isEmpty(), qPrintable(u"not in en.json: "_s + listed(extra)));
        for (auto it = table.begin(); it != table.end(); ++it) {
            QVERIFY2(it.value().isString() && !it.value().toString().isEmpty(), qPrintable(it.key()));
            // A translation keeps the placeholders that the code fills in.
            QVERIFY2(placeholders(it.value().toString()) ==
                         placeholders(reference.value(it.key()).toString()),
                     qPrintable(it.key()));
        }
    }
};

QTEST_GUILESS_MAIN(TestTranslationTables)
#include "tst_translation_tables.moc"
