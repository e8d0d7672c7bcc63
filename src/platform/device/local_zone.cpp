#include "platform/device/local_zone.h"

#include <ctime>

#include <QByteArray>
#include <QtGlobal>

namespace LocalZone {

void readOnce() {
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // glibc's and Qt's name for "the system's default zone file".
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

} // namespace LocalZone
