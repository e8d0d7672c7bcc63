/*
 * Turns a configuration and a data folder into a ready Client, and supplies the account callbacks
 * that mail verification needs. createClient checks the configuration, fills the backend's
 * options, builds the backend, registers the store functions on it and hands it to the Client.
 * emailVerifierOptions builds no backend: its two callbacks look up the process-wide client's
 * embedded store each time they run, so the options can be made before that client exists.
 */
#include "app/backend_factory.h"

#include "client/client.h"
#include "platform/auth/keychain_session_vault.h"
#include "platform/device/app_paths.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/app_schema.h"
#include "platform/store/bills_store_functions.h"
#include "platform/store/budget_store_functions.h"
#include "platform/store/coach_store_functions.h"
#include "platform/store/goals_store_functions.h"
#include "platform/store/home_store_functions.h"
#include "platform/store/product_store_functions.h"
#include "platform/store/receipt_store_functions.h"
#include "platform/store/records_store_functions.h"
#include "platform/store/sales_chart_store_functions.h"
#include "platform/store/sales_history_store_functions.h"
#include "platform/store/sales_store_functions.h"
#include "platform/store/stock_store_functions.h"
#include "platform/store/task_store_functions.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

std::unique_ptr<Client> createClient(const Configuration& config, const QString& dataDir) {
    const QString url = config.value(u"url"_s);
    // The key only has to be present: its value is not passed on to the backend built below.
    if (url.isEmpty() || config.value(u"apikey"_s).isEmpty())
        throw std::runtime_error("The configuration needs both \"url\" and \"apikey\"");
    if (!url.startsWith(u"embedded:"_s))
        throw std::runtime_error("This build runs only on the embedded store (url=embedded://local)");

    EmbeddedBackend::Options options;
    options.dataDir = dataDir;
    options.schema = appSchema();
    options.buckets = {BucketDef{u"supplier-logos"_s, true, true}};
    // One keychain entry per data folder: two profiles never restore each other's session.
    options.auth.vault = std::make_unique<KeychainSessionVault>(
        u"quenvar-tallyrow"_s, dataDir + u"/session.json"_s, KeychainSessionVault::defaultTimeout,
        u"session-"_s + AppPaths::folderDigest(dataDir));
    options.auth.communityAdminEmail = config.value(u"community_admin_email"_s);
    // The move hands the vault over with the other options, so `options` must not be read after
    // this line.
    auto backend = std::make_unique<EmbeddedBackend>(std::move(options));
    // The functions have to be registered before the backend moves into the Client: after that
    // move the local pointer is null.
    registerReceiptFunctions(backend->functions());
    registerRecordsFunctions(backend->functions());
    registerProductFunctions(backend->functions());
    registerStockFunctions(backend->functions());
    registerSalesFunctions(backend->functions());
    registerSalesHistoryFunctions(backend->functions());
    registerSalesChartFunctions(backend->functions());
    registerTaskFunctions(backend->functions());
    registerGoalsFunctions(backend->functions());
    registerBudgetFunctions(backend->functions());
    registerCoachFunctions(backend->functions());
    registerBillsFunctions(backend->functions());
    registerHomeFunctions(backend->functions());
    return std::make_unique<Client>(std::move(backend));
}

namespace {

// The embedded store behind the process-wide client; none without a client (a process that only
// applies a link) or on another backend.
EmbeddedBackend* embeddedStore() {
    if (!hasClient())
        return nullptr;
    // The pointer form of the cast gives null for another backend type, where the reference form
    // would throw, so callers need just one null test for both cases.
    return dynamic_cast<EmbeddedBackend*>(&supabase().backend());
}

} // namespace

OutboxEmailVerifier::Options emailVerifierOptions(const QString& dataDir, const QString& scheme) {
    OutboxEmailVerifier::Options options;
    options.dataDir = dataDir;
    options.scheme = scheme;
    // Only an account of the backend makes an address "already in use".
    options.accountExists = [](QString email) -> QCoro::Task<bool> {
        // Looked up at call time, not captured. With no store open the address counts as free,
        // while createAccount below throws in the same situation.
        EmbeddedBackend* embedded = embeddedStore();
        if (!embedded)
            co_return false;
        co_return co_await embedded->localAuth().accountExists(std::move(email));
    };
    // The parameters are taken by value because the coroutine can be suspended at co_await, when a
    // reference to a caller's temporary could already dangle.
    options.createAccount = [](QString email, QByteArray passwordHash,
                               QJsonObject metadata) -> QCoro::Task<void> {
        EmbeddedBackend* embedded = embeddedStore();
        if (!embedded)
            throw std::runtime_error("No account store is open in this process");
        co_await embedded->localAuth().createVerifiedAccount(std::move(email), std::move(passwordHash),
                                                             std::move(metadata));
    };
    return options;
}
