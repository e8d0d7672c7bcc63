#pragma once

#include "platform/ui/load_generation.h"
#include "services/coach/ai_service.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class CoachSendButton;
class HealthBanner;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

// The coach's chat: the health score of one workspace, suggested questions, and a conversation in
// which local answers come at once and other questions go to the remote model. The conversation
// lives as long as the page.
class AiPage : public QWidget {
    Q_OBJECT

public:
    struct Message {
        // "user" for a question, "ai" for an answer.
        QString role;
        QString text;
        bool instant = false;
    };

    explicit AiPage(qint64 workspaceId, QWidget* parent = nullptr);
    AiPage(qint64 workspaceId, AiService service, QWidget* parent = nullptr);

    qint64 workspaceId() const { return m_workspaceId; }
    // Another workspace: the coach forgets the conversation and the page starts afresh. 0 means
    // the workspace is not known yet; nothing is asked until it is.
    void setWorkspaceId(qint64 workspaceId);

    // Asks one question; nothing happens signed out, for blank text, or while one is open.
    void send(const QString& text);

    const QList<Message>& messages() const { return m_messages; }
    const QStringList& quickQuestions() const { return m_quickQuestions; }
    bool isBusy() const { return m_busy; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildEmptyState();
    QPushButton* chip(const QString& question, bool instant, const QString& objectName, QWidget* parent);
    void addBubble(const Message& message);
    void setBusy(bool busy);
    // Sends only while idle and with something typed.
    void updateSendButton();
    void rebuildQuickBar();
    void showClearDialog();
    void clearConversation();
    void refreshScore();
    void scrollToBottom(int delayMs);

    AiService m_service;
    qint64 m_workspaceId = 0;
    QList<Message> m_messages;
    QStringList m_quickQuestions;
    bool m_busy = false;
    LoadGeneration m_scoreLoads;

    QToolButton* m_back = nullptr;
    HealthBanner* m_banner = nullptr;
    QStackedWidget* m_conversation = nullptr;
    QScrollArea* m_list = nullptr;
    QVBoxLayout* m_bubbles = nullptr;
    QWidget* m_typing = nullptr;
    QHBoxLayout* m_quickRow = nullptr;
    QWidget* m_quickStrip = nullptr;
    QLineEdit* m_input = nullptr;
    CoachSendButton* m_sendButton = nullptr;
};
