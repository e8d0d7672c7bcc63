#include "platform/ui/dialogs.h"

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
            m_given = true;
            emit given(confirmed);
        }
    }

signals:
    void given(bool confirmed);

private:
    bool m_given = false;
};

QMessageBox* makeConfirm(QWidget* parent, const QString& title, const QString& text,
                         const QString& confirmText, const QString& cancelText, QPushButton** confirmButton) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(u"confirmDialog"_s);
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    QPushButton* yes = box->addButton(confirmText, QMessageBox::AcceptRole);
    yes->setObjectName(u"dialogConfirm"_s);
    QPushButton* no = box->addButton(cancelText, QMessageBox::RejectRole);
    no->setObjectName(u"dialogCancel"_s);
    box->setDefaultButton(yes);
    box->setEscapeButton(no);
    *confirmButton = yes;
    return box;
}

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
    box->setEscapeButton(ok);
    if (done) {
        QObject::connect(box, &QDialog::finished, box, [done = std::move(done)](int) { done(); });
    }
    box->open();
    return box;
}

} // namespace

namespace Dialogs {

void confirm(QWidget* parent, const QString& title, const QString& text, const QString& confirmText,
             const QString& cancelText, std::function<void(bool confirmed)> done) {
    QPushButton* yes = nullptr;
    QMessageBox* box = makeConfirm(parent, title, text, confirmText, cancelText, &yes);
    QObject::connect(box, &QDialog::finished, box, [box, yes, done = std::move(done)](int) {
        const bool confirmed = box->clickedButton() == yes;
        box->deleteLater();
        if (done) {
            done(confirmed);
        }
    });
    box->open();
}

QCoro::Task<bool> confirm(QWidget* parent, const QString& title, const QString& text,
                          const QString& confirmText, const QString& cancelText) {
    QPushButton* yes = nullptr;
    QPointer<QMessageBox> box = makeConfirm(parent, title, text, confirmText, cancelText, &yes);
    auto answer = std::make_unique<Answer>();
    QObject::connect(box, &QDialog::finished, answer.get(), [box, yes, answer = answer.get()](int) {
        answer->give(box && box->clickedButton() == yes);
    });
    QObject::connect(box, &QObject::destroyed, answer.get(),
                     [answer = answer.get()] { answer->give(false); });
    box->open();

    const bool confirmed = co_await qCoro(answer.get(), &Answer::given);
    if (box) {
        box->disconnect(answer.get());
        box->deleteLater();
    }
    co_return confirmed;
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
