// An NMEA replay file of any content: the first fix it holds, if any.
#include <QBuffer>

#include "fuzz_support.h"
#include "platform/qt_location_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = fuzzInput(data, size);
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const std::optional<QGeoCoordinate> fix = QtLocationSource::firstFixIn(file);
    if (fix) {
        FUZZ_CHECK(fix->isValid());
        FUZZ_CHECK(fix->latitude() >= -90 && fix->latitude() <= 90);
        FUZZ_CHECK(fix->longitude() >= -180 && fix->longitude() <= 180);
    }
    return 0;
}
