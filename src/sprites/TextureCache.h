#pragma once

#include <SFML/Graphics/Texture.hpp>

#include <map>
#include <memory>
#include <string>

using SharedTexture = std::shared_ptr<const sf::Texture>;

// Decodes each picture file once and keeps it for the rest of the run. A level holds hundreds of blocks that show
// the same few pictures, and every level reset builds them all again: they share one texture, and a reset reads no
// picture file. Files are told apart by their absolute path, so the same name read from another working directory
// is another picture. A file that cannot be read is not remembered: every request tries again, gets an empty
// texture and is reported by the library again, as an unshared load would be. Safe to use from several threads at
// once: a texture handed out is the holder's for as long as it holds it.
class TextureCache {
public:
    static SharedTexture load(const std::string& fileName);
    // The picture of `fileName` repeated (for tiling), decoded once and kept as `load` keeps it.
    static SharedTexture loadRepeated(const std::string& fileName);
    // A picture a game made of its own (a level's thumbnail) under a name that tells what it shows, handed back as
    // `load` hands one out and kept with the decoded ones; a picture already kept under the name is handed back
    // instead, and `made` let go of. A game in memory of its own never makes or lets go of the library's textures
    // itself: a restore could put back one it let go of since, or forget one it made. `made` finds one kept.
    static SharedTexture keep(const std::string& name, SharedTexture made);
    static SharedTexture made(const std::string& name);
    // Lets go of every kept picture (sprites that still show one keep it); the next request decodes again.
    // A picture handed to a game in memory of its own (GameMemory) carries no share: it is kept until this is called
    // with no such game alive. Safe from any thread.
    static void clear();

    // While one is alive on a thread, that thread's loads take the working directory as it was when the batch
    // began instead of asking the system at every load: a level build asks for its few pictures over a thousand
    // times. A batch inside a batch changes nothing.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        bool outermost;  // this one read the working directory, and lets it go at its end
    };
};
