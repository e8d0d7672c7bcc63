#pragma once

#include "platform/store/store_file_error.h"

#include <QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;

// The root run instead of the application when the store's file cannot be used: it names the file
// and the cause and offers a way on. Try again (after the user freed the disk or fixed the rights),
// quit, or, for a damaged file only, keep it aside (renamed beside it) and start with a fresh store.
class StoreProblemApp : public QWidget {
    Q_OBJECT

public:
    explicit StoreProblemApp(const StoreFileError& problem, QWidget* parent = nullptr);

    // Shown under the buttons when keeping the file aside failed.
    void showSetAsideFailure(const QString& reason);

signals:
    void retryRequested();
    void quitRequested();
    void setAsideRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* m_buttons = nullptr;
    QLabel* m_failure = nullptr;
};
