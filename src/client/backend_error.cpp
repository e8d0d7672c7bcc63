#include "client/backend_error.h"

BackendError::BackendError(QString code, QString message, QString details)
    : std::runtime_error(message.toStdString())
    , m_code(std::move(code))
    , m_message(std::move(message))
    , m_details(std::move(details)) {}
