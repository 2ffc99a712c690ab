/*
 * Reads a picture file line by line in two states: outside any picture, or inside a named one,
 * where rows build up until "end" stores them in the map under that name. Each problem is reported
 * with ADD_FAILURE, which fails the test without stopping it, so reading goes on and returns what
 * it could read.
 */
#include "tests/support/reviewed_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace dorvelle::test {
namespace {

constexpr char kPictureStart[] = "picture ";
constexpr char kPictureEnd[] = "end";

bool IsRow(const std::string& line) {
  // Only ' ', '.', 'o' and '#', and no blank at the end: "  o#" is a row, "o# " is not; an empty
  // line is a row too.
  return line.find_first_not_of(" .o#") == std::string::npos && (line.empty() || line.back() != ' ');
}

}  // namespace

std::map<std::string, std::string> ReadReviewedPictures(const std::string& path) {
  std::ifstream file(path);
  if (!file.good()) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  std::map<std::string, std::string> pictures;
  std::optional<std::string> name;  // of the picture being read
  std::string rows;
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    ++number;
    const std::string where = path + ":" + std::to_string(number);
    if (!name) {
      // Outside a picture, a line without the prefix is a note. The name is what follows the 8
      // characters of "picture "; sizeof counts the terminating null, hence the 1.
      if (line.rfind(kPictureStart, 0) == 0) name = line.substr(sizeof kPictureStart - 1);
    } else if (line == kPictureEnd) {
      // On a second picture with the same name, the first one is kept.
      if (!pictures.emplace(*name, rows).second)
        ADD_FAILURE() << where << ": a second picture named " << *name;
      name.reset();
      rows.clear();
    } else if (IsRow(line)) {
      rows += line + '\n';
    } else {
      ADD_FAILURE() << where << ": not a row of ' ' . o # without trailing blanks: \"" << line << '"';
    }
  }
  // A last picture without "end" is left out of the map.
  if (name) ADD_FAILURE() << path << ": the picture " << *name << " has no \"end\"";
  return pictures;
}

}  // namespace dorvelle::test
