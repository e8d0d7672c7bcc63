#pragma once

#include <QString>
#include <QStringList>

// One answer of the coach.
struct AiResponse {
    QString reply;
    // Follow-up questions offered after this answer.
    QStringList quickQuestions;
    // Built on the device (true) or by the remote model or an error path (false).
    bool instant = false;
};

// One remembered exchange.
struct ChatEntry {
    QString question;
    QString reply;
};
