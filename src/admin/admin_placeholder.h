#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;

// The administrator console's stand-in until the console lands: who is signed in, and the way
// out ("Are you sure you want to sign out of the admin panel?", then the sign-in screen).
class AdminPlaceholder : public QWidget {
    Q_OBJECT

public:
    static inline const QString titleText = QStringLiteral("Admin Console");
    static inline const QString bodyText =
        QStringLiteral("The administrator tools arrive with a later update.");
    static inline const QString signOutText = QStringLiteral("Sign out");
    static inline const QString confirmTitle = QStringLiteral("Sign out");
    static inline const QString confirmText =
        QStringLiteral("Are you sure you want to sign out of the admin panel?");
    static inline const QString cancelText = QStringLiteral("Cancel");

    explicit AdminPlaceholder(QWidget* parent = nullptr);

private:
    QCoro::Task<void> signOut();

    QPushButton* m_signOut;
};
