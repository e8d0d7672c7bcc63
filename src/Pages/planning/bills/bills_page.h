#pragma once

#include "Pages/planning/bills/bill_tab.h"
#include "client/client.h"
#include "platform/device/clock.h"
#include "services/planning/bill.h"
#include "services/planning/bills_service.h"

#include <chrono>
#include <functional>
#include <optional>

#include <QDate>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

class BillCardDelegate;
class BillCardMotion;
class BillsModel;
class MoneyFormat;
class ErrorView;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

// Bills and money lent of one workspace: four status tabs, the pending, overdue and this-month
// sums, a name search and a due-day filter over a live list. Until the first list comes a spinner
// shows; a failed load shows the failure with a retry; both keep the back button. The list is a view
// over a model that the live channel and further pages change in place: a click on a card's
// toggle, edit or delete (or Space, Enter, Delete and the context menu on the current card) acts
// on it, a click elsewhere edits it, and a drag toward the start asks to delete it: the card follows
// the pointer over the delete strip, and springs back when let go short or when the answer is no.
class BillsPage : public QWidget {
    Q_OBJECT
public:
    explicit BillsPage(qint64 workspaceId, Client& client = supabase(), Clock& clock = systemClock(),
                       QWidget* parent = nullptr);
    ~BillsPage() override;

    qint64 workspaceId() const { return m_workspaceId; }
    // Shows another workspace's list; what the earlier one still sends is dropped.
    void setWorkspaceId(qint64 workspaceId);

    BillsService& service() const { return *m_service; }
    BillTab tab() const { return m_tab; }
    void selectTab(BillTab tab);
    std::optional<QDate> dateFilter() const { return m_dateFilter; }
    void setDateFilter(const std::optional<QDate>& day);
    // The entries the list shows now, in order.
    const QList<Bill>& shown() const;
    // Where the cards are drawn aside by a drag.
    const BillCardMotion* cardMotion() const { return m_motion; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLoading();
    QWidget* buildError();
    QWidget* buildContent();
    void onList(const QList<Bill>& bills);
    void onFailed(const QString& message);
    void retry();
    void rebuild();
    BillView currentView() const;
    // Hands the tab, search and day to the service, which reads that view from the store.
    void showView();
    void loadMoreAtEnd();
    // The store's sums, or no figure while none is known.
    void showSums(const MoneyFormat& fmt);
    void fadeInArea();
    void toggle(const Bill& bill);
    void confirmDelete(const Bill& bill, bool fromSwipe);
    void edit(const Bill& bill);
    void showMenu(int row, const QPoint& globalPos);
    // What a left click released at `at` on the card of `row`, pressed at m_pressAt, asks for.
    void clickRow(int row, const QPoint& at);
    // Moves the pressed card with the pointer at `at` once the drag is plainly sideways; whether
    // it is being dragged.
    bool dragTo(const QPoint& at);
    // The drag let go: past the share of the width it asks to delete, short of it springs back.
    void endDrag();

    BillsService* m_service = nullptr;
    qint64 m_workspaceId = 0;
    bool m_awaitingList = false;
    BillTab m_tab = BillTab::Paid;
    std::optional<QDate> m_dateFilter;

    QStackedWidget* m_states = nullptr;
    QWidget* m_loading = nullptr;
    ErrorView* m_error = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_count = nullptr;
    QList<QPushButton*> m_tabButtons;
    QLabel* m_pendingSum = nullptr;
    QLabel* m_overdueSum = nullptr;
    QLabel* m_monthSum = nullptr;
    QWidget* m_sums = nullptr;
    QList<QWidget*> m_sumTiles;
    QLineEdit* m_search = nullptr;
    QPushButton* m_dateButton = nullptr;
    QPushButton* m_dateClear = nullptr;
    QLabel* m_explanation = nullptr;
    BillsModel* m_model = nullptr;
    BillCardDelegate* m_delegate = nullptr;
    QListView* m_view = nullptr;
    BillCardMotion* m_motion = nullptr;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;
    // The bill under the press; a list change meanwhile never moves another card.
    std::optional<qint64> m_pressedId;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QPushButton* m_emptyAdd = nullptr;
    QPushButton* m_add = nullptr;
    QVariantAnimation m_tabLook;
    QVariantAnimation m_dateLook;
    QVariantAnimation m_areaFade;
    bool m_showsEmpty = false;
    // How far the date button is drawn toward its filtered look.
    double m_dateShare = 0;
};
