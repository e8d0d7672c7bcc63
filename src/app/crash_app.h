#pragma once

#include <QWidget>

class QLabel;

// The root run instead of the application when start-up fails: one dark screen with an error
// icon, "Something went wrong on startup" and the failure's text. It offers no action.
class CrashApp : public QWidget {
    Q_OBJECT

public:
    static inline const QString titleText = QStringLiteral("Something went wrong on startup");

    explicit CrashApp(const QString& errorText, QWidget* parent = nullptr);

    QString errorText() const;

private:
    QLabel* m_error = nullptr;
};
