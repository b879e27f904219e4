#pragma once

#include <fstream>
#include <functional>
#include <string>

// A text source of the art tool read line by line, counting the lines so that a fault names its file and line.
class SourceReader {
public:
    // What is done with one entry; false, with `error` set, stops the reading.
    using Entry = std::function<bool(SourceReader& source, const std::string& line, std::string& error)>;

    // Hands `entry` every line of `path` that is neither empty nor a comment (one starting with `comment`), in
    // order. False, with `error` set, when the file cannot be opened ("cannot read PATH") or an entry fails.
    static bool readEntries(const std::string& path, char comment, std::string& error, const Entry& entry);

    // The very next line, whatever it holds, for an entry that spans lines; false at the end.
    bool nextLine(std::string& line);
    // "PATH:LINE: ", the place of the line read last.
    std::string where() const;

private:
    explicit SourceReader(const std::string& path);

    std::ifstream in;
    std::string path;
    int lineNumber = 0;
};
