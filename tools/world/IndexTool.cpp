/*
 * Makes key pairs for signing and builds the signed listing of a folder's world files. For a
 * listing, control runs from the arguments to the secret key, then through the sorted world files,
 * each turned into an entry, and ends by writing the text and its signature. A world or picture
 * that has to be left out is reported and skipped without stopping the run, and shows up again
 * only in the exit status. Keys written by one command are meant to pass the mode check the other
 * makes when it reads them.
 */
#include "IndexTool.h"

#include "ToolExit.h"
#include "WorldTool.h"
#include "core/AtomicFile.h"
#include "core/OutsideFile.h"
#include "core/TextReader.h"
#include "levelsource/LevelImageHeader.h"
#include "share/IndexSignature.h"
#include "share/WorldArchive.h"
#include "share/WorldIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeyOption = "--key";
constexpr const char* kTitleOption = "--title";
constexpr mode_t kOwnerOnly = 0600;
// Mask of the mode bits a secret key file may not have. A file of mode 0640 gives 0640 & 077 = 040
// and is refused, while 0600 gives 0 and passes.
constexpr mode_t kGroupAndOthers = 077;

void complain(std::ostream& err, const std::string& message) {
    err << WorldTool::kName << ": " << message << "\n";
}

// Writes a new file that must not exist yet, with `mode`; false with `error` set.
bool writeNew(const std::string& path, const std::string& text, mode_t mode, std::string& error) {
    // O_CREAT with O_EXCL makes the test for an existing file and its creation one step, so
    // nothing can appear in between and be overwritten. A link already at that name counts as
    // existing too.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (file < 0) {
        error = errno == EEXIST ? "already exists; never overwritten" : std::strerror(errno);
        return false;
    }
    // The mode given to open is narrowed by the umask, so 0644 under a umask of 077 would become
    // 0600; fchmod sets it exactly. A short write counts as a failure, and fsync must succeed
    // before the file is reported as written.
    const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                         fchmod(file, mode) == 0 && fsync(file) == 0;
    // The message is taken before close, which may change errno.
    error = written ? "" : std::strerror(errno);
    close(file);
    return written;
}

// The picture beside a world file, checked the way the game checks it; empty when there is none. False with
// `error` set for one the game would refuse.
bool readPicture(const fs::path& path, std::string& bytes, std::string& error) {
    OutsideFile file;
    // Only a missing file counts as having no picture. When the look fails for another reason,
    // control goes on to the read, whose reason is then reported.
    if (!file.look(path.string(), WorldIndex::kMaxPictureBytes) && file.missing()) {
        return true;
    }
    if (!file.read(path.string(), WorldIndex::kMaxPictureBytes)) {
        error = file.reason();
        return false;
    }
    const auto size = LevelImageHeader::pngSize(file.bytes());
    if (!size || size->x > WorldIndex::kMaxPictureSide || size->y > WorldIndex::kMaxPictureSide) {
        error = "not a PNG of at most " + std::to_string(WorldIndex::kMaxPictureSide) + " pixels a side";
        return false;
    }
    bytes = file.takeBytes();
    return true;
}

// The world files in `folder`, plain files by name, in order; false, said on `err`, when the folder cannot be read.
bool worldFiles(const std::string& folder, std::vector<fs::path>& files, std::ostream& err) {
    std::error_code failure;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failure)) {
        // is_regular_file follows links, so a link to a world file would pass it; the separate
        // is_symlink test is what keeps links out.
        if (entry.path().extension() == WorldArchive::kExtension && entry.is_regular_file(failure) &&
            !entry.is_symlink(failure)) {
            files.push_back(entry.path());
        }
    }
    if (failure) {
        complain(err, TextReader::quoted(folder) + ": " + failure.message());
        return false;
    }
    // Directory iteration has no set order. Sorting makes the order of the index depend on the
    // file names alone.
    std::sort(files.begin(), files.end());
    return true;
}

