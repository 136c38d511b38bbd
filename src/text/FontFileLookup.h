#pragma once
// Finds the font file that fontconfig would use for a family name.
#include <string>

// The file of the best match for the UTF-8 family (and style), or "" when
// fontconfig finds none.
std::string fontFileForFamily(const std::string& family, bool bold, bool italic);
