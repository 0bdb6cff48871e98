/*
 * Renders the temporary workers' registration and clock-out screens, from empty forms to busy
 * layers and the notices after a reply. Most pictures go through one helper that builds a new
 * scene, opens a route, runs the given steps and takes the window. The steps type, press and
 * change server replies through the scene; a reply must be changed before the press that sends its
 * request. The inactivity pictures build their scene directly, because they need another timer
 * setting and several window sizes.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <functional>

#include "gallery.h"
#include "screens/register_screen.h"
#include "temp_worker_scene.h"

namespace {

const QSize windowSize(1280, 800);
// The registration form scrolls in a window of the kiosk's height; a taller one shows all of it.
const QSize tallWindow(1280, 1400);
const QString registerRoute = QStringLiteral("/registerScreen");
const QString clockOutRoute = QStringLiteral("/tempEmpClockOut");

using Steps = std::function<void(TempWorkerScene&)>;

// One scene per shot: the screen opened, the steps run, the window taken when it has settled.
void shotOf(Gallery& gallery, const QString& name, const QString& route, const Steps& steps,
            int settleMs = 100, const Steps& beforeOpening = {}) {
    Durations durations;
    // An hour's pause keeps the kiosk from moving on after a clock-in, so the notice is still up
    // when the picture is taken.
    durations.pauseAfterTempClockIn = std::chrono::hours(1);
    TempWorkerScene scene(durations);
    // For replies that are needed while the screen opens; the steps run too late for those. An
    // empty function counts as false and is skipped.
    if (beforeOpening) {
        beforeOpening(scene);
    }
    // No picture is written then. In a comparing run, finish reports the reference that was left
    // without a shot.
    if (!scene.open(route)) {
        return;
    }
    // Lets the opened screen finish its queued work before the steps look for its fields and
    // buttons.
    Gallery::settle(50);
    steps(scene);
    Gallery::settle(settleMs);
    // Asked after the steps, since they may switch to the form. On the clock-out route the cast
    // gives null, and the short circuit leaves the normal window size.
    const bool registering = qobject_cast<RegisterScreen*>(scene.screen()) &&
                             qobject_cast<RegisterScreen*>(scene.screen())->showsRegistrationForm();
    gallery.shot(name, scene.kiosk().window(), registering ? tallWindow : windowSize);
}

void toRegistration(TempWorkerScene& scene) {
    // Expects a newly opened scene: the screen starts in its quick clock-in mode, and one press
    // brings up the form.
    scene.press(QStringLiteral("modeSwitch"));
}

// The registration form filled, the shift type chosen and the photo taken.
void readyToRegister(TempWorkerScene& scene) {
    toRegistration(scene);
    scene.fillRegistration();
    scene.press(QStringLiteral("shiftPill:Hourly"));
    // With the photo the form is complete, so a press on the register button gets past the form's
    // own checks and reaches the server.
    scene.takePhoto();
}

void submitWith(TempWorkerScene& scene, const Steps& before) {
    // These steps must bring up the form, as the register button is pressed straight after them.
    before(scene);
    scene.press(QStringLiteral("registerButton"));
}

}  // namespace

void addTempWorkerShots(Gallery& gallery) {
    // A step that does nothing, because shotOf calls its steps without a check and an empty
    // std::function would throw.
    const auto nothing = [](TempWorkerScene&) {
    };
    shotOf(gallery, QStringLiteral("register-quick-clock-in"), registerRoute, nothing);
    shotOf(gallery, QStringLiteral("register-quick-phone-empty"), registerRoute,
           [](TempWorkerScene& scene) { scene.press(QStringLiteral("continueButton")); });
    shotOf(gallery, QStringLiteral("register-quick-phone-invalid"), registerRoute,
           [](TempWorkerScene& scene) {
               // Seven digits give a message at the field; the nine digits further down give a
               // notice instead.
               scene.type(QStringLiteral("quickPhoneNumberInput"), QStringLiteral("5551234"));
               scene.press(QStringLiteral("continueButton"));
           });
    shotOf(gallery, QStringLiteral("register-quick-notice-not-found"), registerRoute,
           [](TempWorkerScene& scene) {
               // The request itself succeeds and the body says no, which leads to the not-found
               // notice. The 404 below is a failed request and leads to the error notice.
               scene.server().replyJson(TempWorkerScene::cardCheckPath, 200,
                                        QJsonObject{{"success", false}});
               scene.type(QStringLiteral("quickPhoneNumberInput"), QStringLiteral("5551234567"));
               scene.press(QStringLiteral("continueButton"));
           });
    shotOf(gallery, QStringLiteral("register-quick-notice-nine-digits"), registerRoute,
           [](TempWorkerScene& scene) {
               scene.type(QStringLiteral("quickPhoneNumberInput"), QStringLiteral("555123456"));
               scene.press(QStringLiteral("continueButton"));
           });
    shotOf(gallery, QStringLiteral("register-quick-notice-error"), registerRoute,
           [](TempWorkerScene& scene) {
               scene.server().reply(TempWorkerScene::cardCheckPath, 404, "");
               scene.type(QStringLiteral("quickPhoneNumberInput"), QStringLiteral("5551234567"));
               scene.press(QStringLiteral("continueButton"));
           });

    shotOf(gallery, QStringLiteral("register-form-photo-taken"), registerRoute, readyToRegister);
    shotOf(gallery, QStringLiteral("register-form-every-field-message"), registerRoute,
           [](TempWorkerScene& scene) {
               toRegistration(scene);
               // Reset comes before register, so the form is submitted empty and the messages of
               // its fields show together.
               scene.press(QStringLiteral("resetButton"));
               scene.press(QStringLiteral("registerButton"));
           });
    shotOf(gallery, QStringLiteral("register-form-phone-invalid"), registerRoute,
           [](TempWorkerScene& scene) {
               toRegistration(scene);
               scene.fillRegistration(QStringLiteral("5551234"));
               scene.press(QStringLiteral("registerButton"));
           });
    shotOf(gallery, QStringLiteral("register-busy-layer"), registerRoute,
           [](TempWorkerScene& scene) {
               // The sign-up request is never answered, so the busy layer stays up.
               scene.server().replyNever(TempWorkerScene::signUpPath);
               submitWith(scene, readyToRegister);
           });
    shotOf(gallery, QStringLiteral("register-notice-agency-list-empty"), registerRoute,
           toRegistration, 100, [](TempWorkerScene& scene) {
               scene.server().replyJson(TempWorkerScene::agenciesPath, 200, QJsonArray());
           });

    shotOf(gallery, QStringLiteral("register-notice-shift-type"), registerRoute,
           [](TempWorkerScene& scene) {
               toRegistration(scene);
               // Eight digits and no shift type end in the notice about the shift type. With nine
               // digits and a shift type, below, the notice is about the number; with a full
               // number but no photo, it is about the photo. Together the three pictures follow
               // the checks in order, so each input must satisfy the earlier ones.
               scene.fillRegistration(QStringLiteral("55512345"));
               scene.press(QStringLiteral("registerButton"));
           });
    shotOf(gallery, QStringLiteral("register-notice-nine-digits"), registerRoute,
           [](TempWorkerScene& scene) {
               toRegistration(scene);
               scene.fillRegistration(QStringLiteral("555123456"));
               scene.press(QStringLiteral("shiftPill:Piece Work/Hourly"));
               scene.press(QStringLiteral("registerButton"));
           });
    shotOf(gallery, QStringLiteral("register-notice-photo-missing"), registerRoute,
           [](TempWorkerScene& scene) {
               toRegistration(scene);
               scene.fillRegistration();
               scene.press(QStringLiteral("shiftPill:Hourly"));
               scene.press(QStringLiteral("registerButton"));
           });
    shotOf(gallery, QStringLiteral("register-notice-refused"), registerRoute,
           [](TempWorkerScene& scene) {
               // Status 200 with success false is a refusal by the server, and its text comes from
               // messages.
               scene.server().replyJson(
                   TempWorkerScene::signUpPath, 200,
                   QJsonObject{{"success", false},
                               {"messages", "This phone number is already registered."}});
               submitWith(scene, readyToRegister);
           });
    shotOf(gallery, QStringLiteral("register-notice-clocking-in"), registerRoute,
           [](TempWorkerScene& scene) {
               // Sign-up keeps the scene's default reply and the punch never gets one, so the
               // picture shows the state between registering and the result of the clock-in.
               scene.server().replyNever(TempWorkerScene::punchPath);
               submitWith(scene, readyToRegister);
           });
    // No reply is changed here: with the scene's defaults sign-up, punch and selfie go through,
    // and the notice reports success.
    shotOf(gallery, QStringLiteral("register-notice-clocked-in"), registerRoute,
           [](TempWorkerScene& scene) { submitWith(scene, readyToRegister); });
    shotOf(gallery, QStringLiteral("register-notice-clocked-in-selfie-failed"), registerRoute,
           [](TempWorkerScene& scene) {
               // The selfie's path answers 403 while sign-up and punch keep their default replies,
               // so the worker is clocked in but the picture is not stored.
               scene.server().replyUnder(TempWorkerScene::blobPath, 403);
               submitWith(scene, readyToRegister);
           });
    shotOf(gallery, QStringLiteral("register-notice-clock-in-failed"), registerRoute,
           [](TempWorkerScene& scene) {
               // Sign-up succeeds and the punch is refused, so the worker is registered but not
               // clocked in.
               scene.server().replyJson(TempWorkerScene::punchPath, 200,
                                        QJsonObject{{"success", false}});
               submitWith(scene, readyToRegister);
           });
    shotOf(gallery, QStringLiteral("register-notice-clock-in-and-selfie-failed"), registerRoute,
           [](TempWorkerScene& scene) {
               scene.server().replyJson(TempWorkerScene::punchPath, 200,
                                        QJsonObject{{"success", false}});
               // With the punch refused as well, the notice has to report both failures.
               scene.server().replyUnder(TempWorkerScene::blobPath, 403);
               submitWith(scene, readyToRegister);
           });

    {
        Durations durations;
        // The timer can't fire by itself, so the 15 ticks sent below are the whole count and it
        // stands still across the three sizes.
        durations.inactivityTick = std::chrono::hours(1);
        TempWorkerScene scene(durations);
        if (scene.open(registerRoute)) {
            Gallery::settle(50);
            toRegistration(scene);
            Gallery::passInactivity(scene.kiosk().window(), 15);
            // These are real terminal heights, 720 to 1080, not the tall window, so the form may
            // show in part here.
            gallery.shotAtTerminalSizes(QStringLiteral("register-inactivity-countdown"),
                                        scene.kiosk().window());
        }
    }

    shotOf(gallery, QStringLiteral("temp-clock-out"), clockOutRoute, nothing);
    shotOf(gallery, QStringLiteral("temp-clock-out-phone-empty"), clockOutRoute,
           [](TempWorkerScene& scene) { scene.press(QStringLiteral("fetchDetailsButton")); });
    shotOf(gallery, QStringLiteral("temp-clock-out-error-box"), clockOutRoute,
           [](TempWorkerScene& scene) {
               // The check succeeds, but isClockIn is true on the clock-out screen, and that ends
               // in the error box.
               scene.server().replyJson(TempWorkerScene::cardCheckPath, 200,
                                        QJsonObject{{"success", true}, {"isClockIn", true}});
               scene.type(QStringLiteral("phoneNumberInput"), QStringLiteral("5551234567"));
               scene.press(QStringLiteral("fetchDetailsButton"));
           });
    shotOf(gallery, QStringLiteral("temp-clock-out-busy-layer"), clockOutRoute,
           [](TempWorkerScene& scene) {
               // The lookup is never answered, so the busy layer is still up after the settle
               // time.
               scene.server().replyNever(TempWorkerScene::cardCheckPath);
               scene.type(QStringLiteral("phoneNumberInput"), QStringLiteral("5551234567"));
               scene.press(QStringLiteral("fetchDetailsButton"));
           });
}