// The index's entry for the world file at `path`, with its picture beside it (NAME.png) when there is one; false,
// said on `err`, for a file left out. A picture that cannot be listed is said and left out, and `pictureFault` set:
// the world stays listed without it.
bool entryFor(const fs::path& path, WorldIndex::Entry& entry, bool& pictureFault, std::ostream& err) {
    const std::string name = path.filename().string();
    std::string reason;
    std::string error;
    WorldArchive archive;
    OutsideFile file;
    // The name is tested before the file is opened, because it goes into the index as the entry's
    // address.
    if (!WorldIndex::acceptedAddress(name, reason)) {
        complain(err, TextReader::quoted(name) + ": left out: its name " + reason);
        return false;
    }
    if (!file.read(path.string(), WorldArchive::kMaxFileBytes) || !archive.readBytes(file.bytes())) {
        complain(err, TextReader::quoted(name) +
                          ": left out: " + (file.bytes().empty() ? file.reason() : archive.refusal()));
        return false;
    }
    const World& world = archive.manifest();
    entry.id = world.id;
    entry.name = world.name;
    entry.author = world.author;
    entry.version = world.version;
    entry.licence = world.licence;
    entry.description = world.description;
    entry.file = name;
    // Size and hash come from the same bytes the archive was read from, not from a second read, so
    // the entry describes exactly the content that was accepted.
    entry.size = file.bytes().size();
    entry.sha256 = WorldArchive::sha256(file.bytes());
    std::string picture;
    // The picture is found by the world file's own name, not by the id in its manifest: a file
    // with stem "caves" looks for "caves.png". The path is copied first because replace_extension
    // changes it in place.
    const fs::path picturePath = fs::path(path).replace_extension(IndexTool::kPictureExtension);
    if (!readPicture(picturePath, picture, error)) {
        complain(err, TextReader::quoted(picturePath.filename().string()) + ": left out: " + error);
        pictureFault = true;
    } else if (!picture.empty()) {
        entry.picture = picturePath.filename().string();
        entry.pictureSize = picture.size();
        entry.pictureSha256 = WorldArchive::sha256(picture);
    }
    return true;
}

// Signs the index with the secret key read from `keyPath` and writes it and its signature into `folder`: the tool's
// exit status.
int signAndWrite(const WorldIndex& index, const std::string& folder, const std::string& secret,
                 const std::string& keyPath, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::string text = WorldIndex::text(index);
    WorldIndex check;
    // The text is parsed back before it is signed, so an index the reader would refuse never gets
    // a signature. Nothing has been written yet, so failing here leaves an earlier index in the
    // folder as it was.
    if (!WorldIndex::parse(text, check, error)) {
        complain(err, "the index would not read back: " + error);
        return ToolExit::kContentFault;
    }
    // An empty signature is the sign of failure, and it is reported against the key file.
    const std::string signature = IndexSignature::sign(text, secret, error);
    if (signature.empty()) {
        complain(err, TextReader::quoted(keyPath) + ": " + error);
        return ToolExit::kFileFault;
    }
    const std::string indexPath = (fs::path(folder) / WorldIndex::kFileName).string();
    const std::string signaturePath = indexPath + WorldIndex::kSignatureSuffix;
    AtomicFile writer;
    // The signature covers `text` exactly, so this same string must go to disk; changing even a
    // line ending after signing would break the match. If the index cannot be written, the
    // signature file is not touched.
    if (!writer.write(indexPath, text, error) || !writer.write(signaturePath, signature, error)) {
        complain(err, "cannot write the index: " + error);
        return ToolExit::kFileFault;
    }
    out << "signed index of " << index.worlds.size() << " worlds: " << indexPath << " and " << signaturePath << "\n";
    return ToolExit::kOk;
}

}  // namespace

bool IndexTool::readSecretKey(const std::string& path, std::string& key, std::string& error) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe, which the
    // file type test then turns away. O_NOFOLLOW makes a link fail with ELOOP.
    const int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        error = errno == ELOOP ? "a symbolic link, not a plain file" : std::strerror(errno);
        return false;
    }
    struct stat status {};
    // One byte more than the limit, so that a file over the limit can be told from one exactly at
    // it without reading the rest.
    std::string text(IndexSignature::kMaxSecretFileBytes + 1, '\0');
    ssize_t length = -1;
    // Type and mode are asked of the open descriptor, not of the path, so the file tested is the
    // file read. Reading is itself a branch of this chain and happens only once both tests have
    // passed; until then `length` stays at -1.
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "not a plain file";
    } else if ((status.st_mode & kGroupAndOthers) != 0) {
        error = "others may read it (chmod 600 it, and make a new key pair if anyone did)";
    } else if ((length = read(file, text.data(), text.size())) < 0) {
        error = std::strerror(errno);
    } else if (static_cast<std::size_t>(length) > IndexSignature::kMaxSecretFileBytes) {
        error = "longer than a secret key";
        length = -1;
    }
    close(file);
    // Text in `error` counts as failure here, so callers must pass it in empty.
    if (length < 0 || !error.empty()) {
        return false;
    }
    // Cuts the buffer down to the bytes read. The newline that keygen puts after the key is still
    // part of the result.
    text.resize(static_cast<std::size_t>(length));
    key = std::move(text);
    return true;
}

