// Whether two paths a program is given name one file, so that it never
// writes over a file it reads or writes for another purpose.
#pragma once

#include <string>

// The same file where both exist, by whatever names and links; otherwise the
// same place once the folders on the way are resolved.
bool sameFile(const std::string& a, const std::string& b);
