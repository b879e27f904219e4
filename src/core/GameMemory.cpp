/*
 * Replaces the program's global `new` and `delete`, and implements the per-game memory they draw
 * on. A constructor claims one slot of a single large address reservation and puts a book at its
 * start; a `Use` then points the thread at that memory, so `new` reaches allocate(). Freed blocks
 * go on lists kept in the book, one list for each size class, and are handed out again from there.
 * Frees are routed by address, not by the thread's current memory. The slot table is shared by all
 * threads and guarded by a lock, while a book has none and relies on one thread using its game.
 */
#include "core/GameMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

constexpr std::size_t kTag = 16;          // bytes before every block: its size class and where the block starts
constexpr std::size_t kGrain = 16;        // the smallest block and the alignment every block has
constexpr std::size_t kFineUpTo = 512;    // blocks up to this size come in steps of kGrain
constexpr std::size_t kQuarterSteps = 4;  // above it, four sizes to each doubling
constexpr std::size_t kFineClasses = kFineUpTo / kGrain;
// Doublings from kFineUpTo to the whole reach, four classes each.
constexpr std::size_t kClasses = kFineClasses + kQuarterSteps * 20;
constexpr std::uint32_t kTagMark = 0x47414d45;  // says a tag was written by this allocator

struct Tag {
    std::uint32_t sizeClass;
    std::uint32_t mark;
    std::uint64_t offset;  // from the block's start to the address handed out
};
// allocate() writes sizeof(Tag) bytes into the kTag bytes just before the handed address; a larger
// tag would run into the caller's data.
static_assert(sizeof(Tag) == kTag);

// The full size of a class, tag included. Class 7 is 8 * 16 = 128 bytes; class 33 is one step past
// the first class above 512, so 512 + 128 * 2 = 768.
std::size_t classSize(std::size_t sizeClass) {
    if (sizeClass < kFineClasses) {
        return (sizeClass + 1) * kGrain;
    }
    const std::size_t above = sizeClass - kFineClasses;
    const std::size_t doubling = kFineUpTo << (above / kQuarterSteps);
    return doubling + doubling / kQuarterSteps * (above % kQuarterSteps + 1);
}

// The smallest class that holds `size`: 116 bytes gives 115 / 16 = 7, and 700 passes over class 32
// (640) to reach 33 (768). A size beyond the last class gives kClasses, which is no valid index.
std::size_t classFor(std::size_t size) {
    if (size <= kFineUpTo) {
        return size == 0 ? 0 : (size - 1) / kGrain;
    }
    std::size_t sizeClass = kFineClasses;
    while (sizeClass < kClasses && classSize(sizeClass) < size) {
        ++sizeClass;
    }
    return sizeClass;
}

// The ranges of every game, reserved once as one block of addresses with no memory behind them.
struct Ranges {
    unsigned char* base = nullptr;
    // Atomic because release() reads it without taking the lock.
    std::array<std::atomic<bool>, GameMemory::kGames> inUse{};
    std::array<std::uint64_t, GameMemory::kGames> freedAt{};  // when each was last given back, by a count
    std::uint64_t gives = 0;
    std::mutex lock;
};

// Built with malloc and placement new, so that making the table does not go through the replaced
// `new` below and land in a game's range.
Ranges& ranges() {
    // Never destroyed: blocks of game memory may be freed while the program ends.
    static Ranges* kept = new (std::malloc(sizeof(Ranges))) Ranges();
    return *kept;
}

// A copy of Ranges::base that holds() and release() can read without the lock. It is null until
// the first game is made, so until then every block counts as the heap's.
std::atomic<unsigned char*> reservedBase{nullptr};

// Reserves kReach * kGames addresses, 16 GiB, on the first call and gives the same base
// afterwards. After a failure the base stays null, so the next game tries again.
unsigned char* reserve() {
    Ranges& all = ranges();
    std::lock_guard<std::mutex> held(all.lock);
    if (all.base == nullptr) {
        void* block = mmap(nullptr, GameMemory::kReach * GameMemory::kGames, PROT_NONE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (block == MAP_FAILED) {
            throw std::bad_alloc();
        }
        all.base = static_cast<unsigned char*>(block);
        reservedBase.store(all.base, std::memory_order_release);
    }
    return all.base;
}

// Each thread starts with null, so it allocates from the heap until a `Use` is made on it.
thread_local GameMemory* currentMemory = nullptr;

}  // namespace

// At the start of every game's range: the allocator's own book, copied with the game.
struct GameMemory::Book {
    // Since the book lies inside the range, this count and the free lists are copied and restored
    // together with the blocks they describe.
    std::size_t used;            // bytes from the range's start handed out so far
    void* freeBlocks[kClasses];  // by size class, blocks given back, each holding the next one's address
};

