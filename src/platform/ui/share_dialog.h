#pragma once

#include <functional>

#include <QDialog>
#include <QString>
#include <QUrl>

class PlainLabel;
class QPushButton;

// What is shared: a text with its subject, or a PNG file with a text that goes with it.
struct ShareContent {
    QString text;
    QString subject;
    QString filePath; // the PNG; empty when only text is shared

    // A text with its subject.
    static ShareContent ofText(const QString& text, const QString& subject = {}) {
        return ShareContent{text, subject, QString()};
    }
    // A PNG file with the text that goes with it.
    static ShareContent ofFile(const QString& filePath, const QString& text = {}) {
        return ShareContent{text, QString(), filePath};
    }
};

// The desktop stand-in for a phone's share sheet: save the file, copy the image or text to the
// clipboard, open the file with the default application.
class ShareDialog : public QDialog {
    Q_OBJECT

public:
    // Asks where to save; returns the chosen path or empty when cancelled.
    using SaveLocationFunction = std::function<QString(QWidget* parent, const QString& suggestedPath)>;
    // Hands a local file to the desktop.
    using OpenFunction = std::function<bool(const QUrl& url)>;

    explicit ShareDialog(ShareContent content, QWidget* parent = nullptr);

    const ShareContent& content() const { return m_content; }

    // Replaces the save dialog (QFileDialog by default), e.g. in tests.
    void setSaveLocationFunction(SaveLocationFunction function);
    // Replaces QDesktopServices::openUrl, e.g. in tests.
    void setOpenFunction(OpenFunction function);

    // Asks for a place and writes the file (or the text) there; false when cancelled or failed.
    bool save();
    // Puts the image, or the text when there is no file, on the clipboard.
    void copy();
    // Opens the file with the default application; false when there is no file or it failed.
    bool openFile();

private:
    bool hasFile() const { return !m_content.filePath.isEmpty(); }
    QString suggestedPath() const;
    void showStatus(const QString& message);

    ShareContent m_content;
    SaveLocationFunction m_saveLocation;
    OpenFunction m_open;
    PlainLabel* m_status = nullptr;
};
