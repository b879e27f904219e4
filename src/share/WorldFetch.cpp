/*
 * Fetches one https address into memory on a thread of its own, within a size cap and time limits.
 * start() turns down what needs no transfer, then hands over to run(), which drives libcurl
 * through the callbacks and turns the outcome into one state and one line of text. Both ways end
 * in finish(), so a caller sees a refusal just as it sees a network failure. An object carries one
 * transfer at a time: start() first cancels and joins the one before, which leaves its plain
 * fields free to be reset.
 */
#include "share/WorldFetch.h"

#include "core/OutsideFile.h"
#include "core/TextReader.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <mutex>

namespace {

constexpr const char* kHttps = "https://";
constexpr const char* kUserAgent = "Pellimor";
constexpr long kOk = 200;
constexpr long kFirstRedirect = 300;
constexpr long kLastRedirect = 399;

// Several fetches may start side by side on their own threads, while libcurl's global setup is to
// be done once; call_once makes the others wait for it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The host part of an address: what stands between "://" and the next '/', ':' or '?', brackets kept off.
std::string hostOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    if (start < url.size() && url[start] == '[') {
        // Brackets hold an IPv6 host, whose own colons would otherwise end it too early:
        // "[::1]:8443/list" gives "::1". Without the closing bracket the host is empty.
        const std::size_t close = url.find(']', start);
        return close == std::string::npos ? "" : url.substr(start + 1, close - start - 1);
    }
    const std::size_t end = url.find_first_of("/:?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

// libcurl takes plain function pointers, so these are static and get the fetch back through the
// user pointer that run() registers.
struct WorldFetchCallbacks {
    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* fetch = static_cast<WorldFetch*>(user);
        const std::size_t length = size * count;
        // Tested before appending, so bytes_ never exceeds the cap: with 900 of 1000 bytes held, a
        // piece of 100 is taken and one of 101 ends the transfer. This also catches a server that
        // states no size in advance.
        if (fetch->bytes_.size() + length > fetch->maxBytes_) {
            fetch->tooLong_ = true;
            return 0;  // curl stops with a write error
        }
        fetch->bytes_.append(data, length);
        // An atomic copy of the size, so progress can be read from another thread without touching
        // bytes_ while it grows.
        fetch->received_.store(fetch->bytes_.size());
        return length;
    }
    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A value other than zero makes libcurl abort, which is how cancel() reaches a transfer
        // that is under way.
        return static_cast<WorldFetch*>(user)->cancelled_.load() ? 1 : 0;
    }
};

WorldFetch::~WorldFetch() {
    // The thread works on this object, so it has to be over before the members go.
    cancel();
}

// Blocks until the thread has ended, which may take until libcurl's next progress call. With no
// thread running it only sets the flag.
void WorldFetch::cancel() {
    cancelled_.store(true);
    if (thread_.joinable()) {
        thread_.join();
    }
}

void WorldFetch::start(const std::string& url, std::uint64_t maxBytes, Length length, const Limits& limits) {
    cancel();
    // Cleared after the join: any earlier and the old transfer could miss its cancellation and run
    // on.
    cancelled_.store(false);
    received_.store(0);
    maxBytes_ = maxBytes;
    length_ = length;
    tooLong_ = false;
    bytes_.clear();
    error_.clear();
    // The comparison is exact, so an address with its scheme in capitals is refused as well.
    if (url.compare(0, std::char_traits<char>::length(kHttps), kHttps) != 0) {
        finish(State::Failed, TextReader::excerpt(url) + ": not an https address, not fetched");
        return;
    }
    // A loopback address is let through without a network, since it needs no outside connection.
    if (!loopbackHost(url) && !networkUp()) {
        finish(State::Failed, "No network: this machine has no connection but its own loopback");
        return;
    }
    // Stored before the thread starts; afterwards it could overwrite the result of a transfer that
    // ended very quickly.
    state_.store(State::Running);
    thread_ = std::thread(&WorldFetch::run, this, url, limits);
}

bool WorldFetch::waitFor(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns at once when the fetch is already over, and false when the limit passes first. The
    // predicate also covers spurious wakeups.
    return finishedSignal_.wait_for(lock, limit, [this] { return finished(); });
}

