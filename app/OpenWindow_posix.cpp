#include "app/OpenWindow.h"

#include <dlfcn.h>
#include <iostream>
#include <string>
#include <string_view>

#include "app/WindowMain.h"
#include "base/ProgramIdentity.h"
#include "base/Terminal.h"

namespace {

int CannotOpenWindow(const std::string& module, std::string_view reason) {
    // The loader names the file first itself, most of the time.
    if (reason.starts_with(module + ": ")) reason.remove_prefix(module.size() + 2);
    std::cerr << "Cannot open the window: cannot load " << VisibleTerminalText(module) << ": "
              << VisibleTerminalText(reason) << "\nThe command line works without it ("
              << ProgramName() << " --help).\n";
    return 1;
}

} // namespace

int OpenWindow(int argc, char** argv) {
    // Beside the program, by its full path: never looked for along the library path or in
    // the current folder.
    if (ProgramFile().empty())
        return CannotOpenWindow(MORVELIN_WINDOW_MODULE, "the program's own folder is unknown");
    const std::string module = ProgramDir() + MORVELIN_WINDOW_MODULE;
    // Every symbol resolved now, so that a module that does not fit is refused here with
    // the loader's reason, not at its first call.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = handle != nullptr ? dlsym(handle, "MorvelinWindowMain") : nullptr;
    if (entry == nullptr) {
        const char* reason = dlerror();
        return CannotOpenWindow(module, reason != nullptr ? reason : "no reason given");
    }
    // Never unloaded: Qt's own exit handlers run when the program ends.
    return reinterpret_cast<decltype(&MorvelinWindowMain)>(entry)(argc, argv);
}
