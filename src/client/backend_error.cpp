#include "client/backend_error.h"

using namespace Qt::StringLiterals;

namespace {
// Errors quote what was sent (a column name, a value): a megabyte of input must not become a
// megabyte of message in a log line or on screen.
constexpr qsizetype kMaxQuoted = 500;

QString capped(QString text) {
    if (text.size() <= kMaxQuoted)
        return text;
    text.truncate(kMaxQuoted);
    // Never leave half of a surrogate pair at the cut.
    if (text.back().isHighSurrogate())
        text.chop(1);
    return text + u"… ("_s + QString::number(kMaxQuoted) + u" characters shown)"_s;
}
} // namespace

BackendError::BackendError(QString code, QString message, QString details)
    : std::runtime_error(capped(message).toStdString())
    , m_code(std::move(code))
    , m_message(capped(std::move(message)))
    , m_details(capped(std::move(details))) {}

QString unknownErrorMessage() {
    return u"Something went wrong. Please try again."_s;
}

QString describeError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& e) {
        return e.message().isEmpty() ? unknownErrorMessage() : e.message();
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        return message.isEmpty() ? unknownErrorMessage() : message;
    } catch (...) {
        return unknownErrorMessage();
    }
}
