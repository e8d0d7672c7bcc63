/*
 * Drives the coach page as a user would, with typed keys, clicks and dialogs, and reads the result
 * back from its widgets by object name. Each test signs up a fresh account in a test backend,
 * builds a page on its business workspace and hands it a service whose model is either a client
 * with empty settings or a scripted one. Replies, chips and the health score arrive through the
 * event loop, so checks on them poll, while checks on what a key or click does at once do not. The
 * coach's memory, the language table and the application's layout direction are shared between
 * tests, so they are reset before a test or restored after it.
 */
#include "Pages/coach/ai_page.h"
#include "Pages/coach/coach_send_button.h"
#include "Pages/coach/health_banner.h"
#include "Pages/coach/score_gauge.h"
#include "platform/ai/gemini_client.h"
#include "platform/ai/generative_client.h"
#include "platform/ui/navigator.h"
#include "services/auth_services.h"
#include "services/coach/coach_intents.h"
#include "services/lang_service.h"
#include "services/workspace_service.h"
#include "support/await_task.h"
#include "support/test_backend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The remote model as a test scripts it.
class ScriptedModel final : public GenerativeClient {
public:
    // Set this before a question is sent: generate() returns whatever it holds at that moment,
    // valid JSON or not, without looking at the prompt.
    QString answer;
    int calls = 0;
    QCoro::Task<QString> generate(QString) override {
        // Counted before the answer is returned, so a test can tell a question that reached the
        // model from one answered on the device.
        ++calls;
        co_return answer;
    }
};

// A signed-up user with a business workspace. Tests declare it ahead of the page, so the page is
// destroyed first and the backend outlives all that was built on it.
struct Account {
    TestBackend store;
    QString uid;
    qint64 business = 0;
    Account() {
        uid = store.signUp(u"coach@example.com"_s);
        // The workspaces have to exist before their ids are read below: a name missing from the
        // map would give value()'s default of 0, and the page would open on no real workspace.
        await(Auth_Services().ensureWorkspaces());
        business =
            WorkspaceService::getWorkspaceIds(await(WorkspaceService().getWorkspaces())).value(u"business"_s);
    }
};

// Finds the bubbles by object name, hidden ones included, in the order they became children of
// their parents. The tests rely on that order when they take the first as the question and the
// last as the reply.
QStringList bubbleTexts(const AiPage& page) {
    QStringList texts;
    for (const QLabel* label : page.findChildren<QLabel*>(u"coachBubbleText"_s))
        texts << label->text();
    return texts;
}

// Reads the "question" property and not the caption, because the caption carries direction marks
// and doubled ampersands that are not part of the question sent.
QStringList quickChips(const AiPage& page) {
    QStringList chips;
    for (const QPushButton* chip : page.findChildren<QPushButton*>(u"coachQuickChip"_s))
        chips << chip->property("question").toString();
    return chips;
}

// The rows the group chips of the empty state take, counted by their distinct tops per group.
int chipRows(const AiPage& page) {
    // A chip's y is relative to its parent, so tops are gathered per group and then added up.
    // Chips at 0, 0 and 36 in one group and at 0 in another give 2 + 1 = 3 rows; one set for the
    // whole page would merge the equal tops of different groups.
    int rows = 0;
    for (const QWidget* group : page.findChildren<QWidget*>(u"coachGroupChips"_s)) {
        QSet<int> tops;
        for (const QPushButton* chip : group->findChildren<QPushButton*>(u"coachGroupChip"_s))
            tops.insert(chip->y());
        rows += int(tops.size());
    }
    return rows;
}

// Looks a chip up by the question it sends, not by its caption. The result is nullptr when no chip
// carries exactly that question.
QPushButton* quickChip(const AiPage& page, const QString& question) {
    for (QPushButton* chip : page.findChildren<QPushButton*>(u"coachQuickChip"_s)) {
        if (chip->property("question").toString() == question)
            return chip;
    }
    return nullptr;
}