GameMemory::GameMemory() {
    unsigned char* base = reserve();
    Ranges& all = ranges();
    {
        std::lock_guard<std::mutex> held(all.lock);
        std::size_t chosen = kGames;
        for (std::size_t s = 0; s < kGames; ++s) {
            // Slots never used have freedAt 0 and go first, then the one given back earliest. This
            // puts off reusing a range, so its old addresses stay unreadable for as long as
            // possible.
            if (!all.inUse[s].load() && (chosen == kGames || all.freedAt[s] < all.freedAt[chosen])) {
                chosen = s;
            }
        }
        if (chosen == kGames) {
            throw std::bad_alloc();
        }
        slot = chosen;
        all.inUse[slot].store(true);
    }
    unsigned char* start = base + slot * kReach;
    if (mprotect(start, kReach, PROT_READ | PROT_WRITE) != 0) {
        // A destructor does not run for a constructor that throws, so the slot must be given back
        // here.
        std::lock_guard<std::mutex> held(all.lock);
        all.inUse[slot].store(false);
        throw std::bad_alloc();
    }
    book = reinterpret_cast<Book*>(start);
    std::memset(book, 0, sizeof(Book));
    // The first block starts past the book, rounded up to kGrain: with 8-byte pointers the book is
    // 8 + 112 * 8 = 904 bytes, so `used` starts at 912. Class sizes are multiples of 16 too, which
    // keeps every block aligned.
    book->used = (sizeof(Book) + kGrain - 1) / kGrain * kGrain;
}

// No `Use` of this memory may still be in force, or `new` would follow a pointer to a dead object.
// The slot is marked free last, so no new game can claim the range while its pages are being
// dropped.
GameMemory::~GameMemory() {
    Ranges& all = ranges();
    unsigned char* start = reinterpret_cast<unsigned char*>(book);
    madvise(start, kReach, MADV_DONTNEED);
    mprotect(start, kReach, PROT_NONE);
    std::lock_guard<std::mutex> held(all.lock);
    all.freedAt[slot] = ++all.gives;
    all.inUse[slot].store(false);
}

GameMemory::Use::Use(GameMemory& memory) : before(currentMemory) {
    currentMemory = &memory;
}

// Puts back what was current before, so nested `Use` and `Outside` scopes must end on their own
// thread in the reverse order of their making.
GameMemory::Use::~Use() {
    currentMemory = before;
}

GameMemory::Outside::Outside() : before(currentMemory) {
    currentMemory = nullptr;
}

GameMemory::Outside::~Outside() {
    currentMemory = before;
}

GameMemory* GameMemory::current() {
    return currentMemory;
}

std::size_t GameMemory::gamesAlive() {
    Ranges& all = ranges();
    std::lock_guard<std::mutex> held(all.lock);
    std::size_t alive = 0;
    for (const auto& inUse : all.inUse) {
        alive += inUse.load() ? 1 : 0;
    }
    return alive;
}

// Looks only at the address, so a block of a game already gone still counts and goes to release(),
// not to std::free, which never handed it out.
bool GameMemory::holds(const void* block) {
    const unsigned char* base = reservedBase.load(std::memory_order_acquire);
    const auto* at = static_cast<const unsigned char*>(block);
    return base != nullptr && at >= base && at < base + kReach * kGames;
}

void* GameMemory::allocate(std::size_t size, std::size_t alignment) {
    const std::size_t extra = alignment > kGrain ? alignment : 0;
    // Compared by subtraction, because adding to a size near the largest std::size_t would wrap
    // round to a small one.
    if (size > kReach - extra - kTag) {
        throw std::bad_alloc();
    }
    // A request for 100 bytes needs 116 with its tag and gets a 128-byte block. With alignment 64
    // it asks for 180 and gets 192, which leaves room to move the address up.
    const std::size_t sizeClass = classFor(size + extra + kTag);
    if (sizeClass >= kClasses) {
        throw std::bad_alloc();
    }
    unsigned char* block = static_cast<unsigned char*>(book->freeBlocks[sizeClass]);
    if (block != nullptr) {
        // Takes the first block off the list: its opening bytes hold the address of the next one,
        // or null at the end.
        std::memcpy(&book->freeBlocks[sizeClass], block, sizeof(void*));
    } else {
        const std::size_t bytes = classSize(sizeClass);
        // Blocks are not split or merged, so a freed block serves only its own class, and a game
        // can run out here while other classes still have free blocks.
        if (bytes > kReach - book->used) {
            throw std::bad_alloc();
        }
        block = reinterpret_cast<unsigned char*>(book) + book->used;
        book->used += bytes;
    }
    unsigned char* handed = block + kTag;
    if (extra != 0) {
        const auto address = reinterpret_cast<std::uintptr_t>(handed);
        // With alignment 64 and a block at an address ending in 0x20, the address after the tag
        // ends in 0x30 and moves up 16 to 0x40; the tag then records an offset of 32.
        handed += (alignment - address % alignment) % alignment;
    }
    const Tag tag{static_cast<std::uint32_t>(sizeClass), kTagMark, static_cast<std::uint64_t>(handed - block)};
    std::memcpy(handed - kTag, &tag, sizeof(Tag));
    return handed;
}

