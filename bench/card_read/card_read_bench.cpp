// From the last keystroke of a card read to "/clockInOutScreen" being pushed, against a real
// backend on loopback; prints the time beyond the end-of-typing wait.
//   bench_card_read --backend URL --token TOKEN --card NUMBER [--runs N]
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/kiosk_context.h"
#include "app/my_app.h"
#include "app/routes.h"
#include "app/theme.h"
#include "platform/encrypted_file_store.h"
#include "screens/home_page.h"

namespace {

// Stands in for the clock screen, so only the way to it is measured.
class Arrival : public Screen {};

// Takes its list by value, so the sort leaves the caller's in run order. The index is cut down to
// a whole number: of 30 values, 0.5 gives 14.5 and picks index 14, 0.9 gives 26.1 and picks index
// 26. The list must not be empty, since size() - 1 would wrap around.
double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * (values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption backend("backend", "Backend base address.", "URL");
    const QCommandLineOption token("token", "Bearer token.", "TOKEN");
    const QCommandLineOption card("card", "A card number the backend knows.", "NUMBER");
    const QCommandLineOption runs("runs", "Number of reads.", "N", "30");
    options.addOptions({backend, token, card, runs});
    options.process(app);
    if (!options.isSet(backend) || !options.isSet(card)) {
        std::fprintf(stderr, "usage: bench_card_read --backend URL --token TOKEN --card NUMBER\n");
        return 2;
    }

    QTemporaryDir dataDir;
    DeploymentSettings settings;
    settings.backendBaseUrl = QUrl(options.value(backend));
    settings.backendAccessToken = options.value(token);
    settings.dataDir = dataDir.path();
    theme::apply(app);
    const Durations durations;
    KioskContext context({.settings = settings,
                          .clock = std::make_unique<SystemClock>(),
                          .store = std::make_unique<EncryptedFileStore>(settings.dataDir),
                          .durations = durations,
                          .routes = [](KioskContext& kiosk) {
                              // The kiosk's own table with one entry replaced, so a read runs the
                              // real home page up to the push.
                              RouteTable routes = kioskRoutes(kiosk);
                              routes["/clockInOutScreen"] = [] {
                                  return std::make_unique<Arrival>();
                              };
                              return routes;
                          }});
    MyApp window(context);
    window.resize(1280, 800);
    window.show();
    QTest::qWait(100);
    auto* input = window.findChild<QLineEdit*>(QStringLiteral("cardInput"));

    std::vector<double> beyondDebounce;
    // toInt() gives 0 for text that is no number, so "--runs abc" makes 3 reads, as does any count
    // below 3.
    const int count = std::max(3, options.value(runs).toInt());
    for (int run = 0; run < count; ++run) {
        QTest::keyClicks(input, options.value(card));
        // Started once keyClicks() has returned, so the typing itself is not timed.
        QElapsedTimer sinceLastKey;
        sinceLastKey.start();
        // Depth 1 is the home screen alone, depth 2 has the clock screen on top of it. Events are
        // polled without sleeping, so the push is seen soon after it happens; after 10 seconds
        // without one the wait gives up.
        while (context.navigator().depth() < 2 && sinceLastKey.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        if (context.navigator().depth() < 2) {
            std::fprintf(stderr, "the clock screen was never pushed: is the card known?\n");
            return 1;
        }
        // With a debounce of 300 ms, say, a push seen after 312.5 ms counts as 12.5.
        beyondDebounce.push_back(sinceLastKey.nsecsElapsed() / 1e6 -
                                 static_cast<double>(durations.cardDebounce.count()));
        // Back to depth 1, or the next read's wait would end at once. The 20 ms of events that
        // follow fall outside the timed span.
        context.navigator().popUntilFirst();
        QTest::qWait(20);
    }
    std::printf(
        "card read to \"/clockInOutScreen\" pushed, beyond the %lld ms debounce, %d reads\n",
        static_cast<long long>(durations.cardDebounce.count()), count);
    std::printf("  median : %6.2f ms (goal: under 30)\n", percentile(beyondDebounce, 0.5));
    std::printf("  p90    : %6.2f ms\n", percentile(beyondDebounce, 0.9));
    return 0;
}
