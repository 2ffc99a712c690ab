// What the Help menu's items open: the user's guide and the licence that ship with the
// program, and the calculator's online manual at the address the settings give. Each item
// either has a place to open or a reason, shown as its tooltip, why it is disabled.
#pragma once

#include <QString>
#include <string>

struct HelpTarget {
  // A local file's path or a web address; empty when there is nothing to open.
  QString location;
  // Why nothing can be opened; empty when `location` is set.
  QString unavailable;

  bool Available() const { return !location.isEmpty(); }
};

// The documents ship in doc/ beside the program in the build tree and in
// ../share/doc/dorvelle/ below it in an installation. The path of `relative` in the first of
// these folders that has it, else empty.
QString FindShippedDocument(const QString& programFolder, const QString& relative);

// The user's guide, an HTML page for the desktop's browser.
HelpTarget UserGuideTarget(const QString& programFolder);

// The licence: the installation's own "License.rtf" when the settings name its folder and
// it is there, else the LICENSE shipped with the program.
HelpTarget LicenseTarget(const QString& programFolder, const std::string& installationFolder);

// The online manual: the setting when it is an http or https address. `settingsFile` is
// named in the reason given without one, so that the user knows where to write it.
HelpTarget OnlineManualTarget(const std::string& address, const QString& settingsFile);
