#pragma once

#include <QWidget>

// The privacy policy: a read-only document in fixed English, pushed by the legal menu and by the
// home dashboard's profile drawer (Navigator::of(from)->push(new PrivacyPolicyPage)). Its own back
// arrow pops it.
class PrivacyPolicyPage : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyPolicyPage(QWidget* parent = nullptr);

    // The installation's privacy contact and the maker's web address.
    static inline const QString kPrivacyEmail = QStringLiteral("privacy@quenvar.com");
    static inline const QString kWebsite = QStringLiteral("https://quenvar.com");
};
