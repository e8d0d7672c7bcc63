#include "app/application.h"

#include "app/backend_factory.h"
#include "app/background_push_handler.h"
#include "app/crash_app.h"
#include "app/main_app.h"
#include "app/startup_marks.h"
#include "app/store_problem_app.h"
#include "app/store_upgrade_app.h"
#include "client/client.h"
#include "platform/auth/keychain_session_vault.h"
#include "platform/device/app_paths.h"
#include "platform/device/configuration.h"
#include "platform/device/debug_log.h"
#include "platform/device/device_preferences.h"
#include "platform/device/instance_channel.h"
#include "platform/device/local_zone.h"
#include "platform/device/owner_only.h"
#include "platform/device/package_info.h"
#include "platform/device/session_bus.h"
#include "platform/embedded/embedded_backend.h"
#include "platform/store/app_schema.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_file_error.h"
#include "platform/ui/accessible_icon_text.h"
#include "platform/ui/accessible_scroll_area.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/fonts.h"
#include "platform/verification/link_argument.h"
#include "platform/verification/outbox_email_verifier.h"
#include "platform/verification/unavailable_email_verifier.h"
#include "platform/work/off_thread.h"
#include "services/lang_service.h"

#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <stdexcept>

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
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

// The scheme before start-up has read the configuration; an unreadable one leaves the default.
QString installationScheme() {
    try {
        return linkScheme(Configuration::load());
    } catch (const std::exception&) {
        return OutboxEmailVerifier::Options{}.scheme;
    }
}

// A link given to a start while no instance runs on the data folder is applied here; the process
// then ends. Its exit code says whether the address was verified.
QCoro::Task<int> applyHere(QUrl url, QString scheme) {
    std::unique_ptr<OutboxEmailVerifier> verifier = makeVerifier(scheme);
    const OutboxEmailVerifier::LinkResult result = co_await verifier->presentLink(std::move(url));
    log(u"🔗 Verification link: "_s + linkResultText(result));
    co_return result == OutboxEmailVerifier::LinkResult::Verified ? 0 : 1;
}

// A start on a data folder another instance holds hands its request over and ends with what that
// instance answered.
QCoro::Task<int> handOver(InstanceChannel& channel, LinkArgument link) {
    const bool hasLink = link.kind == LinkArgument::Kind::Link;
    const std::optional<QString> answer = co_await channel.send({hasLink ? link.url : QUrl()});
    if (!answer) {
        log(u"❌ Another Quenvar Tallyrow holds "_s + QDir::toNativeSeparators(AppPaths::dataDir()) +
            u" but did not answer"_s);
        co_return 1;
    }
    if (!hasLink) {
        log(u"Quenvar Tallyrow already runs on "_s + QDir::toNativeSeparators(AppPaths::dataDir()) +
            u"; its window is brought to the front"_s);
        co_return 0;
    }
    log(u"🔗 Link handed to the running instance: "_s + *answer);
    co_return *answer == linkResultText(OutboxEmailVerifier::LinkResult::Verified) ? 0 : 1;
}

QCoro::Task<int> settled(QCoro::Task<int> task) {
    // QCoro::waitFor never returns when its task throws.
    try {
        co_return co_await std::move(task);
    } catch (...) {
        log(u"⚠️ "_s + CoroutineGuard::describe(std::current_exception()));
    }
    co_return 1;
}

} // namespace

Application::Application(QObject* parent)
    : QObject(parent) {}

