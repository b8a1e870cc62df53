#pragma once

#include <unistd.h>

#include <utility>

namespace fw {

// A file descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Hands the descriptor over: it is no longer closed here.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace fw
