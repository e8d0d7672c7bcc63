/*
 * Turns a sound source into a URL and hands it to a player made by a separately loaded module. The
 * module's four functions sit in one process-wide table, filled under a mutex and shared by the
 * SoundPlayer objects. Each object owns one opaque player, created when a play first finds an
 * audio output and destroyed with the object. The source is checked first, so a missing file does
 * not cause the module to load.
 */
#include "platform/device/sound_player.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace {
// What the media module offers.
struct MediaModule {
    bool (*hasOutput)() = nullptr;
    void* (*create)() = nullptr;
    bool (*play)(void*, const char*) = nullptr;
    void (*destroy)(void*) = nullptr;
};

// The module beside the executable (the application), else where the build made it (tests and
// benchmarks run from other folders). Loaded once; never unloaded, as the media back end keeps
// threads of its own.
const MediaModule* mediaModule(bool load) {
    static QMutex mutex;
    static bool tried = false;
    static MediaModule module;
    const QMutexLocker lock(&mutex);
    // The search runs once per process: after a failure, later calls get null at once. With load
    // false the call only reports, so isMediaLoaded and the destructor cannot start a load.
    if (tried || !load)
        return module.play ? &module : nullptr;
    tried = true;
    QStringList candidates{QCoreApplication::applicationDirPath() + u"/libtallyrow_sound.so"_s};
#ifdef TALLYROW_SOUND_MODULE
    candidates.append(QStringLiteral(TALLYROW_SOUND_MODULE));
#endif
    for (const QString& path : std::as_const(candidates)) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        // The resolved pointers outlive this local QLibrary, so the code behind them must stay
        // mapped.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load())
            continue;
        module.hasOutput = reinterpret_cast<bool (*)()>(library.resolve("tallyrow_sound_has_output"));
        module.create = reinterpret_cast<void* (*)()>(library.resolve("tallyrow_sound_create"));
        module.play = reinterpret_cast<bool (*)(void*, const char*)>(library.resolve("tallyrow_sound_play"));
        module.destroy = reinterpret_cast<void (*)(void*)>(library.resolve("tallyrow_sound_destroy"));
        if (module.hasOutput && module.create && module.play && module.destroy)
            return &module;
        // A module lacking one of the functions is dropped whole, so module.play alone shows
        // whether loading succeeded.
        module = {};
    }
    return nullptr;
}
} // namespace

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() {
    // A non-null player proves the module was loaded, so the result needs no null check.
    if (m_player)
        mediaModule(false)->destroy(m_player);
}

bool SoundPlayer::play(const QString& source) {
    const QUrl url = sourceUrl(source);
    if (url.isEmpty())
        return false;
    const MediaModule* module = mediaModule(true);
    if (!module || !module->hasOutput())
        return false;
    if (!m_player)
        m_player = module->create();
    // A beep is never worth stopping the caller for.
    return m_player && module->play(m_player, url.toEncoded().constData());
}

bool SoundPlayer::hasAudioOutput() {
    const MediaModule* module = mediaModule(true);
    return module && module->hasOutput();
}

bool SoundPlayer::isMediaLoaded() {
    return mediaModule(false) != nullptr;
}

QUrl SoundPlayer::sourceUrl(const QString& source) {
    if (source.startsWith(u":/"_s))
        return QFileInfo::exists(source) ? QUrl(u"qrc"_s + source) : QUrl();
    // Dropping "qrc" turns "qrc:/sounds/beep.mp3" into ":/sounds/beep.mp3", the form QFileInfo can
    // look up.
    if (source.startsWith(u"qrc:/"_s))
        return QFileInfo::exists(source.mid(3)) ? QUrl(source) : QUrl();
    const QUrl asUrl(source);
    if (asUrl.isLocalFile() || asUrl.scheme().isEmpty() || asUrl.scheme().size() == 1) {
        // A plain path (a one-letter scheme is a Windows drive).
        const QString path = asUrl.isLocalFile() ? asUrl.toLocalFile() : source;
        // isFile refuses folders as well as missing paths.
        return QFileInfo(path).isFile() ? QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()) : QUrl();
    }
    return QUrl();
}
