#pragma once

// Drives the records screens as a user would, over a fresh embedded store: a window with a
// navigator, records created through the service and dated in the store, drags, dialogs and the
// sheets found by object name.

#include "Pages/records/record_row.h"
#include "Pages/records/records_page.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_connection.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "services/records/records_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/forwarding_backend.h"
#include "support/test_backend.h"

#include <algorithm>
#include <memory>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

namespace RecordsDriver {

using namespace Qt::StringLiterals;

// A signed-in user with both workspaces.
struct Account {
    TestBackend store;
    QString userId;
    qint64 personal = 0;
    qint64 business = 0;

    Account() {
        userId = store.signUp(u"ada@example.com"_s);
        await(Auth_Services().ensureWorkspaces());
        const QMap<QString, qint64> ids =
            WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces()));
        personal = ids.value(u"personal"_s);
        business = ids.value(u"business"_s);
    }

    // Moves a record's creation time in the store, as if it had been written then.
    void setCreatedAt(const QString& id, const QDateTime& at) {
        const qint64 micros = at.toMSecsSinceEpoch() * 1000;
        store.backend().store().runBlocking([&](StoreConnection& c) {
            c.exec(u"UPDATE records SET created_at = ? WHERE id = ?"_s, {micros, id});
        });
    }

    Record sale(qint64 workspace, const QString& item, double amount, const QDateTime& at = {},
                const std::optional<QString>& note = std::nullopt) {
        Record r = await(RecordsService(store.client()).createSale(item, note, workspace, amount));
        if (at.isValid())
            setCreatedAt(r.id(), at);
        return r;
    }

    Record expense(qint64 workspace, const QString& category, double amount, const QDateTime& at = {},
                   const std::optional<QString>& note = std::nullopt) {
        Record r = await(RecordsService(store.client()).createExpense(category, note, workspace, amount));
        if (at.isValid())
            setCreatedAt(r.id(), at);
        return r;
    }
};

// A window with a navigator; the page under test is its root route.
struct Window {
    QWidget window;
    Navigator* navigator = nullptr;

    explicit Window(QSize size = {420, 860}) {
        Navigator::setAnimationsEnabled(false);
        window.resize(size);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        layout->addWidget(navigator);
        window.show();
    }
};

template <class T>
T* child(const QObject* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    if (!found)
        qWarning("no child named %s", qUtf8Printable(name));
    return found;
}

inline QString text(const QObject* root, const QString& name) {
    const QLabel* label = root->findChild<QLabel*>(name);
    return label ? label->text() : u"<no %1>"_s.arg(name);
}

inline QString snackText(const QWidget* anyWidget) {
    const SnackBar* bar = SnackBar::current(anyWidget);
    return bar ? bar->text() : QString();
}

inline QString snackKind(const QWidget* anyWidget) {
    const SnackBar* bar = SnackBar::current(anyWidget);
    return bar ? bar->property("recordsSnackKind").toString() : QString();
}

// The ids of the rows shown in `section`, top to bottom.
inline QStringList rowIds(const QWidget* section) {
    QList<RecordRow*> rows = section->findChildren<RecordRow*>();
    std::sort(rows.begin(), rows.end(), [](RecordRow* a, RecordRow* b) { return a->y() < b->y(); });
    QStringList ids;
    for (RecordRow* row : rows)
        ids.append(row->record().id());
    return ids;
}

inline QStringList ids(const QList<Record>& records) {
    QStringList out;
    for (const Record& r : records)
        out.append(r.id());
    return out;
}

inline RecordRow* row(const QWidget* root, const QString& id) {
    return root->findChild<RecordRow*>(u"recordRow_"_s + id);
}

// Press, move in steps and release, in global coordinates (the row moves under the pointer).
inline void drag(QWidget* receiver, QPoint start, QPoint delta, int steps = 8) {
    const QPoint from = receiver->mapToGlobal(start);
    QTest::mousePress(receiver, Qt::LeftButton, {}, start);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(receiver, receiver->mapFromGlobal(from + delta * i / steps));
    QTest::mouseRelease(receiver, Qt::LeftButton, {}, receiver->mapFromGlobal(from + delta));
}

