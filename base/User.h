// Facts of the user running the program.
#pragma once

#include <string>

// Login name of the current user, Windows-1252; empty when it cannot be had.
std::string CurrentUserName();

// The user's folder for the settings of programs (native, with its trailing separator):
// $XDG_CONFIG_HOME when it is absolute, else ~/.config on POSIX; %APPDATA% on Windows.
// Empty when it cannot be had.
std::string UserConfigFolder();
