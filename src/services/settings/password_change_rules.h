#pragma once

#include <QString>

// The rules of a password change on the account page. The new password is judged as it will be
// sent, without surrounding blanks, so eight blanks or "1234567 " never pass; the confirmation must
// repeat the new password exactly as typed.
class PasswordChangeRules {
public:
    PasswordChangeRules() = delete;

    static constexpr int kMinLength = 8;

    // The language key of what is wrong with the new password, or an empty text when it passes.
    static QString newPasswordProblem(const QString& typed);
    // The same for the confirmation of `typedNew`.
    static QString confirmationProblem(const QString& typedNew, const QString& typedConfirmation);
    // The text the change sends.
    static QString sentPassword(const QString& typed) { return typed.trimmed(); }
};
