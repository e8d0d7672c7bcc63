#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class DevicePreferences;
class LinkHandoff;
class QWidget;

// The process's start-up, after the UI toolkit is up: configuration, the push layer, the backend
// client with the kept session, the translations, then the root (MyApp), or the start-up failure
// screen (CrashApp) when a step fails. Every step logs its numbered lines.
class Application : public QObject {
    Q_OBJECT

public:
    explicit Application(QObject* parent = nullptr);
    ~Application() override;

    // Runs the steps in order and shows the root. Never throws: a failure shows CrashApp.
    QCoro::Task<void> start();

    // The root shown (MyApp or CrashApp); null before start() has shown one.
    QWidget* root() const { return m_root.get(); }
    bool crashed() const { return m_crashed; }
    // The failure's text form when crashed().
    const QString& errorText() const { return m_errorText; }

    // Where the translation service keeps "app_lang": the preferences file of the configuration
    // folder.
    static QString preferencesPath();
    // The process's names, the debug log file and the text fonts; once QApplication exists.
    static void prepareProcess();

signals:
    void rootShown(QWidget* root);

private:
    void showRoot(std::unique_ptr<QWidget> root);
    // Links handed over by a second instance, and the mail verifier they reach; started after
    // the first screen, since nothing needs them before a user acts.
    void startLinkHandling(const QString& scheme);

    std::unique_ptr<DevicePreferences> m_preferences;
    std::unique_ptr<LinkHandoff> m_handoff;
    std::unique_ptr<QWidget> m_root;
    bool m_installedVerifier = false;
    bool m_crashed = false;
    QString m_errorText;
};

// The process entry: the UI toolkit, the debug log, a link handed to a running instance (then
// exit), else the start-up and the event loop.
int runApplication(int argc, char* argv[]);
