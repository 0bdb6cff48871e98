/*
 * Decides whether Qt loads its virtual keyboard and passes that on through the process
 * environment, which Qt reads while the application object is constructed.
 */
#include "app/input_method_choice.h"

#include <QtGlobal>

std::optional<QByteArray> onScreenKeyboardModule(OnScreenKeyboard setting,
                                                 bool environmentNamesModule) {
#ifdef Q_OS_WIN
    // Windows brings its own touch keyboard up for a focused editor (docs/windows.md).
    Q_UNUSED(setting);
    Q_UNUSED(environmentNamesModule);
    return std::nullopt;
#else
    if (environmentNamesModule || setting == OnScreenKeyboard::off) {
        return std::nullopt;
    }
    return QByteArrayLiteral("qtvirtualkeyboard");
#endif
}

void chooseInputMethod(OnScreenKeyboard setting) {
    // A variable that is set but empty counts as named too, so it also keeps the setting from
    // taking effect.
    const std::optional<QByteArray> module =
        onScreenKeyboardModule(setting, qEnvironmentVariableIsSet("QT_IM_MODULE"));
    if (module) {
        qputenv("QT_IM_MODULE", *module);
    }
}
