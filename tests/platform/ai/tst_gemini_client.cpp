/*
 * Runs the client against a local HTTP server that plays the remote service. A test sets the
 * status, the body or a stall, makes a call, and then compares the returned text or error message
 * with the requests the server recorded. The server is started once for the whole class, while
 * init() resets its answers and records before each case. Both sides run on the test's event loop,
 * so waiting for the client also lets the server answer.
 */
#include "platform/ai/gemini_client.h"
#include "support/await_task.h"

#include <optional>
#include <vector>

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kPath = u"/v1beta/models/gemini-2.5-flash:generateContent"_s;
const QString kKey = u"test-key-123"_s;

// Wraps the text in the smallest answer used here for a success:
// candidates[0].content.parts[0].text.
QByteArray candidate(const QString& text) {
    const QJsonObject body{
        {u"candidates"_s,
         QJsonArray{QJsonObject{
             {u"content"_s, QJsonObject{{u"parts"_s, QJsonArray{QJsonObject{{u"text"_s, text}}}}}}}}}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Gives the error's message, or an empty string when the call succeeds. Exceptions of another type
// pass through and fail the test.
QString failureOf(GeminiClient& client, const QString& prompt = u"hi"_s) {
    try {
        await(client.generate(prompt));
    } catch (const GenerativeError& error) {
        return error.message();
    }
    return {};
}

} // namespace

// The service answers as the test tells it; the requests it saw are kept.
class TestGeminiClient : public QObject {
    Q_OBJECT

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    int m_status = 200;
    QByteArray m_body;
    bool m_stall = false;
    // Responders parked here keep their requests open without an answer.
    std::vector<QHttpServerResponder> m_stalled;
    QList<QUrl> m_urls;
    QList<QByteArray> m_keys;
    QList<QByteArray> m_contentTypes;
    QList<QJsonObject> m_requests;

    // Reads m_port, so it can be used only after initTestCase() has started the server.
    GeminiClient client(std::chrono::milliseconds timeout = 60s) {
        return GeminiClient({u"http://127.0.0.1:%1"_s.arg(m_port), kPath, kKey, timeout});
    }

private slots:
    void initTestCase() {
        // The pattern takes any path, so a request to a wrong one is still recorded and shows up
        // in the path check.
        m_server.route(u".*"_s, [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            m_urls << request.url();
            m_keys << request.value("x-goog-api-key");
            m_contentTypes << request.value("Content-Type");
            m_requests << QJsonDocument::fromJson(request.body()).object();
            if (m_stall) {
                m_stalled.push_back(std::move(responder));
                return;
            }
            responder.write(m_body, "application/json", QHttpServerResponder::StatusCode(m_status));
        });
        // No port is named, so the system picks a free one; 0 means that listening failed.
        m_port = m_server.listen(QHostAddress::LocalHost);
        QVERIFY(m_port != 0);
    }
    // Clearing the records makes index 0 in a case its own first request. m_stalled is not touched
    // here; the stall case empties it itself.
    void init() {
        m_status = 200;
        m_body.clear();
        m_stall = false;
        m_urls.clear();
        m_keys.clear();
        m_contentTypes.clear();
        m_requests.clear();
    }

    void wellFormedAnswer() {
        // The answer's text is itself JSON. It must come back as the same string, not parsed or
        // reformatted.
        m_body = candidate(u"{\"reply\": \"ok\"}"_s);
        GeminiClient service = client();
        QCOMPARE(await(service.generate(u"the prompt"_s)), u"{\"reply\": \"ok\"}"_s);
        QCOMPARE(m_urls.size(), 1);
        QCOMPARE(m_urls.at(0).path(), kPath);
        // The key travels in its header, never in the address.
        QVERIFY(!m_urls.at(0).toString().contains(kKey));
        QVERIFY(!m_urls.at(0).hasQuery());
        QCOMPARE(m_keys.at(0), kKey.toUtf8());
        QCOMPARE(m_contentTypes.at(0), QByteArray("application/json"));
        const QJsonObject body = m_requests.at(0);
        // The prompt has to arrive at contents[0].parts[0].text, the same nesting that candidate()
        // uses for the answer.
        QCOMPARE(body.value(u"contents"_s)[0][u"parts"_s][0][u"text"_s].toString(), u"the prompt"_s);
        const QJsonObject config = body.value(u"generationConfig"_s).toObject();
        QCOMPARE(config.value(u"temperature"_s).toDouble(), 0.7);
        QCOMPARE(config.value(u"maxOutputTokens"_s).toInt(), 500);
        QCOMPARE(config.value(u"responseMimeType"_s).toString(), u"application/json"_s);
    }

    void failures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // For an error status the message carries the code and the body word for word.
        QTest::addRow("server error")
            << 500 << QByteArray("{\"error\": \"boom\"}") << u"Gemini API error 500: {\"error\": \"boom\"}"_s;
        QTest::addRow("too many requests")
            << 429 << QByteArray("slow down") << u"Gemini API error 429: slow down"_s;
        // From here on the status is 200, so the failure has to be found in the body.
        QTest::addRow("malformed") << 200 << QByteArray("not json") << GeminiClient::noTextMessage;
        // Thirty bytes end inside the key "parts", leaving {"candidates":[{"content":{"pa, which
        // is not valid JSON.
        QTest::addRow("cut off") << 200 << candidate(u"x"_s).left(30) << GeminiClient::noTextMessage;
        QTest::addRow("no candidates")
            << 200 << QByteArray("{\"candidates\": []}") << GeminiClient::noTextMessage;
        QTest::addRow("empty parts") << 200
                                     << QByteArray("{\"candidates\": [{\"content\": {\"parts\": []}}]}")
                                     << GeminiClient::noTextMessage;
        // The path to the text exists but holds the number 5, which must not be turned into the
        // string "5".
        QTest::addRow("text not a text")
            << 200 << QByteArray("{\"candidates\": [{\"content\": {\"parts\": [{\"text\": 5}]}}]}")
            << GeminiClient::noTextMessage;
    }
    void failures() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_status = status;
        m_body = body;
        GeminiClient service = client();
        const QString failure = failureOf(service);
        QCOMPARE(failure, message);
        QVERIFY(!failure.contains(kKey));
        QCOMPARE(m_urls.size(), 1); // no retry
    }

    void aStalledServiceEndsAtTheTimeout() {
        m_stall = true;
        // A short limit keeps the case quick; with the default the call would hang for 60 seconds.
        GeminiClient service = client(200ms);
        const QString failure = failureOf(service);
        QCOMPARE(failure, GeminiClient::timeoutMessage);
        QCOMPARE(m_urls.size(), 1);
        // Lets go of the parked request once the client has given up, so it does not linger into
        // the next case.
        m_stalled.clear();
    }

    void withoutAKeyNothingIsSent() {
        // The address is a working one and just the key is empty, so a request sent by mistake
        // would reach the server and appear in m_urls.
        GeminiClient service({u"http://127.0.0.1:%1"_s.arg(m_port), kPath, QString(), 60s});
        QVERIFY(!service.isConfigured());
        QCOMPARE(failureOf(service), GeminiClient::notConfiguredMessage);
        // The opposite gap, a key without a host, must give the same message.
        GeminiClient noHost({QString(), kPath, kKey, 60s});
        QCOMPARE(failureOf(noHost), GeminiClient::notConfiguredMessage);
        QVERIFY(m_urls.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGeminiClient)
#include "tst_gemini_client.moc"
