#include "areas/LineBreaker.h"

std::vector<std::string> breakLines(const std::string&, int32_t, const RunWidth&) { return {}; }
std::vector<std::vector<std::string>> paginateLines(const std::vector<std::string>&, double,
                                                    double) {
    return {};
}
