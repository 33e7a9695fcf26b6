#pragma once
// Helpers of the dialog tests: controls by number, commands by number, popup menus, and a
// car store on a temporary data directory.

#include "common/MakeEntry.h"
#include "common/QtPrinters.h"
#include "common/TempStore.h"
#include "core/CarStore.h"
#include "core/RecordStore.h"
#include "core/SettingsStore.h"
#include "ui/MenuTable.h"
#include "core/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

template <typename T = QWidget> T* ControlOf(const QWidget* dialog, int number) {
    return dialog->findChild<T*>(QString::number(number));
}

// Triggers the command as a tap on its menu item would; false when it is missing or disabled.
inline bool TriggerCommand(const QWidget* root, int command) {
    QAction* action = CMenuTable::FindCommand(root, command);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// The texts of a menu's items; separators as "-".
inline QStringList MenuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : CMnemonics::Plain(a->text()));
    return texts;
}

inline QMenu* OpenPopup() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

inline void ClosePopups() {
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QApplication::processEvents();
}

// Answers every message box that comes up (OK unless told otherwise) and keeps its text and
// icon, for as long as it lives.
class MessageBoxCloser {
public:
    explicit MessageBoxCloser(QMessageBox::StandardButton answer = QMessageBox::Ok) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                icons << box->icon();
                QAbstractButton* button = box->button(answer);
                (button ? button : box->button(QMessageBox::Ok))->click();
            }
        });
        m_timer.start(5);
    }
    QStringList texts;
    QList<QMessageBox::Icon> icons;

private:
    QTimer m_timer;
};

// A record store and car store on a fresh directory, settings in the same directory.
class StoreFixture : public ::testing::Test, public TempStore {
protected:
    void TearDown() override {
        ClosePopups();
        store.reset();
        records.reset();
        SetTodayOverride(CDate::Invalid());
    }

    // Into the open car; the first car found (or "My Car") when none is open.
    void Add(CDate date, uint32_t odometer, uint32_t fuel = 0, uint32_t cost = 0,
             const QString& category = "Fuel") {
        if (!store->IsCarOpen()) {
            ASSERT_TRUE(store->OpenCar(QString()));
        }
        CLogEntry e = MakeEntry(date, odometer, fuel, cost, category);
        ASSERT_TRUE(store->SaveEntry(e));
    }
};
