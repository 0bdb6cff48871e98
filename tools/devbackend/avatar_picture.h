#pragma once

#include <QByteArray>
#include <QString>

// A square PNG portrait: the person's initials on a colour picked from the name, so every
// person keeps the same picture from run to run.
QByteArray paintAvatarPng(const QString& fullName, int size = 256);
