/*
 * Judges the two fields of a password change, each answer being a language key or an empty text.
 * Blanks are checked first, so an empty field is reported as required, not as short or different.
 */
#include "services/settings/password_change_rules.h"

using namespace Qt::StringLiterals;

QString PasswordChangeRules::newPasswordProblem(const QString& typed) {
    const QString sent = sentPassword(typed);
    if (sent.isEmpty())
        return u"account_required"_s;
    // Counted in UTF-16 units, as the field counts what it shows.
    if (sent.size() < kMinLength)
        return u"account_min_characters"_s;
    return {};
}

QString PasswordChangeRules::confirmationProblem(const QString& typedNew, const QString& typedConfirmation) {
    if (typedConfirmation.trimmed().isEmpty())
        return u"account_required"_s;
    // Neither side is trimmed: "abcdefgh " against "abcdefgh" is a mismatch.
    if (typedConfirmation != typedNew)
        return u"account_passwords_no_match"_s;
    return {};
}
