#include "app/mainwindow/WindowConfig.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>

#include "app/uLib/Platform.h"
#include "app/uLib/ProgramIdentity.h"

using namespace Qt::Literals::StringLiterals;

QString ApplicationTitle() {
    return u"Vadovuv Ozezori-Zezire"_s;
}

QUrl HelpPageUrl() {
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + u"/help.html"_s);
}

TWindowConfig ProgramWindowConfig() {
    TWindowConfig config;
    config.definitionFile = DefinitionFile();
    config.settingsOrganization = u"Norvalde"_s;
    config.settingsApplication = QFile::decodeName(QByteArray::fromStdString(ProgramName()));
    config.report = [](QMessageBox::Icon icon, const QString& text) {
        QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    };
    config.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    config.helpPageUrl = HelpPageUrl();
    config.now = [] { return LocalNow(); };
    return config;
}
