#pragma once

#include <QList>
#include <QWidget>

class SetupPickerModel;
class PlainLabel;
class QGraphicsOpacityEffect;
class QListView;
class QModelIndex;
class SetupSearchField;
class SetupTween;

// One row a picker offers: the key it is chosen by, a badge (a symbol, or an icon's glyph) and two
// lines of text.
struct SetupPickerEntry {
    QString key;
    QString badge;
    bool badgeIsIcon = false;
    QString title;
    QString subtitle;
};

// The part of a picker card that opens under its selector: a divider, a search field, an optional
// line counting the rows, and a 240-px list of rows (or an empty text in its place). The row whose
// key is the chosen one is marked with an accent border and a check.
class SetupPicker : public QWidget {
    Q_OBJECT

public:
    struct Texts {
        QString namePrefix; // prefix of the children's object names, e.g. "setupCurrency"
        QString searchHint;
        QString countKey; // counted text of the tables, e.g. "setup_currency_count"; empty for no count line
        QString emptyText;
    };

    explicit SetupPicker(Texts texts, QWidget* parent = nullptr);

    void setEntries(QList<SetupPickerEntry> entries);
    int entryCount() const;
    const SetupPickerEntry& entry(int row) const;
    void setChosenKey(const QString& key);
    QString chosenKey() const;

    SetupSearchField* searchField() const { return m_search; }
    QListView* listView() const { return m_list; }
    PlainLabel* countLabel() const { return m_count; }
    PlainLabel* emptyLabel() const { return m_empty; }

    // Open or close, cross-fading and resizing; at once while hidden or with animations off.
    void setOpen(bool open);
    bool isOpen() const { return m_open; }

signals:
    void chosen(const QString& key);
    // The panel has finished opening.
    void opened();
    void searchChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyReveal(double reveal);
    void choose(const QModelIndex& index);

    Texts m_texts;
    SetupSearchField* m_search;
    PlainLabel* m_count;
    QListView* m_list;
    PlainLabel* m_empty;
    SetupPickerModel* m_model;
    SetupTween* m_reveal;
    QGraphicsOpacityEffect* m_fade = nullptr;
    bool m_open = false;
};
