/*
 * Compares device and inode when stat succeeds on both paths, and resolved locations when it fails
 * on either.
 */
#include "files/same_file.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

// The path from the root, its folders' links resolved; empty if it has none.
std::filesystem::path placeOf(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    if (failed) return {};
    std::filesystem::path place = std::filesystem::weakly_canonical(absolute, failed);
    return failed ? std::filesystem::path{} : place;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    const std::filesystem::path placeA = placeOf(a);
    // Two paths that cannot be resolved both come back empty and would compare equal, so an empty
    // place never matches.
    return !placeA.empty() && placeA == placeOf(b);
}
