#pragma once

// What the program and the script runner (tallivar-script) say to each other over the
// runner's standard input and output. A frame is a kind byte, a 32-bit length and that many
// bytes: a list of fields, each a 32-bit length and its bytes. The runner sends one request
// and waits for its answer before it sends another.
//
// Every text is cut to kMaxText and a call carries at most kMaxArguments, so a frame never
// exceeds kMaxFrame: a script cannot make either side build more than that for the other.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw::scriptchannel {

// From the program: the context's method names, one frame each, then the source.
constexpr char kMethod = 'm';
constexpr char kSource = 's';
// The answer to a request, or the message of its failure (an error of the script at the call).
constexpr char kAnswer = 'a';
constexpr char kFailure = 'f';

// From the runner: requests (a text; for a call, the method's index and the arguments)...
constexpr char kPrint = 'p';
constexpr char kInput = 'i';
constexpr char kCall = 'c';
// ...and how the run ended (nothing; or the line and the message).
constexpr char kDone = 'd';
constexpr char kCompileError = 'e';
constexpr char kRuntimeError = 'r';

constexpr std::size_t kMaxText = 64 * 1024;
constexpr std::size_t kMaxArguments = 16;
constexpr std::size_t kHeaderSize = 5;
constexpr std::size_t kMaxFrame = (kMaxArguments + 1) * (4 + kMaxText);

// The text cut to at most max bytes, at the start of a UTF-8 character.
inline std::string_view Cut(std::string_view text, std::size_t max = kMaxText) {
    if (text.size() <= max) return text;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

inline void AppendLength(std::string& out, std::size_t length) {
    for (int shift = 0; shift < 32; shift += 8) out += char((length >> shift) & 0xFF);
}

inline std::size_t ReadLength(const char* bytes) {
    std::size_t length = 0;
    for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(bytes[i]);
    return length;
}

// A whole frame; the caller keeps to the limits (Cut, kMaxArguments), except for the source.
inline std::string Frame(char kind, const std::vector<std::string_view>& fields) {
    std::size_t size = 0;
    for (std::string_view field : fields) size += 4 + field.size();
    std::string out;
    out.reserve(kHeaderSize + size);
    out += kind;
    AppendLength(out, size);
    for (std::string_view field : fields) {
        AppendLength(out, field.size());
        out.append(field);
    }
    return out;
}

// The fields of a frame's body; false when the body is not a list of fields.
inline bool Fields(std::string_view body, std::vector<std::string_view>& fields) {
    fields.clear();
    while (!body.empty()) {
        if (body.size() < 4) return false;
        const std::size_t length = ReadLength(body.data());
        body.remove_prefix(4);
        if (length > body.size()) return false;
        fields.push_back(body.substr(0, length));
        body.remove_prefix(length);
    }
    return true;
}

}  // namespace fw::scriptchannel
