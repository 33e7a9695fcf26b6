/*
 * Writes timed start marks to standard error, flushing each line at once so that it is not held
 * back in a buffer.
 */
#include "ui/StartPhases.h"

#include <QDateTime>
#include <QtGlobal>
#include <cstdio>

bool CStartPhases::Asked() {
    static const bool asked = qEnvironmentVariableIsSet(kVariable);
    return asked;
}

void CStartPhases::Mark(const char* phase) {
    if (!Asked())
        return;
    std::fprintf(stderr, "gravelynth: phase %s %lld\n", phase, QDateTime::currentMSecsSinceEpoch());
    std::fflush(stderr);
}
