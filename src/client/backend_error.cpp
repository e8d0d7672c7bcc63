#include "client/backend_error.h"

using namespace Qt::StringLiterals;

BackendError::BackendError(QString code, QString message, QString details)
    : std::runtime_error(message.toStdString())
    , m_code(std::move(code))
    , m_message(std::move(message))
    , m_details(std::move(details)) {}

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