// The visible widgets of the page that reach past its sides, or past the sides of the scrolled
// view they sit in. The strip of quick questions scrolls sideways by design: inside it only the
// strip itself is checked.
QStringList overhangs(const AiPage& page) {
    // Used only for comparing pointers. Were there no such area it would be null, no ancestor
    // would match it, and every visible widget would be measured.
    const QWidget* quickBar = page.findChild<QScrollArea*>(u"coachQuickBar"_s);
    QStringList found;
    for (const QWidget* widget : page.findChildren<QWidget*>()) {
        // Hidden widgets may keep stale geometry, and a dialog or popup is a window of its own
        // whose place says nothing about the page's sides.
        if (!widget->isVisibleTo(&page) || widget->isWindow())
            continue;
        bool inQuickStrip = false;
        // The walk starts at the parent, so the strip itself is not counted as inside the strip
        // and still gets measured.
        for (const QWidget* up = widget->parentWidget(); up && up != &page; up = up->parentWidget()) {
            if (up == quickBar)
                inQuickStrip = true;
        }
        if (inQuickStrip)
            continue;
        const int left = widget->mapTo(&page, QPoint(0, 0)).x();
        // Builds the failure text only when it is needed: the class name, then a button's or
        // label's text or else the object name, then the left and right ends in page coordinates.
        const auto describe = [widget, left] {
            const auto* button = qobject_cast<const QAbstractButton*>(widget);
            const auto* label = qobject_cast<const QLabel*>(widget);
            return u"%1 '%2' at %3..%4"_s
                .arg(QString::fromLatin1(widget->metaObject()->className()), button  ? button->text()
                                                                             : label ? label->text()
                                                                                     : widget->objectName())
                .arg(left)
                .arg(left + widget->width());
        };
        // On a page 360 wide, a widget at 300 with a width of 80 ends at 380 and is reported. The
        // continue keeps the same widget from being listed again for the view it sits in.
        if (left < 0 || left + widget->width() > page.width()) {
            found << describe();
            continue;
        }
        // Climbs through the ancestors and stops at those that are the viewport of a scroll area.
        // A widget can lie within the page's sides and still stick out of a narrower view, which
        // would make that view scroll sideways.
        for (const QWidget* up = widget->parentWidget(); up && up != &page; up = up->parentWidget()) {
            const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
            if (!area || area->viewport() != up)
                continue;
            // The horizontal place is taken relative to the viewport, so the current scroll offset
            // is part of it. Only the sides are compared: content below the fold is normal.
            const int inView = widget->mapTo(up, QPoint(0, 0)).x();
            if (inView < 0 || inView + widget->width() > up->width())
                found << describe() + u" in "_s + area->objectName();
        }
    }
    return found;
}

} // namespace

// The tests of the coach page. A test or data row starts with an empty memory and its own account,
// so the order in which they run does not matter to the conversation.
class TestAiPage : public QObject {
    Q_OBJECT

private:
    // Built from default settings. Questions found in the phrase table do not need it; others end
    // in the page's error reply.
    GeminiClient m_noService{GeminiClient::Settings{}};
    // Handed to each service built here, so a second service made during a test sees what the
    // page's own service remembered.
    CoachMemory m_memory;

    // The service receives the model's address, so the model must outlive the page: tests declare
    // a scripted model before the page that uses it.
    AiService service(GenerativeClient& model) {
        return AiService(supabase(), systemClock(), &model, m_memory);
    }

private slots:
    void initTestCase() {
        // Pushing and popping pages then needs no transition to be waited for.
        Navigator::setAnimationsEnabled(false);
        LangService::reset();
        // The leading empty u"" literal makes the joined literal UTF-16, as the macro expands to a
        // plain string. The folder has to be set before the load below reads from it.
        LangService::setTableFolder(u"" TALLYROW_SOURCE_DIR "/assets/lang"_s);
        await(LangService::load(u"en"_s));
    }
    void cleanupTestCase() {
        LangService::setTableFolder({});
        LangService::reset();
    }
    // Runs before each test and each data row. Without it an exchange from one test would still be
    // in the history that another one counts.
    void init() { m_memory = CoachMemory(); }

