/*
 * Builds the running program's window configuration. The help address is derived from the
 * application's directory, so a QApplication must exist before either function is called; the
 * callbacks do their work only when invoked.
 */
#include "app/mainwindow/qt/WindowConfig.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>

#include "app/mainwindow/qt/EditorText.h"
#include "app/mainwindow/SettingsStore.h"
#include "app/uLib/ProgramIdentity.h"

using namespace Qt::Literals::StringLiterals;

QUrl HelpPageUrl() {
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + u"/help.html"_s);
}

TWindowConfig ProgramWindowConfig() {
    TWindowConfig config;
    config.environment = ProgramWindowEnvironment(HelpPageUrl().toEncoded().toStdString());
    config.settingsOrganization = FromCp1252(SettingsOrganization);
    config.settingsApplication = QFile::decodeName(QByteArray::fromStdString(ProgramName()));
    config.report = [](QMessageBox::Icon icon, const QString& text) {
        // With no active window the parent is null and the box stands alone; exec() returns only
        // once it is dismissed.
        QMessageBox box(icon, FromCp1252(ApplicationTitle), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    };
    config.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return config;
}
