#pragma once

#include <optional>

#include <QString>

// What issuing a receipt hands the receipt view: the new id and the issuer's name, which is
// never stored.
struct ReceiptPayload {
    qint64 id = 0;
    std::optional<QString> companyName;
};