    // A question the phrase table knows is answered on the device, with the instant badge and the
    // six default chips; blank text sends nothing.
    void localIntentIsAnsweredAtOnce() {
        Account account;
        AiPage page(account.business, service(m_noService));
        page.resize(480, 800);
        page.show();
        // The banner loads its figures asynchronously; the gauge is read only once the loading
        // state has ended.
        QTRY_VERIFY(!page.findChild<HealthBanner*>()->isLoading());
        // No records and no goals: 51, drawn clockwise.
        QCOMPARE(page.findChild<ScoreGauge*>(u"healthGauge"_s)->score(), 51.0);
        // Qt's drawing functions take negative angles as clockwise, so the sign alone tells which
        // way the ring runs.
        QVERIFY(page.findChild<ScoreGauge*>(u"healthGauge"_s)->sweepDegrees() < 0);

        // Three blanks trim to nothing. The page must neither list a message nor turn busy, and
        // both are checked at once because a sent question would show in them immediately.
        page.send(u"   "_s);
        QVERIFY(page.messages().isEmpty());
        QVERIFY(!page.isBusy());

        auto* input = page.findChild<QLineEdit*>(u"coachInput"_s);
        // The blanks around the question are typed on purpose: "  profit?  " has to come out as
        // "profit?" in the message list and in the bubble.
        QTest::keyClicks(input, u"  profit?  "_s);
        QTest::keyClick(input, Qt::Key_Return);
        // The field is emptied and the page marked busy within the key press itself, before any
        // answer can arrive, so neither check polls.
        QCOMPARE(input->text(), QString());
        QVERIFY(page.isBusy());
        // The question and its reply make two messages, the question at index 0 and the reply at
        // index 1.
        QTRY_COMPARE(page.messages().size(), 2);
        QVERIFY(!page.isBusy());
        QCOMPARE(page.messages().at(0).text, u"profit?"_s);
        QVERIFY(page.messages().at(1).instant);
        QTRY_COMPARE(bubbleTexts(page).size(), 2);
        QCOMPARE(bubbleTexts(page).first(), u"profit?"_s);
        QCOMPARE(page.findChild<QLabel*>(u"coachBadge"_s)->text(), u"● Instant"_s);
        QTRY_COMPARE(quickChips(page), CoachIntents::defaultQuickQuestions());
        QCOMPARE(page.findChild<QStackedWidget*>(u"coachConversation"_s)->currentWidget()->objectName(),
                 u"coachMessages"_s);
    }

    // With no model service set up, a question outside the table gets the generic error reply
    // under the AI badge; a second question while one is open is not sent.
    void modelQuestionWithoutServiceShowsTheErrorReply() {
        Account account;
        AiPage page(account.business, service(m_noService));
        page.show();
        // The second send happens with no event loop turn in between, so the first question is
        // still open. "profit" would get an instant answer if it were accepted; the count of two
        // messages below shows it was dropped and not queued.
        page.send(u"Write me a poem about turtles"_s);
        page.send(u"profit"_s);
        QTRY_VERIFY(!page.isBusy());
        QCOMPARE(page.messages().size(), 2);
        const AiPage::Message reply = page.messages().at(1);
        QVERIFY(!reply.instant);
        // Only the opening sentence is compared; what follows it is printed on failure but not
        // fixed by this test.
        QVERIFY2(reply.text.startsWith(u"Sorry, I couldn't answer that right now."_s),
                 qPrintable(reply.text));
        QTRY_COMPARE(page.findChild<QLabel*>(u"coachBadge"_s)->text(), u"● AI"_s);
        QVERIFY(!page.findChild<QLabel*>(u"coachBadge"_s)->property("instant").toBool());
    }

