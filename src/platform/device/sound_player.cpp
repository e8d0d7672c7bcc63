#include "platform/device/sound_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>

using namespace Qt::StringLiterals;

SoundPlayer::SoundPlayer() = default;

// The player goes first: it still refers to the output while it stops.
SoundPlayer::~SoundPlayer() {
    m_player.reset();
    m_output.reset();
}

bool SoundPlayer::play(const QString& source) {
    try {
        const QUrl url = sourceUrl(source);
        if (url.isEmpty() || !hasAudioOutput())
            return false;
        if (!m_player) {
            // QSoundEffect plays WAV only; the beep is an mp3, so the media player it is.
            m_output = std::make_unique<QAudioOutput>();
            m_player = std::make_unique<QMediaPlayer>();
            m_player->setAudioOutput(m_output.get());
        }
        if (m_player->source() != url)
            m_player->setSource(url);
        else
            m_player->setPosition(0);
        m_player->play();
        return true;
    } catch (...) {
        // A beep is never worth stopping the caller for.
        return false;
    }
}

bool SoundPlayer::hasAudioOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

QUrl SoundPlayer::sourceUrl(const QString& source) {
    if (source.startsWith(u":/"_s))
        return QFileInfo::exists(source) ? QUrl(u"qrc"_s + source) : QUrl();
    if (source.startsWith(u"qrc:/"_s))
        return QFileInfo::exists(source.mid(3)) ? QUrl(source) : QUrl();
    const QUrl asUrl(source);
    if (asUrl.isLocalFile() || asUrl.scheme().isEmpty() || asUrl.scheme().size() == 1) {
        // A plain path (a one-letter scheme is a Windows drive).
        const QString path = asUrl.isLocalFile() ? asUrl.toLocalFile() : source;
        return QFileInfo(path).isFile() ? QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()) : QUrl();
    }
    return QUrl();
}
