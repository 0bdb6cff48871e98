#pragma once

#include <QMap>
#include <QTemporaryDir>

#include "patch_publisher.h"

class TestHttpServer;

// Patches published with a key of the test's own, as feed folders, served by a test server
// or copied into a data folder as if installed.
class TestPatchFeed {
  public:
    using Files = QMap<QString, QByteArray>;

    TestPatchFeed();

    // The feed folder of patch of release, with the files (path to contents) and "kiosk" as
    // the program, signed with secretKey (by default the feed's own).
    QString publish(int patch, const Files& files, const QString& release,
                    const QByteArray& secretKey = {});
    // Answers "/feed/..." with the files of feedDir.
    static void serve(TestHttpServer& server, const QString& feedDir);
    // Copies feedDir into place as the installed patch of its number.
    static void install(const QString& feedDir, const QString& patchFolder);

    const PatchKeyPair keys;

  private:
    QTemporaryDir work_;
    int published_ = 0;
};
