#include "gui/RunWindow.h"

#include <QApplication>

#include <utility>

#include "gui/qt/EditorText.h"
#include "gui/qt/MainWindow.h"
#include "gui/qt/WindowConfig.h"

int RunWindow(int argc, char** argv, TWindowEnvironment environment) {
    QApplication application(argc, argv);
    // The title names the program on its error boxes (WindowConfig); it is not made the
    // display name, which the window system would append to the window's own caption.
    application.setApplicationName(FromCp1252(ApplicationTitle));
    int status = 0;
    {
        TMainWindow window(ProgramWindowConfig(std::move(environment)));
        window.show();
        status = QApplication::exec();
    } // WindowClosed keeps the settings while the application still exists.
    return status;
}
