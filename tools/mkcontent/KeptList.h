#pragma once
// The lists beside the world's sources that keep what a check names by
// design: "HEAD: reason", one a line, where the head says what is kept and
// the reason why; blank lines and lines that start with "#" are skipped.
#include <sstream>
#include <string>
#include <vector>

namespace keptlist {

// Reads such a list into `Kept` rows (each with a `reason` and its `line`):
// `readHead(head, kept)` reads the words before the colon into a row and
// says whether they are what the list wants; a head with words left over, a
// line without a colon or with no reason is named in `errors` as not of the
// `form` given, and left out.
template <class Kept, class ReadHead>
std::vector<Kept> Read(const std::string& text, const std::string& form, std::vector<std::string>& errors,
                       ReadHead readHead) {
    std::vector<Kept> out;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); n++) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const size_t colon = line.find(':');
        Kept k;
        if (colon != std::string::npos) {
            std::istringstream head(line.substr(0, colon));
            std::string extra;
            if (readHead(head, k) && !(head >> extra)) {
                k.reason = line.substr(colon + 1);
                k.reason.erase(0, k.reason.find_first_not_of(" \t"));
            }
        }
        if (k.reason.empty()) {
            errors.push_back("line " + std::to_string(n) + ": not \"" + form + "\": " + line);
            continue;
        }
        k.line = n;
        out.push_back(k);
    }
    return out;
}

}  // namespace keptlist
