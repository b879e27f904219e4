/*
 * Opens a text file, counts its lines as they are read and passes those with content to a
 * callback, which may pull further lines from the same reader.
 */
#include "SourceReader.h"

SourceReader::SourceReader(const std::string& path) : in(path), path(path) {}

bool SourceReader::readEntries(const std::string& path, char comment, std::string& error, const Entry& entry) {
    SourceReader source(path);
    if (!source.in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (source.nextLine(line)) {
        if (!line.empty() && line[0] != comment && !entry(source, line, error)) {
            return false;
        }
    }
    return true;
}

bool SourceReader::nextLine(std::string& line) {
    if (!std::getline(in, line)) {
        return false;
    }
    // Counted only after a successful read, so at the end where() still names the last line.
    ++lineNumber;
    return true;
}

std::string SourceReader::where() const {
    return path + ":" + std::to_string(lineNumber) + ": ";
}