// Swipes a row from its end toward its start, past the threshold.
inline void swipeToDelete(RecordRow* row) {
    drag(row, QPoint(row->width() - 10, row->height() / 2), QPoint(-int(row->width() * 0.7), 0));
}

// The open confirmation dialog of a row, or null.
inline QMessageBox* confirmDialog(const QWidget* root) {
    const auto boxes = root->findChildren<QMessageBox*>(u"confirmDialog"_s);
    for (QMessageBox* box : boxes) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

inline void answer(QMessageBox* box, bool yes) {
    QTest::mouseClick(box->findChild<QPushButton*>(yes ? u"dialogConfirm"_s : u"dialogCancel"_s),
                      Qt::LeftButton);
}

// The open bottom sheet whose content is a `T`, or null.
template <class T>
T* openSheet(const QWidget* window) {
    const auto sheets = window->findChildren<BottomSheet*>();
    for (BottomSheet* sheet : sheets) {
        if (sheet->isOpen() && qobject_cast<T*>(sheet->content()))
            return static_cast<T*>(sheet->content());
    }
    return nullptr;
}

// Holds a summary request until the test lets it go, then asks the real store: the totals of
// each request come from the store, only their order is the test's.
class Gate : public QObject {
    Q_OBJECT

public:
    void release(bool fail = false) {
        failing = fail;
        released = true;
        emit opened();
    }
    bool released = false;
    bool failing = false;

signals:
    void opened();
};

// The account's store behind a client whose totals reads (the store's "records_totals" for a
// period) each wait for their own gate; every other call passes at once. A page given service()
// reads its totals through the gates.
class HeldSummaries {
public:
    explicit HeldSummaries(Account& account)
        : m_client(std::make_unique<GateBackend>(account.store.backend(), *this)) {}

    RecordsService service() { return RecordsService(m_client); }

    QList<std::shared_ptr<Gate>> gates;
    // Requests answered with totals so far; the page has taken each answer when this counts it.
    int answered = 0;

private:
    class GateBackend : public ForwardingBackend {
    public:
        GateBackend(Backend& inner, HeldSummaries& owner)
            : ForwardingBackend(inner)
            , m_owner(owner) {}

        QCoro::Task<QJsonValue> rpc(QString name, QJsonObject params) override {
            const bool totals = name == u"records_totals"_s && params.contains(u"from"_s);
            if (!totals) {
                QCoro::Task<QJsonValue> passing = inner().rpc(std::move(name), std::move(params));
                co_return co_await std::move(passing);
            }
            HeldSummaries& owner = m_owner;
            auto gate = std::make_shared<Gate>();
            owner.gates.append(gate);
            if (!gate->released)
                co_await qCoro(gate.get(), &Gate::opened);
            if (gate->failing)
                throw std::runtime_error("held request failed");
            QCoro::Task<QJsonValue> answering = inner().rpc(std::move(name), std::move(params));
            QJsonValue result = co_await std::move(answering);
            ++owner.answered;
            co_return result;
        }

    private:
        HeldSummaries& m_owner;
    };

    Client m_client;
};

// English texts for pictures: the shipped table with this area's keys added, from a temporary folder.
inline std::unique_ptr<QTemporaryDir> loadEnglish() {
    auto dir = std::make_unique<QTemporaryDir>();
    QJsonObject table;
    for (const QString& path : {u"" TALLYROW_SOURCE_DIR "/assets/lang/en.json"_s,
                                u"" TALLYROW_SOURCE_DIR "/docs/lang-keys/records.json"_s}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject part = QJsonDocument::fromJson(file.readAll()).object();
            for (auto it = part.begin(); it != part.end(); ++it)
                table.insert(it.key(), it.value());
        }
    }
    QFile out(dir->filePath(u"en.json"_s));
    if (out.open(QIODevice::WriteOnly))
        out.write(QJsonDocument(table).toJson());
    out.close();
    LangService::setTableFolder(dir->path());
    await(LangService::load(u"en"_s));
    return dir;
}

} // namespace RecordsDriver
