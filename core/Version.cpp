#include "core/Version.h"

// The numbers come from the project version in CMake, passed as compile definitions.
QString FormatVersion() {
#if defined(GRAVELYNTH_VERSION_MAJOR) && defined(GRAVELYNTH_VERSION_MINOR) &&                                \
    defined(GRAVELYNTH_VERSION_PATCH)
    return QStringLiteral("%1.%2.%3")
        .arg(GRAVELYNTH_VERSION_MAJOR)
        .arg(GRAVELYNTH_VERSION_MINOR)
        .arg(GRAVELYNTH_VERSION_PATCH);
#else
    return QString();
#endif
}
