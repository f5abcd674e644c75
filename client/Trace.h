#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RunObserver.h"

// The run's trace: one JSON object per line, each with `t` (seconds of real time since the trace was
// opened) and `kind`. It watches the run as its observer; the client adds the dumps and the exit line.
// Lines may come from any thread and are written whole, one at a time.
class Trace : public ludo::RunObserver {
  public:
    Trace() = default;
    ~Trace() override;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // "-" writes to standard output. False when the file cannot be opened.
    bool Open(const std::string& path);
    bool IsOpen() const { return out_ != nullptr; }

    void OnRequest(const std::string& printableJson) override;
    void OnMessage(const std::string& json) override;
    void OnHttp(const std::string& method, const std::string& url, long status) override;
    void OnScene(const std::string& event, const std::string& name) override;
    void OnTap(const ludo::ViewObject& object, bool taken) override;
    // "script" with the page function's `name` and its printable `args` (the lobby leaves out those that
    // carry a credential or a code).
    void OnScript(const std::string& name, const std::vector<std::string>& args) override;
    void OnPagePaint(const std::string& url, bool shown) override;

    // `objects` is the JSON array of a scene dump.
    void Dump(const std::string& objects);
    void Exit(int code);
    // A line of the client's own (autoplay, replay, control): `members` is the JSON text of the members
    // after `t` and `kind`, without braces, or empty.
    void Note(std::string_view kind, const std::string& members);

    // The path of an object from its scene: "GamePlayScene/Board/Seat0/dice_Obj".
    static std::string PathOf(const ludo::ViewObject& object);
    // A JSON string literal of `text`.
    static std::string Quote(std::string_view text);

  private:
    void Write(std::string_view kind, const std::string& members);

    std::mutex lock_;
    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};
