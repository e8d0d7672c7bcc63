#pragma once

#include <QString>
#include <QUrl>

// The addresses the support page opens, built from the installation's contact details.
namespace SupportLinks {

// The greeting the chat opens with, already encoded as a query value.
inline const QString kChatGreeting =
    QStringLiteral("Hello%20Quenvar%20Support,%20I%20need%20help%20with%20the%20app.");

// "mailto:" + `email`. The address stays the path, so a "?" or "&" in it cannot add parameters.
QUrl mail(const QString& email);
// As mail(), with `subject` percent-encoded as one query value ("Bug & more" → "Bug%20%26%20more").
QUrl mailWithSubject(const QString& email, const QString& subject);
// `base` joined by one "/" to the digits of `phone`, then the greeting: "https://wa.me/255…?text=…".
QUrl chat(const QString& base, const QString& phone);

} // namespace SupportLinks