int IndexTool::keygen(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    // A name starting with "-" is refused, so a mistyped option does not become a file name.
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0][0] == '-') {
        err << "usage: " << WorldTool::kName << " keygen NAME\n";
        return ToolExit::kUsage;
    }
    const std::string publicPath = arguments[0] + kPublicSuffix;
    const std::string secretPath = arguments[0] + kSecretSuffix;
    const IndexSignature::KeyPair pair = IndexSignature::generate();
    std::string error;
    // The secret key is written first: if one of that name exists, the command stops before a
    // public key that does not belong to it can be put beside it.
    if (!writeNew(secretPath, pair.secretKey + "\n", kOwnerOnly, error)) {
        complain(err, TextReader::quoted(secretPath) + ": " + error);
        return ToolExit::kFileFault;
    }
    if (!writeNew(publicPath, pair.publicKey + "\n", 0644, error)) {
        complain(err, TextReader::quoted(publicPath) + ": " + error);
        return ToolExit::kFileFault;
    }
    out << "secret key: " << secretPath << " (keep it to yourself; it signs your indexes)\n";
    out << "public key: " << publicPath << ": " << pair.publicKey << "\n";
    out << "players trust it with a line in their settings: world_index_keys = " << pair.publicKey << "\n";
    return ToolExit::kOk;
}

int IndexTool::index(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    std::string folder;
    std::string keyPath;
    WorldIndex index;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == kKeyOption && i + 1 < arguments.size()) {
            keyPath = arguments[++i];
        } else if (arguments[i] == kTitleOption && i + 1 < arguments.size()) {
            index.title = arguments[++i];
        } else if (folder.empty() && !arguments[i].empty() && arguments[i][0] != '-') {
            folder = arguments[i];
        } else {
            // An emptied folder marks bad arguments for the test below. An option without its
            // value, an unknown option and a second folder all end here: for "index a b", `a` is
            // taken as the folder and `b` clears it.
            folder.clear();
            break;
        }
    }
    if (folder.empty() || keyPath.empty()) {
        err << "usage: " << WorldTool::kName << " index DIR --key FILE [--title TEXT]\n";
        return ToolExit::kUsage;
    }
    std::string secret;
    std::string error;
    // The key is read before the worlds, so a wrong key file ends the command before any archive
    // is opened.
    if (!readSecretKey(keyPath, secret, error)) {
        complain(err, TextReader::quoted(keyPath) + ": " + error);
        return ToolExit::kFileFault;
    }
    std::vector<fs::path> files;
    if (!worldFiles(folder, files, err)) {
        return ToolExit::kFileFault;
    }
    int status = ToolExit::kOk;
    for (const fs::path& path : files) {
        WorldIndex::Entry entry;
        bool pictureFault = false;
        const bool listed = entryFor(path, entry, pictureFault, err);
        // Either fault changes the exit status, but only an unlisted world is missing from the
        // index; one with a faulty picture is still added below.
        if (!listed || pictureFault) {
            status = ToolExit::kContentFault;
        }
        if (listed) {
            out << entry.file << ": " << TextReader::escaped(entry.name) << " " << TextReader::escaped(entry.version)
                << "\n";
            // The entry is moved from here, so it has to be printed first.
            index.worlds.push_back(std::move(entry));
        }
    }
    const int written = signAndWrite(index, folder, secret, keyPath, out, err);
    // A failure to sign or write outranks worlds left out, since then the command has no complete
    // result to offer.
    return written != ToolExit::kOk ? written : status;
}
