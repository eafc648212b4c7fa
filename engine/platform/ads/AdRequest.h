// What a load asks the ad network for. The game sends an empty request (no keywords, no
// targeting, no extras); the fields exist so a request reads the same as a real network's.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

}  // namespace engine
