/*
 * Builds the window's configuration in one pass: settings names come from the environment and
 * program name, and the callbacks capture nothing, looking up the active window at each call.
 */
#include "gui/qt/WindowConfig.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QInputDialog>

#include <utility>

#include "base/ProgramIdentity.h"
#include "gui/qt/EditorText.h"

TWindowConfig ProgramWindowConfig(TWindowEnvironment environment) {
    TWindowConfig config;
    config.environment = std::move(environment);
    // The parameter was moved from above, so the name is read from config's copy.
    config.settingsOrganization = FromCp1252(config.environment.settingsOrganization);
    config.settingsApplication = QFile::decodeName(QByteArray::fromStdString(ProgramName()));
    config.report = [](QMessageBox::Icon icon, const QString& text) {
        QMessageBox box(icon, FromCp1252(ApplicationTitle), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    };
    config.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    config.chooseItem = [](const QString& title, const QStringList& items) -> std::optional<int> {
        bool ok = false;
        const QString item =
            QInputDialog::getItem(QApplication::activeWindow(), FromCp1252(ApplicationTitle), title,
                                  items, 0, false, &ok);
        if (!ok) return std::nullopt;
        // The dialog returns text, not a place, so equal items give the first: picking the last of
        // A, B, A yields 0.
        return static_cast<int>(items.indexOf(item));
    };
    return config;
}
