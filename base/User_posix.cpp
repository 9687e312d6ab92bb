// The user's facts on POSIX systems.
#include "base/User.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/Cp1252.h"

// Finds the settings folder through environment variables and the login name through the password
// database, with getlogin_r as the fallback. Each function reports failure as an empty string.
std::string UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string config;
    if (xdg != nullptr && xdg[0] == '/')
        config = xdg;
    else if (home != nullptr && home[0] == '/')
        config = std::string(home) + "/.config";
    else
        return std::string();
    // Both branches above leave a text that starts with "/", so back() never meets an empty
    // string.
    if (config.back() != '/') config += '/';
    return config;
}

std::string CurrentUserName() {
    std::string name;
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    for (;;) {
        const int error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
        // Doubling ends once the buffer has reached 1 MiB, six steps from 16384; found is then
        // null and getlogin_r is tried.
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        break;
    }
    if (found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0') {
        // pw_name points into buffer, so it is copied while buffer still exists.
        name = found->pw_name;
    } else {
        char login[256];
        if (getlogin_r(login, sizeof login) == 0) name = login;
    }
    name = Utf8ToCp1252(name);
    // The Windows call offers 256 bytes with the terminating zero.
    if (name.size() > 255) name.clear();
    return name;
}
