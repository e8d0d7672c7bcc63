#include "app/application.h"

#include "app/backend_factory.h"
#include "app/background_push_handler.h"
#include "app/crash_app.h"
#include "app/main_app.h"
#include "client/client.h"
#include "platform/auth/keychain_session_vault.h"
#include "platform/device/app_paths.h"
#include "platform/device/configuration.h"
#include "platform/device/debug_log.h"
#include "platform/device/device_preferences.h"
#include "platform/device/owner_only.h"
#include "platform/device/package_info.h"
#include "platform/device/session_bus.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/fonts.h"
#include "platform/verification/link_handoff.h"
#include "platform/verification/outbox_email_verifier.h"
#include "platform/verification/unavailable_email_verifier.h"
#include "services/lang_service.h"

#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <stdexcept>

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int kStackDepth = 48;

// The current call stack, one frame per line, from glibc; "unavailable" when it gives none.
QString stackTrace() {
    void* frames[kStackDepth];
    const int depth = ::backtrace(frames, kStackDepth);
    char** symbols = depth > 0 ? ::backtrace_symbols(frames, depth) : nullptr;
    if (!symbols)
        return u"unavailable"_s;
    QStringList lines;
    for (int i = 0; i < depth; ++i)
        lines.append(QString::fromLocal8Bit(symbols[i]));
    std::free(symbols);
    return lines.join(u'\n');
}

// A start-up failure of our own, with the stack where it was raised.
class StartupError : public std::runtime_error {
public:
    explicit StartupError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_stack(stackTrace()) {}

    const QString& stack() const { return m_stack; }

private:
    QString m_stack;
};

void log(const QString& line) {
    qDebug().noquote() << line;
}

// A required value of `.env`; the failure names the key, never the file's contents.
QString required(const Configuration& config, const QString& key) {
    const QString value = config.value(key);
    if (value.isEmpty())
        throw StartupError(u"Missing \""_s + key + u"\" in .env"_s);
    return value;
}

// The installation's URL scheme for links into the application.
QString linkScheme(const Configuration& config) {
    const QString scheme = config.value(u"link_scheme"_s);
    return scheme.isEmpty() ? OutboxEmailVerifier::Options{}.scheme : scheme;
}

std::unique_ptr<OutboxEmailVerifier> makeVerifier(const QString& scheme) {
    return std::make_unique<OutboxEmailVerifier>(emailVerifierOptions(AppPaths::dataDir(), scheme));
}

QString linkResultText(OutboxEmailVerifier::LinkResult result) {
    switch (result) {
    case OutboxEmailVerifier::LinkResult::Verified:
        return u"verified"_s;
    case OutboxEmailVerifier::LinkResult::Rejected:
        return u"rejected"_s;
    case OutboxEmailVerifier::LinkResult::Expired:
        return u"expired"_s;
    case OutboxEmailVerifier::LinkResult::NotALink:
        break;
    }
    return u"not a verification link"_s;
}

// The verifier of this process, when it is the outbox stand-in.
OutboxEmailVerifier* outboxVerifier() {
    return hasEmailVerifier() ? qobject_cast<OutboxEmailVerifier*>(&emailVerifier()) : nullptr;
}

QCoro::Task<void> presentLink(OutboxEmailVerifier& verifier, QUrl url) {
    const OutboxEmailVerifier::LinkResult result = co_await verifier.presentLink(std::move(url));
    log(u"🔗 Verification link: "_s + linkResultText(result));
}

// The scheme before start-up has read the configuration; an unreadable one leaves the default.
QString installationScheme() {
    try {
        return linkScheme(Configuration::load());
    } catch (const std::exception&) {
        return OutboxEmailVerifier::Options{}.scheme;
    }
}

// A link that started this process goes to the running instance, or is applied here when none
// runs. Either way this process then ends.
QCoro::Task<void> handOver(QUrl url, QString scheme) {
    LinkHandoff handoff(LinkHandoff::serverNameFor(AppPaths::dataDir()));
    if (co_await handoff.forward(url)) {
        log(u"🔗 Link handed to the running instance"_s);
        co_return;
    }
    std::unique_ptr<OutboxEmailVerifier> verifier = makeVerifier(scheme);
    co_await presentLink(*verifier, std::move(url));
}

QCoro::Task<void> settled(QCoro::Task<void> task) {
    // QCoro::waitFor never returns when its task throws.
    try {
        co_await std::move(task);
    } catch (...) {
        log(u"⚠️ "_s + CoroutineGuard::describe(std::current_exception()));
    }
}

} // namespace

Application::Application(QObject* parent)
    : QObject(parent) {}

Application::~Application() {
    m_root.reset();
    m_handoff.reset();
    if (m_installedVerifier)
        installEmailVerifier(nullptr);
    if (m_preferences)
        LangService::setPreferences(nullptr);
}

QString Application::preferencesPath() {
    return AppPaths::configDir() + u"/preferences.ini"_s;
}

