#pragma once
// A small HTTP server on 127.0.0.1 in the test process, serving one reply to every GET: a status,
// a body and headers, or no answer at all until released (or until the server stops).
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace PlatformTest {

class LoopbackServer {
public:
    struct Reply {
        int Status = 200;
        std::string Body = "{}";
        std::vector<std::pair<std::string, std::string>> Headers;
        bool Hang = false;  // never answers until released
    };

    LoopbackServer() {
        _server.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            ++_requests;
            Reply reply;
            {
                std::unique_lock lock(_mutex);
                reply = _reply;
                if (reply.Hang) {
                    _released.wait(lock, [this] { return _release; });
                    reply = _reply;
                    reply.Hang = false;
                }
            }
            response.status = reply.Status;
            for (const auto& [name, value] : reply.Headers)
                response.set_header(name, value);
            response.set_content(reply.Body, "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() is lost on a server whose loop has not started yet.
        while (!_server.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer() {
        Release();
        _server.stop();
        _thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // A reply that does not hang also answers the requests hanging so far.
    void Serve(Reply reply) {
        {
            std::lock_guard lock(_mutex);
            _reply = std::move(reply);
            _release = !_reply.Hang;
        }
        _released.notify_all();
    }
    void ServeJson(const nlohmann::json& document) { Serve({200, document.dump(), {}, false}); }
    // Hanging requests answer with the reply served now.
    void Release() {
        {
            std::lock_guard lock(_mutex);
            _release = true;
            _reply.Hang = false;
        }
        _released.notify_all();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/config"; }
    int Requests() const { return _requests.load(); }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _released;
    Reply _reply;
    bool _release = true;
    std::atomic<int> _requests{0};
};

}  // namespace PlatformTest
