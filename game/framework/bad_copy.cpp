/*
 * Numbers the copies of an unusable file from the names found in its folder, so no counter is
 * stored. KeepBadCopy lists the numbers in use, copies under the highest plus one, and deletes the
 * oldest only after the copy has succeeded. A failed copy therefore costs none of the earlier
 * ones.
 */
#include "game/framework/bad_copy.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace BaseTool {
namespace fs = std::filesystem;
namespace {
// The numbers of the kept copies of fileName in folder ("<fileName>.<n>.bad"), smallest first.
std::vector<unsigned> KeptCopyNumbers(const fs::path& folder, const std::string& fileName) {
    std::vector<unsigned> numbers;
    std::error_code ec;
    const std::string prefix = fileName + ".", suffix = ".bad";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The length test leaves at least one character between prefix and suffix for the number.
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) continue;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size() - suffix.size();
        unsigned n = 0;
        auto [stop, err] = std::from_chars(first, last, n);
        // The whole middle must be a number that fits; 0 and leading zeros are refused, since
        // CopyPath would turn "07" into "7" and miss the file.
        if (err == std::errc{} && stop == last && *first != '0') numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

fs::path CopyPath(const fs::path& path, unsigned number) {
    fs::path copy = path;
    copy += "." + std::to_string(number) + ".bad";
    return copy;
}
}  // namespace

fs::path KeepBadCopy(const fs::path& path) {
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::vector<unsigned> numbers = KeptCopyNumbers(folder, path.filename().string());
    fs::path bad = CopyPath(path, numbers.empty() ? 1 : numbers.back() + 1);
    std::error_code ec;
    // With none, an existing target is an error and is not overwritten.
    fs::copy_file(path, bad, fs::copy_options::none, ec);
    if (ec) {
        engine::Log::Error("Could not keep the unusable file " + path.string() + " as " + bad.string() + "\n" +
                           ec.message());
        return {};
    }
    engine::Log::Warning("Kept the unusable file " + path.string() + " as " + bad.string());
    // A handful is enough to find out what went wrong; the oldest go first.
    for (std::size_t i = 0; i + kKeptBadCopies < numbers.size() + 1; ++i) {
        // With 1 to 5 kept and 6 just made, i = 0 passes (0 + 5 < 6) and copy 1 goes; i = 1 fails,
        // which leaves five.
        std::error_code ignored;
        fs::remove(CopyPath(path, numbers[i]), ignored);
    }
    return bad;
}

}  // namespace BaseTool
