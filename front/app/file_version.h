// The program's version as the build gives it (the project version of the build files).
#pragma once

#include <QString>

// "major.minor.patch.tweak"; empty when the build gave no version.
QString GetFileVersionText();
