#pragma once

#include "platform/device/instance_channel.h"

#include <memory>

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class DevicePreferences;
class StoreFileError;
class QWidget;

// The process's start-up, after the UI toolkit is up: configuration, the push layer, the backend
// client with the kept session, the translations, then the root (MyApp), or the start-up failure
// screen (CrashApp) when a step fails. Every step logs its numbered lines.
class Application : public QObject {
    Q_OBJECT

public:
    explicit Application(QObject* parent = nullptr);
    ~Application() override;

    // The claim on the data folder runApplication() took; without one, start() claims it.
    void setInstanceChannel(std::unique_ptr<InstanceChannel> channel);
    // Runs the steps in order and shows the root. Never throws: a store file that cannot be used
    // shows StoreProblemApp, any other failure CrashApp.
    QCoro::Task<void> start();

    // The root shown (MyApp or CrashApp); null before start() has shown one.
    QWidget* root() const { return m_root.get(); }
    bool crashed() const { return m_crashed; }
    // The failure's text form when crashed().
    const QString& errorText() const { return m_errorText; }

    // Where the translation service keeps "app_lang": the preferences file of the configuration
    // folder.
    static QString preferencesPath();
    // The process's names, the debug log file, and the text fonts' reading; once QApplication
    // exists.
    static void prepareProcess();

signals:
    void rootShown(QWidget* root);

private:
    void showRoot(std::unique_ptr<QWidget> root);
    // The device preferences and the language table, once.
    QCoro::Task<void> loadTranslations();
    // The store's file cannot be used: the screen that names it and offers a way on.
    QCoro::Task<void> showStoreProblem(StoreFileError problem);
    // start() again, from the store problem screen.
    void restart();
    // Claims the data folder when runApplication() did not, and answers later starts on it.
    void claimDataFolder();
    // A later start's request: the window comes to the front, and its link is applied.
    QCoro::Task<QString> answerLaterStart(InstanceChannel::Request request);
    // The mail verifier, once; the stand-in that refuses when its store cannot be opened.
    void installVerifier();

    std::unique_ptr<DevicePreferences> m_preferences;
    std::unique_ptr<InstanceChannel> m_channel;
    QString m_scheme;
    std::unique_ptr<QWidget> m_root;
    bool m_installedVerifier = false;
    bool m_crashed = false;
    QString m_errorText;
};

// The process entry: the UI toolkit and the debug log; then a request handed to the instance that
// holds the data folder, or a link applied without starting, or the start-up and the event loop.
int runApplication(int argc, char* argv[]);
