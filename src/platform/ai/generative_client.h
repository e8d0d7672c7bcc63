#pragma once

#include <stdexcept>

#include <QString>
#include <qcoro/qcorotask.h>

// A failed call of the generative-language service. The message never holds the service's key.
class GenerativeError : public std::runtime_error {
public:
    explicit GenerativeError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The coach's way to a generative-language model: one prompt in, the model's text out.
class GenerativeClient {
public:
    virtual ~GenerativeClient() = default;

    // Sends `prompt` once, with no retry. Throws GenerativeError when the service is not set up,
    // cannot be reached, answers with another status than 200 or without a text.
    virtual QCoro::Task<QString> generate(QString prompt) = 0;
};
