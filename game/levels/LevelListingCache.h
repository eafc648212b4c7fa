// The sorted names of a levels folder's .json files, kept between launches in a cache folder, so
// that a launch lists a folder of thousands of level files without reading the folder at all.
// A kept listing is used only while the folder is provably the same: the same folder (device and
// inode) with the same change times and size, last changed well before the listing was kept (a
// change within the clock's granule after keeping would leave the times as they were). Anything
// else, a kept file that is unreadable, cut short or of another folder, lists the folder anew.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game::content::listing {

// The kept names of `folder`, one per line in `text` (views into it in `names`), when the cache
// folder holds a listing of it that still holds. False otherwise (nothing is changed then).
bool ReadKept(const std::string& cacheFolder, const std::string& folder, std::string& text,
              std::vector<std::string_view>& names);

// Keeps `names` (sorted, without line breaks) as the listing of `folder`, unless the folder
// changed too lately to tell a later change apart. Best effort: a cache that cannot be written
// only costs the next launch a listing.
void Keep(const std::string& cacheFolder, const std::string& folder, const std::vector<std::string_view>& names);

}  // namespace game::content::listing
