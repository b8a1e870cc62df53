// The hand-over reader on any bytes, taken whole and in two pieces that the input's first two
// bytes choose: nothing may crash or read past what it is given; where the bytes were cut
// changes nothing; nothing past a message's end is read; and a whole message is the framing of
// the paths it gives.

#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>

#include "fw/instancechannel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fw::HandOverReader;
    if (size < 2) return 0;
    const QByteArrayView input(reinterpret_cast<const char*>(data) + 2,
                               static_cast<qsizetype>(size) - 2);
    const qsizetype cut = (data[0] | data[1] << 8) % (input.size() + 1);
    HandOverReader whole, pieces;
    whole.Take(input);
    pieces.Take(input.first(cut));
    pieces.Take(input.sliced(cut));
    if (whole.GetState() != pieces.GetState() || whole.Taken() != pieces.Taken() ||
        whole.Count() != pieces.Count() || whole.Paths() != pieces.Paths() ||
        whole.Held() != pieces.Held()) {
        std::abort();
    }
    if (whole.Taken() > input.size()) std::abort();
    switch (whole.GetState()) {
        case HandOverReader::State::Incomplete:
            if (whole.Taken() != input.size()) std::abort();
            break;
        case HandOverReader::State::Complete:
            if (HandOverReader::Frame(whole.Paths()) != input.first(whole.Taken())) std::abort();
            break;
        case HandOverReader::State::TooMany:
            if (whole.Count() <= HandOverReader::kMostPaths || !whole.Paths().isEmpty()) {
                std::abort();
            }
            break;
        case HandOverReader::State::Corrupt:
            break;
    }
    return 0;
}