void WorldFetch::finish(State state, std::string error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state == State::Failed) {
        // A failed transfer leaves no partial bytes behind for a caller to take.
        bytes_.clear();
    }
    error_ = std::move(error);
    // Stored after the bytes and the error are settled, so whoever sees the fetch finished finds
    // both in their final form.
    state_.store(state);
    finishedSignal_.notify_all();
}

void WorldFetch::run(std::string url, Limits limits) {
    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        finish(State::Failed, "the network library could not start");
        return;
    }
    // Has to outlive the transfer, as libcurl writes into it. It starts empty so that the test
    // further down can tell whether a message was given.
    char curlError[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect is refused, wherever it points
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);        // on a thread: no alarm signal for the lookup's timeout
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    // Gives up when the speed stays under the floor for this many seconds, independently of the
    // total time, so a caller may raise that for a large file and still drop a stalled one.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    // Lets libcurl refuse at once when the server states too large a size; the write callback
    // covers the rest.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WorldFetchCallbacks::write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // The progress callback is not called while this option is at its default, and cancelling
    // depends on it.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &WorldFetchCallbacks::progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // With no file named, libcurl keeps its own default certificates.
    if (!limits.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, limits.caFile.c_str());
    }
    const CURLcode code = curl_easy_perform(curl);
    // Stays 0 when no answer came, and has to be read before the handle is cleaned up.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    const std::string name = TextReader::excerpt(url);
    const std::string cap = OutsideFile::sizeInWords(maxBytes_);
    // The fetch's own reasons are tested first, because libcurl reports them only as a general
    // abort or write error. Cancelling wins even over a transfer that had completed.
    if (cancelled_.load()) {
        finish(State::Failed, name + ": cancelled");
    } else if (tooLong_ || code == CURLE_FILESIZE_EXCEEDED) {
        finish(State::Failed, name + ": larger than the " + cap + " the index allows; cut off and refused");
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        finish(State::Failed, name + ": the server stalled or was too slow; given up");
    } else if (code == CURLE_COULDNT_RESOLVE_HOST) {
        finish(State::Failed, name + ": no such host, or no network to find it by");
    } else if (code == CURLE_COULDNT_CONNECT) {
        finish(State::Failed, name + ": nothing answers at that address");
    } else if (code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR) {
        finish(State::Failed, name + ": the server cut the connection before the end; refused");
    } else if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE) {
        finish(State::Failed, name + ": the host's certificate is not one to trust");
    } else if (code != CURLE_OK) {
        finish(State::Failed,
               name + ": " +
                   (curlError[0] != '\0' ? TextReader::escaped(curlError) : std::string(curl_easy_strerror(code))));
    } else if (status >= kFirstRedirect && status <= kLastRedirect) {
        finish(State::Failed,
               name + ": the server sends it elsewhere (" + std::to_string(status) + "); redirects are never followed");
    } else if (status != kOk) {
        finish(State::Failed, name + ": the server answered " + std::to_string(status));
    } else if (length_ == Length::Exactly && bytes_.size() != maxBytes_) {
        finish(State::Failed, name + ": " + std::to_string(bytes_.size()) + " bytes, not the " +
                                  std::to_string(maxBytes_) + " its index says; refused");
    } else {
        finish(State::Done, "");
    }
}

bool WorldFetch::loopbackHost(const std::string& url) {
    const std::string host = hostOf(url);
    // Demands digits and dots only, so a host name that merely begins with "127." does not pass
    // for a loopback address.
    const bool dotted = !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
    return host == "localhost" || host == "::1" || (dotted && host.compare(0, 4, "127.") == 0);
}

// One interface is enough: it must be up and running, hold an IPv4 or IPv6 address and not be the
// loopback. The loop stops at the first such one.
bool WorldFetch::networkUp() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return true;  // cannot tell: let the fetch find out
    }
    bool up = false;
    for (ifaddrs* each = interfaces; each != nullptr && !up; each = each->ifa_next) {
        const bool running = (each->ifa_flags & IFF_UP) != 0 && (each->ifa_flags & IFF_RUNNING) != 0;
        // An interface may have no address at all, so the pointer is tested before its family is
        // read.
        const bool address = each->ifa_addr != nullptr &&
                             (each->ifa_addr->sa_family == AF_INET || each->ifa_addr->sa_family == AF_INET6);
        up = running && address && (each->ifa_flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(interfaces);
    return up;
}
