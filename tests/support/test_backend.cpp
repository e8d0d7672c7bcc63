/*
 * Builds an embedded store on a folder, wraps it in a client installed for the whole process, and
 * drives it synchronously for tests. Account calls go through that client and block in await until
 * the answer is there, while the admin flag is written straight to the database. The fixture keeps
 * only a plain pointer to the store, which the client owns, so settling first checks that this
 * client is still the installed one.
 */
#include "support/test_backend.h"

#include "platform/auth/file_session_vault.h"
#include "platform/store/app_schema.h"
#include "platform/store/bills_store_functions.h"
#include "platform/store/budget_store_functions.h"
#include "platform/store/coach_store_functions.h"
#include "platform/store/goals_store_functions.h"
#include "platform/store/home_store_functions.h"
#include "platform/store/product_store_functions.h"
#include "platform/store/records_store_functions.h"
#include "platform/store/sales_chart_store_functions.h"
#include "platform/store/sales_history_store_functions.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/stock_store_functions.h"
#include "platform/store/task_store_functions.h"
#include "support/await_task.h"

#include <QCoreApplication>
#include <QEvent>

using namespace Qt::StringLiterals;

std::unique_ptr<EmbeddedBackend> openTestStore(const QString& folder, Clock* clock) {
    EmbeddedBackend::Options options;
    options.dataDir = folder;
    options.schema = appSchema();
    options.buckets = {BucketDef{u"supplier-logos"_s, true, true}};
    options.auth.fastHashing = true;
    options.auth.clock = clock;
    options.auth.vault = std::make_unique<FileSessionVault>(folder + u"/session.json"_s);
    auto backend = std::make_unique<EmbeddedBackend>(std::move(options));
    // The records, product and stock screens read their figures through these functions, as in the
    // application.
    registerRecordsFunctions(backend->functions());
    registerProductFunctions(backend->functions());
    registerStockFunctions(backend->functions());
    registerSalesHistoryFunctions(backend->functions());
    registerSalesChartFunctions(backend->functions());
    registerTaskFunctions(backend->functions());
    registerGoalsFunctions(backend->functions());
    registerBudgetFunctions(backend->functions());
    registerCoachFunctions(backend->functions());
    registerBillsFunctions(backend->functions());
    registerHomeFunctions(backend->functions());
    return backend;
}

void deliverPendingAnswers(EmbeddedBackend& store) {
    // A resumed coroutine may ask again, hence a few rounds.
    for (int round = 0; round < 8; ++round) {
        // The empty job is there for the wait alone: the call blocks until the store has run it,
        // and the lines below then deliver what was posted to this thread.
        store.store().runBlocking([](StoreConnection&) {});
        QCoreApplication::sendPostedEvents();
        // Qt holds back deleteLater() requests from a plain sendPostedEvents() call made outside
        // an event loop, so they are asked for by type.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TestBackend::TestBackend(Clock* clock) {
    auto backend = openTestStore(m_dir.path(), clock);
    // Taken before the move, which leaves `backend` empty.
    m_backend = backend.get();
    installClient(std::make_unique<Client>(std::move(backend)));
}

TestBackend::~TestBackend() {
    // Must come before the client is replaced, since settling needs the store alive. The temporary
    // folder is a member, so it is removed only after this body has ended.
    settle();
    installClient(nullptr);
}

void TestBackend::settle() {
    // A test that installed a client of its own has already let this store go.
    if (!hasClient() || &supabase().backend() != m_backend)
        return;
    deliverPendingAnswers(*m_backend);
}

QString TestBackend::signUp(const QString& email, const QString& password, const QString& name) {
    const AuthResponse response =
        await(supabase().auth().signUp(email, password, QJsonObject{{u"name"_s, name}}));
    // A refused sign-up gives an empty id, not a failure here, so callers must check it.
    return response.user ? response.user->id : QString();
}

QString TestBackend::signIn(const QString& email, const QString& password) {
    const AuthResponse response = await(supabase().auth().signInWithPassword(email, password));
    return response.user ? response.user->id : QString();
}

void TestBackend::signOut() {
    await(supabase().auth().signOut());
}

void TestBackend::makeAdmin(const QString& userId, bool admin) {
    // Capturing by reference is sound because the call blocks until the job is done. An unknown id
    // matches no row and changes nothing.
    m_backend->store().runBlocking([&](StoreConnection& c) {
        c.exec(u"UPDATE users SET is_admin = ? WHERE id = ?"_s, {admin ? 1 : 0, userId});
    });
}