void GameMemory::release(void* block) {
    auto* handed = static_cast<unsigned char*>(block);
    const unsigned char* base = reservedBase.load(std::memory_order_acquire);
    // The slot comes from the address alone, so a block returns to its own game whichever memory
    // is current: one 300 MiB past the base is in slot 1.
    const std::size_t slot = static_cast<std::size_t>(handed - base) / kReach;
    // Must come before the tag is read, since the pages of a game that is gone are unreadable.
    if (!ranges().inUse[slot].load(std::memory_order_relaxed)) {
        return;  // its game is gone, and its memory with it
    }
    Tag tag;
    std::memcpy(&tag, handed - kTag, sizeof(Tag));
    if (tag.mark != kTagMark || tag.sizeClass >= kClasses) {
        std::abort();  // not a block this allocator handed out: the game's memory is damaged
    }
    Book* book = reinterpret_cast<Book*>(const_cast<unsigned char*>(base) + slot * kReach);
    unsigned char* start = handed - tag.offset;
    // The link is written at the block's start, where it can overlap the tag, which is why the tag
    // was copied out first.
    std::memcpy(start, &book->freeBlocks[tag.sizeClass], sizeof(void*));
    book->freeBlocks[tag.sizeClass] = start;
}

std::size_t GameMemory::usedBytes() const {
    return book->used;
}

// `into` must keep its storage outside this game's range: growing it inside would change the book
// while it is being copied.
void GameMemory::copyOut(std::vector<unsigned char>& into) const {
    into.resize(book->used);
    std::memcpy(into.data(), book, book->used);
}

// The bytes hold absolute addresses, in the free lists as well as in the game's objects, so they
// are only good in the range they came from. `used` goes back with them, and later allocations
// reuse the space above it.
void GameMemory::copyIn(const std::vector<unsigned char>& from) {
    std::memcpy(book, from.data(), std::min(from.size(), kReach));
}

// Every `new` and `delete` of the program: in the thread's game memory while it has one, else the process's heap;
// a block is freed where its address says it came from.
namespace {

void* heapBlock(std::size_t size, std::size_t alignment) {
    if (size == 0) {
        // malloc(0) may return null, which would look like a failure here.
        size = 1;
    }
    if (alignment <= alignof(std::max_align_t)) {
        if (void* block = std::malloc(size)) {
            return block;
        }
        throw std::bad_alloc();
    }
    void* block = nullptr;
    // Its blocks are freed with std::free just as malloc's are, so freeBlock() need not know the
    // alignment.
    if (posix_memalign(&block, alignment, size) != 0) {
        throw std::bad_alloc();
    }
    return block;
}

void* newBlock(std::size_t size, std::size_t alignment) {
    if (GameMemory* memory = currentMemory) {
        return memory->allocate(size, alignment);
    }
    return heapBlock(size, alignment);
}

void freeBlock(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    if (GameMemory::holds(block)) {
        GameMemory::release(block);
        return;
    }
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return newBlock(size, kGrain);
}
void* operator new[](std::size_t size) {
    return newBlock(size, kGrain);
}
// The nothrow forms turn the std::bad_alloc of either source into null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return newBlock(size, kGrain);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return newBlock(size, kGrain);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return newBlock(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return newBlock(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return newBlock(size, static_cast<std::size_t>(alignment));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return newBlock(size, static_cast<std::size_t>(alignment));
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept {
    freeBlock(block);
}
void operator delete[](void* block) noexcept {
    freeBlock(block);
}
// The size and alignment passed to these forms are not needed: a game block's tag records its
// class and offset, and the heap keeps its own account.
void operator delete(void* block, std::size_t) noexcept {
    freeBlock(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    freeBlock(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    freeBlock(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    freeBlock(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    freeBlock(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    freeBlock(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    freeBlock(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    freeBlock(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    freeBlock(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    freeBlock(block);
}
