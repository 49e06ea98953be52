// The demo course's textbook pages (every course build) and its help page,
// with the code page each is read in.
#pragma once
#include "support/testsupport.h"

#include <QDir>

#include <string>
#include <utility>
#include <vector>

inline std::vector<std::pair<std::string, int>> DemoPages() {
  std::vector<std::pair<std::string, int>> pages;
  std::string dir = testing_support::ProgramDir();
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  const std::pair<const char*, int> courses[] = {{"", 238}, {"-fr", 0}, {"-ru", 204}};
  for (const auto& [suffix, charset] : courses) {
    const std::string folder = dir + suffix + "/Podrecz/";
    const QDir d(QString::fromStdString(folder));
    for (const QString& f : d.entryList({"*.htm"}, QDir::Files, QDir::Name))
      pages.emplace_back(folder + f.toStdString(), charset);
  }
  pages.emplace_back(dir + "/On_CD/Htm/Pomoc.htm", 238);
  return pages;
}
