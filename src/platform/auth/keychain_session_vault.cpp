#include "platform/auth/keychain_session_vault.h"

#include "platform/device/owner_only.h"
#include "platform/device/session_bus.h"

#include <QFile>
#include <QLoggingCategory>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcKeychain, "tallyrow.auth.keychain")

KeychainSessionVault::KeychainSessionVault(QString service, QString fallbackPath,
                                           std::chrono::milliseconds timeout, QString key)
    : m_service(std::move(service))
    , m_key(std::move(key))
    , m_marker(fallbackPath + QStringLiteral(".in-keychain"))
    , m_fallback(std::move(fallbackPath))
    , m_timeout(timeout) {}

QCoro::Task<KeychainSessionVault::Answer> KeychainSessionVault::run(QKeychain::Job* job) {
    Answer answer;
    // The keychain talks over the session bus; QtDBus would wait on a silent bus without our
    // bound, before the job's own time-out even starts.
    if (!m_keychainSilent && !SessionBus::mayConnect(m_timeout)) {
        m_keychainSilent = true;
        qCWarning(lcKeychain) << "the session bus does not answer; the session file is used instead";
    }
    if (m_keychainSilent) {
        delete job;
        co_return answer;
    }
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // the fallback is our own 0600 file, never plain settings
    job->setKey(m_key);
    // Listen before starting, so an answer that comes at once is not missed.
    auto finished = qCoro(job, &QKeychain::Job::finished, m_timeout);
    job->start();
    const auto result = co_await std::move(finished);
    if (!result) {
        // The job may still answer one day; it deletes itself then. Deleting it now could pull it
        // from under a pending keychain call.
        job->setAutoDelete(true);
        m_keychainSilent = true;
        qCWarning(lcKeychain) << "the keychain did not answer in time; the session file is used instead";
        co_return answer;
    }
    switch (job->error()) {
    case QKeychain::NoError:
        answer.outcome = Outcome::Done;
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
            answer.text = read->textData();
        break;
    case QKeychain::EntryNotFound:
        answer.outcome = Outcome::NotFound;
        break;
    default:
        // errorString() describes the backend, never the secret.
        qCInfo(lcKeychain) << "the keychain refused:" << job->errorString();
        break;
    }
    job->deleteLater();
    co_return answer;
}

QCoro::Task<std::optional<AuthSession>> KeychainSessionVault::load() {
    // Only a run that kept the session in the keychain asks it again: the keychain (its library,
    // the bus, the secret service) stays off the way to the first screen of a signed-out start.
    if (!QFile::exists(m_marker))
        co_return m_fallback.loadNow();
    const Answer answer = co_await run(new QKeychain::ReadPasswordJob(m_service));
    if (answer.outcome == Outcome::Done) {
        if (std::optional<AuthSession> session = decode(answer.text.toUtf8()))
            co_return session;
    }
    if (answer.outcome == Outcome::NotFound)
        QFile::remove(m_marker);
    // Nothing usable in the keychain: the session may have been kept in the file by a run whose
    // keychain did not answer.
    co_return m_fallback.loadNow();
}

QCoro::Task<bool> KeychainSessionVault::save(AuthSession session) {
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(QString::fromUtf8(encode(session)));
    const Answer answer = co_await run(job);
    if (answer.outcome == Outcome::Done) {
        // The keychain holds it now; no copy stays behind in a file, and the marker (no secret in
        // it) says where to look next time.
        m_fallback.clearNow();
        OwnerOnly::prepareFile(m_marker);
        co_return true;
    }
    // An older entry in the keychain is not this session: the file is where it lives now.
    QFile::remove(m_marker);
    co_return m_fallback.saveNow(session);
}

QCoro::Task<void> KeychainSessionVault::clear() {
    m_fallback.clearNow();
    if (!QFile::exists(m_marker))
        co_return;
    QFile::remove(m_marker);
    co_await run(new QKeychain::DeletePasswordJob(m_service));
}