Application::~Application() {
    m_root.reset();
    m_channel.reset();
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
    std::optional<StoreFileError> problem;
    // Every user's records and password hashes live there: the owner's alone, also when an earlier
    // build left it readable to others.
    OwnerOnly::secureFolder(AppPaths::dataDir());
    m_scheme = installationScheme();
    claimDataFolder();
    StartupMarks::mark("data-folder");
    try {
        log(u"🚀 [1] Loading .env"_s);
        const Configuration config = Configuration::load();
        StartupMarks::mark("config");
        required(config, u"url"_s);
        required(config, u"apikey"_s);
        m_scheme = linkScheme(config);
        log(u"✅ [1] .env loaded"_s);

        log(u"🚀 [2] Initializing Firebase"_s);
        // Without a remote push service there is no project to reach; the messages that would
        // arrive in the background only ever reach the handler below.
        registerBackgroundPushHandler(&firebaseMessagingBackgroundHandler);
        log(u"✅ [2] Firebase initialized + background handler registered"_s);

        // A store written by an earlier version is brought up to date before the client opens it,
        // on a thread of its own and with a screen that says so: on a large shop it takes seconds.
        const QString storePath = EmbeddedBackend::storePathIn(AppPaths::dataDir());
        const bool needsUpgrade = SqliteStore::needsUpgrade(storePath, appSchema());
        StartupMarks::mark("upgrade-check");
        if (needsUpgrade) {
            co_await loadTranslations();
            if (!self)
                co_return;
            Fonts::installPrepared();
            showRoot(std::make_unique<StoreUpgradeApp>());
            log(u"🚀 Bringing the store up to date"_s);
            // Named before the wait (GCC 12 destroys a lambda's captures built inside co_await twice).
            auto upgrade = [storePath] {
                SqliteStore::upgrade(storePath, appSchema());
                return true;
            };
            co_await offThread(std::move(upgrade));
            if (!self)
                co_return;
        }

        log(u"🚀 [3] Initializing Supabase"_s);
        installClient(createClient(config, AppPaths::dataDir()));
        StartupMarks::mark("client");
        // The session kept on the device comes back before the first screen asks for it.
        co_await supabase().auth().restoreSession();
        if (!self)
            co_return;
        log(u"✅ [3] Supabase initialized"_s);
        StartupMarks::mark("session");

        co_await loadTranslations();
        if (!self)
            co_return;

        StartupMarks::mark("translations");
        Fonts::installPrepared();
        StartupMarks::mark("fonts");
        showRoot(std::make_unique<MyApp>());
        log(u"✅ [7] App launched"_s);
        // Nothing needs the mail verifier before a user acts.
        QTimer::singleShot(0, this, [this] { installVerifier(); });
        co_return;
    } catch (const StartupError& error) {
        failure = QString::fromUtf8(error.what());
        stack = error.stack();
    } catch (const StoreFileError& error) {
        problem = error;
    } catch (const SqliteFailure& error) {
        // A damaged page the opening checks did not reach, met by the session's restore.
        if (error.isDamage())
            problem = StoreFileError(StoreFileError::Cause::Damaged,
                                     EmbeddedBackend::storePathIn(AppPaths::dataDir()), error.message());
        else
            failure = error.message();
        stack = stackTrace();
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
        stack = stackTrace();
    }
    if (!self)
        co_return;
    if (problem) {
        co_await showStoreProblem(*problem);
        co_return;
    }
    log(u"❌ FATAL startup error: "_s + failure);
    log(u"❌ Stack: "_s + stack);
    m_crashed = true;
    m_errorText = failure;
    Fonts::installPrepared();
    showRoot(std::make_unique<CrashApp>(failure));
}

void Application::showRoot(std::unique_ptr<QWidget> root) {
    m_root = std::move(root);
    StartupMarks::mark("root-built");
    StartupMarks::watchFirstFrame(m_root.get());
    m_root->resize(1100, 720);
    m_root->show();
    StartupMarks::mark("root-shown");
    emit rootShown(m_root.get());
}

QCoro::Task<void> Application::loadTranslations() {
    if (m_preferences)
        co_return;
    QPointer<Application> self(this);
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
    // The whole window mirrors for a language written right to left, from now and at each change.
    const auto mirror = [](const QString& code) {
        QGuiApplication::setLayoutDirection(LangService::direction(code));
    };
    mirror(LangService::currentLanguage());
    connect(&LangService::langNotifier(), &LangNotifier::changed, this, mirror);
}

QCoro::Task<void> Application::showStoreProblem(StoreFileError problem) {
    QPointer<Application> self(this);
    log(u"❌ Store cannot be used: "_s + QDir::toNativeSeparators(problem.path()) + u" ("_s +
        problem.reason() + u")"_s);
    // Whatever half-opened the file lets go of it before the user decides.
    installClient(nullptr);
    co_await loadTranslations();
    if (!self)
        co_return;
    m_crashed = true;
    m_errorText = problem.message();
    Fonts::installPrepared();
    auto screen = std::make_unique<StoreProblemApp>(problem);
    StoreProblemApp* shown = screen.get();
    connect(shown, &StoreProblemApp::quitRequested, this, [] { QCoreApplication::quit(); });
    connect(shown, &StoreProblemApp::retryRequested, this, [this] { restart(); });
    connect(shown, &StoreProblemApp::setAsideRequested, this, [this, shown, path = problem.path()] {
        try {
            const QString kept = SqliteStore::setAside(path, QDateTime::currentDateTimeUtc());
            log(u"⚠️ Damaged store kept aside as "_s + QDir::toNativeSeparators(kept));
        } catch (const StoreFileError& error) {
            log(u"❌ The damaged store could not be kept aside: "_s + error.reason());
            shown->showSetAsideFailure(error.reason());
            return;
        }
        restart();
    });
    showRoot(std::move(screen));
}

void Application::restart() {
    m_crashed = false;
    m_errorText.clear();
    // Not from inside the screen's own click: start() replaces it.
    QTimer::singleShot(0, this, [this] { startGuarded(this, start(), {}); });
}

