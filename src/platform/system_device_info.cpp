/*
 * Chooses the platform and the terminal's name when the program is built, with one branch for each
 * operating system. None of the name branches returns an error, so a lookup that finds nothing
 * reaches the caller as a successful, empty name.
 */
#include "platform/system_device_info.h"

#include <QSysInfo>
#include <QtGlobal>

#if defined(Q_OS_ANDROID)
#include <sys/system_properties.h>
#elif defined(Q_OS_IOS)
#include <sys/utsname.h>
#endif

DeviceInfo::Platform SystemDeviceInfo::platform() const {
#if defined(Q_OS_ANDROID)
    return Platform::Android;
#elif defined(Q_OS_IOS)
    return Platform::IOS;
#elif defined(Q_OS_WIN)
    return Platform::Windows;
#else
    return Platform::Other;
#endif
}

Outcome<QString> SystemDeviceInfo::terminalName() const {
#if defined(Q_OS_ANDROID)
    char model[PROP_VALUE_MAX] = {};
    __system_property_get("ro.product.model", model);
    return QString::fromUtf8(model);
#elif defined(Q_OS_IOS)
    utsname system{};
    uname(&system);
    return QString::fromUtf8(system.machine);
#elif defined(Q_OS_WIN)
    const QString computerName = qEnvironmentVariable("COMPUTERNAME");
    // An unset and an empty COMPUTERNAME both fall back to the host name.
    return computerName.isEmpty() ? QSysInfo::machineHostName() : computerName;
#else
    return QSysInfo::machineHostName();
#endif
}
