// Reviewed text-art pictures kept in a data file beside the test that compares the screens
// with them, so that the test reads as its cases and the pictures can be looked at whole.
#pragma once

#include <map>
#include <string>

namespace dorvelle::test {

// The pictures of `path` by name, each as its rows with a line end after every row. A
// picture runs from a line "picture <name>" to a line "end"; its rows hold only ' ' . o #
// and no trailing blank. Other lines are notes. A file that cannot be read or breaks these
// rules fails the test, naming the line.
std::map<std::string, std::string> ReadReviewedPictures(const std::string& path);

}  // namespace dorvelle::test