void Application::setInstanceChannel(std::unique_ptr<InstanceChannel> channel) {
    m_channel = std::move(channel);
}

void Application::claimDataFolder() {
    if (!m_channel) {
        m_channel = std::make_unique<InstanceChannel>(AppPaths::dataDir());
        m_channel->claim();
    }
    // Listening from the start: a later start during a slow one is answered too.
    const bool listening =
        m_channel->isClaimed() && m_channel->listen([this](InstanceChannel::Request request) {
            return answerLaterStart(std::move(request));
        });
    log(listening ? u"🔗 Receiving links"_s : u"⚠️ Links are received by another instance"_s);
}

QCoro::Task<QString> Application::answerLaterStart(InstanceChannel::Request request) {
    if (QWidget* root = m_root.get()) {
        root->setWindowState((root->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        root->show();
        root->raise();
        root->activateWindow();
    }
    if (request.link.isEmpty())
        co_return u"shown"_s;
    installVerifier();
    OutboxEmailVerifier* verifier = outboxVerifier();
    if (!verifier)
        co_return u"e-mail verification is unavailable"_s;
    const OutboxEmailVerifier::LinkResult result = co_await verifier->presentLink(std::move(request.link));
    log(u"🔗 Verification link: "_s + linkResultText(result));
    co_return linkResultText(result);
}

void Application::installVerifier() {
    if (hasEmailVerifier())
        return;
    // Nothing may escape this: a verification store that cannot be opened leaves sign-up refusing
    // with the reason, and the rest of the application runs.
    try {
        installEmailVerifier(makeVerifier(m_scheme));
    } catch (...) {
        const QString reason = u"E-mail verification is unavailable: "_s +
                               QDir::toNativeSeparators(AppPaths::dataDir() + u"/email-verification.db"_s) +
                               u" could not be opened ("_s +
                               CoroutineGuard::describe(std::current_exception()) + u")."_s;
        log(u"❌ "_s + reason);
        installEmailVerifier(std::make_unique<UnavailableEmailVerifier>(reason));
    }
    m_installedVerifier = true;
}

void Application::prepareProcess() {
    QApplication::setApplicationName(u"quenvar-tallyrow"_s);
    QApplication::setApplicationDisplayName(u"Quenvar Tallyrow"_s);
    QApplication::setApplicationVersion(PackageInfo::version());
    QApplication::setDesktopFileName(u"quenvar-tallyrow"_s);
    // The log is created owner-only (and the folder too when it is new); start() tightens the
    // rest of the folder once.
    const QString logPath = AppPaths::dataDir() + u"/tallyrow.log"_s;
    if (!DebugLog::install(logPath))
        log(u"⚠️ The log cannot be written to "_s + QDir::toNativeSeparators(logPath) +
            u"; it goes to the terminal only"_s);
    // Installed before the first screen is built (every screen is built after the store opens).
    Fonts::prepare();
    // Before the first widget: a screen reader's late index into a scroll area must not crash us.
    AccessibleScrollArea::install();
    AccessibleIconText::install();
}

int runApplication(int argc, char* argv[]) {
    LocalZone::readOnce();
    StartupMarks::mark("main");
    // A session bus that accepts connections and never answers would hold every QtDBus user with
    // no bound: Qt's accessibility bridge connects on the first label, before the first screen.
    // After one wait as long as the keychain's, such a bus is left out of this run.
    SessionBus::shutOutIfSilent(KeychainSessionVault::defaultTimeout);
    QApplication app(argc, argv);
    StartupMarks::mark("toolkit");
    Application::prepareProcess();
    StartupMarks::mark("process");

    // A link option that cannot be read is refused before anything starts.
    const QString scheme = installationScheme();
    const LinkArgument link = LinkArgument::fromArguments(QApplication::arguments(), scheme);
    if (link.kind == LinkArgument::Kind::Malformed) {
        log(u"❌ "_s + link.problem);
        return 2;
    }
    // One instance per data folder: a later start hands its request to the running one and ends.
    auto channel = std::make_unique<InstanceChannel>(AppPaths::dataDir());
    if (channel->claim() == InstanceChannel::Claim::HeldElsewhere)
        return QCoro::waitFor(settled(handOver(*channel, link)));
    // A verification link opened from a mail while no instance runs is applied without starting.
    if (link.kind == LinkArgument::Kind::Link)
        return QCoro::waitFor(settled(applyHere(link.url, scheme)));

    int code = 0;
    {
        Application application;
        application.setInstanceChannel(std::move(channel));
        startGuarded(&application, application.start(), {});
        code = QApplication::exec();
    }
    installClient(nullptr);
    return code;
}
