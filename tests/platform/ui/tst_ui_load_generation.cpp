#include "platform/ui/load_generation.h"

#include <QTest>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {

// A request whose answer the test releases when it wants.
class Reply : public QObject {
    Q_OBJECT

signals:
    void ready(const QString& rows);
};

// The way a screen uses it: take a token, wait, drop the answer when the token is old.
struct Screen {
    LoadGeneration loads;
    QStringList shown;

    QCoro::Task<void> load(Reply* reply) {
        const auto token = loads.next();
        const QString rows = co_await qCoro(reply, &Reply::ready);
        if (!loads.isCurrent(token)) {
            co_return;
        }
        shown.append(rows);
    }
};

} // namespace

class TestLoadGeneration : public QObject {
    Q_OBJECT

private slots:
    void onlyTheLatestLoadIsCurrent();
    void invalidateDropsEveryLoad();
    void aLateAnswerLoses();
};

void TestLoadGeneration::onlyTheLatestLoadIsCurrent() {
    LoadGeneration loads;
    QVERIFY(!loads.isCurrent(0)); // nothing started yet
    const auto first = loads.next();
    QVERIFY(loads.isCurrent(first));
    const auto second = loads.next();
    QVERIFY(second > first);
    // The first answer arrives late: it loses.
    QVERIFY(!loads.isCurrent(first));
    QVERIFY(loads.isCurrent(second));
    QCOMPARE(loads.current(), second);
}

void TestLoadGeneration::invalidateDropsEveryLoad() {
    LoadGeneration loads;
    const auto token = loads.next();
    loads.invalidate();
    QVERIFY(!loads.isCurrent(token));
    QVERIFY(loads.isCurrent(loads.next()));
}

void TestLoadGeneration::aLateAnswerLoses() {
    Screen screen;
    Reply slow;
    Reply fast;
    QCoro::Task<void> first = screen.load(&slow);
    QCoro::Task<void> second = screen.load(&fast);
    emit fast.ready(u"new rows"_s);
    QCoro::waitFor(second);
    emit slow.ready(u"old rows"_s);
    QCoro::waitFor(first);
    QCOMPARE(screen.shown, QStringList{u"new rows"_s});
}

QTEST_MAIN(TestLoadGeneration)
#include "tst_ui_load_generation.moc"
