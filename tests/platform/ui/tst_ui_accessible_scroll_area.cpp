#include "platform/ui/accessible_scroll_area.h"

#include <memory>

#include <QApplication>
#include <QGraphicsView>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

enum class Area { ScrollArea, GraphicsView, DerivedScrollArea };

class DerivedScrollArea : public QScrollArea {
    Q_OBJECT

public:
    using QScrollArea::QScrollArea;
};

// A scroll area whose content is taller than the area until it is made short.
struct Fixture {
    std::unique_ptr<QAbstractScrollArea> area;
    QWidget* content = nullptr;

    explicit Fixture(Area kind) {
        if (kind == Area::GraphicsView) {
            auto* view = new QGraphicsView;
            auto* scene = new QGraphicsScene(view);
            view->setScene(scene);
            area.reset(view);
            return;
        }
        auto* scroll = kind == Area::ScrollArea ? new QScrollArea : new DerivedScrollArea;
        scroll->setWidgetResizable(true);
        content = new QWidget;
        content->setMinimumHeight(2000);
        scroll->setWidget(content);
        area.reset(scroll);
    }

    void setTall(bool tall) {
        if (auto* view = qobject_cast<QGraphicsView*>(area.get())) {
            view->setSceneRect(0, 0, 100, tall ? 2000 : 10);
        } else {
            content->setMinimumHeight(tall ? 2000 : 10);
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Area)

// A screen reader asks for a scroll area's child count and then for each child in later calls;
// between them a scroll bar may hide. Every answer must be a child that is there, or nothing.
class TestAccessibleScrollArea : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AccessibleScrollArea::install(); }

    void lateIndexAfterABarHides_data() {
        QTest::addColumn<Area>("kind");
        QTest::addRow("QScrollArea") << Area::ScrollArea;
        QTest::addRow("a class derived from QScrollArea") << Area::DerivedScrollArea;
        QTest::addRow("QGraphicsView") << Area::GraphicsView;
    }

    void lateIndexAfterABarHides() {
        QFETCH(Area, kind);
        Fixture f(kind);
        f.area->resize(200, 200);
        f.setTall(true);
        f.area->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.area.get()));
        QTRY_VERIFY(f.area->verticalScrollBar()->isVisible());

        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f.area.get());
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Client);
        const int countWithBar = iface->childCount();
        QCOMPARE(countWithBar, 2);
        for (int i = 0; i < countWithBar; ++i) {
            QAccessibleInterface* c = iface->child(i);
            QVERIFY(c);
            QCOMPARE(iface->indexOfChild(c), i);
            QCOMPARE(c->parent()->object(), f.area.get());
        }

        // The bar hides between the screen reader's count and its next question.
        f.setTall(false);
        QTRY_VERIFY(!f.area->verticalScrollBar()->isVisible());
        QCOMPARE(iface->childCount(), 1);
        QCOMPARE(iface->child(0)->object(), f.area->viewport());
        for (int late = 1; late <= countWithBar; ++late)
            QCOMPARE(iface->child(late), nullptr);
        QCOMPARE(iface->child(-1), nullptr);

        // And comes back.
        f.setTall(true);
        QTRY_VERIFY(f.area->verticalScrollBar()->isVisible());
        QCOMPARE(iface->childCount(), 2);
        QVERIFY(iface->child(1));
        QCOMPARE(iface->child(1)->object(), f.area->verticalScrollBar()->parentWidget());
    }

    // Item views and text edits are scroll areas too; they keep Qt's own interfaces.
    void viewsWithInterfacesOfTheirOwnKeepThem() {
        QStringListModel model({u"Euro, EUR"_s, u"Indian rupee, INR"_s});
        QListView list;
        list.setModel(&model);
        QAccessibleInterface* listIface = QAccessible::queryAccessibleInterface(&list);
        QVERIFY(listIface);
        QCOMPARE(listIface->role(), QAccessible::List);
        QVERIFY(listIface->tableInterface());

        QTextEdit edit;
        edit.setPlainText(u"note"_s);
        QAccessibleInterface* editIface = QAccessible::queryAccessibleInterface(&edit);
        QVERIFY(editIface);
        QCOMPARE(editIface->role(), QAccessible::EditableText);
        QVERIFY(editIface->textInterface());
    }
};

QTEST_MAIN(TestAccessibleScrollArea)
#include "tst_ui_accessible_scroll_area.moc"