    // The model's reply and its suggestions are shown as typed, never as markup or a shortcut.
    void modelReplyAndChipsArePlainText() {
        Account account;
        ScriptedModel model;
        // Two raw literals joined into one JSON object. The reply holds tags and an ampersand, one
        // suggestion does too, and the other is a phrase the coach can answer without the model.
        model.answer = uR"({"reply": "<b>Grow</b> & <a href='x'>click</a>",)"
                       uR"( "quick_questions": ["Cash & <i>flow</i>", "profit"]})"_s;
        AiPage page(account.business, service(model));
        page.show();
        page.send(u"Write me a poem about turtles"_s);
        QTRY_VERIFY(!page.isBusy());
        // One question, one call: showing the reply and building the chips must not ask the model
        // again.
        QCOMPARE(model.calls, 1);
        QTRY_COMPARE(bubbleTexts(page).size(), 2);
        QLabel* reply = page.findChildren<QLabel*>(u"coachBubbleText"_s).last();
        QCOMPARE(reply->text(), u"<b>Grow</b> & <a href='x'>click</a>"_s);
        QCOMPARE(reply->textFormat(), Qt::PlainText);

        QTRY_COMPARE(quickChips(page), (QStringList{u"Cash & <i>flow</i>"_s, u"profit"_s}));
        QPushButton* cash = quickChip(page, u"Cash & <i>flow</i>"_s);
        // A button takes a single & as the mark of a shortcut key, so the caption doubles it to
        // show one. U+2068 and U+2069 isolate the text's direction. The accessible name has
        // neither, as a screen reader should get the plain question.
        QCOMPARE(cash->text(), u"\u2068Cash && <i>flow</i>\u2069"_s);
        QCOMPARE(cash->accessibleName(), u"Cash & <i>flow</i>"_s);
        // Colour tells in advance which chips are answered at once.
        QVERIFY(!cash->property("instant").toBool());
        QVERIFY(quickChip(page, u"profit"_s)->property("instant").toBool());

        // A chip sends its own text.
        quickChip(page, u"profit"_s)->click();
        // Two messages were there already, and the chip adds its question at index 2 and the reply
        // at index 3. The reply being instant shows the chip went through the phrase table and not
        // to the scripted model.
        QTRY_COMPARE(page.messages().size(), 4);
        QCOMPARE(page.messages().at(2).text, u"profit"_s);
        QVERIFY(page.messages().at(3).instant);
    }

    // Cancel keeps everything; Clear empties the bubbles and the coach's memory, brings back the
    // empty state and keeps the chips.
    void clearDialogForgetsTheConversation() {
        Account account;
        ScriptedModel model;
        // A single suggestion that differs from the default chips, so the check after clearing can
        // tell kept chips from ones put back to the defaults.
        model.answer = u"{\"reply\": \"Fine\", \"quick_questions\": [\"Next?\"]}"_s;
        AiPage page(account.business, service(model));
        page.show();
        page.send(u"Write me a poem about turtles"_s);
        QTRY_VERIFY(!page.isBusy());
        // A new service over the same memory reads the history by user id. The exchange is one
        // entry there, although the page lists it as two messages.
        QCOMPARE(AiService(supabase(), systemClock(), &model, m_memory).history(account.uid).size(), 1);

        // Cancel has to come first: after a confirmed clear there would be nothing left to show
        // that cancelling keeps the messages.
        for (const bool confirm : {false, true}) {
            page.findChild<QToolButton*>(u"coachClear"_s)->click();
            QMessageBox* box = nullptr;
            // The assignment sits inside the polled condition, so the search is repeated until the
            // dialog exists. Visibility is asked too, because a dialog already closed can remain a
            // child of the page for a while.
            QTRY_VERIFY((box = page.findChild<QMessageBox*>(u"confirmDialog"_s)) && box->isVisible());
            QCOMPARE(box->windowTitle(), u"Clear chat"_s);
            box->findChild<QAbstractButton*>(confirm ? u"dialogConfirm"_s : u"dialogCancel"_s)->click();
            // A closed dialog counts as gone either way, deleted or merely hidden.
            QTRY_VERIFY(!page.findChild<QMessageBox*>(u"confirmDialog"_s) ||
                        !page.findChild<QMessageBox*>(u"confirmDialog"_s)->isVisible());
            QCOMPARE(page.messages().size(), confirm ? 0 : 2);
        }
        QTRY_COMPARE(bubbleTexts(page), QStringList());
        QCOMPARE(page.findChild<QStackedWidget*>(u"coachConversation"_s)->currentWidget()->objectName(),
                 u"coachEmptyState"_s);
        QCOMPARE(quickChips(page), QStringList{u"Next?"_s});
        // Asked through a new service, so this looks at the shared memory itself and not at the
        // page's own list.
        QVERIFY(AiService(supabase(), systemClock(), &model, m_memory).history(account.uid).isEmpty());
    }

