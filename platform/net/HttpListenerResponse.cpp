#include "platform/net/HttpListenerResponse.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace ludo {

HttpListenerResponse HttpListenerResponse::Text(int status, std::string body, std::string contentType) {
    HttpListenerResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers.emplace_back("Content-Type", std::move(contentType));
    return response;
}

HttpListenerResponse HttpListenerResponse::Json(int status, std::string body) {
    return Text(status, std::move(body), "application/json; charset=utf-8");
}

HttpListenerResponse HttpListenerResponse::File(const std::string& path, std::string contentType) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            close(fd);
        }
        return Text(404, "not found\n");
    }
    HttpListenerResponse response;
    response.fileDescriptor = fd;
    response.fileSize = static_cast<std::uint64_t>(info.st_size);
    response.headers.emplace_back("Content-Type", std::move(contentType));
    return response;
}

}  // namespace ludo
