/*
 * Builds a dialog from a ShareContent and offers to save, copy or open it. A non-empty filePath
 * decides the mode throughout: with a file the actions work on that file, without one they work on
 * the text and the open button is hidden. The save prompt and the desktop opener are held as
 * replaceable functions, called at the moment of the action, so they can be swapped after
 * construction. Outcomes of the actions are mostly reported in one status label that stays hidden
 * until the first message.
 */
#include "platform/ui/share_dialog.h"

#include "platform/device/clipboard.h"
#include "platform/ui/plain_label.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int previewSize = 320;

// A file name from the subject: letters, digits, spaces, '-' and '_' only, so a subject can never
// name a folder or a hidden file.
QString fileStem(const QString& subject) {
    QString stem;
    for (const QChar c : subject) {
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')
            stem.append(c);
    }
    // Trims the ends and collapses runs of spaces before cutting to 60 characters, so "  Q3:
    // plan/v2 " becomes "Q3 planv2". A subject with no usable characters falls back to "share".
    stem = stem.simplified().left(60);
    return stem.isEmpty() ? u"share"_s : stem;
}

} // namespace

ShareDialog::ShareDialog(ShareContent content, QWidget* parent)
    : QDialog(parent)
    , m_content(std::move(content))
    , m_saveLocation([](QWidget* owner, const QString& suggested) {
        return QFileDialog::getSaveFileName(owner, QString(), suggested);
    })
    , m_open([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setObjectName(u"shareDialog"_s);
    // The subject serves three times: as window title, as bold heading and as the stem of the
    // suggested file name.
    setWindowTitle(m_content.subject.isEmpty() ? u"Share"_s : m_content.subject);

    auto* layout = new QVBoxLayout(this);
    if (!m_content.subject.isEmpty()) {
        auto* subject = new PlainLabel(m_content.subject, this);
        subject->setObjectName(u"shareSubject"_s);
        QFont bold = subject->font();
        bold.setBold(true);
        subject->setFont(bold);
        subject->setWordWrap(true);
        layout->addWidget(subject);
    }
    if (hasFile()) {
        auto* preview = new QLabel(this);
        preview->setObjectName(u"sharePreview"_s);
        preview->setAlignment(Qt::AlignCenter);
        // An unreadable picture gives a null pixmap; the label then stays empty and the other
        // controls still work.
        const QPixmap pixmap(m_content.filePath);
        if (!pixmap.isNull())
            preview->setPixmap(
                pixmap.scaled(previewSize, previewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        layout->addWidget(preview);
    }
    if (!m_content.text.isEmpty()) {
        auto* text = new PlainLabel(m_content.text, this);
        text->setObjectName(u"shareText"_s);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(text);
    }
    m_status = new PlainLabel(this);
    m_status->setObjectName(u"shareStatus"_s);
    m_status->setWordWrap(true);
    m_status->hide();
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](const QString& name, const QString& label) {
        auto* button = new QPushButton(label, this);
        button->setObjectName(name);
        // Push buttons in a QDialog are auto-default otherwise, and Enter would click one of them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    QPushButton* saveButton = addButton(u"shareSaveButton"_s, u"Save…"_s);
    QPushButton* copyButton = addButton(u"shareCopyButton"_s, u"Copy"_s);
    QPushButton* openButton = addButton(u"shareOpenButton"_s, u"Open"_s);
    buttons->addStretch();
    QPushButton* closeButton = addButton(u"shareCloseButton"_s, u"Close"_s);
    openButton->setVisible(hasFile());
    layout->addLayout(buttons);

    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(copyButton, &QPushButton::clicked, this, &ShareDialog::copy);
    connect(openButton, &QPushButton::clicked, this, [this] { openFile(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ShareDialog::setSaveLocationFunction(SaveLocationFunction function) {
    // An empty function is ignored, so the member can be called without a check in save().
    // setOpenFunction() keeps the same rule for m_open.
    if (function)
        m_saveLocation = std::move(function);
}

void ShareDialog::setOpenFunction(OpenFunction function) {
    if (function)
        m_open = std::move(function);
}

bool ShareDialog::save() {
    const QString target = m_saveLocation(this, suggestedPath());
    // An empty path means the user cancelled, so no status is shown.
    if (target.isEmpty())
        return false;

    // The content is read in full before the target is opened: a source that cannot be opened
    // leaves the target untouched, and saving over the source itself still works.
    QByteArray bytes;
    if (hasFile()) {
        QFile source(m_content.filePath);
        if (!source.open(QIODevice::ReadOnly)) {
            showStatus(u"Could not save the file"_s);
            return false;
        }
        bytes = source.readAll();
    } else {
        bytes = m_content.text.toUtf8();
    }
    // QSaveFile replaces an existing file only once the new one is complete.
    QSaveFile file(target);
    // The chain stops at the first failure, so commit() runs only after every byte was accepted.
    // Without it the QSaveFile drops its temporary file and an existing target keeps its old
    // content.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    showStatus(written ? u"Saved to "_s + QDir::toNativeSeparators(target) : u"Could not save the file"_s);
    return written;
}

void ShareDialog::copy() {
    if (hasFile()) {
        // The file is decoded here because the clipboard gets the picture itself, not its path. An
        // undecodable file leaves the clipboard as it was.
        const QImage image(m_content.filePath);
        if (image.isNull()) {
            showStatus(u"Could not read the image"_s);
            return;
        }
        Clipboard::setImage(image);
    } else {
        Clipboard::setText(m_content.text);
    }
    showStatus(u"Copied to the clipboard"_s);
}

bool ShareDialog::openFile() {
    // A missing file or a folder returns false without a message; the status appears only when the
    // opener itself refuses.
    if (!hasFile() || !QFileInfo(m_content.filePath).isFile())
        return false;
    // Made absolute first, because a relative path would give a URL that depends on the working
    // folder.
    const bool opened = m_open(QUrl::fromLocalFile(QFileInfo(m_content.filePath).absoluteFilePath()));
    if (!opened)
        showStatus(u"Could not open the file"_s);
    return opened;
}

QString ShareDialog::suggestedPath() const {
    // A picture goes to the user's Pictures, a text to Documents; where that folder is missing the
    // dialog would open in the working folder, so home is the fallback.
    QString folder = QStandardPaths::writableLocation(hasFile() ? QStandardPaths::PicturesLocation
                                                                : QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // The extension follows the mode and not the source file's own name: a subject "Trip" gives
    // "Trip.png" with a file and "Trip.txt" without.
    const QString name = fileStem(m_content.subject) + (hasFile() ? u".png"_s : u".txt"_s);
    return QDir(folder).filePath(name);
}

void ShareDialog::showStatus(const QString& message) {
    m_status->setText(message);
    m_status->show();
}
