#pragma once
// CStartPhases: when the environment variable GRAVELYNTH_LOG_FIRST_PAINT is set, marks how far
// the start has come with one line on standard error, "gravelynth: phase <name> <milliseconds
// since the epoch>", so a start-up measurement can tell which step a slower start spends its
// time in. Without the variable a mark costs one look at the environment, made once.

class CStartPhases final {
public:
    static constexpr const char* kVariable = "GRAVELYNTH_LOG_FIRST_PAINT";
    static bool Asked();
    static void Mark(const char* phase);
};
