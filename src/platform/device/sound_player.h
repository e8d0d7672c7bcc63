#pragma once

#include <QString>
#include <QUrl>

// Plays short sounds (the scanner beep) without blocking. Without an audio device, or when the
// sound cannot be decoded, or without the media module, it stays silent: no error shown, no
// exception, no wait. The media back end is a module loaded at the first play, so screens that
// never beep (and every start) load no media libraries.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts playing `source`: a resource path (":/sounds/beep.mp3"), a file path or a URL.
    // False when nothing will be heard (no audio output, missing file, no media module).
    bool play(const QString& source);

    // Whether the device has any audio output (loads the media module).
    static bool hasAudioOutput();
    // Whether the media module is loaded in this process.
    static bool isMediaLoaded();

    // The address the media player is given for `source`; empty when the file does not exist.
    static QUrl sourceUrl(const QString& source);

private:
    void* m_player = nullptr;
};
