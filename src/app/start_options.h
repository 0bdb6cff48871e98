#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "config/settings.h"

// What the command line asks of this start.
struct StartOptions {
    QString configPath;  // --config FILE, else kiosk.ini in the platform's configuration folder
    SettingsFileOrigin configOrigin = SettingsFileOrigin::defaultFile;
    bool diagnose = false;
    bool reseedStorage = false;    // write the settings file's storage settings into the store
    bool windowed = false;         // a 1280x800 window instead of the whole screen
    std::optional<QString> route;  // opened above the home screen at start
};

// The start ends before it begins: the help text (exit code 0, standard output) or a refusal
// of the command line (exit code 2, standard error).
struct StartStop {
    int exitCode = 0;
    QString text;
};

// arguments as the process got them, the program's name first. Needs no application object.
std::variant<StartOptions, StartStop> parseStartOptions(const QStringList& arguments);
