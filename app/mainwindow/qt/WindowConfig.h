// What the main window takes from the machine: the definition file, the settings
// store, how it reports, how it opens the help page and the clock. The program uses
// ProgramWindowConfig(); tests put every part of it into a temporary folder.
#pragma once

#include <functional>
#include <string>

#include <QMessageBox>
#include <QString>
#include <QUrl>

#include "app/uLib/DateTime.h"

struct TWindowConfig {
    // Native path of the definition file (UTF-8 on POSIX, ANSI on Windows).
    std::string definitionFile;
    // The per-user settings: QSettings' native store of this organisation and
    // application (the registry key HKEY_CURRENT_USER\Software\<org>\<app> on Windows).
    QString settingsOrganization;
    QString settingsApplication;
    // Shows a message to the user; errors come with QMessageBox::Critical.
    std::function<void(QMessageBox::Icon icon, const QString& text)> report;
    // Opens a web address in the user's browser; the outcome is not examined.
    std::function<void(const QUrl& url)> openUrl;
    QUrl helpPageUrl;
    std::function<TDateTime()> now;
};

// The title of the program, shown on its error boxes.
QString ApplicationTitle();

// The file help.html beside the running program.
QUrl HelpPageUrl();

// The running program's configuration: its own definition file and settings, message
// boxes under the application title, the desktop's browser and the local clock.
TWindowConfig ProgramWindowConfig();
