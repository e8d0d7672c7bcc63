// The media back end behind SoundPlayer, in a module of its own: Qt Multimedia and the audio
// libraries it brings (about thirty) load at the first beep, not at every start.

#include <memory>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace {
struct Player {
    // The player goes first: it still refers to the output while it stops.
    ~Player() {
        player.reset();
        output.reset();
    }
    std::unique_ptr<QAudioOutput> output = std::make_unique<QAudioOutput>();
    std::unique_ptr<QMediaPlayer> player = std::make_unique<QMediaPlayer>();
};
} // namespace

extern "C" {

Q_DECL_EXPORT bool tallyrow_sound_has_output() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

Q_DECL_EXPORT void* tallyrow_sound_create() {
    try {
        auto* player = new Player;
        player->player->setAudioOutput(player->output.get());
        return player;
    } catch (...) {
        return nullptr;
    }
}

// `url` is UTF-8; the player starts from the beginning.
Q_DECL_EXPORT bool tallyrow_sound_play(void* handle, const char* url) {
    try {
        auto* player = static_cast<Player*>(handle);
        const QUrl source = QUrl(QString::fromUtf8(url));
        // QSoundEffect plays WAV only; the beep is an mp3, so the media player it is.
        if (player->player->source() != source)
            player->player->setSource(source);
        else
            player->player->setPosition(0);
        player->player->play();
        return true;
    } catch (...) {
        return false;
    }
}

Q_DECL_EXPORT void tallyrow_sound_destroy(void* handle) {
    delete static_cast<Player*>(handle);
}
}
