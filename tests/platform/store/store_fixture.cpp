/*
 * Gives tests an SQLite store in a temporary folder and the means to compare its results with
 * cases from a JSON file. execute() hands a query and the current caller to the store, and run()
 * waits in a local event loop, then returns the result or rethrows the error. Changes the store
 * reports gather in a list behind a mutex until they are cleared. For a case, the schema is built
 * from the fixture first, the store is created with it, the rows are loaded, and sameJson judges
 * what comes back.
 */
#include "store_fixture.h"

#include "client/backend_error.h"
#include "platform/store/query_executor.h"

#include <stdexcept>

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

TestStore::TestStore(Schema schema, bool enforcePolicies) {
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    m_store = std::make_unique<SqliteStore>(
        SqliteStore::Options{m_dir.filePath(u"store.sqlite"_s), std::move(schema), enforcePolicies});
    // The sink captures this and may be called from another thread than the one reading the list,
    // so each access to m_changes takes the mutex.
    m_store->setChangeSink([this](StoreConnection&, QList<ChangeRecord> changes) {
        QMutexLocker lock(&m_changesMutex);
        m_changes += changes;
    });
}

TestStore::~TestStore() {
    // The store goes first, while the list and mutex its sink uses and the folder holding its file
    // still exist, whatever the order of the members.
    m_store.reset();
}

