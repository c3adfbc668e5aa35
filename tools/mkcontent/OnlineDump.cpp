// `mkcontent dump` of the local online store ("online.db"): the schema
// version, the boards, and every entry decoded by its board.
#include "mkcontent/Tool.h"
#include "onlineclient/OnlineStoreDump.h"

namespace {
ContentDumper onlineStoreDumper("online store", [](const std::string& p) { return EndsWith(p, ".db"); },
                                [](const std::string& path, std::string& out) {
                                    return OnlineStoreDump::Dump(path, out);
                                });
}
