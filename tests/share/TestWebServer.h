#pragma once

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <string>

namespace testing_support {

// A real https server on the loopback address for the tests of fetching (tests/share/world_server.py under Debian's
// python3), serving one folder on a free port, with a certificate made for 127.0.0.1 when the server starts
// (openssl req). The server stops when this object goes, and by itself after a bounded lifetime in any case.
class TestWebServer {
public:
    static constexpr std::chrono::seconds kLifetime{120};
    static constexpr std::chrono::seconds kStartLimit{15};

    // Starts serving `folder`; the certificate and key are written to `workFolder`. ok() tells whether it runs.
    TestWebServer(const std::filesystem::path& folder, const std::filesystem::path& workFolder);
    ~TestWebServer();
    TestWebServer(const TestWebServer&) = delete;
    TestWebServer& operator=(const TestWebServer&) = delete;

    bool ok() const { return port_ != 0; }
    const std::string& error() const { return error_; }
    int port() const { return port_; }
    // "https://127.0.0.1:PORT/" followed by `path`.
    std::string url(const std::string& path) const;
    // The certificate to trust, as a WorldFetch::Limits::caFile.
    std::string certificate() const { return certificate_.string(); }

    // A port on the loopback address where nothing listens: bound, read and closed again.
    static int deadPort();

private:
    std::filesystem::path certificate_;
    pid_t pid_ = -1;
    int input_ = -1;  // the server's standard input: closing it stops the server
    int port_ = 0;
    std::string error_;
};

}  // namespace testing_support