    // The pushed page is left by its back control, Esc or Alt+Left, also from the text field.
    void backLeavesThePage_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // A key of 0 is no key press: the test takes it as the sign to click the back control
        // instead.
        QTest::addRow("back control") << 0 << 0;
        QTest::addRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::addRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
    }
    void backLeavesThePage() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Account account;
        Navigator nav;
        nav.resize(480, 800);
        // A plain page goes underneath, which makes the depth 2 once the coach page is pushed and
        // gives the back control somewhere to lead.
        nav.push(new QWidget);
        nav.show();
        // A QPointer turns null when its object is destroyed, which is how the end of the test
        // sees that the page was deleted and not only hidden.
        QPointer<AiPage> page = new AiPage(account.business, service(m_noService));
        nav.push(page);
        QTRY_VERIFY(page->isVisible());
        auto* back = page->findChild<QToolButton*>(u"coachBack"_s);
        QVERIFY(back->isVisible());
        QCOMPARE(back->accessibleName(), u"Back"_s);
        auto* input = page->findChild<QLineEdit*>(u"coachInput"_s);
        // A line edit handles many keys itself, so the keys are sent with the focus in it: leaving
        // must work from there as well.
        input->setFocus();
        if (key == 0)
            back->click();
        else
            QTest::keyClick(input, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(nav.depth(), 1);
        QTRY_VERIFY(!page);
    }

    // Alone (as a shop tab) the page has nowhere to go back to and shows no back control.
    void noBackControlAtTheRoot() {
        Account account;
        AiPage page(account.business, service(m_noService));
        page.show();
        QVERIFY(!page.findChild<QToolButton*>(u"coachBack"_s)->isVisible());
    }

    // The suggested questions wrap to the page's width: a narrow page takes more rows, and every
    // chip stays whole inside the page.
    void groupChipsWrapInsideThePage_data() {
        QTest::addColumn<int>("width");
        QTest::addRow("narrow") << 320;
        QTest::addRow("wide") << 900;
    }
    void groupChipsWrapInsideThePage() {
        QFETCH(int, width);
        Account account;
        // The reference for the row count: at 1400 px the same chips need fewer rows than at 320.
        // It is compared only in the narrow case.
        AiPage wide(account.business, service(m_noService));
        wide.resize(1400, 900);
        wide.show();
        AiPage page(account.business, service(m_noService));
        page.resize(width, 900);
        page.show();
        // Geometry means nothing until the window is exposed and its layouts have run.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(chipRows(page) > 0);
        const QList<QPushButton*> chips = page.findChildren<QPushButton*>(u"coachGroupChip"_s);
        QVERIFY(!chips.isEmpty());
        const QWidget* viewport = page.findChild<QScrollArea*>(u"coachEmptyState"_s)->viewport();
        for (const QPushButton* chip : chips) {
            const QRect shown(chip->mapTo(viewport, QPoint(0, 0)), chip->size());
            // Only the horizontal extent is tested: y is replaced by 0 and the height by 1, so
            // chips further down in the scrolled view pass. A chip at 300 with a width of 80 in a
            // viewport of 320 fails.
            QVERIFY2(viewport->rect().contains(QRect(shown.x(), 0, shown.width(), 1)),
                     qPrintable(chip->text() + u" at "_s + QString::number(shown.x())));
            // Being inside the page is not enough, as a squeezed chip would be too; it must also
            // have the width its caption asks for.
            QVERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(chip->text()));
        }
        if (width < 400)
            QVERIFY2(chipRows(page) > chipRows(wide),
                     qPrintable(u"%1 rows against %2"_s.arg(chipRows(page)).arg(chipRows(wide))));
    }

    // The chips start at the reading edge: the left in English, the right in Arabic.
    void groupChipsStartAtTheReadingEdge_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addRow("English") << u"en"_s << Qt::LeftToRight;
        QTest::addRow("Arabic") << u"ar"_s << Qt::RightToLeft;
    }
    void groupChipsStartAtTheReadingEdge() {
        QFETCH(QString, language);
        QFETCH(Qt::LayoutDirection, direction);
        Account account;
        await(LangService::load(language));
        QApplication::setLayoutDirection(direction);
        // The guard also runs when a failed check returns early. It is declared before the page,
        // so the page is destroyed before the direction and the language change back.
        auto restore = qScopeGuard([] {
            QApplication::setLayoutDirection(Qt::LeftToRight);
            await(LangService::load(u"en"_s));
        });
        AiPage page(account.business, service(m_noService));
        page.resize(480, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QWidget* group = page.findChild<QWidget*>(u"coachGroupChips"_s);
        QVERIFY(group);
        QTRY_VERIFY(group->width() > 0);
        const QList<QPushButton*> chips = group->findChildren<QPushButton*>(u"coachGroupChip"_s);
        QVERIFY(chips.size() >= 2);
        const QPushButton* first = chips.first();
        if (direction == Qt::RightToLeft) {
            // Both right edges are in the group's coordinates, and QRect::right() is one less than
            // the width on either side, so the two can be compared directly.
            QCOMPARE(first->geometry().right(), group->rect().right());
            // The second chip either follows to the left of the first or has wrapped to a lower
            // row; both are correct right-to-left flow.
            QVERIFY(chips.at(1)->geometry().right() < first->geometry().left() ||
                    chips.at(1)->y() > first->y());
        } else {
            QCOMPARE(first->x(), 0);
        }
    }

    // Down to 360 px, in either direction, the page keeps within its width: nothing reaches past
    // its sides and none of its views scrolls sideways, with the score shown or still loading.
    // The header's legend is shown whole or not at all: never cut down to its two dots.
    void legendWholeOrNotAtAll() {
        Account account;
        AiPage page(account.business, service(m_noService));
        auto* legend = page.findChild<QWidget*>(u"coachLegend"_s);
        QVERIFY(legend);
        // One page is resized from wide to narrow and back, so the legend must return after it was
        // hidden. With the limit at 600, the widths 1100 and 900 show it and 420 does not.
        for (int width : {1100, 420, 900}) {
            page.resize(width, 800);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            // Lets the layout that follows a resize finish before the legend is looked at.
            QApplication::processEvents();
            QCOMPARE(legend->isVisible(), width >= 600);
            if (legend->isVisible())
                QCOMPARE(legend->width(), legend->sizeHint().width());
        }
    }

    void pageFitsANarrowWindow_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        for (const char* language : {"en", "ar"}) {
            for (int width : {360, 420})
                QTest::addRow("%s at %d", language, width) << QString::fromLatin1(language) << width;
        }
    }
    void pageFitsANarrowWindow() {
        QFETCH(QString, language);
        QFETCH(int, width);
        Account account;
        await(LangService::load(language));
        QApplication::setLayoutDirection(LangService::direction(language));
        auto restore = qScopeGuard([] {
            QApplication::setLayoutDirection(Qt::LeftToRight);
            await(LangService::load(u"en"_s));
        });
        AiPage page(account.business, service(m_noService));
        page.resize(width, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // A layout does not let a window be smaller than its minimum, so a larger hint here would
        // mean the page cannot be this narrow at all.
        QVERIFY2(page.minimumSizeHint().width() <= width,
                 qPrintable(QString::number(page.minimumSizeHint().width())));
        auto* banner = page.findChild<HealthBanner*>();
        // The two states are set on the banner directly, so each is measured without depending on
        // when the real figures arrive.
        for (bool loading : {true, false}) {
            if (loading)
                banner->showSkeleton();
            else
                banner->showScore(HealthScore::calculate(52000, 31000, 40));
            QTRY_VERIFY(page.findChild<QWidget*>(u"coachGroupChips"_s)->width() > 0);
            QApplication::processEvents();
            // Has to hold before the overhangs are measured: had the content pushed the window
            // wider, they would be compared with the wrong width and none would be found.
            QCOMPARE(page.width(), width);
            const QStringList past = overhangs(page);
            QVERIFY2(past.isEmpty(), qPrintable(past.join(u"; "_s)));
            for (const char16_t* name : {u"coachEmptyState", u"coachMessages"}) {
                auto* area = page.findChild<QScrollArea*>(QString::fromUtf16(name));
                // A maximum of 0 means there is nothing to scroll to sideways. Both views are
                // asked, although the conversation shows only one at a time.
                QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
            }
        }
    }

    // The suggested questions are English in every language: in Arabic each is shown as an
    // isolated left-to-right run, so its question mark stays at its end, and the question sent is
    // the one written.
    void englishQuestionsKeepTheirDirectionInArabic() {
        Account account;
        await(LangService::load(u"ar"_s));
        QApplication::setLayoutDirection(Qt::RightToLeft);
        auto restore = qScopeGuard([] {
            QApplication::setLayoutDirection(Qt::LeftToRight);
            await(LangService::load(u"en"_s));
        });
        AiPage page(account.business, service(m_noService));
        page.resize(420, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QString question = u"Am I profitable?"_s;
        QPushButton* chip = nullptr;
        for (QPushButton* each : page.findChildren<QPushButton*>(u"coachGroupChip"_s)) {
            if (each->property("question").toString() == question)
                chip = each;
        }
        QVERIFY(chip);
        // The button itself stays mirrored; only its text is isolated. That makes the layout check
        // below meaningful.
        QVERIFY(chip->isRightToLeft());
        const QString shown = chip->text();
        QCOMPARE(shown, QChar(0x2068) + question + QChar(0x2069));
        QCOMPARE(chip->accessibleName(), question);

        // Laid out in the button's right-to-left paragraph, the mark still ends the line on the
        // right, after the question's first letter.
        QTextLayout layout(shown, chip->font());
        // Rebuilds by hand the paragraph the button paints: same text, same font, right-to-left
        // base direction. The line width of 1000 keeps the question on one line.
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1000);
        layout.endLayout();
        const qsizetype mark = shown.indexOf(u'?');
        const auto leftOf = [&line](qsizetype at) {
            const QList<QGlyphRun> runs = line.glyphRuns(int(at), 1);
            return runs.isEmpty() ? -1.0 : runs.first().boundingRect().left();
        };
        QVERIFY2(leftOf(mark) > leftOf(1), qPrintable(u"%1 against %2"_s.arg(leftOf(mark)).arg(leftOf(1))));

        QTest::mouseClick(chip, Qt::LeftButton);
        QTRY_VERIFY(!page.isBusy());
        QVERIFY(!page.messages().isEmpty());
        QCOMPARE(page.messages().first().text, question);
        // The chips under the conversation follow the same rule: the isolate mark belongs to the
        // caption and must not get into the question that is sent.
        for (QPushButton* quick : page.findChildren<QPushButton*>(u"coachQuickChip"_s)) {
            QVERIFY2(quick->text().startsWith(QChar(0x2068)), qPrintable(quick->text()));
            QVERIFY(!quick->property("question").toString().contains(QChar(0x2068)));
        }
    }

    // The send button sends only with something typed and no question open; its look settles on
    // teal or grey to match.
    void sendButtonFollowsTheText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::addRow("empty") << QString() << false;
        // Blanks count as nothing typed, the same rule that send() applies to its text.
        QTest::addRow("blanks") << u"   "_s << false;
        QTest::addRow("question") << u" profit "_s << true;
    }
    void sendButtonFollowsTheText() {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        Account account;
        AiPage page(account.business, service(m_noService));
        page.resize(480, 800);
        page.show();
        auto* send = page.findChild<CoachSendButton*>(u"coachSend"_s);
        auto* input = page.findChild<QLineEdit*>(u"coachInput"_s);
        QVERIFY(!send->isEnabled());
        QTest::keyClicks(input, typed);
        // Enabling follows each key at once and is compared directly, while the colour takes time
        // to settle and is polled.
        QCOMPARE(send->isEnabled(), enabled);
        QTRY_COMPARE(send->fill(),
                     enabled ? CoachSendButton::activeColour() : CoachSendButton::inactiveColour());
        if (!enabled) {
            QTest::mouseClick(send, Qt::LeftButton);
            QVERIFY(page.messages().isEmpty());
            return;
        }
        // While the question is open the button stays grey, even with a next question typed.
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(page.isBusy());
        // The field stays editable while a question is open. This text is still there when the
        // answer comes, which is why the button is enabled again without another key press.
        QTest::keyClicks(input, u"goals"_s);
        QVERIFY(!send->isEnabled());
        QTRY_VERIFY(!page.isBusy());
        QVERIFY(send->isEnabled());
        QTRY_COMPARE(send->fill(), CoachSendButton::activeColour());
        input->clear();
        QVERIFY(!send->isEnabled());
        QTRY_COMPARE(send->fill(), CoachSendButton::inactiveColour());
    }

    // In Arabic the conversation and the ring run right to left.
    void arabicIsMirrored() {
        Account account;
        await(LangService::load(u"ar"_s));
        QApplication::setLayoutDirection(Qt::RightToLeft);
        auto restore = qScopeGuard([] {
            QApplication::setLayoutDirection(Qt::LeftToRight);
            await(LangService::load(u"en"_s));
        });
        AiPage page(account.business, service(m_noService));
        page.resize(480, 800);
        page.show();
        QVERIFY(page.isRightToLeft());
        auto* gauge = page.findChild<ScoreGauge*>(u"healthGauge"_s);
        // The sweep is read after loading, as in the English test, so that it belongs to a real
        // score.
        QTRY_VERIFY(!page.findChild<HealthBanner*>()->isLoading());
        // Qt counts positive angles counter-clockwise: the mirrored ring.
        QVERIFY(gauge->sweepDegrees() > 0);
        QCOMPARE(page.findChild<QLineEdit*>(u"coachInput"_s)->placeholderText(),
                 LangService::t(u"ai_input_hint"_s));
        // Equality with the table alone would also hold if the Arabic table had fallen back to
        // English, so the English hint is ruled out separately.
        QVERIFY(page.findChild<QLineEdit*>(u"coachInput"_s)->placeholderText() !=
                u"Ask about your business…"_s);

        page.send(u"profit"_s);
        QTRY_COMPARE(bubbleTexts(page).size(), 2);
        QTRY_VERIFY(page.findChild<QWidget*>(u"coachUserRow"_s)->isVisible());
        QLabel* question = page.findChildren<QLabel*>(u"coachBubbleText"_s).first();
        QWidget* row = page.findChild<QWidget*>(u"coachUserRow"_s);
        // The user's bubble sits at the reading start's far side: the left.
        QVERIFY2(question->geometry().left() < row->width() / 4, qPrintable(QString::number(question->x())));
        QCOMPARE(page.findChild<QLabel*>(u"coachBadge"_s)->text(),
                 u"● "_s + LangService::t(u"ai_badge_instant"_s));
    }
};

QTEST_MAIN(TestAiPage)
#include "tst_ai_page.moc"
