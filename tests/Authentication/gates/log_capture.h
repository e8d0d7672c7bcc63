#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

// Collects the debug lines written while it lives (and still passes them on to the previous
// handler), so a test can check the debug log word for word.
class LogCapture {
public:
    LogCapture() {
        QMutexLocker lock(&mutex());
        active() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        QMutexLocker lock(&mutex());
        qInstallMessageHandler(m_previous);
        active() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const {
        QMutexLocker lock(&mutex());
        return m_lines;
    }
    void clear() {
        QMutexLocker lock(&mutex());
        m_lines.clear();
    }
    bool contains(const QString& line) const { return lines().contains(line); }
    // Lines that start with `prefix`.
    QStringList startingWith(const QString& prefix) const {
        QStringList found;
        for (const QString& line : lines()) {
            if (line.startsWith(prefix))
                found.append(line);
        }
        return found;
    }
    // Whether `expected` appear in this order (other lines may come between).
    bool inOrder(const QStringList& expected) const {
        const QStringList all = lines();
        qsizetype at = 0;
        for (const QString& line : expected) {
            at = all.indexOf(line, at);
            if (at < 0)
                return false;
            ++at;
        }
        return true;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        QtMessageHandler previous = nullptr;
        {
            QMutexLocker lock(&mutex());
            if (LogCapture* capture = active()) {
                if (type == QtDebugMsg)
                    capture->m_lines.append(message);
                previous = capture->m_previous;
            }
        }
        if (previous)
            previous(type, context, message);
    }
    static QMutex& mutex() {
        static QMutex instance;
        return instance;
    }
    static LogCapture*& active() {
        static LogCapture* instance = nullptr;
        return instance;
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};
