#include <QTest>
class TestQueryExecutor : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TestQueryExecutor)
#include "tst_query_executor.moc"
