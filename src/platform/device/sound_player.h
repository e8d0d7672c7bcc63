#pragma once

#include <memory>

#include <QString>
#include <QUrl>

class QAudioOutput;
class QMediaPlayer;

// Plays short sounds (the scanner beep) without blocking. Without an audio device, or when the
// sound cannot be decoded, it stays silent: no error shown, no exception, no wait.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts playing `source`: a resource path (":/sounds/beep.mp3"), a file path or a URL.
    // False when nothing will be heard (no audio output, missing file).
    bool play(const QString& source);

    // Whether the device has any audio output.
    static bool hasAudioOutput();

    // The address QMediaPlayer is given for `source`; empty when the file does not exist.
    static QUrl sourceUrl(const QString& source);

private:
    // Created on first play, so screens that never beep load no media back end.
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};
