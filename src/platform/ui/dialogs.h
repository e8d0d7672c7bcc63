#pragma once

#include <functional>

#include <QString>
#include <qcoro/qcorotask.h>

class QMessageBox;
class QWidget;

// Small dialogs that never run a nested event loop: each opens window-modal with QDialog::open()
// and reports through a callback or a coroutine. Texts are shown as plain text.
//
// Object names: the dialogs "confirmDialog", "infoDialog", "errorDialog"; their buttons
// "dialogConfirm", "dialogCancel" and "dialogOk".
namespace Dialogs {

// Ask a yes/no question. `done(true)` when the confirm button was chosen; Esc, the cancel button or
// closing the dialog give false. Not called when `parent` goes away first.
void confirm(QWidget* parent, const QString& title, const QString& text, const QString& confirmText,
             const QString& cancelText, std::function<void(bool confirmed)> done);

// The same as a coroutine; gives false when `parent` goes away while the question is open, so
// check the caller's QPointer after the co_await as after any other.
QCoro::Task<bool> confirm(QWidget* parent, const QString& title, const QString& text,
                          const QString& confirmText, const QString& cancelText);

// The same questions where yes deletes something: the confirm button is red with a bin, and a red
// bin stands where the question mark would.
void confirmDelete(QWidget* parent, const QString& title, const QString& text, const QString& confirmText,
                   const QString& cancelText, std::function<void(bool confirmed)> done);
QCoro::Task<bool> confirmDelete(QWidget* parent, const QString& title, const QString& text,
                                const QString& confirmText, const QString& cancelText);

// Show a message with one button (the standard OK button when `okText` is empty). The box deletes
// itself once closed; `done` runs then, if given.
QMessageBox* info(QWidget* parent, const QString& title, const QString& text, const QString& okText = {},
                  std::function<void()> done = {});
QMessageBox* error(QWidget* parent, const QString& title, const QString& text, const QString& okText = {},
                   std::function<void()> done = {});

} // namespace Dialogs
