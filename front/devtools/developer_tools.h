// Whether the Tools menu offers the developer and test tools (the key log, the RAM map,
// the log player and the evaluation tool). Off in the shipped configuration; the program's
// "--developer-tools" switch turns it on for the process.
#pragma once

#include <QStringList>

bool DeveloperToolsEnabled();
void SetDeveloperToolsEnabled(bool enabled);
// True when the program's arguments (the program's name first) hold the switch.
bool HasDeveloperToolsSwitch(const QStringList& arguments);
