/*
 * Starts a Python https server as a child process and stops it again. The constructor makes a
 * certificate with openssl, forks the server with a pipe on its standard input and another on its
 * output, and waits for the line that names the port. Any failure on the way leaves the port at 0,
 * which is how ok() knows, with the reason in error_. The destructor undoes whatever was started.
 */
#include "share/TestWebServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

namespace {

// Full paths, because execv and execl do not search PATH.
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kOpenssl = "/usr/bin/openssl";

// Runs a program to its end with no shell between; its exit status, or -1.
int runProgram(const std::vector<std::string>& arguments) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // The pointers lead into `arguments`, which the child holds as its own copy until execv
        // replaces it; the closing null marks the end of the list.
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // _exit and not exit: the child must not run the test program's exit handlers or flush its
        // buffers a second time.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TestWebServer::TestWebServer(const std::filesystem::path& folder, const std::filesystem::path& workFolder)
    : certificate_(workFolder / "server-certificate.pem") {
    const std::string key = (workFolder / "server-key.pem").string();
    // -nodes leaves the key without a passphrase, so nobody is asked for one. The address stands
    // in subjectAltName because that is where clients look for it.
    const int made = runProgram({kOpenssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                 "-nodes", "-keyout", key, "-out", certificate_.string(), "-days", "2", "-subj",
                                 "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    if (made != 0) {
        error_ = "openssl req could not make the test certificate";
        return;
    }
    int toServer[2];
    int fromServer[2];
    if (pipe(toServer) != 0 || pipe(fromServer) != 0) {
        error_ = "no pipe";
        return;
    }
    const std::string script = std::string(PELLIMOR_SOURCE_DIR) + "/tests/share/world_server.py";
    const std::string lifetime = std::to_string(kLifetime.count());
    pid_ = fork();
    if (pid_ == 0) {
        dup2(toServer[0], STDIN_FILENO);
        dup2(fromServer[1], STDOUT_FILENO);
        // If the child kept this end, its own standard input could never reach its end when the
        // parent closes it.
        close(toServer[1]);
        close(fromServer[0]);
        execl(kPython, kPython, script.c_str(), folder.c_str(), certificate_.c_str(), key.c_str(), lifetime.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toServer[0]);
    // With the parent's copy closed, a server that dies early ends the read below at once instead
    // of using up the whole start limit.
    close(fromServer[1]);
    input_ = toServer[1];
    // "port N\n", within the start limit.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd wait = {fromServer[0], POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Held at 0 or above, since poll takes a negative timeout as waiting for ever.
        if (poll(&wait, 1, static_cast<int>(std::max<long>(0, left.count()))) <= 0) {
            break;
        }
        char buffer[64];
        const ssize_t got = read(fromServer[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(fromServer[0]);
    if (line.compare(0, 5, "port ") != 0) {
        error_ = "the test server did not start";
        return;
    }
    // "port 8443\n" gives 8443: the number starts after five characters and atoi stops at the line
    // end.
    port_ = std::atoi(line.c_str() + 5);
}

TestWebServer::~TestWebServer() {
    if (input_ >= 0) {
        close(input_);
    }
    // The check matters: kill with -1 would signal every process it may reach. waitpid then
    // collects the child, so no zombie stays behind.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

std::string TestWebServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

int TestWebServer::deadPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back. Without a listen a
    // connection to it is refused; 0 is returned if binding fails.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(socket);
    return port;
}

}  // namespace testing_support
