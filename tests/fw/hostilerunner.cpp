// A script runner that is not the real one, as anyone could put in its place: it says what
// TALLIVAR_HOSTILE names, whatever the bounds of the channel, to show that the program holds
// to them itself.
//
//   print      one print of a text as long as a frame may be, all line breaks
//   call       a call of the first method with 1,000 arguments, the first of a million bytes
//   error      a runtime error at line 7 whose message is a million bytes
//   frame      a frame longer than any frame may be
//   flood      a print, and bytes without end after it

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "scriptrunner/scriptchannel.h"

namespace {

namespace channel = fw::scriptchannel;

void WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(3);
        bytes.remove_prefix(std::size_t(n));
    }
}

bool ReadAll(char* into, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = read(STDIN_FILENO, into + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// The program's next frame; its kind, or 0 once the program is gone.
char ReadFrame() {
    char header[channel::kHeaderSize];
    if (!ReadAll(header, sizeof header)) return 0;
    std::string body(channel::ReadLength(header + 1), '\0');
    if (!ReadAll(body.data(), body.size())) return 0;
    return header[0];
}

// A frame as the real runner builds it, but of any size.
std::string Frame(char kind, const std::vector<std::string>& fields) {
    std::vector<std::string_view> views(fields.begin(), fields.end());
    return channel::Frame(kind, views);
}

}  // namespace

int main() {
    while (ReadFrame() == channel::kMethod) {
    }
    const char* mode = std::getenv("TALLIVAR_HOSTILE");
    const std::string_view what = mode ? mode : "";
    const std::size_t frameText = channel::kMaxFrame - 4;
    if (what == "print") {
        WriteAll(Frame(channel::kPrint, {std::string(frameText, '\n')}));
        ReadFrame();
    } else if (what == "call") {
        std::vector<std::string> fields{"0", std::string(1'000'000, 'x')};
        fields.resize(1'001);
        WriteAll(Frame(channel::kCall, fields));
        ReadFrame();
    } else if (what == "error") {
        WriteAll(Frame(channel::kRuntimeError, {"7", std::string(1'000'000, 'e')}));
        _exit(0);
    } else if (what == "frame") {
        std::string header(1, channel::kPrint);
        channel::AppendLength(header, channel::kMaxFrame + 1);
        WriteAll(header);
        WriteAll(std::string(channel::kMaxFrame + 1, 'x'));
    } else if (what == "flood") {
        const std::string junk(1 << 16, 'x');
        WriteAll(Frame(channel::kPrint, {"flood"}) + junk);
        for (;;) WriteAll(junk);
    }
    WriteAll(Frame(channel::kDone, {}));
    _exit(0);
}
