// Fuzz target: one input is a run file's bytes, read as --replay and the
// kept best runs read them. A sound file must survive being written again
// unchanged; anything else must be refused with a reason. A crash, a hang or
// a run read from a file that fails its checks is a finding.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <string>

#include "play/run_record.h"

namespace {

void readAndWriteAgain(const std::uint8_t* data, std::size_t size) {
    RunRecord run;
    std::string error;
    if (!decodeRunRecord(data, size, run, error)) {
        if (error.empty()) std::abort();  // refused without a reason
        return;
    }
    const std::vector<std::uint8_t> again = encodeRunRecord(run);
    RunRecord back;
    if (!decodeRunRecord(again.data(), again.size(), back, error) || encodeRunRecord(back) != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readAndWriteAgain(data, size);
    // Most mutations of a whole file only break its checksum: the same bytes
    // (less a header and a checksum) under a sound one reach the fields' reader.
    if (size >= 16) {
        const std::vector<std::uint8_t> file = frameRunPayload(data + 16, size - 16 - std::min<std::size_t>(size - 16, 8));
        readAndWriteAgain(file.data(), file.size());
    }
    return 0;
}
