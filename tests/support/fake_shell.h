/*
 * The recording fakes append one string per call to a public list, so a test can check order and
 * arguments together. The file chooser also returns a preset answer, and the keyboard just reports
 * its two flags. The fakes share no state, so the order of calls across two of them is not kept.
 */
#pragma once
// Test doubles of the shell services a document's lifecycle reaches: the file chooser,
// the properties pane, the recent files, the window placements and the keyboard.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "common/services/file_chooser.h"
#include "model/services/keyboard_modifiers.h"
#include "model/services/recent_files.h"
#include "model/services/settings_editor.h"
#include "model/services/window_placement_store.h"

// Answers every dialog with `answer` (empty: cancelled) and records the calls.
class FakeFileChooser : public FileChooser {
public:
    QString ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter) override
    {
        // The three-argument arg() replaces all markers in one pass, so a "%1" inside a title or
        // folder stays literal.
        calls.append(QStringLiteral("open|%1|%2|%3").arg(title, folder, filter));
        return answer;
    }
    QString ChooseFileToSave(const QString& title, const QString& suggested, const QString& filter) override
    {
        calls.append(QStringLiteral("save|%1|%2|%3").arg(title, suggested, filter));
        return answer;
    }

    QString answer;
    QStringList calls;
};

class FakeSettingsEditor : public SettingsEditor {
public:
    void SaveGroupState(CZizarirDoc*) override { events.append(QStringLiteral("save")); }
    void ShowDocument(CZizarirDoc*) override { events.append(QStringLiteral("show")); }
    void ForgetDocument(CZizarirDoc*) override { events.append(QStringLiteral("forget")); }

    // The document pointer is not recorded, so calls for two documents look alike here.
    QStringList events;
};

class FakeRecentFiles : public RecentFiles {
public:
    void AddRecentFile(const QString& path) override { paths.append(path); }

    // Duplicates stay: adding one path twice leaves two entries.
    QStringList paths;
};

class FakePlacementStore : public WindowPlacementStore {
public:
    void SaveViewCount(const QString& path, int count) override
    {
        events.append(QStringLiteral("count %1 %2").arg(path).arg(count));
    }
    void SavePlacement(const QString& path, int index, const QByteArray& record) override
    {
        // Latin-1 maps each byte to one character, so bytes above 0x7F are not altered as UTF-8
        // decoding could.
        events.append(QStringLiteral("placement %1 %2 %3").arg(path).arg(index).arg(QString::fromLatin1(record)));
    }

    QStringList events;
};

class FakeKeyboard : public KeyboardModifiers {
public:
    bool IsControlDown() const override { return control; }
    bool IsShiftDown() const override { return shift; }

    bool control = false;
    bool shift = false;
};
