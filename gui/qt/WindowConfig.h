// What the Qt window takes from the machine: the model's environment (definition file,
// help page, clock and the other facts of a request), the settings store, how it
// reports and how it opens files. The program uses ProgramWindowConfig(); tests
// put every part of it into a temporary folder.
#pragma once

#include <functional>
#include <optional>

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "window/WindowModel.h"

struct TWindowConfig {
    TWindowEnvironment environment;
    // The per-user settings: QSettings' native store of this organisation and
    // application (the registry key HKEY_CURRENT_USER\Software\<org>\<app> on Windows).
    QString settingsOrganization;
    QString settingsApplication;
    // Shows a message to the user; errors come with QMessageBox::Critical.
    std::function<void(QMessageBox::Icon icon, const QString& text)> report;
    // Opens a web address or a local file with the user's program for it (the browser);
    // false when the system could not.
    std::function<bool(const QUrl& url)> openUrl;
    // Asks the user to pick one of `items` under `title`; the place of the one picked, or
    // nothing when the user declines.
    std::function<std::optional<int>(const QString& title, const QStringList& items)> chooseItem;
};

// The running program's configuration: its environment, its own settings, message boxes under the
// application title and the desktop's browser.
TWindowConfig ProgramWindowConfig(TWindowEnvironment environment);
