#include "levelsource/LevelSourceWriter.h"

#include "levelsource/MarkerCatalog.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRowLabelWidth = 2;  // " 3|" lines up with "11|", as in the hand-written source

// One stretch of kSectionColumns columns: its grid rows, each the cells from the section's first column, and the
// objects standing in it.
struct Section {
    std::map<int, std::string> rows;
    std::vector<const LevelMarker*> objects;
};

int sectionOf(int column) {
    return column / LevelSourceWriter::kSectionColumns * LevelSourceWriter::kSectionColumns;
}

// The cell a block or a pipe is written in: its column and the row its foot stands in, the reverse of the reader's
// placement. Every grid kind a source places sits on the lattice; one that does not cannot be written as a cell.
std::pair<int, int> gridCell(const LevelMarker& marker, const MarkerCatalog::Entry& entry) {
    const int footBottom = marker.y + entry.height - LevelSource::kGridTop;
    if (marker.x % LevelSource::kCellSize != 0 || footBottom % LevelSource::kCellSize != 0 ||
        footBottom < LevelSource::kCellSize) {
        throw std::logic_error("the " + entry.name + " at (" + std::to_string(marker.x) + ", " +
                               std::to_string(marker.y) + ") lies off the source's grid");
    }
    return {marker.x / LevelSource::kCellSize, footBottom / LevelSource::kCellSize - 1};
}

std::map<int, Section> sections(const LevelSource& level) {
    std::map<int, Section> sections;  // by first column
    for (const auto& marker : level.markers()) {
        const auto& entry = MarkerCatalog::entry(marker.kind);
        if (entry.gridCells.empty()) {
            sections[sectionOf(marker.x / LevelSource::kCellSize)].objects.push_back(&marker);
            continue;
        }
        const auto [column, row] = gridCell(marker, entry);
        const int first = sectionOf(column);
        // A pipe that starts in a section's last column runs one cell into the next; it stays whole in the row of
        // the section it starts in, since the reader needs both its digits in one row.
        std::string& cells = sections[first].rows[row];
        const auto offset = static_cast<std::size_t>(column - first);
        cells.resize(std::max(cells.size(), offset + entry.gridCells.size()), LevelSource::kEmptyCell);
        cells.replace(offset, entry.gridCells.size(), entry.gridCells);
    }
    return sections;
}

void writeSection(int first, Section& section, std::ostream& out) {
    out << '\n';
    if (!section.rows.empty()) {
        out << "grid " << first << '\n';
        for (const auto& [row, cells] : section.rows) {
            out << std::setw(kRowLabelWidth) << row << LevelSource::kRowSeparator << cells << '\n';
        }
        out << "end\n";
    }
    std::stable_sort(section.objects.begin(), section.objects.end(), [](const LevelMarker* a, const LevelMarker* b) {
        if (a->kind != b->kind) {
            return a->kind < b->kind;
        }
        return a->x != b->x ? a->x < b->x : a->y < b->y;
    });
    for (const LevelMarker* object : section.objects) {
        out << MarkerCatalog::entry(object->kind).name << ' ' << object->x << ' ' << object->y << '\n';
    }
}

}  // namespace

void LevelSourceWriter::write(const LevelSource& level, std::ostream& out) {
    for (const auto& line : level.openingComment()) {
        out << line << '\n';
    }
    if (!level.openingComment().empty()) {
        out << '\n';
    }
    out << "size " << level.width() << ' ' << level.height() << '\n';
    // What the level says of itself, only where the source said it: a source without it reads back the same.
    if (level.name()) {
        out << "name " << *level.name() << '\n';
    }
    if (level.clock()) {
        out << "clock " << *level.clock() << '\n';
    }
    if (level.look()) {
        out << "look " << lookWord(*level.look()) << '\n';
    }
    for (auto& [first, section] : sections(level)) {
        writeSection(first, section, out);
    }
}
