/*
 * Turns the events of a run into lines of JSON text. Each event method builds the text of its own
 * members, escaping strings through Quote, and hands it to Write, which puts the time and the kind
 * in front and sends the finished line out. Write drops lines while no output is open, so events
 * may arrive before Open or after it has failed. One mutex covers both opening and writing.
 */
#include "client/Trace.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/ViewObject.h"

Trace::~Trace() {
    // Only a file that Open opened is closed here; standard output belongs to the process.
    if (ownsFile_ && out_ != nullptr) {
        std::fclose(out_);
    }
}

bool Trace::Open(const std::string& path) {
    std::lock_guard lock(lock_);
    if (path == "-") {
        out_ = stdout;
        ownsFile_ = false;
    } else {
        // Mode "w" empties an existing file. On failure out_ is null, so ownsFile_ is false and
        // the destructor has nothing to close.
        out_ = std::fopen(path.c_str(), "w");
        ownsFile_ = out_ != nullptr;
    }
    start_ = std::chrono::steady_clock::now();
    return out_ != nullptr;
}

std::string Trace::Quote(std::string_view text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The length is passed along because a string_view need not end in a zero character.
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string Trace::PathOf(const ludo::ViewObject& object) {
    // Parents are reached from the object upwards, so the chain is collected first and then
    // written in reverse, root first.
    std::vector<const ludo::ViewObject*> chain;
    for (const ludo::ViewObject* at = &object; at != nullptr; at = at->Parent()) {
        chain.push_back(at);
    }
    std::string path;
    if (const ludo::Scene* scene = object.GetScene()) {
        path = scene->Name();
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // Without a scene the path starts with the root object's name and no slash in front.
        if (!path.empty()) {
            path += '/';
        }
        path += (*it)->Name();
    }
    return path;
}

void Trace::OnRequest(const std::string& printableJson) {
    // A text that is no request record is written as a string, so the line stays JSON.
    Write("request", "\"body\":" + (printableJson.starts_with('{') ? printableJson : Quote(printableJson)));
}

void Trace::OnMessage(const std::string& json) {
    // The intake accepted it, so it is one JSON object; it goes in as received.
    Write("message", "\"body\":" + json);
}

void Trace::OnHttp(const std::string& method, const std::string& url, long status) {
    Write("http",
          "\"method\":" + Quote(method) + ",\"url\":" + Quote(url) + ",\"status\":" + std::to_string(status));
}

void Trace::OnScene(const std::string& event, const std::string& name) {
    Write("scene", "\"event\":" + Quote(event) + ",\"name\":" + Quote(name));
}

void Trace::OnTap(const ludo::ViewObject& object, bool taken) {
    Write("tap", "\"path\":" + Quote(PathOf(object)) + ",\"ok\":" + (taken ? "true" : "false"));
}

void Trace::OnScript(const std::string& name, const std::vector<std::string>& args) {
    std::string list;
    for (const std::string& arg : args) {
        // A quoted argument has at least its two quote marks, so the list is empty only before the
        // first one: the arguments a and an empty text give "a","".
        list += (list.empty() ? "" : ",") + Quote(arg);
    }
    Write("script", "\"name\":" + Quote(name) + ",\"args\":[" + list + "]");
}

void Trace::OnPagePaint(const std::string& url, bool shown) {
    Write("pagePaint", "\"url\":" + Quote(url) + ",\"shown\":" + (shown ? "true" : "false"));
}

void Trace::Dump(const std::string& objects) {
    Write("dump", "\"objects\":" + objects);
}

void Trace::Exit(int code) {
    Write("exit", "\"code\":" + std::to_string(code));
}

void Trace::Note(std::string_view kind, const std::string& members) {
    Write(kind, members);
}

void Trace::Write(std::string_view kind, const std::string& members) {
    std::lock_guard lock(lock_);
    if (out_ == nullptr) {
        return;
    }
    // The time is taken under the lock, so the times never go down from one line to the next.
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char head[64];
    // After 1.5 seconds a tap line begins {"t":1.500,"kind":"tap" and the members follow after a
    // comma.
    std::snprintf(head, sizeof head, "{\"t\":%.3f,\"kind\":", t);
    std::string line = head + Quote(kind);
    if (!members.empty()) {
        line += ',' + members;
    }
    line += "}\n";
    std::fwrite(line.data(), 1, line.size(), out_);
    // Flushed line by line, so a run that ends abruptly still leaves the lines written before.
    std::fflush(out_);
}
