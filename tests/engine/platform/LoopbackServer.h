// A one-thread HTTP server on 127.0.0.1 for the internet probe's tests: it answers, holds the
// line until released, or talks nonsense. It stops by itself after a bounded time.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace platformtest {

// Accepts connections on a port of the kernel's choosing and serves them one after another on a
// worker thread, each with the reply its mode selects. One mutex and one condition variable carry
// news both ways: to the test that a connection came in, to the worker that a held request may go.
// A test builds the server, hands its url or port to the code under test and, to catch a request
// in flight, uses Hold mode with WaitForConnection before Release. Destruction ends a hold as
// well.
class LoopbackServer {
public:
    enum class Mode { Answer204, AnswerBody, Hold, Garbage };

    explicit LoopbackServer(Mode mode) : mode_(mode) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname below reads back which one it was.
        addr.sin_port = 0;
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listen_, 8);
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket already listens and the members declared after thread_ are
        // constructed. A client that connects before the first accept waits in the backlog.
        thread_ = std::thread([this] { Run(); });
    }

    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // Wakes a worker waiting in Hold mode; otherwise join could block for up to 20
            // seconds.
            released_ = true;
        }
        changed_.notify_all();
        thread_.join();
        close(listen_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path = "/probe") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int connections() const { return connections_; }
    // Answers sent so far (Hold mode: only after Release, or after holding 20 seconds).
    int replies() const { return replies_; }

    // Hold mode: answer the waiting request now.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    bool WaitForConnection(double seconds) {
        std::unique_lock lock(mutex_);
        // A connection counted earlier returns true at once. Counting happens at accept, so the
        // request may not have been read yet.
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return connections_ > 0; });
    }

    // A port on which nothing listens (it was bound a moment ago and let go).
    static int ClosedPort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        close(s);
        return ntohs(addr.sin_port);
    }

private:
    void Run() {
        // Checked only between connections: a hold begun at second 29 can last until about second
        // 49.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
            }
            pollfd p{listen_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            int c = accept(listen_, nullptr, nullptr);
            if (c < 0) continue;
            {
                std::lock_guard lock(mutex_);
                ++connections_;
            }
            changed_.notify_all();
            Serve(c);
            close(c);
        }
    }

    void Serve(int c) {
        std::string request;
        char buf[1024];
        // The headers may arrive in several pieces, so read on until the blank line that ends
        // them. A client that hangs up or stays silent for 2 seconds gets no reply and is not
        // counted in replies_.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) return;
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, size_t(n));
        }
        std::string reply;
        switch (mode_) {
            case Mode::Answer204: reply = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"; break;
            case Mode::AnswerBody:
                // Promises 1000000 bytes but sends 65536 and closes, so only a client content with
                // less than the whole body succeeds.
                reply = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\nConnection: close\r\n\r\n" +
                        std::string(64 * 1024, 'x');
                break;
            case Mode::Garbage: reply = "hello there, this is no web server\r\n"; break;
            case Mode::Hold: {
                std::unique_lock lock(mutex_);
                changed_.wait_for(lock, std::chrono::seconds(20), [&] { return released_; });
                reply = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
                break;
            }
        }
        // The client may have given up during a hold; without MSG_NOSIGNAL, writing to its closed
        // socket could kill the test process with SIGPIPE.
        send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
        ++replies_;
    }

    Mode mode_;
    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int connections_ = 0;
    std::atomic<int> replies_{0};
    bool released_ = false;
    bool stopping_ = false;
};

}  // namespace platformtest
