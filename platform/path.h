// Joining a folder and a file name the way every dictionary path is formed.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

inline constexpr char kPathSeparator = '/';

// A separator goes between the two only when the folder does not already end
// with one; a rooted name stands on its own.
inline std::string PathJoin(std::string_view folder, std::string_view name) {
  if (!name.empty() && name.front() == kPathSeparator) return std::string(name);
  if (folder.empty()) return std::string(name);
  std::string joined(folder);
  if (joined.back() != kPathSeparator) joined.push_back(kPathSeparator);
  joined.append(name);
  return joined;
}

// A trailing separator makes the system follow a link in the last step (and
// gives mkdir nothing to make); the root keeps its one separator.
inline std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
  return path;
}

}  // namespace Platform
