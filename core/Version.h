#pragma once
// The version of this build, as the About box and --version show it.

#include <QString>

// "major.minor.patch" of this build; "" when the build did not say.
QString FormatVersion();