namespace {
// QCoro 0.8's waitFor() never leaves its loop when the task throws; this one hands the error over.
QCoro::Task<void> awaitInto(QCoro::Task<QueryResult> task, std::optional<QueryResult>* result,
                            std::exception_ptr* error, QEventLoop* loop, bool* done) {
    // The pointers lead to locals of run(), which does not return before done is set, so they stay
    // valid for these writes.
    try {
        *result = co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}
} // namespace

QueryResult TestStore::run(const QueryBuilder& builder) {
    QEventLoop loop;
    std::optional<QueryResult> result;
    std::exception_ptr error;
    bool done = false;
    // A QCoro task starts at once, and dropping the returned object does not cancel it, so the
    // coroutine goes on while the loop runs.
    awaitInto(builder.executeWithMeta(), &result, &error, &loop, &done);
    // A task that finished without suspending has already called quit() on a loop that was not
    // running, which does nothing; exec() would then never return.
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    // Without an error the result has been set, as awaitInto fills one or the other before done.
    return std::move(*result);
}

QList<ChangeRecord> TestStore::changes() const {
    QMutexLocker lock(&m_changesMutex);
    return m_changes;
}

void TestStore::clearChanges() {
    QMutexLocker lock(&m_changesMutex);
    m_changes.clear();
}

QCoro::Task<QueryResult> TestStore::execute(Query query) {
    // The caller is copied when the query is issued, so changing it later does not affect work
    // already handed over.
    const Caller caller = m_caller;
    // The closure owns the query and the caller, so it depends on neither this coroutine's frame
    // nor the fixture's members.
    auto work = [query = std::move(query), caller](StoreConnection& connection) {
        return QueryExecutor::execute(connection, query, caller);
    };
    co_return co_await m_store->run(std::move(work));
}

QCoro::Task<QJsonValue> TestStore::rpc(QString, QJsonObject) {
    // With no co_await or co_return this is an ordinary function, so it throws at the call itself
    // and not when the task is awaited; upload() does the same.
    throw BackendError(u"PGRST202"_s, u"no store functions in this test"_s);
}

Auth& TestStore::auth() {
    throw BackendError(u"auth"_s, u"no accounts in this test"_s);
}

quint64 TestStore::subscribeChanges(ChangeSubscriptionSpec, QObject*, ChangeCallback) {
    throw BackendError(u"XX000"_s, u"no change channels in this test"_s);
}

// Nothing to undo, since subscribeChanges() never hands out an id.
void TestStore::unsubscribeChanges(quint64) {}

QCoro::Task<QString> TestStore::upload(QString, QString, QByteArray, FileOptions) {
    throw BackendError(u"XX000"_s, u"no storage in this test"_s);
}

QString TestStore::publicUrl(const QString&, const QString&) const {
    return {};
}

namespace CaseFile {

const QJsonObject& document() {
    // The file is read and parsed on first use only. If the lambda throws, the static stays
    // uninitialised and the next call tries again.
    static const QJsonObject cases = [] {
        QFile file(QStringLiteral(TALLYROW_TEST_DATA_DIR "/platform/store/data/store-cases.json"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("store-cases.json is missing");
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return cases;
}

namespace {
ColumnType typeNamed(const QString& name) {
    if (name == u"text"_s)
        return ColumnType::Text;
    if (name == u"integer"_s)
        return ColumnType::Integer;
    if (name == u"bigint"_s)
        return ColumnType::BigInt;
    if (name == u"boolean"_s)
        return ColumnType::Boolean;
    if (name == u"date"_s)
        return ColumnType::Date;
    if (name == u"timestamptz"_s)
        return ColumnType::Timestamptz;
    // Matching the prefix also accepts forms such as "numeric(12,2)"; the precision is not kept.
    if (name.startsWith(u"numeric"_s))
        return ColumnType::Numeric;
    throw std::runtime_error("unknown column type in the case file");
}

OnDelete onDeleteNamed(const QString& name) {
    if (name == u"set null"_s)
        return OnDelete::SetNull;
    if (name == u"cascade"_s)
        return OnDelete::Cascade;
    // A missing or unknown name also ends here, unlike an unknown column type, which throws.
    return OnDelete::NoAction;
}

// A value that is missing or not an array gives an empty list.
QStringList strings(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& v : value.toArray())
        out << v.toString();
    return out;
}
} // namespace

Schema schema(const QJsonObject& fixture) {
    Schema out;
    for (const QJsonValue& tableValue : fixture.value(u"tables"_s).toArray()) {
        const QJsonObject t = tableValue.toObject();
        TableDef table;
        table.name = t.value(u"name"_s).toString();
        for (const QJsonValue& columnValue : t.value(u"columns"_s).toArray()) {
            const QJsonObject c = columnValue.toObject();
            ColumnDef column;
            column.name = c.value(u"name"_s).toString();
            column.type = typeNamed(c.value(u"type"_s).toString());
            // A column counts as nullable unless the fixture says otherwise.
            column.nullable = c.value(u"nullable"_s).toBool(true);
            // The first match wins: identity, then a literal default, then "now()". The literal is
            // found with contains(), so an explicit null still counts as a default.
            if (c.value(u"identity"_s).toBool()) {
                column.defaultKind = DefaultKind::Identity;
            } else if (c.contains(u"default"_s)) {
                column.defaultKind = DefaultKind::Literal;
                column.defaultValue = c.value(u"default"_s);
            } else if (c.value(u"defaultExpr"_s).toString() == u"now()"_s) {
                column.defaultKind = DefaultKind::Now;
            }
            table.columns << column;
        }
        table.primaryKey = strings(t.value(u"primaryKey"_s));
        // Each entry is itself a list of columns, so one constraint can span several.
        for (const QJsonValue& unique : t.value(u"unique"_s).toArray())
            table.unique << strings(unique);
        for (const QJsonValue& fkValue : t.value(u"foreignKeys"_s).toArray()) {
            const QJsonObject f = fkValue.toObject();
            ForeignKey fk;
            fk.columns = strings(f.value(u"columns"_s));
            fk.refTable = f.value(u"references"_s).toObject().value(u"table"_s).toString();
            fk.refColumns = strings(f.value(u"references"_s).toObject().value(u"columns"_s));
            fk.onDelete = onDeleteNamed(f.value(u"onDelete"_s).toString());
            table.foreignKeys << fk;
        }
        out.tables << table;
    }
    return out;
}

// Rows go in table by table in the fixture's order, so a table whose rows refer to another belongs
// after it wherever foreign keys are checked on insert. The inserts use the store's current
// caller, and changes they report stay in changes() until clearChanges().
void loadRows(TestStore& store, const QJsonObject& fixture) {
    for (const QJsonValue& tableValue : fixture.value(u"tables"_s).toArray()) {
        const QJsonObject t = tableValue.toObject();
        const QJsonArray rows = t.value(u"rows"_s).toArray();
        if (!rows.isEmpty())
            TestStore::run(store.from(t.value(u"name"_s).toString()).insert(rows));
    }
}

// The ordered flag governs the outermost array only, as nested values are compared in order.
// Unordered, [1,2] matches [2,1], but [[1,2]] does not match [[2,1]]. why may be null and is
// written only on a mismatch.
bool sameJson(const QJsonValue& expected, const QJsonValue& actual, bool ordered, QString* why) {
    auto mismatch = [&](const QString& text) {
        // QJsonDocument holds only an array or object at the top, so each value is wrapped in an
        // array: 5 prints as [5].
        if (why)
            *why = text + u": expected "_s +
                   QString::fromUtf8(QJsonDocument(QJsonArray{expected}).toJson(QJsonDocument::Compact)) +
                   u", got "_s +
                   QString::fromUtf8(QJsonDocument(QJsonArray{actual}).toJson(QJsonDocument::Compact));
        return false;
    };
    // No conversion between kinds takes place: 1 differs from "1", and null differs from an absent
    // value.
    if (expected.type() != actual.type())
        return mismatch(u"different kinds"_s);
    switch (expected.type()) {
    case QJsonValue::Double:
        if (expected.toDouble() != actual.toDouble())
            return mismatch(u"different numbers"_s);
        return true;
    case QJsonValue::Object: {
        const QJsonObject e = expected.toObject();
        const QJsonObject a = actual.toObject();
        // QJsonObject returns its keys sorted, so the order in which they were written does not
        // matter.
        if (e.keys() != a.keys())
            return mismatch(u"different keys"_s);
        for (auto it = e.constBegin(); it != e.constEnd(); ++it)
            if (!sameJson(it.value(), a.value(it.key()), true, why))
                return false;
        return true;
    }
    case QJsonValue::Array: {
        const QJsonArray e = expected.toArray();
        const QJsonArray a = actual.toArray();
        if (e.size() != a.size())
            return mismatch(u"different lengths"_s);
        if (ordered) {
            for (qsizetype i = 0; i < e.size(); ++i)
                if (!sameJson(e.at(i), a.at(i), true, why))
                    return false;
            return true;
        }
        // Each actual element can be claimed once, so duplicates count: [1,1] does not match
        // [1,2]. As the lengths are equal, finding a partner for every expected element also
        // leaves no actual one over.
        QList<bool> used(a.size(), false);
        for (const QJsonValue& item : e) {
            bool found = false;
            // Failed attempts are a normal part of the search, so they pass nullptr and leave why
            // alone.
            for (qsizetype i = 0; i < a.size() && !found; ++i)
                if (!used.at(i) && sameJson(item, a.at(i), true, nullptr))
                    used[i] = found = true;
            if (!found)
                return mismatch(u"no matching element"_s);
        }
        return true;
    }
    default:
        if (expected != actual)
            return mismatch(u"different values"_s);
        return true;
    }
}

} // namespace CaseFile
