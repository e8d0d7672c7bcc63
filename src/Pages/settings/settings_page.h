#pragma once

#include "platform/ui/load_generation.h"
#include "services/auth_services.h"

#include <functional>

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The settings hub: pushed on the page stack without arguments. A dark header with the user's
// name and address, then three groups of tiles, each opening one settings page; every return
// from such a page reads the profile again.
//
// Object names: "settingsBack", "settingsName", "settingsEmail", "settingsEditButton", the groups
// "settingsGroup_<title key>" and the tiles "settingsTile_<title key>".
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    // What the header shows now: the name ("" until one arrives) and the address.
    QString shownName() const { return m_name; }
    QString shownEmail() const { return m_email; }

private:
    struct Tile {
        QString titleKey;
        QString subtitleKey;
        char32_t icon;
        QRgb colour;
        QWidget* (*open)();
    };
    struct Group {
        QString titleKey;
        QList<Tile> tiles;
    };
    static QList<Group> _groups();

    QWidget* buildHeader();
    QWidget* buildGroup(const Group& group);
    QPushButton* _buildTile(const Tile& tile, bool isLast, QWidget* parent);
    void _loadUser();
    QCoro::Task<void> readProfile(LoadGeneration::Token token);
    void _go(QWidget* page);
    // Every text again from the language table, and the header from the shown name and address.
    void retranslate();

    // Each sets one shown text from the language table again.
    QList<std::function<void()>> m_texts;

    Auth_Services m_auth;
    LoadGeneration m_loads;
    QString m_name;
    QString m_email;

    QToolButton* m_back = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_emailLabel = nullptr;
    QPushButton* m_edit = nullptr;
};
