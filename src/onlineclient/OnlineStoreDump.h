#pragma once
#include <string>

// A readable listing of the local online store ("online.db"): its schema
// version, its boards and every entry, each record decoded by its board's
// layout. A row that cannot be decoded gets one line saying why. False when
// the file cannot be read as a store at all.
class OnlineStoreDump {
public:
    static bool Dump(const std::string& path, std::string& out);
};
