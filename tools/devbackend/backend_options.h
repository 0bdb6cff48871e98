#pragma once

#include <QString>
#include <QStringList>
#include <variant>

// What the command line asks of the development backend.
struct BackendOptions {
    quint16 port = 8787;
    QString databasePath = QStringLiteral("devbackend.sqlite");
    QString token;
    bool reset = false;
    // A folder served under "/feed/" (a patch feed), or none.
    QString feedDir;
};

// The options, or the text to print before exiting (usage or the reason for refusing).
struct OptionsRefusal {
    QString text;
    int exitCode = 2;
};

using OptionsResult = std::variant<BackendOptions, OptionsRefusal>;

// The token may also come from KIOSK_DEVBACKEND_TOKEN, which keeps it out of process listings.
OptionsResult parseBackendOptions(const QStringList& arguments);
