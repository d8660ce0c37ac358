#pragma once
// A small HTTP server on the loopback address for the remote configuration tests: serves one
// body (or one status) at "/template.json", counts requests, stops with the test.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

class LoopbackServer {
public:
    LoopbackServer() {
        _server.Get("/template.json", [this](const httplib::Request&, httplib::Response& res) {
            ++_requests;
            std::lock_guard lock(_mutex);
            res.status = _status;
            res.set_content(_body, "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer() {
        _server.stop();
        _thread.join();
    }
    void Serve(std::string body, int status = 200) {
        std::lock_guard lock(_mutex);
        _body = std::move(body);
        _status = status;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/template.json"; }
    int Requests() const { return _requests; }

private:
    httplib::Server _server;
    std::mutex _mutex;
    std::string _body = "{}";
    int _status = 200;
    int _port = 0;
    std::atomic<int> _requests{0};
    std::thread _thread;
};