QCoro::Task<void> Application::start() {
    QPointer<Application> self(this);
    QString stage;
    QString failure;
    QString stack;
    QString scheme;
    // Every user's records and password hashes live there: the owner's alone, also when an earlier
    // build left it readable to others.
    OwnerOnly::secureFolder(AppPaths::dataDir());
    try {
        log(u"🚀 [1] Loading .env"_s);
        const Configuration config = Configuration::load();
        required(config, u"url"_s);
        required(config, u"apikey"_s);
        scheme = linkScheme(config);
        log(u"✅ [1] .env loaded"_s);

        log(u"🚀 [2] Initializing Firebase"_s);
        // Without a remote push service there is no project to reach; the messages that would
        // arrive in the background only ever reach the handler below.
        registerBackgroundPushHandler(&firebaseMessagingBackgroundHandler);
        log(u"✅ [2] Firebase initialized + background handler registered"_s);

        log(u"🚀 [3] Initializing Supabase"_s);
        installClient(createClient(config, AppPaths::dataDir()));
        // The session kept on the device comes back before the first screen asks for it.
        co_await supabase().auth().restoreSession();
        if (!self)
            co_return;
        log(u"✅ [3] Supabase initialized"_s);

        m_preferences = std::make_unique<DevicePreferences>(preferencesPath());
        LangService::setPreferences(m_preferences.get());
        QString langError;
        try {
            co_await LangService::init();
        } catch (...) {
            langError = CoroutineGuard::describe(std::current_exception());
        }
        if (!self)
            co_return;
        if (langError.isNull())
            log(u"✅ [6] LangService initialized"_s);
        else
            log(u"⚠️ [6] LangService failed (non-fatal): "_s + langError);

        showRoot(std::make_unique<MyApp>());
        log(u"✅ [7] App launched"_s);
        startLinkHandling(scheme);
        co_return;
    } catch (const StartupError& error) {
        failure = QString::fromUtf8(error.what());
        stack = error.stack();
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
        stack = stackTrace();
    }
    if (!self)
        co_return;
    log(u"❌ FATAL startup error: "_s + failure);
    log(u"❌ Stack: "_s + stack);
    m_crashed = true;
    m_errorText = failure;
    showRoot(std::make_unique<CrashApp>(failure));
}

void Application::showRoot(std::unique_ptr<QWidget> root) {
    m_root = std::move(root);
    m_root->resize(1100, 720);
    m_root->show();
    emit rootShown(m_root.get());
}

void Application::startLinkHandling(const QString& scheme) {
    QTimer::singleShot(0, this, [this, scheme] {
        if (!hasEmailVerifier()) {
            // Nothing may escape this callback: a verification store that cannot be opened leaves
            // sign-up refusing with the reason, and the rest of the application runs.
            try {
                installEmailVerifier(makeVerifier(scheme));
            } catch (...) {
                const QString reason =
                    u"E-mail verification is unavailable: "_s +
                    QDir::toNativeSeparators(AppPaths::dataDir() + u"/email-verification.db"_s) +
                    u" could not be opened ("_s + CoroutineGuard::describe(std::current_exception()) +
                    u")."_s;
                log(u"❌ "_s + reason);
                installEmailVerifier(std::make_unique<UnavailableEmailVerifier>(reason));
            }
            m_installedVerifier = true;
        }
        m_handoff = std::make_unique<LinkHandoff>(LinkHandoff::serverNameFor(AppPaths::dataDir()));
        if (!m_handoff->listen()) {
            log(u"⚠️ Links are received by another instance"_s);
            return;
        }
        log(u"🔗 Receiving links"_s);
        connect(m_handoff.get(), &LinkHandoff::linkReceived, this, [](const QUrl& url) {
            if (OutboxEmailVerifier* verifier = outboxVerifier())
                verifier->acceptLink(url);
        });
    });
}

void Application::prepareProcess() {
    QApplication::setApplicationName(u"quenvar-tallyrow"_s);
    QApplication::setApplicationDisplayName(u"Quenvar Tallyrow"_s);
    QApplication::setApplicationVersion(PackageInfo::version());
    QApplication::setDesktopFileName(u"quenvar-tallyrow"_s);
    // The log is created owner-only (and the folder too when it is new); start() tightens the
    // rest of the folder once.
    DebugLog::install(AppPaths::dataDir() + u"/tallyrow.log"_s);
    Fonts::install();
}

int runApplication(int argc, char* argv[]) {
    // A session bus that accepts connections and never answers would hold every QtDBus user with
    // no bound: Qt's accessibility bridge connects on the first label, before the first screen.
    // After one wait as long as the keychain's, such a bus is left out of this run.
    SessionBus::shutOutIfSilent(KeychainSessionVault::defaultTimeout);
    QApplication app(argc, argv);
    Application::prepareProcess();

    // A verification link opened from a mail goes to the instance that waits for it.
    const QString scheme = installationScheme();
    if (const std::optional<QUrl> link = LinkHandoff::linkFromArguments(QApplication::arguments(), scheme)) {
        QCoro::waitFor(settled(handOver(*link, scheme)));
        return 0;
    }

    int code = 0;
    {
        Application application;
        startGuarded(&application, application.start(), {});
        code = QApplication::exec();
    }
    installClient(nullptr);
    return code;
}
