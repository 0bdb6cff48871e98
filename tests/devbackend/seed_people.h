#pragma once

#include <QString>

// The seeded people the tests read (and never change), as docs/devbackend.md lists them.
namespace SeedPeople {

inline const QString mariaCard = QStringLiteral("41702155");  // hourly, clocked out
inline const QString mariaUserId = QStringLiteral("3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a01");
inline const QString danielCard = QStringLiteral("41702288");  // piece work, clocked in
inline const QString danielUserId = QStringLiteral("3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a02");
inline const QString priyaCard = QStringLiteral("41702301");  // salaried, clocked out
inline const QString priyaUserId = QStringLiteral("3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a03");
inline const QString tomaszCard = QStringLiteral("41702417");  // salaried, clocked in
inline const QString tomaszUserId = QStringLiteral("3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a04");
inline const QString kevinPhone = QStringLiteral("6045550123");  // temporary, clocked in
inline const QString sofiaPhone = QStringLiteral("7785550188");  // temporary, clocked out

}  // namespace SeedPeople
