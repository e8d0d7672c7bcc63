/*
 * Builds message boxes and opens them without blocking, handing the outcome to a callback or a
 * coroutine. Questions go through makeConfirm() and one of the two ask() overloads, which connect
 * to the box before opening it and compare the clicked button with the confirm button. Messages
 * with a single button go through message(). Every box is a child of the given parent and may die
 * with it at any time, which is why the waiting coroutine keeps its answer in an object of its
 * own.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/icon_font.h"
#include "platform/ui/style_colour.h"
#include "platform/ui/theme_palette.h"

#include <memory>

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {

// Carries a confirm dialog's answer. It is owned by the waiting coroutine, not by the dialog, so the
// coroutine still wakes up (with false) when the dialog dies with its parent.
class Answer : public QObject {
    Q_OBJECT

public:
    // Only the first answer counts: the dialog may die right after it was answered.
    void give(bool confirmed) {
        if (!m_given) {
            // Set before the signal goes out, so a second give() made while the slots run is
            // already ignored.
            m_given = true;
            emit given(confirmed);
        }
    }

signals:
    void given(bool confirmed);

private:
    bool m_given = false;
};

constexpr char32_t kBin = 0xE4A6;

// The confirm button of a deletion: white on red with the bin, darker under the mouse, and ringed
// when it has the keyboard focus.
void markDestructive(QMessageBox* box, QPushButton* yes) {
    namespace Hue = ThemePalette::Hue;
    const QColor red = QColor::fromRgb(Hue::red600);
    box->setIconPixmap(IconFont::icon(kBin, 40, red).pixmap(40, 40));
    yes->setIcon(IconFont::icon(kBin, 16, Qt::white));
    yes->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                       " padding: 7px 16px; font-weight: 600; }"
                       " QPushButton:hover { background: %2; }"
                       " QPushButton:focus { border: 2px solid %3; }"_s.arg(
                           StyleColour::rgba(red), StyleColour::rgba(QColor::fromRgb(Hue::red700)),
                           StyleColour::rgba(QColor::fromRgb(Hue::red200))));
}

// Only builds the box. The caller connects to finished, opens the box and deletes it, since no
// delete-on-close is set here. The confirm button is handed back because the answer is found by
// comparing it with clickedButton().
QMessageBox* makeConfirm(QWidget* parent, const QString& title, const QString& text,
                         const QString& confirmText, const QString& cancelText, QPushButton** confirmButton,
                         bool destructive = false) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(u"confirmDialog"_s);
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(title);
    // Titles and names inside the text may contain characters that look like markup; plain text
    // shows them as they are.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    QPushButton* yes = box->addButton(confirmText, QMessageBox::AcceptRole);
    yes->setObjectName(u"dialogConfirm"_s);
    QPushButton* no = box->addButton(cancelText, QMessageBox::RejectRole);
    no->setObjectName(u"dialogCancel"_s);
    box->setDefaultButton(yes);
    // Esc and closing the window count as a click on this button, so they read as a refusal
    // without a case of their own.
    box->setEscapeButton(no);
    if (destructive)
        markDestructive(box, yes);
    *confirmButton = yes;
    return box;
}

// Unlike the confirm boxes, this one deletes itself when closed, so a caller that keeps the
// returned pointer beyond that needs a QPointer.
QMessageBox* message(QWidget* parent, QMessageBox::Icon icon, const QString& objectName, const QString& title,
                     const QString& text, const QString& okText, std::function<void()> done) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(icon);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    QPushButton* ok =
        okText.isEmpty() ? box->addButton(QMessageBox::Ok) : box->addButton(okText, QMessageBox::AcceptRole);
    ok->setObjectName(u"dialogOk"_s);
    box->setDefaultButton(ok);
    // With the only button as escape button too, Enter, Esc and closing the window all end the box
    // the same way, and `done` runs for each.
    box->setEscapeButton(ok);
    if (done) {
        QObject::connect(box, &QDialog::finished, box, [done = std::move(done)](int) { done(); });
    }
    box->open();
    return box;
}

void ask(QWidget* parent, const QString& title, const QString& text, const QString& confirmText,
         const QString& cancelText, bool destructive, std::function<void(bool confirmed)> done) {
    QPushButton* yes = nullptr;
    QMessageBox* box = makeConfirm(parent, title, text, confirmText, cancelText, &yes, destructive);
    // The box is also the context of the connection, so when the parent takes the box with it, the
    // callback is dropped without being called.
    QObject::connect(box, &QDialog::finished, box, [box, yes, done = std::move(done)](int) {
        const bool confirmed = box->clickedButton() == yes;
        // Deferred, because this runs inside a signal of the box itself. The answer is read first,
        // and `done` gets only the bool, so it does not depend on the box.
        box->deleteLater();
        if (done) {
            done(confirmed);
        }
    });
    box->open();
}

// The strings are references that the caller may have destroyed by the time the wait ends. That
// works because a QCoro task starts at once and uses them all before its first co_await; any use
// after it would need a copy.
QCoro::Task<bool> ask(QWidget* parent, const QString& title, const QString& text, const QString& confirmText,
                      const QString& cancelText, bool destructive) {
    QPushButton* yes = nullptr;
    QPointer<QMessageBox> box = makeConfirm(parent, title, text, confirmText, cancelText, &yes, destructive);
    auto answer = std::make_unique<Answer>();
    // The answer object is the context here, so once the coroutine's frame and the answer in it
    // are gone, neither handler can run with a dangling pointer.
    QObject::connect(box, &QDialog::finished, answer.get(), [box, yes, answer = answer.get()](int) {
        answer->give(box && box->clickedButton() == yes);
    });
    // A box destroyed along with its parent does not report an answer through finished; without
    // this the coroutine would wait for good.
    QObject::connect(box, &QObject::destroyed, answer.get(),
                     [answer = answer.get()] { answer->give(false); });
    box->open();

    // open() returns at once and the event loop does not run again before this wait, so the user's
    // answer cannot arrive before something listens for it.
    const bool confirmed = co_await qCoro(answer.get(), &Answer::given);
    // Null when the parent deleted the box during the wait; then there is nothing left to clean
    // up. Otherwise the box is only hidden by now and has to be deleted here.
    if (box) {
        box->disconnect(answer.get());
        box->deleteLater();
    }
    co_return confirmed;
}

} // namespace

namespace Dialogs {

void confirm(QWidget* parent, const QString& title, const QString& text, const QString& confirmText,
             const QString& cancelText, std::function<void(bool confirmed)> done) {
    ask(parent, title, text, confirmText, cancelText, false, std::move(done));
}

QCoro::Task<bool> confirm(QWidget* parent, const QString& title, const QString& text,
                          const QString& confirmText, const QString& cancelText) {
    // Not a coroutine itself: it passes on the task that ask() has already started, so the box is
    // open when this returns.
    return ask(parent, title, text, confirmText, cancelText, false);
}

void confirmDelete(QWidget* parent, const QString& title, const QString& text, const QString& confirmText,
                   const QString& cancelText, std::function<void(bool confirmed)> done) {
    ask(parent, title, text, confirmText, cancelText, true, std::move(done));
}

QCoro::Task<bool> confirmDelete(QWidget* parent, const QString& title, const QString& text,
                                const QString& confirmText, const QString& cancelText) {
    return ask(parent, title, text, confirmText, cancelText, true);
}

QMessageBox* info(QWidget* parent, const QString& title, const QString& text, const QString& okText,
                  std::function<void()> done) {
    return message(parent, QMessageBox::Information, u"infoDialog"_s, title, text, okText, std::move(done));
}

QMessageBox* error(QWidget* parent, const QString& title, const QString& text, const QString& okText,
                   std::function<void()> done) {
    return message(parent, QMessageBox::Critical, u"errorDialog"_s, title, text, okText, std::move(done));
}

} // namespace Dialogs

#include "dialogs.moc"
